/*
 * Drives the gesture trackers, the mouse limiter and the orientation faker with scripted input and
 * checks their state frame by frame. Each test attaches a component to the input manager's
 * instance, feeds touches, buttons or keys to the headless backend, runs frames and reads the
 * component or the manager's touch table. Because of the one-frame delay, many checks need an
 * extra frame after the input. The tracker cases are a parameterised table, while the other tests
 * loop over small local tables or follow one gesture from start to end.
 */
#include "framework/input/ContinuousGesture.h"
#include "framework/input/DeviceOrientationFaker.h"
#include "framework/input/MouseLimiter.h"
#include "framework/input/SlideGesture.h"
#include "tests/framework/input/UninputFixture.h"
#include "tests/support/FrameScript.h"

#include <gmock/gmock.h>

#include <functional>

namespace UninputTests
{

using Engine::HeadlessBackend;
using Engine::Vector2;
using QBTools::ContinuousGesture;
using QBTools::EContinuousGesture;
using QBTools::GestureBaseComponent;
using QBTools::MouseLimiter;

// The components run before the manager builds the frame's table: each frame they read the table of the frame
// before, so their answers come one frame after the touches.
class GestureComponentsTest : public UninputFixture
{
protected:
    GestureComponentsTest()
    {
        // The gesture tests send touches; the limiter tests that press buttons turn this off
        // again.
        Uninput::SetUseRemoteTestDevice(true);
        Uninput::SetDetectMouseOverUI(false);
    }

