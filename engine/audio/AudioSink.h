#pragma once
// Engine::AudioSink: where the mixer's output goes. A backend provides one (the headless backend a NullAudioSink or a
// CaptureAudioSink, the desktop backend its audio device). The mixer runs on the main thread once per frame: it asks
// the sink how many frames it wants, renders them and writes them, in one or more Write calls of whole frames.
//
// The output is always AudioEngine::c_OutputFrequency (48 kHz), two channels, 32-bit float samples interleaved
// (left, right, left, ...), nominally within [-1, 1] but not clipped: a device sink clips.

#include <span>

namespace Engine
{

class AudioSink
{
public:
    virtual ~AudioSink() = default;

    // Frames to render now, given the frames the elapsed frame time covers. The default follows the clock; a device
    // sink keeps its queue topped up instead (asking for more after an underrun, fewer when it runs ahead).
    virtual int FramesWanted(int elapsedFrames) { return elapsedFrames; }
    // Receives rendered frames. The data is transient: copy what you keep.
    virtual void Write(std::span<const float> interleaved) = 0;
};

} // namespace Engine
