#pragma once
// Engine::AudioClip: a sound, decoded once at load into 32-bit float samples, named after its file (the resource
// "Sound/Objectives/Man_3" is "Man_3"). Made from a .wav or .ogg resource or package file (Decode: WAV through
// libsndfile, Ogg Vorbis through libvorbisfile), or from samples (Create).
//
// The samples live in a shared, immutable buffer (SampleBuffer): a playing source holds the buffer rather than the
// clip, so it plays on after the clip's cache entry was unloaded (Resources::UnloadAsset) or the clip destroyed.
//
// Decoding refuses, with an error that says why: no bytes; bytes that are not a WAV (.wav) or Ogg (.ogg) file, also
// when the content is the other format; a truncated file (fewer sample frames than its header announces); a rate
// outside [c_MinFrequency, c_MaxFrequency]; channels other than 1 or 2; no sample frame; more than c_MaxFrames
// frames. Decoding never allocates more than the frames actually decoded, whatever a header announces.

#include "engine/resources/ResourceFile.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// A clip's decoded sound. Never changes once made, so it is shared freely (main thread only like the rest).
struct AudioSamples
{
    int channels = 1;  // 1 (mono) or 2 (stereo)
    int frequency = 0; // sample frames per second
    // frames x channels samples in [-1, 1] (others are clipped when the clip is made), interleaved (left, right,
    // left, ...) when stereo.
    std::vector<float> data;

    int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0; }
};

class AudioClip : public Object
{
public:
    static constexpr int c_MaxChannels = 2;
    static constexpr int c_MinFrequency = 1000;
    static constexpr int c_MaxFrequency = 192000;
    // Ten minutes at 48 kHz: about 220 MB of stereo floats, the most a clip may take.
    static constexpr int64_t c_MaxFrames = int64_t{48000} * 600;

    // Use Create or Decode, which check the samples; public for Engine::New.
    AudioClip(std::string name, std::shared_ptr<const AudioSamples> samples);

    // A clip of `channels` (1 or 2) at `frequency` Hz from interleaved samples; nullptr (logged, naming the clip) for
    // channels, frequency or a sample count (a whole number of frames, at least one, at most c_MaxFrames) out of range.
    static Ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);

    // File formats a clip is decoded from, told by the file's extension.
    enum class FileFormat
    {
        Wav,
        Ogg,
    };
    // The clip in `bytes`, which must hold a file of `format`; nullptr with `error` set (nothing logged) otherwise.
    static Ptr<AudioClip> Decode(std::string name, std::string_view bytes, FileFormat format, std::string& error);

    int Channels() const { return m_Samples->channels; }
    // Sample frames per second.
    int Frequency() const { return m_Samples->frequency; }
    // Sample frames (one sample per channel each).
    int64_t Frames() const { return m_Samples->Frames(); }
    // Seconds.
    float Length() const;
    // Frames() x Channels() samples, interleaved; valid while the clip lives (or hold SampleBuffer()).
    std::span<const float> Data() const { return m_Samples->data; }
    // The shared buffer itself, for players that must outlive the clip.
    const std::shared_ptr<const AudioSamples>& SampleBuffer() const { return m_Samples; }

    // For Resources::Load: the format follows the file's extension; a refused file is logged with its path.
    static std::span<const std::string_view> ResourceExtensions();
    static Ptr<AudioClip> FromResource(ResourceFile file);

private:
    std::shared_ptr<const AudioSamples> m_Samples;
};

} // namespace Engine
