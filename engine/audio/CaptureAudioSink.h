#pragma once
// Engine::CaptureAudioSink: keeps every frame it receives, for tests that listen to the mixer
// (HeadlessBackend::Options::captureAudio).

#include "engine/audio/AudioSink.h"

#include <cstddef>
#include <vector>

namespace Engine
{

class CaptureAudioSink : public AudioSink
{
public:
    void Write(std::span<const float> interleaved) override
    {
        m_Samples.insert(m_Samples.end(), interleaved.begin(), interleaved.end());
    }

    // Every sample received, interleaved left, right.
    const std::vector<float>& Samples() const { return m_Samples; }
    size_t FrameCount() const { return m_Samples.size() / 2; }
    // One channel (0 left, 1 right) of the frames [first, first + count), cut to what was received.
    std::vector<float> Channel(int channel, size_t first = 0, size_t count = static_cast<size_t>(-1)) const;
    void Clear() { m_Samples.clear(); }

private:
    std::vector<float> m_Samples;
};

} // namespace Engine
