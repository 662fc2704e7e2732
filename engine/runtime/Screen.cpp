#include "engine/runtime/Screen.h"

#include <optional>

namespace Engine
{

namespace
{
struct ScreenState
{
    int width = 1920;
    int height = 1080;
    float dpi = 160;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool portrait = false, portraitUpsideDown = false, landscapeLeft = true, landscapeRight = true;
    std::optional<Rect> safeArea;
    int vSyncCount = 1;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}
} // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
void Screen::SetResolution(int width, int height)
{
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi) { State().dpi = dpi; }
ScreenOrientation Screen::Orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
bool Screen::AutorotateToPortrait() { return State().portrait; }
bool Screen::AutorotateToPortraitUpsideDown() { return State().portraitUpsideDown; }
bool Screen::AutorotateToLandscapeLeft() { return State().landscapeLeft; }
bool Screen::AutorotateToLandscapeRight() { return State().landscapeRight; }
void Screen::SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight)
{
    ScreenState& s = State();
    s.portrait = portrait;
    s.portraitUpsideDown = portraitUpsideDown;
    s.landscapeLeft = landscapeLeft;
    s.landscapeRight = landscapeRight;
}
Rect Screen::SafeArea()
{
    const ScreenState& s = State();
    return s.safeArea ? *s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}
void Screen::SetSafeArea(const Rect& area) { State().safeArea = area; }
int Screen::VSyncCount() { return State().vSyncCount; }
void Screen::SetVSyncCount(int count) { State().vSyncCount = count; }
void Screen::ResetForTests() { State() = ScreenState{}; }

} // namespace Engine
