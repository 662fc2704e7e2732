/*
 * Keeps one process-wide record of the display, which the rest of the engine reads through static
 * getters. The Set... calls write the live fields at once, with bad numbers clamped or ignored,
 * while the Report... calls only park a value in a second set of optional slots. ApplyReports()
 * moves the parked values into the live fields in one go and empties the slots, so between two
 * such calls a reader sees no reported change. Nothing here takes a lock, so the calls belong on
 * one thread.
 */
#include "engine/runtime/Screen.h"

#include <cmath>
#include <optional>

namespace Engine
{

namespace
{
// One slot for each kind of report. A second report of the same kind before ApplyReports()
// overwrites the first, so only the latest counts; an empty slot leaves the live value alone.
struct ScreenReports
{
    std::optional<std::pair<int, int>> resolution;
    std::optional<float> dpi;
    std::optional<Rect> safeArea;
    std::optional<double> refreshRate;
    std::optional<ScreenOrientation> orientation;
};

struct ScreenState
{
    int width = 1920;
    int height = 1080;
    float dpi = 160;
    ScreenOrientation deviceOrientation = ScreenOrientation::Unknown; // as the device reports it
    ScreenOrientation requested = ScreenOrientation::AutoRotation;
    bool portrait = false, portraitUpsideDown = false, landscapeLeft = true, landscapeRight = true;
    std::optional<Rect> safeArea;
    double refreshRate = 60;
    int vSyncCount = 1;
    int sleepTimeout = Screen::c_SystemSetting;
    ScreenReports reports;
};

ScreenState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static ScreenState* state = new ScreenState();
    return *state;
}

bool IsUpright(ScreenOrientation o)
{
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown ||
           o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

bool ValidDpi(float dpi)
{
    // The finite test also turns away infinity, which >= 0 alone would let through; 0 passes and
    // stands for unknown.
    return std::isfinite(dpi) && dpi >= 0;
}
bool ValidRefreshRate(double hertz)
{
    return std::isfinite(hertz) && hertz >= 0;
}
bool ValidArea(const Rect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width >= 0 && r.height >= 0;
}
} // namespace

int Screen::Width()
{
    return State().width;
}
int Screen::Height()
{
    return State().height;
}
float Screen::Dpi()
{
    return State().dpi;
}
void Screen::SetResolution(int width, int height)
{
    // Clamped, not refused: SetResolution(0, 600) gives 1x600.
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi)
{
    if (ValidDpi(dpi)) State().dpi = dpi;
}

ScreenOrientation Screen::Orientation()
{
    const ScreenState& s = State();
    // A reported direction wins over the shape: Portrait reported on a 1920x1080 screen still
    // reads Portrait.
    if (IsUpright(s.deviceOrientation)) return s.deviceOrientation;
    return s.width >= s.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
ScreenOrientation Screen::RequestedOrientation()
{
    return State().requested;
}
void Screen::SetOrientation(ScreenOrientation orientation)
{
    State().requested = orientation;
}
bool Screen::AutorotateToPortrait()
{
    return State().portrait;
}
bool Screen::AutorotateToPortraitUpsideDown()
{
    return State().portraitUpsideDown;
}
bool Screen::AutorotateToLandscapeLeft()
{
    return State().landscapeLeft;
}
bool Screen::AutorotateToLandscapeRight()
{
    return State().landscapeRight;
}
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
    // The fallback is worked out on each call, so until an area is set it follows the resolution.
    return s.safeArea ? *s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}
void Screen::SetSafeArea(const Rect& area)
{
    if (ValidArea(area)) State().safeArea = area;
}

double Screen::RefreshRate()
{
    return State().refreshRate;
}
void Screen::SetRefreshRate(double hertz)
{
    if (ValidRefreshRate(hertz)) State().refreshRate = hertz;
}
int Screen::VSyncCount()
{
    return State().vSyncCount;
}
void Screen::SetVSyncCount(int count)
{
    State().vSyncCount = count < 0 ? 0 : count;
}
int Screen::SleepTimeout()
{
    return State().sleepTimeout;
}
void Screen::SetSleepTimeout(int seconds)
{
    // Any other negative number means nothing; the platform decides.
    State().sleepTimeout = seconds >= c_SystemSetting ? seconds : c_SystemSetting;
}

void Screen::ReportResolution(int width, int height)
{
    // One bad side drops the whole pair: unlike SetResolution(), a report of 0x600 changes
    // nothing.
    if (width > 0 && height > 0) State().reports.resolution = std::make_pair(width, height);
}
void Screen::ReportDpi(float dpi)
{
    if (ValidDpi(dpi)) State().reports.dpi = dpi;
}
void Screen::ReportSafeArea(const Rect& area)
{
    if (ValidArea(area)) State().reports.safeArea = area;
}
void Screen::ReportRefreshRate(double hertz)
{
    if (ValidRefreshRate(hertz)) State().reports.refreshRate = hertz;
}
void Screen::ReportOrientation(ScreenOrientation orientation)
{
    // Unknown has to pass, as it is how a report clears an earlier direction; AutoRotation is a
    // request, not a direction, and is dropped.
    if (IsUpright(orientation) || orientation == ScreenOrientation::Unknown) State().reports.orientation = orientation;
}

void Screen::ApplyReports()
{
    ScreenState& s = State();
    ScreenReports& r = s.reports;
    if (r.resolution) SetResolution(r.resolution->first, r.resolution->second);
    if (r.dpi) s.dpi = *r.dpi;
    if (r.safeArea) s.safeArea = *r.safeArea;
    if (r.refreshRate) s.refreshRate = *r.refreshRate;
    if (r.orientation) s.deviceOrientation = *r.orientation;
    // Without this the same reports would be applied again at the next call and undo a Set... made
    // in between.
    r = ScreenReports{};
}

void Screen::ResetForTests()
{
    State() = ScreenState{};
}

} // namespace Engine
