/*
 * Checks the touch table that the input manager leaves after a frame, along with the touch-count
 * events. A Sequence is a list of steps: a step acts on the backend, a frame runs, and the table
 * as text and the events of that frame are compared with the step's strings, so a later step
 * builds on the state left by the earlier ones. Single tests then cover positions, refused
 * indices, cancelled invalidations, missing hooks, repeated passes within a frame, the wheel and
 * the tolerances. SetUseRemoteTestDevice(true) selects the backend's touches; with false the mouse
 * buttons supply the records.
 */
#include "engine/runtime/Time.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/Singleton.h"
#include "tests/framework/input/UninputFixture.h"
#include "tests/support/FrameScript.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

namespace UninputTests
{

using Engine::HeadlessBackend;
using Engine::Vector2;
using QBTools::Singleton;

// ---- scripted sequences against the final table of each frame ----

struct Step
{
    const char* what;
    // Empty for a step that just lets a frame pass.
    std::function<void(HeadlessBackend&)> act;
    // The final table after the frame (see TableText) and the touch-count events the frame raised.
    std::string table;
    // One (from,to) pair for each event, joined without spaces; empty when the count must not
    // change.
    std::string events;
};

// Filled by position in Sequences(): name, desktop, controls, steps. Reordering the members would
// change the meaning of the entries there.
struct Sequence
{
    const char* name;
    // Mouse buttons instead of touches.
    bool desktop = false;
    // A control covers (0, 0) to (200, 200).
    bool controls = false;
    std::vector<Step> steps;
};

void PrintTo(const Sequence& s, std::ostream* os)
{
    *os << s.name;
}

// Inside the control rectangle of (0, 0) to (200, 200), while c_Off lies outside it.
const Vector2 c_Spot(100, 100);
const Vector2 c_Off(500, 500);

// The mouse moved to `at`, then `button` pressed.
std::function<void(HeadlessBackend&)> Press(int button, Vector2 at)
{
    return [button, at](HeadlessBackend& b)
    {
        // Moved first, so that the press begins at the new place and not where the mouse was
        // before.
        b.MouseMove(at);
        b.MouseDown(button);
    };
}

const std::vector<Sequence>& Sequences()
{
    // A lifted finger stays one more frame as Leave, so the count event comes a frame after the
    // release. The '*' stays once set, through rest and Leave. The tolerance is 5 px, inclusive
    // and tested on each axis: 5 px to the right moves, while 4 and 4 does not, although that is
    // 5.66 px along the diagonal. The digit is the table's finger id, not the number given to
    // TouchDown: touch 1 alone appears as Began0.
    static const std::vector<Sequence> sequences = {
        {"ExactToleranceOnOneAxisMoves",
         false,
         false,
         {{"down", [](auto& b) { b.TouchDown(1, c_Spot); }, "Began0", "(0,1)"},
          {"5 px right", [](auto& b) { b.TouchMove(1, Vector2(105, 100)); }, "Moved0*", ""},
          {"rest", {}, "Stationary0*", ""},
          {"up", [](auto& b) { b.TouchUp(1, Vector2(105, 100)); }, "Leave0*", ""},
          {"after", {}, "", "(1,0)"}}},
        {"FourByFourUnderFiveIsATap",
         false,
         false,
         {{"down", [](auto& b) { b.TouchDown(1, c_Spot); }, "Began0", "(0,1)"},
          {"4 px each way", [](auto& b) { b.TouchMove(1, Vector2(104, 104)); }, "Stationary0", ""},
          {"up", [](auto& b) { b.TouchUp(1, Vector2(104, 104)); }, "Leave0", ""},
          {"after", {}, "", "(1,0)"}}},
        {"MoveRestEndKeepsMoved",
         false,
         false,
         {{"down", [](auto& b) { b.TouchDown(1, c_Spot); }, "Began0", "(0,1)"},
          {"drag", [](auto& b) { b.TouchMove(1, Vector2(140, 100)); }, "Moved0*", ""},
          {"1 px, under the step", [](auto& b) { b.TouchMove(1, Vector2(141, 100)); }, "Stationary0*", ""},
          {"rest", {}, "Stationary0*", ""},
          {"up", [](auto& b) { b.TouchUp(1, Vector2(141, 100)); }, "Leave0*", ""},
          {"after", {}, "", "(1,0)"}}},
        {"IdsZeroAndThreeCompactAndAnInvalidationLasts",
         false,
         false,
         {{"four down",
           [](auto& b)
           {
               for (int f = 0; f < 4; ++f)
                   b.TouchDown(f, Vector2(100.0f + 100.0f * static_cast<float>(f), 100));
           },
           "Began0 Began1 Began2 Began3", "(0,4)"},
          {"fingers 1 and 2 up",
           [](auto& b)
           {
               // Both stay as Leave for this frame; then the table closes up and finger 3 drops
               // from index 3 to index 1. That is why the later InvalidateTouch(1) marks finger 3,
               // and the mark holds through its move and its end.
               b.TouchUp(1, Vector2(200, 100));
               b.TouchUp(2, Vector2(300, 100));
           },
           "Stationary0 Leave1 Leave2 Stationary3", ""},
          {"gone", {}, "Stationary0 Stationary3", "(4,2)"},
          {"index 1 invalidated", [](auto&) { Uninput::InvalidateTouch(1); }, "Stationary0 Invalid3", ""},
          {"it moves", [](auto& b) { b.TouchMove(3, Vector2(480, 160)); }, "Stationary0 Invalid3*", ""},
          {"it ends", [](auto& b) { b.TouchUp(3, Vector2(480, 160)); }, "Stationary0 InvalidLeave3*", ""},
          {"gone", {}, "Stationary0", "(2,1)"}}},
        {"ADroppedTouchGetsOneLeave",
         false,
         false,
         {{"down", [](auto& b) { b.TouchDown(1, c_Spot); }, "Began0", "(0,1)"},
          {"drag", [](auto& b) { b.TouchMove(1, Vector2(150, 100)); }, "Moved0*", ""},
          {"dropped", [](auto& b) { b.TouchDrop(1); }, "Leave0*", ""},
          {"after", {}, "", "(1,0)"}}},
        {"ACancelledTouchLeaves",
         false,
         false,
         {{"down", [](auto& b) { b.TouchDown(1, c_Spot); }, "Began0", "(0,1)"},
          {"cancelled", [](auto& b) { b.TouchCancel(1); }, "Leave0", ""},
          {"after", {}, "", "(1,0)"}}},
        {"TwoDownsInOneFrameAreOneChange",
         false,
         false,
         {{"two down",
           [](auto& b)
           {
               // One event from 0 to 2, not two steps. After the first finger goes, the second
               // keeps id 1 although it moves to index 0.
               b.TouchDown(1, c_Spot);
               b.TouchDown(2, c_Off);
           },
           "Began0 Began1", "(0,2)"},
          {"first up", [](auto& b) { b.TouchUp(1, c_Spot); }, "Leave0 Stationary1", ""},
          {"second alone at index 0", {}, "Stationary1", "(2,1)"},
          {"second up", [](auto& b) { b.TouchUp(2, c_Off); }, "Leave1", ""},
          {"after", {}, "", "(1,0)"}}},
        {"ATouchFirstSeenLateBeginsWithZeroBeganPositions",
         false,
         false,
         {{"down under the splash screen",
           [](auto& b)
           {
               // Until the splash screen is finished, the finger is down but the table stays empty
               // and no count event is raised. Its record begins a frame late, when the touch's
               // own start has passed.
               b.SetSplashScreenFinished(false);
               b.TouchDown(1, c_Spot);
           },
           "", ""},
          {"splash over", [](auto& b) { b.SetSplashScreenFinished(true); }, "Began0", "(0,1)"},
          // Measured from the zero began position, the first move is a long one.
          {"1 px", [](auto& b) { b.TouchMove(1, Vector2(101, 100)); }, "Moved0*", ""},
          {"up", [](auto& b) { b.TouchUp(1, Vector2(101, 100)); }, "Leave0*", ""}}},
        {"ATouchOverAControlIsInvalidForItsLife",
         false,
         true,
         {{"down on the control", [](auto& b) { b.TouchDown(1, c_Spot); }, "Invalid0", "(0,1)"},
          {"slides off", [](auto& b) { b.TouchMove(1, c_Off); }, "Invalid0*", ""},
          {"up", [](auto& b) { b.TouchUp(1, c_Off); }, "InvalidLeave0*", ""},
          {"after", {}, "", "(1,0)"}}},
        {"OnlyTheFirstBeganOverAControlIsInvalidated",
         false,
         true,
         {{"two down on the control",
           [](auto& b)
           {
               // Both lie in the rectangle, yet one of them is invalidated in this frame. The
               // second is Stationary in the next frame and is not caught then either.
               b.TouchDown(1, Vector2(50, 50));
               b.TouchDown(2, Vector2(60, 60));
           },
           "Invalid0 Began1", "(0,2)"},
          {"next frame", {}, "Invalid0 Stationary1", ""}}},
        {"ATouchSlidingOntoAControlStaysValid",
         false,
         true,
         {{"down off the control", [](auto& b) { b.TouchDown(1, c_Off); }, "Began0", "(0,1)"},
          {"onto it", [](auto& b) { b.TouchMove(1, c_Spot); }, "Moved0*", ""}}},
        {"TheRightButtonAloneIsFingerOneAtIndexZero",
         true,
         false,
         {{"right down", Press(1, c_Off), "Began1", "(0,1)"},
          {"right up", [](auto& b) { b.MouseUp(1); }, "Leave1", ""},
          {"after", {}, "", "(1,0)"}}},
        {"AClickThatWaversByOnePixelIsATap",
         true,
         false,
         {{"left down", Press(0, c_Off), "Began0", "(0,1)"},
          {"1 px", [](auto& b) { b.MouseMove(Vector2(501, 500)); }, "Stationary0", ""},
          {"left up", [](auto& b) { b.MouseUp(0); }, "Leave0", ""}}},
        {"AMouseDragMoves",
         true,
         false,
         {{"left down", Press(0, c_Off), "Began0", "(0,1)"},
          {"drag", [](auto& b) { b.MouseMove(Vector2(530, 500)); }, "Moved0*", ""},
          {"hold", {}, "Stationary0*", ""},
          {"left up", [](auto& b) { b.MouseUp(0); }, "Leave0*", ""}}},
        {"APressOverAControlIsInvalidToItsRelease",
         true,
         true,
         {{"left down on the control", Press(0, c_Spot), "Invalid0", "(0,1)"},
          {"drag", [](auto& b) { b.MouseMove(c_Off); }, "Invalid0*", ""},
          {"left up", [](auto& b) { b.MouseUp(0); }, "InvalidLeave0*", ""},
          {"after", {}, "", "(1,0)"}}},
        {"AnInvalidButtonWhoseReleaseWasMissedGoesEmpty",
         true,
         true,
         {{"left down on the control", Press(0, c_Spot), "Invalid0", "(0,1)"},
          {"released while touches are off",
           [](auto& b)
           {
               // With the feature off the table keeps its last state, so the release goes unseen.
               // Once it is on again, the record is emptied directly, with no InvalidLeave, and
               // the count falls in the same frame.
               Uninput::ActivateFeature(Uninput::EFeatureType::Touch, false);
               b.MouseUp(0);
           },
           "Invalid0", ""},
          {"touches on again", [](auto&) { Uninput::ActivateFeature(Uninput::EFeatureType::Touch, true); }, "",
           "(1,0)"}}},
    };
    return sequences;
}

class TouchSequenceTest : public UninputFixture, public testing::WithParamInterface<Sequence>
{
};

TEST_P(TouchSequenceTest, FinalTableOfEachFrame)
{
    const Sequence& sequence = GetParam();
    Uninput::SetUseRemoteTestDevice(!sequence.desktop);
    // A sequence without controls installs no hooks, so the check for pointers over controls is
    // switched off; otherwise the missing hooks would log in each frame (see
    // MissingHooksLogEachFrameAndLeaveTheTableAlone).
    if (sequence.controls)
    {
        m_Controls.rects = {Engine::Rect(0, 0, 200, 200)};
        m_Controls.Install();
    }
    else
        Uninput::SetDetectMouseOverUI(false);

    std::string events;
    Uninput::OnTouchCountChanged().Add(Uninput::TouchCountChanger(
        this, [&](int from, int to) { events += "(" + std::to_string(from) + "," + std::to_string(to) + ")"; }));
    QuorvaneTest::RunScript<Step>(*m_Player, sequence.steps,
                                  [&](const Step& step)
                                  {
                                      EXPECT_EQ(TableText(), step.table);
                                      EXPECT_EQ(events, step.events);
                                      // The search also matches InvalidLeave, so a single such
                                      // record makes the whole table invalid; an empty table
                                      // counts as valid.
                                      EXPECT_EQ(Uninput::AreTouchesValid(),
                                                step.table.find("Invalid") == std::string::npos);
                                      // Emptied after the comparison, so that the next step sees
                                      // its own frame's events alone.
                                      events.clear();
                                  });
    EXPECT_THAT(m_Log.Errors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Uninput, TouchSequenceTest, testing::ValuesIn(Sequences()),
                         [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// ---- single behaviours ----

class UninputTouchTest : public UninputFixture
{
protected:
    // Hooks with no control: no touch is invalidated, no line is logged.
    UninputTouchTest() { m_Controls.Install(); }
};

TEST_F(UninputTouchTest, ADroppedTouchLeavesWhereItWasLastSeen)
{
    Uninput::SetUseRemoteTestDevice(true);
    Backend().TouchDown(1, c_Spot);
    RunFrames();
    Backend().TouchMove(1, Vector2(150, 120));
    RunFrames();
    // The platform stops reporting the touch without an end, so the Leave record has to take its
    // position from the frame before.
    Backend().TouchDrop(1);
    RunFrames();
    ASSERT_EQ(TableText(), "Leave0*");
    EXPECT_EQ(Uninput::Touches()[0].Position, Vector2(150, 120));
    EXPECT_EQ(Uninput::Touches()[0].BeganPosition, c_Spot);
}

TEST_F(UninputTouchTest, RecordsCarryPositionsDeltasAndRelativeValues)
{
    Uninput::SetUseRemoteTestDevice(true);
    // A quarter of the 1920 x 1080 screen on each axis; the last argument is the tap count, which
    // must survive the move.
    Backend().TouchDown(1, Vector2(480, 270), 2);
    RunFrames();
    Backend().TouchMove(1, Vector2(960, 540));
    RunFrames();
    const Uninput::STouch& t = Uninput::Touches()[0];
    EXPECT_EQ(t.Position, Vector2(960, 540));
    EXPECT_EQ(t.RelativePosition, Vector2(0.5f, 0.5f));
    EXPECT_EQ(t.BeganPosition, Vector2(480, 270));
    EXPECT_EQ(t.RelativeBeganPosition, Vector2(0.25f, 0.25f));
    EXPECT_EQ(t.DeltaPosition, Vector2(480, 270));
    EXPECT_EQ(t.RelativeDeltaPosition, Vector2(0.25f, 0.25f));
    EXPECT_EQ(t.TapCount, 2);
    EXPECT_FLOAT_EQ(t.DeltaTime, 1.0f / 64);
}

TEST_F(UninputTouchTest, AFingerIdBeyondTheTableIsSkippedWithItsLine)
{
    Uninput::SetUseRemoteTestDevice(true);
    // Ids 0 to 25 against a table of 20: 0 to 19 are recorded, and the other six log a line each
    // without stopping the pass.
    for (int f = 0; f < 26; ++f)
        Backend().TouchDown(f, Vector2(10.0f * static_cast<float>(f), 10));
    RunFrames();
    EXPECT_EQ(Uninput::TouchCount(), 20);
    EXPECT_EQ(Uninput::Touches()[19].FingerID, 19);
    EXPECT_EQ(m_Log.Count("Exception catched : "), 6) << "ids 20 to 25";
    EXPECT_TRUE(m_Log.Contains("Exception catched : System.IndexOutOfRangeException: Finger id 25 is outside the "
                               "touch table (0 to 19) : Finger id 25 is outside the touch table (0 to 19) stack "
                               "trace : "));
}

TEST_F(UninputTouchTest, MarkingARecordOutsideTheLiveTouchesChangesNothing)
{
    Uninput::SetUseRemoteTestDevice(true);
    Backend().TouchDown(1, c_Spot);
    RunFrames();
    ASSERT_EQ(TableText(), "Began0");

    struct Case
    {
        std::function<void()> call;
        const char* line;
    };
    const Case cases[] = {
        {[] { Uninput::InvalidateTouch(1); },
         "Uninput.InvalidateTouch() failed - index 1 is not a live touch (1 live)"},
        {[] { Uninput::InvalidateTouch(-1); },
         "Uninput.InvalidateTouch() failed - index -1 is not a live touch (1 live)"},
        {[] { Uninput::CancelTouchInvalidation(20); },
         "Uninput.CancelTouchInvalidation() failed - index 20 is not a live touch (1 live)"},
        {[]
         {
             // Index 0 is live, but the copied table gives it a finger id that fits no slot, so
             // here it is the id check that refuses. The altered record stays in the table until
             // the next frame rebuilds it.
             Uninput::TouchTable table = Uninput::Touches();
             table[0].FingerID = -1; // an unfilled record
             Uninput::SetTouches(table);
             Uninput::InvalidateTouch(0);
         },
         "Uninput.InvalidateTouch() failed - touch 0 has finger id -1, outside 0 to 19"},
        {[] { Uninput::SetTouchCount(25); }, "Uninput.SetTouchCount() failed - 25 is outside 0 to 20"},
    };
    for (const Case& c : cases)
    {
        // Cleared so that a line from an earlier case can't satisfy this one.
        m_Log.Clear();
        c.call();
        EXPECT_TRUE(m_Log.Contains(c.line)) << c.line;
        EXPECT_EQ(Uninput::TouchCount(), 1);
        EXPECT_EQ(Uninput::Touches()[0].Phase, Uninput::EPhase::Began);
    }
    // A frame rebuilds the table from the raw slots; a mark left on the touch's slot would show
    // here as Invalid0.
    RunFrames();
    EXPECT_EQ(TableText(), "Stationary0") << "no raw slot was marked";
}

TEST_F(UninputTouchTest, CancellingAnInvalidationRestoresTheTouch)
{
    Uninput::SetUseRemoteTestDevice(true);
    Backend().TouchDown(1, c_Spot);
    RunFrames();
    Uninput::InvalidateTouch(0);
    RunFrames();
    ASSERT_EQ(TableText(), "Invalid0");
    // Takes effect in the table at once and also in the state behind it, as the same text after
    // another frame shows.
    Uninput::CancelTouchInvalidation(0);
    EXPECT_EQ(TableText(), "Stationary0");
    RunFrames();
    EXPECT_EQ(TableText(), "Stationary0");
    Backend().TouchUp(1, c_Spot);
    RunFrames();
    // The touch is in its last frame, so the phase must change within the call; a further frame
    // would no longer hold the record.
    Uninput::InvalidateTouch(0);
    EXPECT_EQ(TableText(), "InvalidLeave0") << "a Leave becomes InvalidLeave";
    Uninput::CancelTouchInvalidation(0);
    EXPECT_EQ(TableText(), "Leave0");
}

TEST_F(UninputTouchTest, MissingHooksLogEachFrameAndLeaveTheTableAlone)
{
    using QBTools::UI::UIWrapper;
    UIWrapper::ResetForTests();
    // No remote device is set yet, so the press is read from the mouse. The first hook is asked
    // once a frame, and without it the check for controls ends there, leaving the phase as it was.
    Backend().MouseDown(0);
    RunFrames(3);
    EXPECT_EQ(m_Log.Count("UIWrapper.CurrentEventSystemIsNull shouldn't be null"), 3);
    EXPECT_EQ(TableText(), "Stationary0");

    // With an event system present the next hook is needed: the mouse asks
    // IsPointerOverGameObject, while the touch further down asks the form with a finger id.
    UIWrapper::SetCurrentEventSystemIsNull(UIWrapper::CurrentEventSystemIsNullDlg([] { return false; }));
    m_Log.Clear();
    Backend().MouseUp(0);
    RunFrames();
    EXPECT_EQ(m_Log.Count("IsPointerOverGameObject shouldn't be null"), 1);
    EXPECT_EQ(TableText(), "Leave0");

    Uninput::SetUseRemoteTestDevice(true);
    m_Log.Clear();
    Backend().TouchDown(1, c_Spot);
    RunFrames();
    EXPECT_EQ(m_Log.Count("IsPointerOverGameObjectWithParam shouldn't be null"), 1);
    EXPECT_EQ(TableText(), "Began0");

    // With no event system nothing lies over a control: no line, no invalidation.
    UIWrapper::SetCurrentEventSystemIsNull(UIWrapper::CurrentEventSystemIsNullDlg([] { return true; }));
    m_Log.Clear();
    RunFrames();
    EXPECT_THAT(m_Log.Errors(), testing::IsEmpty());
    EXPECT_EQ(TableText(), "Stationary0");
}

TEST_F(UninputTouchTest, ThreeFrameStepsInOneFrameChangeTheTableOnce)
{
    int inputEvents = 0;
    std::string countEvents;
    Uninput::OnInputEvent().Add(Uninput::InputEventHandler(this, [&] { ++inputEvents; }));
    Uninput::OnTouchCountChanged().Add(Uninput::TouchCountChanger(
        this, [&](int from, int to) { countEvents += std::to_string(from) + ">" + std::to_string(to); }));
    Backend().MouseMove(c_Off);
    Backend().MouseDown(0);
    RunFrames(); // the root's pass
    // The singleton is the manager that the root has just run, so the calls below repeat its pass
    // in the same frame.
    const Engine::Ptr<Uninput> input = Singleton<Uninput>::Instance();
    const Uninput::TouchTable before = Uninput::Touches();
    input->FrameUpdate(); // as the camera and the scene manager do later in the frame
    input->FrameUpdate();
    EXPECT_EQ(TableText(), "Began0");
    EXPECT_TRUE(before == Uninput::Touches());
    EXPECT_EQ(inputEvents, 1);
    EXPECT_EQ(countEvents, "0>1");
    EXPECT_EQ(input->GestureState(), Uninput::EGestureStates::InitSingle) << "the recogniser stepped once";
    // A new frame lets the pass work again: Began becomes Stationary, and the held button raises a
    // second input event.
    RunFrames();
    EXPECT_EQ(TableText(), "Stationary0");
    EXPECT_EQ(inputEvents, 2);
}

TEST_F(UninputTouchTest, AWheelChangeRaisesTheInputEventAndAssigningReplacesHandlers)
{
    int replaced = 0;
    int saver = 0;
    // Never runs: the assignment below drops the handlers added before it.
    Uninput::OnInputEvent().Add(Uninput::InputEventHandler(this, [&] { ++replaced; }));
    Uninput::OnInputEvent() = Uninput::InputEventHandler([&] { ++saver; });
    RunFrames();
    EXPECT_EQ(saver, 0);
    // One unit of scroll reads as a Roll of 0.1.
    Backend().Scroll(1);
    RunFrames();
    EXPECT_EQ(saver, 1);
    EXPECT_FLOAT_EQ(Uninput::Roll(), 0.1f);
    RunFrames(); // back to 0: a change too
    EXPECT_EQ(saver, 2);
    RunFrames();
    EXPECT_EQ(saver, 2);
    EXPECT_EQ(replaced, 0);
}

TEST_F(UninputTouchTest, FingersOnTheScreenSwitchTheDeveloperModeOn)
{
    // The touch counts to pass through, in order: none, one, two, one, none.
    QBTools::CheatActivator::ConfigureSequence({0, 1, 2, 1, 0});
    // Made before the first touch so that it can follow the counts from the start.
    QBTools::Singleton<QBTools::CheatActivator>::Instance();
    Uninput::SetUseRemoteTestDevice(true);
    Backend().TouchDown(1, c_Spot);
    RunFrames();
    Backend().TouchDown(2, c_Off);
    RunFrames();
    Backend().TouchUp(2, c_Off);
    RunFrames(2); // the count falls a frame after the Leave
    // With one finger still down the last 0 is missing, so the mode must be off.
    EXPECT_FALSE(QBTools::CheatActivator::CheatEnabled());
    Backend().TouchUp(1, c_Spot);
    RunFrames(2);
    EXPECT_TRUE(QBTools::CheatActivator::CheatEnabled());
}

TEST_F(UninputTouchTest, InTheEditorADigitKeyStandsInForThatManyTouches)
{
    std::string reported;
    Uninput::OnTouchCountChanged().Add(Uninput::TouchCountChanger(
        this, [&](int from, int to) { reported += std::to_string(from) + ">" + std::to_string(to) + " "; }));
    Backend().TapKey(Engine::KeyCode::Alpha3);
    RunFrames(2); // not the editor: nothing
    Engine::Application::SetIsEditor(true);
    Backend().PressKey(Engine::KeyCode::Alpha1); // 1 is not one of the keys
    Backend().PressKey(Engine::KeyCode::Alpha4);
    Backend().PressKey(Engine::KeyCode::Alpha7);
    RunFrames(); // one per frame, the lowest first
    RunFrames(); // still held: nothing new
    // Key 7 went down in the same frame as 4 and is not reported later, because a held key is no
    // new press.
    EXPECT_EQ(reported, "3>4 ");
}

TEST_F(UninputTouchTest, TolerancesFollowThePlatformAndTheDpi)
{
    using Engine::RuntimePlatform;
    struct Case
    {
        RuntimePlatform platform;
        float dpi;
        float tolerance;
        float dpiScale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On Android and iPhone the tolerance is 0.08 times the dpi, with the dpi taken as at least
    // 160: 400 gives 32, while 99 and 0 give 12.8. The desktop platforms here have 5 whatever the
    // dpi, and WebPlayer has 1. The scale is dpi / 160 and never below 1: 220 gives 1.375 and 96
    // gives 1.
    const Case cases[] = {
        {RuntimePlatform::LinuxPlayer, 96, 5, 1},      {RuntimePlatform::LinuxEditor, 160, 5, 1},
        {RuntimePlatform::WindowsPlayer, 160, 5, 1},   {RuntimePlatform::OSXEditor, 220, 5, 1.375f},
        {RuntimePlatform::Android, 400, 32, 2.5f},     {RuntimePlatform::IPhonePlayer, 99, 12.8f, 1},
        {RuntimePlatform::Android, 10000, 800, 62.5f}, {RuntimePlatform::Android, 0, 12.8f, 1},
        // The screen drops a NaN dpi: the 0 before it holds.
        {RuntimePlatform::Android, nan, 12.8f, 1},     {RuntimePlatform::WebPlayer, 400, 1, 2.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Engine::EnumName(c.platform) + " at " + std::to_string(c.dpi) + " dpi");
        // Platform and dpi are read when the manager starts, so both are set before Instance()
        // makes one. No frame runs in this test, so the root has not made one earlier.
        Engine::Application::SetPlatform(c.platform);
        Engine::Screen::SetDpi(c.dpi);
        const Engine::Ptr<Uninput> input = Singleton<Uninput>::Instance();
        EXPECT_FLOAT_EQ(Uninput::BeganFingerTolerance(), c.tolerance);
        EXPECT_FLOAT_EQ(Uninput::ContinuousFingerTolerance(), c.tolerance);
        EXPECT_FLOAT_EQ(Uninput::DpiScale(), c.dpiScale);
        // Ends the manager so that the next case starts a new one, which reads the new platform
        // and dpi.
        input->Shutdown();
        Singleton<Uninput>::KillInstance();
    }
}

} // namespace UninputTests
