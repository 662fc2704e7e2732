/*
 * Checks how input events sent to a headless backend turn into the per-frame state that Input
 * reports. Most tests are scripts: each step has an action that feeds events to the backend and
 * the values Input must show afterwards. Events wait for the next frame, and a press and release
 * that arrive together are spread over two frames so that game code can see both edges. Steps
 * build on the state left by earlier ones, so their order matters. Malformed or unknown events are
 * dropped without disturbing what is already there.
 */
#include "engine/input/Input.h"

#include "engine/base/Exception.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/FrameScript.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;
using QuorvaneTest::RunScript;

namespace
{

using Act = std::function<void(HeadlessBackend&)>;

// The base fixture supplies the player, its backend, the frame runner and the log used below.
class InputTest : public QuorvaneTest::PlayerTest
{
};

// One expected touch. The movement defaults to zero, so rows spell it out only for a finger that
// moved.
struct SeenTouch
{
    int id;
    TouchPhase phase;
    float x, y;
    float dx = 0, dy = 0;
};

// An empty action means no new events, which lets a step show what is left over from the one
// before. The expected touches are listed in GetTouch index order.
struct TouchStep
{
    const char* what;
    Act act;
    std::vector<SeenTouch> seen;
};

TEST_F(InputTest, TouchesShowOneChangePerFrame)
{
    const std::vector<TouchStep> steps = {
        {"nothing", {}, {}},
        {"touched and lifted between two frames: began...",
         [](HeadlessBackend& b)
         {
             // Platform id 7 becomes finger id 0. The lift is held back for a frame and then
             // carries its own position, so the movement is 12 - 10 = 2 across.
             b.TouchDown(7, {10, 20});
             b.TouchUp(7, {12, 20});
         },
         {{0, TouchPhase::Began, 10, 20}}},
        {"...then ended", {}, {{0, TouchPhase::Ended, 12, 20, 2, 0}}},
        {"two fingers take the lowest free ids",
         [](HeadlessBackend& b)
         {
             b.TouchDown(1, {100, 100});
             b.TouchDown(2, {200, 200});
         },
         {{0, TouchPhase::Began, 100, 100}, {1, TouchPhase::Began, 200, 200}}},
        {"one moves, one rests",
         [](HeadlessBackend& b) {
             // From (200, 200) to (205, 190) gives a movement of (5, -10); the resting finger is
             // still listed.
             b.TouchMove(2, {205, 190});
         },
         {{0, TouchPhase::Stationary, 100, 100}, {1, TouchPhase::Moved, 205, 190, 5, -10}}},
        {"the first lifts, a third finger waits for a free id",
         [](HeadlessBackend& b)
         {
             // Finger 0 still occupies its id in the frame that reports its end, so the new touch
             // cannot reuse it and gets 2.
             b.TouchUp(1, {100, 100});
             b.TouchDown(3, {300, 300});
         },
         {{0, TouchPhase::Ended, 100, 100}, {1, TouchPhase::Stationary, 205, 190}, {2, TouchPhase::Began, 300, 300}}},
        {"the platform loses the second finger: gone without an end; id 0 is free again",
         [](HeadlessBackend& b)
         {
             // The dropped touch had finger id 1 and vanishes with no closing phase. The new one
             // takes 0, the lowest free id, and is listed ahead of the older finger 2: the order
             // follows ids, not age.
             b.TouchDrop(2);
             b.TouchDown(4, {400, 400});
         },
         {{0, TouchPhase::Began, 400, 400}, {2, TouchPhase::Stationary, 300, 300}}},
        {"cancelled; a NaN move and an unknown finger are dropped",
         [](HeadlessBackend& b)
         {
             // Platform id 3 is finger 2 here. The bad move leaves finger 0 resting at its old
             // position.
             b.TouchCancel(3);
             b.TouchMove(4, {NAN, 1});
             b.TouchMove(99, {1, 1});
             b.TouchUp(99, {1, 1});
         },
         {{0, TouchPhase::Stationary, 400, 400}, {2, TouchPhase::Canceled, 300, 300}}},
        {"touched and dropped between two frames: never seen",
         [](HeadlessBackend& b)
         {
             b.TouchUp(4, {400, 400});
             b.TouchDown(5, {1, 1});
             b.TouchDrop(5);
         },
         {{0, TouchPhase::Ended, 400, 400}}},
        {"all gone", {}, {}},
    };
    RunScript<TouchStep>(*m_Player, steps,
                         [](const TouchStep& step)
                         {
                             // Stops this step's check on a wrong count, since GetTouch throws for
                             // an index past the end.
                             ASSERT_EQ(Input::TouchCount(), static_cast<int>(step.seen.size()));
                             for (size_t i = 0; i < step.seen.size(); ++i)
                             {
                                 const Touch t = Input::GetTouch(static_cast<int>(i));
                                 const SeenTouch& e = step.seen[i];
                                 EXPECT_EQ(t.fingerId, e.id) << i;
                                 EXPECT_EQ(t.phase, e.phase) << i;
                                 EXPECT_EQ(t.position, Vector2(e.x, e.y)) << i;
                                 EXPECT_EQ(t.deltaPosition, Vector2(e.dx, e.dy)) << i;
                                 EXPECT_EQ(t.tapCount, 1);
                             }
                         });
    // The script ended with no touches, so even index 0 is out of range.
    EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), IndexOutOfRangeException);
}

