#pragma once
// Sound files made by the tests themselves, encoded by the same library that decodes them: WAV (16-bit PCM or 32-bit
// float) and Ogg Vorbis, from float samples.

#include <string>
#include <vector>

namespace QuorvaneTest
{

enum class SoundFileKind
{
    Wav16,
    WavFloat,
    OggVorbis,
};

// The bytes of a file of `kind` holding `samples` (interleaved when channels > 1) at `rate` Hz; empty when the encoder
// refuses (it fails the calling test through a gtest failure).
std::string EncodeSound(SoundFileKind kind, int channels, int rate, const std::vector<float>& samples);

// `frames` frames of a sine of `hz` and `amplitude`, the same on every channel.
std::vector<float> Sine(float hz, float amplitude, int rate, int frames, int channels = 1);

// Root mean square of one channel of interleaved samples.
double Rms(const std::vector<float>& interleaved, int channels = 1, int channel = 0);

} // namespace QuorvaneTest
