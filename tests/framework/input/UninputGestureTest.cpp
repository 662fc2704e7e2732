/*
 * Feeds scripted touches and key taps to the headless player and checks which gesture the
 * recogniser fires and in which frame. A GestureCase lists acts and expected firings by frame; the
 * parameterised test runs the acts that are due, then the frame, while a handler notes the gesture
 * with Frame(). Frames are numbered from 1 after the idle frames of the GestureTest constructor,
 * so the expected numbers depend on that setup and on the step of 1/64 s. The remaining tests
 * share the setup and drive the backend by hand.
 */
#include "engine/runtime/Time.h"
#include "tests/framework/input/UninputFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace UninputTests
{

using Engine::HeadlessBackend;
using Engine::Vector2;
using Gesture = Uninput::EFiringGesture;

// Frames of 1/64 s are counted from the start of the script; an act runs before its frame.
struct Act
{
    // From 1 to the case's frame count; an act outside that range is never run. Acts of the same
    // frame run in list order.
    int frame;
    std::function<void(HeadlessBackend&)> act;
};

struct GestureCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    int frames;
    std::vector<Act> acts;
    // The complete list in firing order; empty means that nothing may fire.
    std::vector<std::pair<int, Gesture>> fired;
    std::optional<float> pinch;
};

// GoogleTest calls this to print the parameter, which would otherwise appear as raw bytes.
void PrintTo(const GestureCase& c, std::ostream* os)
{
    *os << c.name;
}

const Vector2 c_Spot(500, 500);