TEST_F(InputTest, TouchTimesAndTwentyOneFingers)
{
    // The last argument is the tap count, which must come back unchanged for each finger.
    for (int i = 0; i < 21; ++i)
        Backend().TouchDown(1000 + i, {static_cast<float>(i), 0}, 2);
    // A quarter second is exact in binary, so the times below can be compared without a tolerance.
    RunFrames(1, 0.25f);
    ASSERT_EQ(Input::TouchCount(), 21);
    for (int i = 0; i < 21; ++i)
    {
        EXPECT_EQ(Input::GetTouch(i).fingerId, i); // the 21st keeps id 20
        EXPECT_EQ(Input::GetTouch(i).tapCount, 2);
        EXPECT_EQ(Input::GetTouch(i).deltaTime, 0.0f);
    }
    RunFrames(1, 0.25f); // stationary: time since the touch began
    EXPECT_EQ(Input::GetTouch(3).deltaTime, 0.25f);
    Backend().TouchMove(1003, {3, 5});
    RunFrames(1, 0.25f);
    EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Moved);
    // Two frames have passed since the touch began: 0.25 + 0.25 = 0.5. The resting frame in
    // between did not restart the clock.
    EXPECT_EQ(Input::GetTouch(3).deltaTime, 0.5f);
    RunFrames(1, 0.25f);
    // The move did restart it, so only the one frame since then counts.
    EXPECT_EQ(Input::GetTouch(3).deltaTime, 0.25f);
}

// Expected state of the left button, with the pointer position and the wheel movement of that
// frame alone.
struct MouseStep
{
    const char* what;
    Act act;
    bool held, down, up;
    float x, y;
    float wheel;
};

TEST_F(InputTest, MouseButtonsShowOneEdgePerFrame)
{
    const std::vector<MouseStep> steps = {
        {"moved",
         [](HeadlessBackend& b) {
             b.MouseMove({30, 40});
         },
         false, false, false, 30, 40, 0},
        {"pressed", [](HeadlessBackend& b) { b.MouseDown(0); }, true, true, false, 30, 40, 0},
        {"held; NaN position and button 3 dropped; wheel",
         [](HeadlessBackend& b)
         {
             // The pointer stays at (30, 40), as one bad coordinate discards the whole move. The
             // scrolls add up before scaling: (1 + 2) * 0.1 = 0.3. The next step expects 0, so the
             // wheel does not carry over.
             b.MouseMove({NAN, 5});
             b.MouseDown(3);
             b.Scroll(1);
             b.Scroll(2);
         },
         true, false, false, 30, 40, 0.3f},
        {"released", [](HeadlessBackend& b) { b.MouseUp(0); }, false, false, true, 30, 40, 0},
        {"clicked between two frames: down...",
         [](HeadlessBackend& b)
         {
             // The release waits a frame; applied at once, the button would never read as held.
             b.MouseDown(0);
             b.MouseUp(0);
         },
         true, true, false, 30, 40, 0},
        {"...then up", {}, false, false, true, 30, 40, 0},
        {"three clicks between two frames: the last one shows",
         [](HeadlessBackend& b)
         {
             // Clicks do not queue up: six events collapse into one frame down and one frame up,
             // so a burst cannot delay later input.
             for (int i = 0; i < 3; ++i)
             {
                 b.MouseDown(0);
                 b.MouseUp(0);
             }
             b.Scroll(-1);
         },
         true, true, false, 30, 40, -0.1f},
        {"up", {}, false, false, true, 30, 40, 0},
        {"idle", {}, false, false, false, 30, 40, 0},
    };
    RunScript<MouseStep>(*m_Player, steps,
                         [](const MouseStep& s)
                         {
                             EXPECT_EQ(Input::GetMouseButton(0), s.held);
                             EXPECT_EQ(Input::GetMouseButtonDown(0), s.down);
                             EXPECT_EQ(Input::GetMouseButtonUp(0), s.up);
                             // The left button is also visible as a key code, and it counts for
                             // AnyKey.
                             EXPECT_EQ(Input::GetKey(KeyCode::Mouse0), s.held);
                             EXPECT_EQ(Input::AnyKey(), s.held);
                             EXPECT_EQ(Input::MousePosition(), Vector3(s.x, s.y, 0));
                             // Compared with a tolerance because tenths such as 0.3 have no exact
                             // binary form.
                             EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), s.wheel);
                             EXPECT_FALSE(Input::GetMouseButton(1));
                             // A button number outside the supported ones reads as up and does not
                             // throw.
                             EXPECT_FALSE(Input::GetMouseButton(3));
                         });
}

