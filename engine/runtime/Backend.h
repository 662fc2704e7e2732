#pragma once
// A platform the player runs on: its clock, its input, its display. The headless backend serves tests and the
// command-line job; the desktop backend (SdlBackend) opens a window.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class AudioSink;
class Camera;

// One rendered frame as 8-bit RGBA rows, top row first.
struct FrameImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class Backend
{
public:
    virtual ~Backend() = default;
    // Seconds of real time since the backend started.
    virtual double RealTime() = 0;
    // Waits until the next frame is due and returns the seconds it covers: a windowed backend paces frames by
    // Player::FrameInterval() and times them on its own clock; the headless one returns `dt` at once.
    virtual float WaitForNextFrame(float dt) { return dt; }
    // Called once per frame before the frame's input is read; `dt` is the frame time the player was given.
    virtual void BeginFrame(float dt) = 0;
    // Reads the platform's input into the engine's snapshot for this frame.
    virtual void ReadInput() {}
    // Draws what one camera sees, at the render step, for each enabled camera in depth order between its pre-render
    // and post-render notifications (nothing for headless, which draws only when a capture asks).
    virtual void RenderCamera(const Camera& camera) { (void)camera; }
    // Ends the frame's drawing and shows it, after every camera drew (nothing for headless).
    virtual void Render() {}
    // The last rendered frame: what the window shows (headless: the screen drawn now).
    virtual FrameImage CaptureFrame() = 0;
    // Where the audio mixer's output goes each frame; null: nowhere (the sound is mixed and dropped).
    virtual AudioSink* AudioOutput() { return nullptr; }
    // True when the platform asks the application to close (window closed, signal).
    virtual bool CloseRequested() { return false; }
    virtual std::string Name() const = 0;
};

} // namespace Engine