Act Down(int frame, int id, Vector2 at)
{
    return {frame, [id, at](HeadlessBackend& b) { b.TouchDown(id, at); }};
}
Act Move(int frame, int id, Vector2 to)
{
    return {frame, [id, to](HeadlessBackend& b) { b.TouchMove(id, to); }};
}
Act Up(int frame, int id, Vector2 at)
{
    return {frame, [id, at](HeadlessBackend& b) { b.TouchUp(id, at); }};
}
// A touch down at `frame` and up two frames later, at one spot.
std::vector<Act> Tap(int frame, int id, Vector2 at)
{
    return {Down(frame, id, at), Up(frame + 2, id, at)};
}
// The result need not be sorted by frame: the test scans the whole list in each frame.
std::vector<Act> Join(std::initializer_list<std::vector<Act>> parts)
{
    std::vector<Act> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
// Two fingers 100 px apart, the second moved in frame 4. The expected value is the ratio of the
// squared distances: moving to 525 gives 125 * 125 / (100 * 100) = 1.5625, 480 gives 0.64, and 490
// gives 0.81, which fires nothing.
std::vector<Act> Pinch(float secondTo)
{
    return {Down(1, 1, Vector2(400, 500)), Down(1, 2, Vector2(500, 500)), Move(4, 2, Vector2(secondTo, 500))};
}

// Tracking of one finger starts the frame after it is first counted; a tap fires in the first frame without touches
// more than 0.185 s after that (12 frames).
const std::vector<GestureCase>& Cases()
{
    // SingleTap is down in frame 1, tracked from 2 and fired in 2 + 12 = 14, as 12/64 = 0.1875 s
    // is the first step above 0.185. With repeats the last touch sets the time: down in 7 gives 8
    // + 12 = 20, down in 9 gives 22. LongTap is 2 + 64 = 66. In the 45 degree case the first move
    // goes equally far on both axes and fires nothing; in frame 8 the offset is (100, 20), so the
    // x axis wins.
    static const std::vector<GestureCase> cases = {
        {"SingleTap", 20, Tap(1, 1, c_Spot), {{14, Gesture::SingleTap}}, {}},
        {"DoubleTapCloseTogether",
         30,
         Join({Tap(1, 1, c_Spot), Tap(7, 2, c_Spot + Vector2(10, 0))}),
         {{20, Gesture::DoubleTap}},
         {}},
        {"TwoTaps100PixelsApartAreOneSingleTap",
         30,
         Join({Tap(1, 1, c_Spot), Tap(7, 2, c_Spot + Vector2(100, 0))}),
         {{20, Gesture::SingleTap}},
         {}},
        {"TripleTap",
         30,
         Join({Tap(1, 1, c_Spot), Tap(5, 2, c_Spot), Tap(9, 3, c_Spot)}),
         {{22, Gesture::TripleTap}},
         {}},
        {"FourQuickTapsFireNothing",
         40,
         Join({Tap(1, 1, c_Spot), Tap(5, 2, c_Spot), Tap(9, 3, c_Spot), Tap(13, 4, c_Spot)}),
         {},
         {}},
        {"LongTapAfterOneSecondStill", 100, {Down(1, 1, c_Spot)}, {{66, Gesture::LongTap}}, {}},
        {"SwipeLeft",
         40,
         {Down(1, 1, c_Spot), Move(5, 1, Vector2(450, 500)), Move(7, 1, Vector2(400, 500)),
          Up(9, 1, Vector2(400, 500))},
         {{5, Gesture::LeftMove}},
         {}},
        {"SwipeUpIsTowardTheTop", 20, {Down(1, 1, c_Spot), Move(5, 1, Vector2(500, 560))}, {{5, Gesture::UpMove}}, {}},
        {"A45DegreeDragWaitsForAnAxis",
         40,
         {Down(1, 1, c_Spot), Move(5, 1, Vector2(535.3553f, 535.3553f)), Move(8, 1, Vector2(600, 520)),
          Up(10, 1, Vector2(600, 520))},
         {{8, Gesture::RightMove}},
         {}},
        {"PinchOutAt1_5625", 10, Pinch(525), {{4, Gesture::PinchOut}}, 1.5625f},
        {"PinchInAt0_64", 10, Pinch(480), {{4, Gesture::PinchIn}}, 0.64f},
        {"NoPinchAt0_81", 10, Pinch(490), {}, 0.81f},
        {"PinchFromABaseOfZero",
         10,
         {Down(1, 1, Vector2(400, 500)), Down(1, 2, Vector2(400, 500)), Move(4, 2, Vector2(410, 500))},
         {{4, Gesture::PinchOut}},
         std::numeric_limits<float>::infinity()},
        {"KeysOAndI",
         10,
         {{3, [](HeadlessBackend& b) { b.TapKey(Engine::KeyCode::O); }},
          {6, [](HeadlessBackend& b) { b.TapKey(Engine::KeyCode::I); }}},
         {{3, Gesture::PinchOut}, {6, Gesture::PinchIn}},
         {}},
    };
    return cases;
}

class GestureTest : public UninputFixture, public testing::WithParamInterface<GestureCase>
{
protected:
    GestureTest()
    {
        m_Controls.Install();
        // Makes the manager read the backend's touches rather than the mouse buttons.
        Uninput::SetUseRemoteTestDevice(true);
        // Idle first: a touch within 0.185 s of the run's start would count as a repeat of a tap at (0, 0).
        RunFrames(20);
        m_Start = Engine::Time::FrameCount();
    }

    // Gives 1 in the first frame after the idle ones, matching the loop counters of the tests.
    int Frame() const { return Engine::Time::FrameCount() - m_Start; }

    int m_Start = 0;
};

TEST_P(GestureTest, FiresAtItsFrame)
{
    const GestureCase& c = GetParam();
    std::vector<std::pair<int, Gesture>> fired;
    Uninput::OnGestureRecognized().Add(Uninput::GestureRecognizer(this,
                                                                  [&](Gesture gesture, const Engine::Value& data)
                                                                  {
                                                                      EXPECT_TRUE(data.IsNone());
                                                                      fired.emplace_back(Frame(), gesture);
                                                                  }));
    for (int frame = 1; frame <= c.frames; ++frame)
    {
        for (const Act& act : c.acts)
            if (act.frame == frame) act.act(Backend());
        RunFrames();
    }
    // Compared whole, so a repeat fails too: SwipeLeft goes on moving in frame 7 but may fire in
    // frame 5 alone.
    EXPECT_THAT(fired, testing::ElementsAreArray(c.fired));
    if (c.pinch)
    {
        // Equality rather than a tolerance, which also holds for the infinity that a base distance
        // of zero gives.
        EXPECT_EQ(Uninput::PinchValue(), *c.pinch);
    }
}

INSTANTIATE_TEST_SUITE_P(Uninput, GestureTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

// For plain TEST_F tests, which have no parameter: GetParam() must not be called in them.
class UninputGestureTest : public GestureTest
{
};

TEST_F(UninputGestureTest, ALongTouchStartsAtHalfASecondAndEndsWithTheLongTap)
{
    Backend().TouchDown(1, c_Spot);
    std::vector<std::pair<int, Uninput::EGestureInfos>> infos;
    for (int frame = 1; frame <= 70; ++frame)
    {
        RunFrames();
        const Uninput::EGestureInfos info = Uninput::GestureInfo();
        // Records a state in the frame where it first differs from the one before.
        if (infos.empty() || infos.back().second != info) infos.emplace_back(frame, info);
        if (frame == 34 || frame == 50)
        {
            // The value runs from 0 at frame 34 to 1 at frame 66, 32 frames being half a second:
            // (50 - 34) / 32 = 0.5.
            EXPECT_FLOAT_EQ(Uninput::LongTouchInfoValue(), frame == 34 ? 0.0f : 0.5f) << "frame " << frame;
        }
    }
    EXPECT_THAT(infos, testing::ElementsAre(std::pair(1, Uninput::EGestureInfos::None),
                                            std::pair(34, Uninput::EGestureInfos::LongTapStart),
                                            std::pair(66, Uninput::EGestureInfos::LongTapEnd),
                                            std::pair(67, Uninput::EGestureInfos::None)));
    // The value stays at 1 after the long tap, while the finger is still down.
    EXPECT_FLOAT_EQ(Uninput::LongTouchInfoValue(), 1);
    EXPECT_EQ(Uninput::Gesture(), Uninput::EFiringGesture::None);
}

TEST_F(UninputGestureTest, TheRecogniserRunsOnScaledTime)
{
    // A frame now counts 1/128 s, so one second takes 128 frames: 2 + 128 = 130.
    Engine::Time::SetTimeScale(0.5f);
    Backend().TouchDown(1, c_Spot);
    int longTapFrame = 0;
    for (int frame = 1; frame <= 150 && longTapFrame == 0; ++frame)
    {
        RunFrames();
        if (Uninput::Gesture() == Gesture::LongTap) longTapFrame = frame;
    }
    EXPECT_EQ(longTapFrame, 130) << "one scaled second of still time: 128 frames after tracking began";
}

TEST_F(UninputGestureTest, ResetContextStartsANewMultiTap)
{
    std::vector<std::pair<int, Gesture>> fired;
    Uninput::OnGestureRecognized().Add(Uninput::GestureRecognizer(this, [&](Gesture gesture, const Engine::Value&)
                                                                  { fired.emplace_back(Frame(), gesture); }));
    for (int frame = 1; frame <= 30; ++frame)
    {
        if (frame == 1) Backend().TouchDown(1, c_Spot);
        if (frame == 3) Backend().TouchUp(1, c_Spot);
        // The first tap would otherwise wait until frame 14. The second touch is tracked from 9
        // and fires in 9 + 12 = 21.
        if (frame == 6) Uninput::ResetContext();
        if (frame == 8) Backend().TouchDown(2, c_Spot); // without the reset: a double tap
        if (frame == 10) Backend().TouchUp(2, c_Spot);
        RunFrames();
    }
    // The pending tap fires at once; the second touch counts from 1 again.
    EXPECT_THAT(fired, testing::ElementsAre(std::pair(6, Gesture::SingleTap), std::pair(21, Gesture::SingleTap)));
}

} // namespace UninputTests
