/*
 * Checks what the game sees of the screen and how the frame interval and sleep timeout are worked
 * out. Changes go into the headless backend, the next frame carries them over to Screen, and a
 * behaviour reads them there during its OnFrame. The frame-interval and sleep tests set the values
 * on Screen and Application directly and read the result without running a frame.
 */
#include "engine/runtime/Screen.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/FrameScript.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{

class ScreenTest : public QuorvaneTest::PlayerTest
{
};

// What the behaviours of a frame see of the screen.
class ScreenWatcher : public Behaviour
{
public:
    void OnFrame() override
    {
        width = Screen::Width();
        height = Screen::Height();
        orientation = Screen::Orientation();
    }
    // The starting values match no step of the script, so a watcher that never ran would fail the
    // first one.
    int width = 0, height = 0;
    ScreenOrientation orientation = ScreenOrientation::Unknown;
};

struct ScreenStep
{
    const char* what;
    // The start-up step leaves this empty. Calling an empty std::function throws, so it has to be
    // tested before the call.
    std::function<void(HeadlessBackend&)> act;
    int width, height;
    ScreenOrientation orientation;
};

TEST_F(ScreenTest, BackendChangesTakeEffectAtTheNextFrame)
{
    auto watcher = SceneObject::Create("Watcher")->AddComponent<ScreenWatcher>();
    // The steps build on each other: an orientation told by the device stays in force until
    // Unknown takes it back, which is why the dropped values still leave LandscapeRight. Without
    // one, only a height greater than the width means portrait.
    const std::vector<ScreenStep> steps = {
        {"the start-up size", {}, 1920, 1080, ScreenOrientation::LandscapeLeft},
        {"turned to portrait", [](HeadlessBackend& b) { b.SetScreenSize(1080, 1920); }, 1080, 1920,
         ScreenOrientation::Portrait},
        {"square: landscape", [](HeadlessBackend& b) { b.SetScreenSize(500, 500); }, 500, 500,
         ScreenOrientation::LandscapeLeft},
        {"the device tells its orientation",
         [](HeadlessBackend& b) { b.SetScreenOrientation(ScreenOrientation::LandscapeRight); }, 500, 500,
         ScreenOrientation::LandscapeRight},
        {"sizes below 1 and orientations that are not are dropped",
         [](HeadlessBackend& b)
         {
             // The valid height of 300 is dropped together with the width of 0, so the size stays
             // 500x500.
             b.SetScreenSize(0, 300);
             b.SetScreenOrientation(ScreenOrientation::AutoRotation);
         },
         500, 500, ScreenOrientation::LandscapeRight},
        {"the device no longer tells: from the aspect again",
         [](HeadlessBackend& b)
         {
             b.SetScreenOrientation(ScreenOrientation::Unknown);
             b.SetScreenSize(300, 400);
         },
         300, 400, ScreenOrientation::Portrait},
    };
    QuorvaneTest::RunScript<ScreenStep>(*m_Player, steps,
                                        [&](const ScreenStep& s)
                                        {
                                            EXPECT_EQ(watcher->width, s.width);
                                            EXPECT_EQ(watcher->height, s.height);
                                            EXPECT_EQ(watcher->orientation, s.orientation);
                                        });

    Backend().SetScreenDpi(326);
    Backend().SetRefreshRate(60000.0 / 1001.0);
    Backend().SetSafeArea(Rect(0, 40, 300, 320));
    // The bad values come after good ones that are still pending. They have to be ignored without
    // disturbing those, so 326 and 59.94 arrive in the next frame.
    Backend().SetScreenDpi(NAN);
    Backend().SetRefreshRate(-1);
    EXPECT_EQ(Screen::Dpi(), 160.0f); // not before the next frame
    // Until then the safe area is the whole 300x400 screen left by the last step.
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 300, 400));
    RunFrames();
    EXPECT_EQ(Screen::Dpi(), 326.0f);
    EXPECT_DOUBLE_EQ(Screen::RefreshRate(), 59.94005994005994);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 40, 300, 320));
}

TEST_F(ScreenTest, FrameIntervalFollowsTheTargetRateElseVerticalSync)
{
    struct Row
    {
        int targetFrameRate, vSyncCount;
        double refreshRate, interval;
    };
    // A target rate above 0 gives 1 / rate; otherwise the interval is vSyncCount / refreshRate.
    // The second row tells the two apart: a target of 30 gives 1/30 s, where two syncs at 120 Hz
    // would give 1/60 s. With no target, 2 syncs at 60 Hz give 2/60 = 1/30 s.
    const Row rows[] = {
        {60, 1, 60, 1.0 / 60}, {30, 2, 120, 1.0 / 30}, // a target rate wins over vertical sync
        {-1, 1, 60, 1.0 / 60}, {0, 2, 60, 1.0 / 30},   {-1, 2, 59.94, 2 / 59.94},
        {-1, 0, 60, 0},        {-1, 1, 0, 0}, // no sync, or an unknown refresh rate: as fast as it goes
        {3, 0, 60, 1.0 / 3},
    };
    for (const Row& r : rows)
    {
        // All three settings are written for each row, so no row depends on the one before.
        Application::SetTargetFrameRate(r.targetFrameRate);
        Screen::SetVSyncCount(r.vSyncCount);
        Screen::SetRefreshRate(r.refreshRate);
        EXPECT_DOUBLE_EQ(Player::FrameInterval(), r.interval)
            << r.targetFrameRate << " fps, vsync " << r.vSyncCount << ", " << r.refreshRate << " Hz";
    }
}

TEST_F(ScreenTest, SleepTimeOut)
{
    EXPECT_EQ(Screen::SleepTimeout(), Screen::c_SystemSetting);
    Screen::SetSleepTimeout(30);
    EXPECT_EQ(Screen::SleepTimeout(), 30);
    Screen::SetSleepTimeout(Screen::c_NeverSleep);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::c_NeverSleep);
    // A negative number that is not one of the named settings falls back to the system setting.
    // The value before it was c_NeverSleep, so a call that was merely ignored would fail the next
    // check.
    Screen::SetSleepTimeout(-7);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::c_SystemSetting);
}

} // namespace
