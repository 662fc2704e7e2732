#pragma once
// Engine::SdlAudioSink: the desktop's audio output, an SDL device in queue mode (float stereo at 48 kHz, converted by
// SDL when the device wants another format). There is no callback thread of ours: each frame the main thread queues
// what the mixer rendered, keeping about c_QueueFrames (50 ms) waiting, so the device's own clock paces the mix. When
// the queue runs dry the device plays silence until the next frame tops it up.

#include "engine/audio/AudioSink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class SdlAudioSink : public AudioSink
{
public:
    // Frames kept queued: 50 ms at 48 kHz.
    static constexpr int c_QueueFrames = 2400;

    // Opens the default output device, playing at once. Null, with `error` saying why, when there is none.
    static std::unique_ptr<SdlAudioSink> Open(std::string& error);
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    // What tops the queue up to c_QueueFrames, whatever the frame's time covers (the device is the clock).
    int FramesWanted(int elapsedFrames) override;
    // Queues the frames, each sample clipped to [-1, 1] (NaN as silence).
    void Write(std::span<const float> interleaved) override;

    // Frames queued and not yet played.
    int QueuedFrames() const;

private:
    explicit SdlAudioSink(uint32_t device);

    uint32_t m_Device = 0;
    std::vector<float> m_Clipped;
};

} // namespace Engine
