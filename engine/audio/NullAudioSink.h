#pragma once
// Engine::NullAudioSink: the headless backend's output. Discards the sound, counts the frames.

#include "engine/audio/AudioSink.h"

#include <cstdint>

namespace Engine
{

class NullAudioSink : public AudioSink
{
public:
    void Write(std::span<const float> interleaved) override { m_Frames += interleaved.size() / 2; }
    // Frames written since the sink was made.
    uint64_t FramesWritten() const { return m_Frames; }

private:
    uint64_t m_Frames = 0;
};

} // namespace Engine
