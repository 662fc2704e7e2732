#pragma once
// The backend of tests and of the command-line job: a manual clock that advances by the frame time the player is
// given, no window, a blank frame of the screen size, and SIGINT/SIGTERM turned into a close request.

#include "engine/input/Input.h"
#include "engine/runtime/Backend.h"

namespace Engine
{

class HeadlessBackend : public Backend
{
public:
    struct Options
    {
        int width = 1920;
        int height = 1080;
        // Keep the preference store in memory (tests).
        bool inMemoryPrefs = false;
        // Turn SIGINT and SIGTERM into a close request.
        bool handleSignals = false;
    };

    HeadlessBackend();
    explicit HeadlessBackend(const Options& options);
    ~HeadlessBackend() override;

    double RealTime() override { return m_Clock; }
    void BeginFrame(float dt) override;
    FrameImage CaptureFrame() override;
    bool CloseRequested() override;
    std::string Name() const override { return "Headless"; }

    // Moves the manual clock without running a frame (a stall, a pause).
    void AdvanceClock(double seconds) { m_Clock += seconds; }
    // Scripted keys: they reach the next frame's input snapshot.
    void PressKey(KeyCode key) { Input::ReportKey(key, true); }
    void ReleaseKey(KeyCode key) { Input::ReportKey(key, false); }
    // Down and up before the next frame: that frame reads the key as went down and went up.
    void TapKey(KeyCode key)
    {
        PressKey(key);
        ReleaseKey(key);
    }

private:
    Options m_Options;
    double m_Clock = 0;
};

} // namespace Engine