    template <class T>
    static Engine::Ptr<T> Attach()
    {
        return Uninput::Instance()->AddQBComponent<T>();
    }
};

// ---- the one-finger tracker ----

struct TrackerStep
{
    const char* what;
    // An empty function stands for a frame without new input, in which the tracker catches up with
    // the frame before.
    std::function<void(HeadlessBackend&)> act;
    // "idle", "invalid" or "tracks <finger>".
    std::string state;
};

struct TrackerCase
{
    const char* name;
    // What the tracker does when another finger goes down while it follows one.
    GestureBaseComponent::ESecondTouchBehaviour second;
    std::vector<TrackerStep> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// object's bytes.
void PrintTo(const TrackerCase& c, std::ostream* os)
{
    *os << c.name;
}

// At 300 and 400 of 1920 pixels, both points lie in the left half that the tracker test uses as
// its zone.
const Vector2 c_InZone(300, 500);
const Vector2 c_AlsoInZone(400, 500);
// Relative x 0.6 on the 1920-pixel screen: right of the left half.
const Vector2 c_OutOfZone(1152, 500);

std::string TrackerState(const GestureBaseComponent& tracker)
{
    // Validity comes first, since an invalid tracker is to be reported as such whatever finger id
    // it holds.
    if (!tracker.IsValid()) return "invalid";
    return tracker.FingerId() < 0 ? "idle" : "tracks " + std::to_string(tracker.FingerId());
}

const std::vector<TrackerCase>& TrackerCases()
{
    using Second = GestureBaseComponent::ESecondTouchBehaviour;
    // The first three frames are the same for each rule; only the frame in which the tracker sees
    // the second finger begin tells the rules apart.
    const auto twoFingers = [](const char* fourth)
    {
        // The backend's touches 1 and 2 appear as finger ids 0 and 1, so "tracks 1" means that the
        // second finger took over.
        return std::vector<TrackerStep>{{"first down", [](auto& b) { b.TouchDown(1, c_InZone); }, "idle"},
                                        {"taken", {}, "tracks 0"},
                                        {"second down", [](auto& b) { b.TouchDown(2, c_AlsoInZone); }, "tracks 0"},
                                        {"second seen", {}, fourth}};
    };
    // In the first case only the place where a touch begins counts: moving into the zone later
    // does not start tracking. Finger ids are reused, so its touch 2 is finger 0 once touch 1 has
    // gone. In the second case, lifting the invalid finger is not enough, and a finger that began
    // meanwhile is ignored as well. The tracker is idle again only on the frame after the last
    // touch has shown its end.
    static const std::vector<TrackerCase> cases = {
        {"BegunOutsideTheZoneStaysIgnored",
         Second::None,
         {{"down right of the zone", [](auto& b) { b.TouchDown(1, c_OutOfZone); }, "idle"},
          {"moves into the zone", [](auto& b) { b.TouchMove(1, c_InZone); }, "idle"},
          {"held there", {}, "idle"},
          {"up", [](auto& b) { b.TouchUp(1, c_InZone); }, "idle"},
          {"gone", {}, "idle"},
          {"down inside", [](auto& b) { b.TouchDown(2, c_InZone); }, "idle"},
          {"taken", {}, "tracks 0"}}},
        {"AnInvalidFingerBlocksUntilEveryFingerLifts",
         Second::Override,
         {{"down", [](auto& b) { b.TouchDown(1, c_InZone); }, "idle"},
          {"taken", {}, "tracks 0"},
          {"invalidated", [](auto&) { Uninput::InvalidateTouch(0); }, "invalid"},
          {"another finger", [](auto& b) { b.TouchDown(2, c_AlsoInZone); }, "invalid"},
          {"it begins, ignored", {}, "invalid"},
          {"first up", [](auto& b) { b.TouchUp(1, c_InZone); }, "invalid"},
          {"one finger still down", {}, "invalid"},
          {"second up", [](auto& b) { b.TouchUp(2, c_AlsoInZone); }, "invalid"},
          {"its last frame", {}, "invalid"},
          {"no finger", {}, "idle"}}},
        {"ASecondFingerIsIgnored", Second::None, twoFingers("tracks 0")},
        {"ASecondFingerInvalidates", Second::Invalidate, twoFingers("invalid")},
        {"ASecondFingerOverrides", Second::Override, twoFingers("tracks 1")},
    };
    return cases;
}

class TrackerTest : public GestureComponentsTest, public testing::WithParamInterface<TrackerCase>
{
};

TEST_P(TrackerTest, StateAfterEachFrame)
{
    const TrackerCase& c = GetParam();
    const Engine::Ptr<ContinuousGesture> tracker = Attach<ContinuousGesture>();
    // The zone is in fractions of the screen, here its left half, which ends at pixel 960.
    tracker->SetConstraintZone(Engine::Rect(0, 0, 0.5f, 1));
    tracker->SetSecondTouchBehaviour(c.second);
    QuorvaneTest::RunScript<TrackerStep>(
        *m_Player, c.steps, [&](const TrackerStep& step) { EXPECT_EQ(TrackerState(*tracker), step.state); });
}

INSTANTIATE_TEST_SUITE_P(Gestures, TrackerTest, testing::ValuesIn(TrackerCases()),
                         [](const testing::TestParamInfo<TrackerCase>& info) { return std::string(info.param.name); });

TEST_F(GestureComponentsTest, TheZoneIncludesItsEdgesAndMayBeFlipped)
{
    const Engine::Ptr<ContinuousGesture> tracker = Attach<ContinuousGesture>();
    // A negative width runs to the left: the zone covers x from 0 to 0.5 and y from 0.5 to 1.
    tracker->SetConstraintZone(Engine::Rect(0.5f, 0.5f, -0.5f, 0.5f));
    EXPECT_TRUE(tracker->FitsConstraintZone(Vector2(0, 0.5f)));
    EXPECT_TRUE(tracker->FitsConstraintZone(Vector2(0.5f, 1)));
    EXPECT_FALSE(tracker->FitsConstraintZone(Vector2(0.6f, 0.7f)));
    // The result is again a fraction, now of the zone: x is 0.25 into a width of 0.5, and y is
    // 0.25 past the edge at 0.5 in a height of 0.5.
    EXPECT_EQ(tracker->GetConstraintRelativePos(Vector2(0.25f, 0.75f)), Vector2(0.5f, 0.5f));
    // Only the axis without extent gives 0; the other is still worked out.
    tracker->SetConstraintZone(Engine::Rect(0, 0, 0, 1));
    EXPECT_EQ(tracker->GetConstraintRelativePos(Vector2(0.25f, 0.75f)), Vector2(0, 0.75f)) << "no division by zero";
}

// ---- the continuous gesture ----

// The gesture of each frame, one frame per act.
std::string GesturesOfFrames(Engine::Player& player, const ContinuousGesture& gesture,
                             const std::vector<std::function<void(HeadlessBackend&)>>& acts, float dt)
{
    std::string seen;
    for (const auto& act : acts)
    {
        // An empty act is a frame without new input. The cast holds only for a player that runs on
        // the headless backend.
        if (act) act(static_cast<HeadlessBackend&>(player.GetBackend()));
        player.RunFrame(dt);
        if (!seen.empty()) seen += ' ';
        // Read after the frame has run, so the words line up with the acts one to one.
        seen += Engine::EnumName(gesture.Gesture());
    }
    return seen;
}

TEST_F(GestureComponentsTest, ADragStepsAHalfStepThenWholeStepsUntilTheReferenceCatchesUp)
{
    // 160 dpi: a step is a quarter inch, 40 pixels; the first needs 20.
    const Engine::Ptr<ContinuousGesture> gesture = Attach<ContinuousGesture>();
    EXPECT_FLOAT_EQ(gesture->Move(), 40);
    // The finger goes from 100 to 200 in one move. Frame 4 takes the first step and puts the
    // reference at 140, frame 5 finds 60 pixels left and moves it to 180, and frame 6 finds 20,
    // short of the 40 now needed. That frame is stationary, and the later ones report nothing.
    const std::string seen = GesturesOfFrames(*m_Player, *gesture,
                                              {[](auto& b) { b.TouchDown(1, Vector2(100, 100)); },
                                               {},
                                               [](auto& b) { b.TouchMove(1, Vector2(200, 100)); },
                                               {},
                                               {},
                                               {},
                                               {},
                                               [](auto& b) { b.TouchUp(1, Vector2(200, 100)); },
                                               {}},
                                              1.0f / 64);
    // 100 px: the reference moves 40 at a time; 20 px left is no step. A touch that stepped ends with no tap.
    EXPECT_EQ(seen, "None None None RightMove RightMove StationaryMove None None None");
}

TEST_F(GestureComponentsTest, DirectionsTurnWithTheRotation)
{
    const Engine::Ptr<ContinuousGesture> gesture = Attach<ContinuousGesture>();
    gesture->SetRotation(90);
    // The drag of 60 pixels to the right passes the first threshold of 20, so one step is enough
    // to show the turned direction.
    const std::string seen = GesturesOfFrames(*m_Player, *gesture,
                                              {[](auto& b) { b.TouchDown(1, Vector2(100, 100)); },
                                               {},
                                               [](auto& b) { b.TouchMove(1, Vector2(160, 100)); },
                                               {}},
                                              1.0f / 64);
    EXPECT_EQ(seen, "None None None DownMove") << "a positive angle turns the axes clockwise";
    // Turned a quarter clockwise about (0.5, 0.5), the point to the right of the centre ends up
    // below it. The z of 7 is not kept; the result has 0.
    const Engine::Vector3 turned = gesture->RotatePos(Engine::Vector3(1, 0.5f, 7), Engine::Vector3(0.5f, 0.5f, 0));
    EXPECT_NEAR(turned.x, 0.5f, 1e-6f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    EXPECT_EQ(turned.z, 0);
}

TEST_F(GestureComponentsTest, ATapIsClassedByHowLongItWasHeld)
{
    const struct
    {
        // At 0.1 s a sample, 0.2 s is still a short tap, 0.3 s and 0.4 s are medium and 0.6 s is
        // long.
        int samples;
        EContinuousGesture tap;
    } cases[] = {{1, EContinuousGesture::ShortTap},
                 {2, EContinuousGesture::ShortTap},
                 {3, EContinuousGesture::MediumTap},
                 {4, EContinuousGesture::MediumTap},
                 {6, EContinuousGesture::LongTap}};
    const Engine::Ptr<ContinuousGesture> gesture = Attach<ContinuousGesture>();
    for (const auto& c : cases)
    {
        // Down, taken, one sample per 0.1 s frame, up; the tap shows the frame after.
        m_Player->RunFrame(0.1f);
        Backend().TouchDown(1, Vector2(100, 100));
        m_Player->RunFrame(0.1f);
        m_Player->RunFrame(0.1f);
        // The second frame above already gave the first sample, so the loop adds one fewer than
        // the case asks for.
        for (int i = 1; i < c.samples; ++i)
            m_Player->RunFrame(0.1f);
        Backend().TouchUp(1, Vector2(100, 100));
        m_Player->RunFrame(0.1f);
        m_Player->RunFrame(0.1f);
        EXPECT_EQ(gesture->Gesture(), c.tap) << c.samples * 0.1f << " s";
        // One more frame moves past the tap before the next case puts a finger down.
        m_Player->RunFrame(0.1f);
    }
}

TEST_F(GestureComponentsTest, TheStepCanComeFromTheScreenHeight)
{
    const Engine::Ptr<ContinuousGesture> gesture = Attach<ContinuousGesture>();
    const struct
    {
        int subdivision;
        // The expression 1080 / 7 is an integer division, giving 154 and not 154.29. A subdivision
        // of 0 gives a step of 0 and no division by zero, and a negative one passes through with
        // its sign.
        float move;
    } cases[] = {{7, 1080 / 7}, {0, 0}, {-1, -1080}};
    for (const auto& c : cases)
    {
        gesture->SetComputeMoveFromHeight(true);
        gesture->SetHeightSubdivision(c.subdivision);
        RunFrames(1);
        EXPECT_FLOAT_EQ(gesture->Move(), c.move) << c.subdivision;
    }
}

TEST_F(GestureComponentsTest, ASlideFollowsTheFingerSampleBySample)
{
    const Engine::Ptr<QBTools::SlideGesture> slide = Attach<QBTools::SlideGesture>();
    using ESlide = QBTools::SlideGesture::ESlideGesture;
    Backend().TouchDown(1, Vector2(100, 100));
    RunFrames(2);
    Backend().TouchMove(1, Vector2(130, 90));
    RunFrames(1);
    // The component still reads the table from before the move, so the finger counts as resting
    // until the next frame.
    EXPECT_EQ(slide->Gesture(), ESlide::StationaryMove);
    RunFrames(1);
    EXPECT_EQ(slide->Gesture(), ESlide::Move);
    // The change since the sample before, in pixels: (130 - 100, 90 - 100).
    EXPECT_EQ(slide->Direction(), Vector2(30, -10));
    EXPECT_EQ(slide->LastPostion(), Vector2(130, 90));
    Backend().TouchUp(1, Vector2(130, 90));
    RunFrames(2);
    EXPECT_EQ(slide->Gesture(), ESlide::Leave);
    // This position is a fraction of the screen, unlike LastPostion, which is in pixels.
    EXPECT_EQ(slide->LastGesturePos(), Vector2(130.0f / 1920, 90.0f / 1080));
}

// ---- the mouse limiter ----

using EButton = MouseLimiter::EMouseButton;

struct LimiterCase
{
    const char* what;
    // The backend's button numbers: 0 is left, 1 right and 2 middle. The same numbers appear as
    // finger ids in the table.
    std::vector<int> buttons;
    // The table the frame after the presses.
    std::string table;
};

TEST_F(GestureComponentsTest, TheMouseLimiterKeepsTheButtonItsRuleNames)
{
    Uninput::SetUseRemoteTestDevice(false);
    // With three buttons down none survives, even though the two pair rules taken one by one would
    // keep left and middle.
    const LimiterCase cases[] = {
        {"left and right: left stays", {0, 1}, "Stationary0 Invalid1"},
        {"right and middle: middle stays, by their own rule", {1, 2}, "Invalid1 Stationary2"},
        {"left and middle: no rule", {0, 2}, "Stationary0 Stationary2"},
        {"three at once", {0, 1, 2}, "Invalid0 Invalid1 Invalid2"},
        {"one alone", {1}, "Stationary1"},
    };
    const Engine::Ptr<MouseLimiter> limiter = Attach<MouseLimiter>();
    ASSERT_TRUE(limiter->Active()) << "a Linux player";
    // The first two buttons are the pair, and the third is the one that stays when both are down.
    limiter->AddLimit(EButton::Right, EButton::Left, EButton::Left);
    limiter->AddLimit(EButton::Right, EButton::Middle, EButton::Middle);
    EXPECT_EQ(limiter->GetPriority(EButton::Left, EButton::Right), EButton::Left) << "either order";
    // Count is the answer for a pair without a rule.
    EXPECT_EQ(limiter->GetPriority(EButton::Left, EButton::Middle), EButton::Count);
    for (const LimiterCase& c : cases)
    {
        Backend().MouseMove(Vector2(500, 500));
        for (const int button : c.buttons)
            Backend().MouseDown(button);
        // The first frame brings the buttons into the table, and the second lets the limiter act
        // on them.
        RunFrames(2);
        EXPECT_EQ(TableText(), c.table) << c.what;
        for (const int button : c.buttons)
            Backend().MouseUp(button);
        // The released buttons need these frames to leave the table, or they would still be there
        // in the next case.
        RunFrames(2);
    }
}

TEST_F(GestureComponentsTest, AMiddleRuleForAPairWithoutTheMiddleButtonLosesBoth)
{
    Uninput::SetUseRemoteTestDevice(false);
    const Engine::Ptr<MouseLimiter> limiter = Attach<MouseLimiter>();
    const struct
    {
        EButton priority;
        // A priority outside the pair matches neither button, so both are invalidated; Right
        // matches button 1 and loses only button 0.
        std::string table;
    } cases[] = {{EButton::Middle, "Invalid0 Invalid1"},
                 {EButton::None, "Invalid0 Invalid1"},
                 {EButton::Right, "Invalid0 Stationary1"}};
    for (const auto& c : cases)
    {
        // A new rule for the same pair replaces the one from the round before.
        limiter->AddLimit(EButton::Left, EButton::Right, c.priority);
        Backend().MouseDown(0);
        Backend().MouseDown(1);
        RunFrames(2);
        EXPECT_EQ(TableText(), c.table) << Engine::EnumName(c.priority);
        Backend().MouseUp(0);
        Backend().MouseUp(1);
        RunFrames(2);
    }
}

TEST_F(GestureComponentsTest, TheMouseLimiterSleepsOnAPhone)
{
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    const Engine::Ptr<MouseLimiter> limiter = Attach<MouseLimiter>();
    EXPECT_FALSE(limiter->Active());
    // The platform is a static setting, so it is put back for the tests that follow. The check
    // above is an EXPECT, which lets a failing test still reach this line.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
}

// ---- the orientation faker ----

TEST_F(GestureComponentsTest, ShiftAndAnArrowRotateTheFakedDevice)
{
    const Engine::Ptr<QBTools::DeviceOrientationFaker> faker =
        QBTools::DeviceOrientationFaker::AddTo(*Uninput::Instance(), true);
    ASSERT_TRUE(faker);
    EXPECT_EQ(faker->QBParent(), Engine::Ptr<QBTools::QBObject>(Uninput::Instance()));
    std::string plain;
    std::string gui;
    // Makes a handler that appends each change as "from>to". It keeps a reference, so the string
    // has to live as long as events can arrive.
    const auto record = [](std::string& into)
    {
        return [&into](Engine::DeviceOrientation from, Engine::DeviceOrientation to)
        { into += Engine::EnumName(from) + ">" + Engine::EnumName(to) + " "; };
    };
    Uninput::OnDeviceOrientationChanged().Add(Uninput::DeviceOrientationChanger(this, record(plain)));
    Uninput::OnDeviceOrientationGUIChanged().Add(Uninput::DeviceOrientationChanger(&gui, record(gui)));

    using Engine::KeyCode;
    const auto press = [&](KeyCode key, bool shift)
    {
        if (shift) Backend().PressKey(KeyCode::LeftShift);
        Backend().TapKey(key);
        RunFrames(2);
        Backend().ReleaseKey(KeyCode::LeftShift);
        RunFrames(1);
    };
    // Without shift the arrow changes nothing, so the records begin with a shifted press.
    press(KeyCode::LeftArrow, false);
    press(KeyCode::LeftArrow, true);
    press(KeyCode::LeftArrow, true);
    press(KeyCode::PageUp, true);
    faker->SetDefaultIsLandscape(false);
    press(KeyCode::RightArrow, true);
    // Four shifted presses give three changes, since the two left presses add only one between
    // them.
    EXPECT_EQ(plain, "Unknown>PortraitUpsideDown PortraitUpsideDown>FaceUp FaceUp>LandscapeRight ");
    // FaceUp raises no event for the interface, yet the next change names it as the orientation
    // left behind.
    EXPECT_EQ(gui, "Unknown>PortraitUpsideDown FaceUp>LandscapeRight ")
        << "the interface's tracker does not take FaceUp";
    EXPECT_EQ(faker->CurrentOrientation(), Engine::DeviceOrientation::LandscapeRight);
}

} // namespace UninputTests