// Expected state of the space key: held lasts as long as the press, while down and up are true for
// a single frame.
struct KeyStep
{
    const char* what;
    Act act;
    bool held, down, up;
};

TEST_F(InputTest, KeysShowOneEdgePerFrame)
{
    // A second press without a release, as key repeat produces, keeps the key held but must not
    // raise down again.
    const std::vector<KeyStep> steps = {
        {"nothing", {}, false, false, false},
        {"pressed", [](HeadlessBackend& b) { b.PressKey(KeyCode::Space); }, true, true, false},
        {"pressed again while held: no edge", [](HeadlessBackend& b) { b.PressKey(KeyCode::Space); }, true, false,
         false},
        {"released", [](HeadlessBackend& b) { b.ReleaseKey(KeyCode::Space); }, false, false, true},
        {"idle", {}, false, false, false},
        {"tapped between two frames: down...", [](HeadlessBackend& b) { b.TapKey(KeyCode::Space); }, true, true, false},
        {"...then up", {}, false, false, true},
        {"idle again", {}, false, false, false},
    };
    RunScript<KeyStep>(*m_Player, steps,
                       [](const KeyStep& s)
                       {
                           EXPECT_EQ(Input::GetKey(KeyCode::Space), s.held);
                           EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), s.down);
                           EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), s.up);
                           EXPECT_EQ(Input::AnyKey(), s.held);
                           // Unlike AnyKey, this is true only in the frame of the press.
                           EXPECT_EQ(Input::AnyKeyDown(), s.down);
                       });

    // A joystick's button shows on the any-joystick code too; codes with no key are dropped and read as up.
    Backend().PressKey(KeyCode::Joystick3Button4);
    Backend().PressKey(static_cast<KeyCode>(200));
    // Mouse buttons are not accepted through the key path, so this press leaves no state behind.
    Backend().PressKey(KeyCode::Mouse1);
    RunFrames();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Joystick3Button4));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton4));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(200)));
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse1));
    // Far beyond the known codes: the lookup must check its range before it uses the number.
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(100000)));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputTest, KeyCodesKeepTheStoredNumbers)
{
    // Joystick codes run in blocks of 20 starting at 350. Button 13 of joystick 2 is 350 + 20 + 13
    // = 383, and button 19 of joystick 8 is 350 + 140 + 19 = 509. Inserting a key in the middle
    // would shift the numbers that follow and fail here.
    const std::pair<KeyCode, int> codes[] = {
        {KeyCode::J, 106},
        {KeyCode::A, 97},
        {KeyCode::Space, 32},
        {KeyCode::Return, 13},
        {KeyCode::LeftArrow, 276},
        {KeyCode::UpArrow, 273},
        {KeyCode::RightShift, 303},
        {KeyCode::RightControl, 305},
        {KeyCode::Keypad0, 256},
        {KeyCode::KeypadEquals, 272},
        {KeyCode::Insert, 277},
        {KeyCode::PageDown, 281},
        {KeyCode::F1, 282},
        {KeyCode::F15, 296},
        {KeyCode::Joystick1Button0, 350},
        {KeyCode::Joystick1Button4, 354},
        {KeyCode::Joystick2Button13, 383},
        {KeyCode::Joystick8Button19, 509},
    };
    for (const auto& [key, number] : codes)
        EXPECT_EQ(static_cast<int>(key), number) << EnumName(key);
    // F1 to F12 must be consecutive, from 282 to 293.
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(EnumName(static_cast<KeyCode>(281 + n)), "F" + std::to_string(n));

    const std::vector<KeyCode>& all = Input::AllKeyCodes();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), KeyCode::Backspace);
    EXPECT_EQ(all.back(), KeyCode::Joystick8Button19);
    // Strictly rising, which also rules out a code listed twice.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(static_cast<int>(all[i - 1]), static_cast<int>(all[i]));
    // The same address both times: callers get one shared list, not a fresh copy per call.
    EXPECT_EQ(&all, &Input::AllKeyCodes());
}

