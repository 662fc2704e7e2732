#pragma once
// The backend of tests and of the command-line job: a manual clock that advances by the frame time the player is
// given, no window, the screen drawn only when a capture reads it, the sound mixed into a null or capturing sink,
// SIGINT/SIGTERM turned into a close request, and scripted input and screen.

#include "engine/audio/CaptureAudioSink.h"
#include "engine/audio/NullAudioSink.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Screen.h"

#include <string_view>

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
        // Keep the mixed sound (AudioCapture) rather than dropping it.
        bool captureAudio = false;
    };

    HeadlessBackend();
    explicit HeadlessBackend(const Options& options);
    ~HeadlessBackend() override;

    double RealTime() override { return m_Clock; }
    void BeginFrame(float dt) override;
    // The screen drawn now by the frame renderer (cameras' clears and what they see).
    FrameImage CaptureFrame() override;
    bool CloseRequested() override;
    AudioSink* AudioOutput() override;
    std::string Name() const override { return "Headless"; }

    // The captured sound with Options::captureAudio, else null.
    CaptureAudioSink* AudioCapture() { return m_Options.captureAudio ? &m_Capture : nullptr; }

    // Moves the manual clock without running a frame (a stall, a pause).
    void AdvanceClock(double seconds) { m_Clock += seconds; }
    // ---- scripted input: each call reaches the next frame's snapshot ----

    // Fingers by a script id of the test's choosing; positions in pixels from the bottom-left corner.
    void TouchDown(int id, const Vector2& position, int tapCount = 1)
    {
        Input::ReportTouchDown(id, position, tapCount);
    }
    void TouchMove(int id, const Vector2& position) { Input::ReportTouchMove(id, position); }
    void TouchUp(int id, const Vector2& position) { Input::ReportTouchUp(id, position); }
    void TouchCancel(int id) { Input::ReportTouchCancel(id); }
    // The finger vanishes without an end, as a platform that loses a touch does.
    void TouchDrop(int id) { Input::ReportTouchDrop(id); }
    void MouseMove(const Vector2& position) { Input::ReportMousePosition(position); }
    void MouseDown(int button) { Input::ReportMouseButton(button, true); }
    void MouseUp(int button) { Input::ReportMouseButton(button, false); }
    // Wheel notches (y positive away from the user).
    void Scroll(float notchesY, float notchesX = 0) { Input::ReportScroll(Vector2(notchesX, notchesY)); }
    void PressKey(KeyCode key) { Input::ReportKey(key, true); }
    void ReleaseKey(KeyCode key) { Input::ReportKey(key, false); }
    // Down and up before the next frame: that frame reads the key as gone down, the one after as gone up.
    void TapKey(KeyCode key)
    {
        PressKey(key);
        ReleaseKey(key);
    }
    void TypeText(std::string_view utf8) { Input::ReportText(utf8); }
    void SetAxis(std::string_view name, float value) { Input::ReportAxis(name, value); }
    void SetAcceleration(const Vector3& gravityUnits) { Input::ReportAcceleration(gravityUnits); }
    void SetDeviceOrientation(DeviceOrientation orientation) { Input::ReportDeviceOrientation(orientation); }
    void SetSplashScreenFinished(bool finished) { Input::ReportSplashScreenFinished(finished); }

    // ---- scripted screen: each change takes effect at the next frame's step 2 ----
    void SetScreenSize(int width, int height) { Screen::ReportResolution(width, height); }
    void SetScreenDpi(float dpi) { Screen::ReportDpi(dpi); }
    void SetRefreshRate(double hertz) { Screen::ReportRefreshRate(hertz); }
    void SetSafeArea(const Rect& area) { Screen::ReportSafeArea(area); }
    // The device's screen orientation; Unknown: none, the orientation follows the aspect.
    void SetScreenOrientation(ScreenOrientation orientation) { Screen::ReportOrientation(orientation); }

private:
    Options m_Options;
    double m_Clock = 0;
    FrameRenderer m_Renderer;
    NullAudioSink m_NullSink;
    CaptureAudioSink m_Capture;
};

} // namespace Engine
