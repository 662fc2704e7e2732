#pragma once
// The display: size in pixels, density, orientation, safe area, vertical sync. The backend sets what it knows;
// tests set the rest.

#include "engine/base/Enum.h"
#include "engine/base/Rect.h"

namespace Engine
{

QB_ENUM(ScreenOrientation, int, Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3,
        LandscapeRight = 4, AutoRotation = 5)

class Screen
{
public:
    static int Width();
    static int Height();
    static float Dpi();
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool AutorotateToPortrait();
    static bool AutorotateToPortraitUpsideDown();
    static bool AutorotateToLandscapeLeft();
    static bool AutorotateToLandscapeRight();
    static void SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);

    // The part of the screen free of notches and rounded corners; the whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);

    static int VSyncCount();
    static void SetVSyncCount(int count);

    static void ResetForTests();
};

} // namespace Engine
