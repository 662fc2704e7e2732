#pragma once
// Engine::Input: this frame's snapshot of touches, mouse, wheel, keys, named axes, accelerometer, device
// orientation and typed text.
//
// The backend reports what happens (Report... calls, in any order, any number of times between two frames); the
// player takes the frame's snapshot at step 2 of every frame (BeginFrame), and every reader of that frame sees the
// same values. Keys, mouse buttons and touches change by at most one edge per frame: a press and release between two
// frames read as down in one frame and up in the next, so no reader misses a short tap. Reports that make no sense
// (a NaN position, a mouse button outside 0-2, a key code with no key, an unknown axis) are dropped.

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// How the device is held. FaceUp and FaceDown lie flat, screen up or down.
QB_ENUM(DeviceOrientation, int, Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3,
        LandscapeRight = 4, FaceUp = 5, FaceDown = 6)

class Input
{
public:
    // ---- reading this frame's snapshot ----

    // Touches on the screen this frame, ordered by finger id.
    static int TouchCount();
    // Throws IndexOutOfRangeException outside 0 .. TouchCount() - 1.
    static Touch GetTouch(int index);

    // Pixels from the bottom-left corner of the screen, z 0.
    static Vector3 MousePosition();
    // Buttons 0 left, 1 right, 2 middle; any other button reads as up.
    // Held this frame.
    static bool GetMouseButton(int button);
    // Went down / up this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // This frame's wheel notches (x sideways, y away from the user positive).
    static Vector2 MouseScrollDelta();

    // A named axis: "Mouse ScrollWheel" (this frame's vertical notches times ScrollWheelScale()) or a controller axis
    // "<axis>_<controller>" such as "L_XAxis_1" (axes L_XAxis, L_YAxis, R_XAxis, R_YAxis, DPad_XAxis, DPad_YAxis, LS,
    // RS, A, B, X, Y, LB, RB, TriggersL, TriggersR, Back, Start; controllers 1 to 16), 0 until the backend sets it.
    // An unknown name reads 0 and logs one error line (once per name).
    static float GetAxis(std::string_view name);
    // The "Mouse ScrollWheel" value of one notch; 0.1 unless set.
    static float ScrollWheelScale();
    static void SetScrollWheelScale(float scale);

    // Keys by code; a code with no key reads as up. Mouse0 to Mouse2 mirror the mouse buttons, JoystickButton<b> the
    // button b of any joystick.
    // Held this frame.
    static bool GetKey(KeyCode key);
    // Went down / up this frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Some key or mouse button is held / went down this frame.
    static bool AnyKey();
    static bool AnyKeyDown();
    // Every key code but None, each once, ascending. Built once; the reference stays valid.
    static const std::vector<KeyCode>& AllKeyCodes();

    // The accelerometer in units of gravity: (0, -1, 0) for a device at rest in portrait (and for no device).
    static Vector3 Acceleration();
    // Unknown when the platform does not tell.
    static Engine::DeviceOrientation DeviceOrientation();
    // False while the platform's start-up splash screen still shows (touches are to be ignored until then).
    static bool SplashScreenFinished();
    // Text typed this frame (UTF-8). The reference stays valid until the next frame's snapshot.
    static const std::string& InputString();

    // ---- the backend's side: reaches the next snapshot ----

    // A finger touched, moved, lifted, was cancelled by the platform, or vanished without an end (the platform lost
    // it: the next snapshot no longer has it and no Ended frame is shown). `platformId` is the platform's own id of
    // the finger; ids of fingers already down (TouchDown) or not down (the others) are dropped.
    static void ReportTouchDown(int64_t platformId, const Vector2& position, int tapCount = 1);
    static void ReportTouchMove(int64_t platformId, const Vector2& position);
    static void ReportTouchUp(int64_t platformId, const Vector2& position);
    static void ReportTouchCancel(int64_t platformId);
    static void ReportTouchDrop(int64_t platformId);
    static void ReportMousePosition(const Vector2& position);
    static void ReportMouseButton(int button, bool down);
    // Wheel notches since the last report (they add up until the snapshot).
    static void ReportScroll(const Vector2& notches);
    static void ReportKey(KeyCode key, bool down);
    // Text typed since the last report (appended).
    static void ReportText(std::string_view utf8);
    // A controller axis ("L_XAxis_1" ...); "Mouse ScrollWheel" comes from ReportScroll.
    static void ReportAxis(std::string_view name, float value);
    static void ReportAcceleration(const Vector3& gravityUnits);
    static void ReportDeviceOrientation(Engine::DeviceOrientation orientation);
    static void ReportSplashScreenFinished(bool finished);

    // ---- the player's side ----

    // Takes the reported state as this frame's snapshot; `unscaledDeltaTime` is the frame's time (touch times).
    static void BeginFrame(float unscaledDeltaTime = 0);

    static void ResetForTests();

    // Key codes range over 0 .. c_KeyCount - 1.
    static constexpr int c_KeyCount = 512;
    static constexpr int c_MouseButtonCount = 3;
};

} // namespace Engine
