#pragma once
// The display: size in pixels, density, orientation, safe area, refresh rate, vertical sync, sleep time-out.
//
// Two ways in: Set... changes a value at once (start-up, tests); a backend's Report... is a change of the device
// (a rotation, a resized window) that takes effect at step 2 of the next frame, so every reader of a frame sees one
// screen and a change is seen once. Reports that make no sense (a size below 1, a NaN) are dropped.

#include "engine/base/Enum.h"
#include "engine/base/Rect.h"

namespace Engine
{

QB_ENUM(ScreenOrientation, int, Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3,
        LandscapeRight = 4, AutoRotation = 5)

class Screen
{
public:
    // Pixels of the whole screen (at least 1 each).
    static int Width();
    static int Height();
    // Dots per inch; 0 when the platform does not tell.
    static float Dpi();
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);

    // The screen's orientation now: the one the device reports; without one, LandscapeLeft when Width() >= Height(),
    // else Portrait.
    static ScreenOrientation Orientation();
    // The orientation the application asks for (AutoRotation: follow the device within the autorotate permissions);
    // a backend that can rotate honours it. AutoRotation unless set.
    static ScreenOrientation RequestedOrientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool AutorotateToPortrait();
    static bool AutorotateToPortraitUpsideDown();
    static bool AutorotateToLandscapeLeft();
    static bool AutorotateToLandscapeRight();
    static void SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);

    // The part of the screen free of notches and rounded corners, in pixels from the bottom-left corner; the whole
    // screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);

    // Refreshes per second of the current resolution (59.94 for a 60000/1001 display); 0 when unknown. 60 unless set.
    static double RefreshRate();
    static void SetRefreshRate(double hertz);

    // Frames wait for this many display refreshes (0: no wait). 1 unless set.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    // Seconds without input before the display may dim: c_NeverSleep, c_SystemSetting (the platform's own), or a
    // positive number. c_SystemSetting unless set.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
    static constexpr int c_NeverSleep = -1;
    static constexpr int c_SystemSetting = -2;

    // ---- the backend's side: takes effect at the next frame's step 2 ----
    static void ReportResolution(int width, int height);
    static void ReportDpi(float dpi);
    static void ReportSafeArea(const Rect& area);
    static void ReportRefreshRate(double hertz);
    // The device's screen orientation (Portrait to LandscapeRight); Unknown goes back to the one from the aspect.
    static void ReportOrientation(ScreenOrientation orientation);
    // The player's side: applies the reports made since the last frame.
    static void ApplyReports();

    static void ResetForTests();
};

} // namespace Engine