TEST_F(InputTest, AxesSensorsAndText)
{
    // Defaults before any event arrives; the acceleration is that of a device at rest, 1 down the
    // y axis.
    EXPECT_EQ(Input::Acceleration(), Vector3(0, -1, 0));
    EXPECT_EQ(Input::DeviceOrientation(), DeviceOrientation::Unknown);
    EXPECT_TRUE(Input::SplashScreenFinished());

    // None of these calls shows until a frame runs. The unknown axis, the NaN reading and the
    // undefined orientation are discarded, so the valid value sent before each bad sensor reading
    // is what remains.
    Backend().SetAxis("L_XAxis_1", -0.7f);
    Backend().SetAxis("Start_16", 1);
    Backend().SetAxis("Nope", 1);
    Backend().SetAcceleration({0.5f, -0.5f, 0});
    Backend().SetAcceleration({NAN, 0, 0});
    Backend().SetDeviceOrientation(DeviceOrientation::FaceUp);
    Backend().SetDeviceOrientation(static_cast<DeviceOrientation>(7));
    Backend().SetSplashScreenFinished(false);
    // Two bytes of UTF-8 form the second character. Both calls fall in the same frame, so their
    // texts are joined in order.
    Backend().TypeText("h\xC3\xA9");
    Backend().TypeText("!");
    EXPECT_EQ(Input::GetAxis("L_XAxis_1"), 0.0f); // not before the next frame
    RunFrames();
    EXPECT_EQ(Input::GetAxis("L_XAxis_1"), -0.7f);
    EXPECT_EQ(Input::GetAxis("Start_16"), 1.0f);
    EXPECT_EQ(Input::GetAxis("R_YAxis_2"), 0.0f);
    EXPECT_EQ(Input::Acceleration(), Vector3(0.5f, -0.5f, 0));
    EXPECT_EQ(Input::DeviceOrientation(), DeviceOrientation::FaceUp);
    EXPECT_FALSE(Input::SplashScreenFinished());
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9!");
    // Typed text belongs to one frame and is gone in the next.
    RunFrames();
    EXPECT_EQ(Input::InputString(), "");
    EXPECT_EQ(Input::GetAxis("L_XAxis_1"), -0.7f); // an axis holds its value

    // Cleared so that the counts below cover only the three reads that follow.
    m_Log.Clear();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("L_XAxis_17"), 0.0f);
    // Three bad reads give two errors: a name is reported once, so reading it each frame would not
    // flood the log.
    EXPECT_EQ(m_Log.Errors().size(), 2u);
    EXPECT_EQ(m_Log.Count("Input axis 'Horizontal' is not set up"), 1);
}

// Records what a behaviour's first frame sees of the input hook.
class HookWatcher : public Behaviour
{
public:
    void OnFirstFrame() override { hookRanBefore = hookRuns; }
    // Static so that the hook can count without holding a watcher.
    static inline int hookRuns = 0;
    // Stays at -1 if the first frame is never delivered, which keeps that case apart from 0, a
    // hook that ran too late.
    int hookRanBefore = -1;
};

TEST_F(InputTest, TheAfterInputHookSeesTheNewSnapshotBeforeTheFrame)
{
    int frameSeen = -1;
    bool sawTouch = false;
    // The hook captures locals by reference, so it has to be removed before the test returns.
    const int hook = FrameHooks::Add(FramePhase::AfterInput,
                                     [&]
                                     {
                                         ++HookWatcher::hookRuns;
                                         frameSeen = Time::FrameCount();
                                         sawTouch = Input::TouchCount() == 1;
                                     });
    auto watcher = SceneObject::Create("Watcher")->AddComponent<HookWatcher>();
    Backend().TouchDown(1, {5, 5});
    RunFrames();
    // The frame counter has already advanced when the hook runs: it sees the new frame's number,
    // not the previous one.
    EXPECT_EQ(frameSeen, Time::FrameCount());
    EXPECT_TRUE(sawTouch);
    EXPECT_EQ(watcher->hookRanBefore, 1);
    FrameHooks::Remove(hook);
}

} // namespace
