#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "framework/core/QBBehaviour.h"
#include "framework/util/HeartBeat.h"
#include "framework/util/QBShaker.h"
#include "framework/util/QBTimeCounter.h"
#include "framework/util/QBTimer.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

using namespace QBTools;
using Engine::Ptr;

namespace
{

constexpr float c_Step = 1.0f / 64.0f;

// A behaviour whose component container receives the frame passes; components are added under m_Root.
class TimerTest : public QuorvaneTest::PlayerTest
{
protected:
    TimerTest()
    {
        auto object = Engine::SceneObject::Create("Timers");
        m_Root = object->AddComponent<QBBehaviour>()->ComponentContainer();
    }
    // Shuts the components down while the handlers' fixture is still alive (a running timer calls OnEnd then).
    ~TimerTest() override { m_Root->ClearQBComponents(); }

    template <class T>
    Ptr<T> Add()
    {
        return m_Root->AddQBComponent<T>();
    }

    // Records every value and end of a timer.
    void Watch(const Ptr<QBTimer>& timer)
    {
        timer->SetValue.Add(QBTimer::SetValueDlg([this](float v) { m_Values.push_back(v); }));
        timer->OnEnd.Add(QBTimer::OnEndDlg([this] { ++m_Ends; }));
    }

    Ptr<QBObject> m_Root;
    std::vector<float> m_Values;
    int m_Ends = 0;
};

// The reported value at progress p = 1 - remaining time, growing, as each style defines it.
float Expected(ETimerStyle style, float p)
{
    switch (style)
    {
    case ETimerStyle::Linear:
        return p;
    case ETimerStyle::Square:
        return 1.0f - (1.0f - p) * (1.0f - p);
    case ETimerStyle::SquareRoot:
        return 1.0f - std::sqrt(1.0f - p);
    case ETimerStyle::SmoothStep:
        return 3.0f * p * p - 2.0f * p * p * p;
    }
    return -1.0f;
}

TEST_F(TimerTest, EachStyleFollowsItsCurveAndEndsOnTheStepPastZero)
{
    for (const ETimerStyle style :
         {ETimerStyle::Linear, ETimerStyle::Square, ETimerStyle::SquareRoot, ETimerStyle::SmoothStep})
    {
        SCOPED_TRACE(Engine::EnumName(style));
        m_Values.clear();
        m_Ends = 0;
        auto timer = Add<QBTimer>();
        Watch(timer);
        ASSERT_FALSE(timer->IsRunning()); // a new timer is idle
        ASSERT_TRUE(timer->StartTimer(0.25f, style));
        ASSERT_EQ(m_Values, std::vector<float>{0.0f}); // start value inside the call

        RunFrames(16, c_Step); // 1/64 over 1/4 s: exactly 1/16 per step, down to exactly 0
        ASSERT_EQ(m_Values.size(), 17u);
        for (int k = 0; k <= 16; ++k)
            EXPECT_EQ(m_Values[static_cast<size_t>(k)], Expected(style, static_cast<float>(k) / 16.0f)) << k;
        EXPECT_EQ(m_Ends, 0); // reaching exactly 0 does not end
        EXPECT_TRUE(timer->IsRunning());

        RunFrames(1, c_Step);
        EXPECT_EQ(m_Values.back(), 1.0f); // the end value, then OnEnd
        EXPECT_EQ(m_Ends, 1);
        EXPECT_FALSE(timer->IsRunning());
        RunFrames(2, c_Step);
        EXPECT_EQ(m_Values.size(), 18u);
        m_Root->RemoveQBComponent(timer);
    }
}

TEST_F(TimerTest, HalfTimeValuesAndShrinkingValue)
{
    const std::vector<std::pair<ETimerStyle, float>> halfway = {
        {ETimerStyle::Square, 0.75f}, {ETimerStyle::SquareRoot, 0.29289323f}, {ETimerStyle::SmoothStep, 0.5f}};
    for (const auto& [style, value] : halfway)
        EXPECT_NEAR(QBTimer::ShapeValue(0.5f, style, true), value, 1e-7f) << Engine::EnumName(style);

    auto timer = Add<QBTimer>();
    Watch(timer);
    timer->StartTimer(0.25f, ETimerStyle::Linear, false);
    RunFrames(4, c_Step);
    EXPECT_THAT(m_Values, testing::ElementsAre(1.0f, 0.9375f, 0.875f, 0.8125f, 0.75f));
}

TEST_F(TimerTest, ZeroOrNegativeTimeEndsInsideTheStart)
{
    auto timer = Add<QBTimer>();
    Watch(timer);
    timer->OnEnd.Add(QBTimer::OnEndDlg([&] { EXPECT_FALSE(timer->IsRunning()); }));
    EXPECT_TRUE(timer->StartTimer(0.0f));
    EXPECT_EQ(m_Values, std::vector<float>{1.0f});
    EXPECT_EQ(m_Ends, 1);
    EXPECT_TRUE(timer->StartTimer(-3.0f, ETimerStyle::Square, false));
    EXPECT_EQ(m_Values, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(m_Ends, 2);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(m_Log.Count("failed"), 0);
}

TEST_F(TimerTest, ShortTimesLastTheMinimum)
{
    auto timer = Add<QBTimer>();
    Watch(timer);
    timer->StartTimer(0.001f);
    EXPECT_EQ(timer->Time(), QBTimer::c_MinTime);
    RunFrames(1, c_Step); // 0.015625 of 0.016
    EXPECT_EQ(m_Ends, 0);
    RunFrames(1, c_Step);
    EXPECT_EQ(m_Ends, 1);
    timer->SetTime(std::nanf(""));
    EXPECT_EQ(timer->Time(), QBTimer::c_MinTime);
}

TEST_F(TimerTest, MaxDeltaTimeCapsOneStep)
{
    auto timer = Add<QBTimer>();
    Watch(timer);
    timer->SetMaxDeltaTime(c_Step);
    timer->StartTimer(0.25f);
    RunFrames(1, 1.0f / 16.0f);
    EXPECT_EQ(m_Values.back(), 1.0f / 16.0f);
    timer->SetMaxDeltaTime(0.0f); // no cap
    RunFrames(1, 1.0f / 16.0f);
    EXPECT_EQ(m_Values.back(), 1.0f / 16.0f + 0.25f);
}

TEST_F(TimerTest, ScaledAndUnscaledFrameTime)
{
    auto scaled = Add<QBTimer>();
    auto unscaled = Add<QBTimer>();
    std::vector<float> scaledValues, unscaledValues;
    scaled->SetValue.Add(QBTimer::SetValueDlg([&](float v) { scaledValues.push_back(v); }));
    unscaled->SetValue.Add(QBTimer::SetValueDlg([&](float v) { unscaledValues.push_back(v); }));
    scaled->StartTimer(0.25f);
    unscaled->StartTimer(0.25f, ETimerStyle::Linear, true, EDeltaTime::Unscaled);
    Engine::Time::SetTimeScale(0.5f);
    RunFrames(2, c_Step);
    EXPECT_EQ(scaledValues.back(), 0.0625f);
    EXPECT_EQ(unscaledValues.back(), 0.125f);
}

TEST_F(TimerTest, MisuseIsLoggedAndChangesNothing)
{
    auto timer = Add<QBTimer>();
    Watch(timer);
    timer->StopTimer();
    EXPECT_THAT(m_Log.Texts(),
                testing::ElementsAre(testing::EndsWith("- Error - QBTimer.StopTimer() failed - Timer is not running")));
    EXPECT_EQ(m_Ends, 0);
    m_Log.Clear();

    timer->StartTimer(0.25f);
    RunFrames(4, c_Step);
    EXPECT_FALSE(timer->StartTimer(10.0f));
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre(testing::EndsWith(
                                   "- Error - QBTimer.StartTimer() failed - Timer is already running")));
    RunFrames(1, c_Step);
    EXPECT_EQ(m_Values.back(), 0.3125f); // the running countdown went on
}

TEST_F(TimerTest, StopAndRestartFromTheEndCallback)
{
    auto timer = Add<QBTimer>();
    Watch(timer);
    int restarts = 0;
    timer->OnEnd.Add(QBTimer::OnEndDlg(
        [&]
        {
            if (restarts++ < 2)
            {
                EXPECT_TRUE(timer->StartTimer(0.125f));
            }
        }));
    timer->StartTimer(0.125f);
    RunFrames(9, c_Step); // 8 steps to 0, the 9th ends and restarts
    EXPECT_EQ(m_Ends, 1);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(m_Values.back(), 0.0f); // the restart's start value comes after the end value
    EXPECT_EQ(m_Values[m_Values.size() - 2], 1.0f);
    RunFrames(18, c_Step);
    EXPECT_EQ(m_Ends, 3);
    EXPECT_FALSE(timer->IsRunning());

    // Stopped from its own value handler: the handler's stop ends it, no end value follows.
    m_Values.clear();
    timer->OnEnd.Clear();
    timer->SetValue = QBTimer::SetValueDlg(
        [&](float v)
        {
            m_Values.push_back(v);
            if (v >= 0.25f) timer->StopTimer(false);
        });
    timer->StartTimer(0.125f);
    RunFrames(4, c_Step);
    EXPECT_THAT(m_Values, testing::ElementsAre(0.0f, 0.125f, 0.25f));
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(m_Log.Count("failed"), 0);
}

TEST_F(TimerTest, AnImmediateEndCannotRestartImmediatelyFromItsOwnEnd)
{
    auto timer = Add<QBTimer>();
    int ends = 0;
    timer->OnEnd.Add(QBTimer::OnEndDlg(
        [&]
        {
            ++ends;
            EXPECT_FALSE(timer->StartTimer(0.0f)); // would recurse without end
        }));
    EXPECT_TRUE(timer->StartTimer(0.0f));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(m_Log.Count("QBTimer.StartTimer() failed"), 1);
    // The mark is gone once the start returned: the next immediate start is accepted.
    EXPECT_TRUE(timer->StartTimer(0.0f));
    EXPECT_EQ(ends, 2);
}

TEST_F(TimerTest, PauseResetAndShutdown)
{
    auto timer = Add<QBTimer>();
    Watch(timer);
    timer->StartTimer(0.125f);
    RunFrames(4, c_Step);
    timer->SetQBActive(false); // paused where it is
    RunFrames(32, c_Step);
    m_Root->Reset(); // a paused timer is left alone
    EXPECT_EQ(m_Ends, 0);
    timer->SetQBActive(true);
    RunFrames(4, c_Step);
    EXPECT_EQ(m_Ends, 0);
    RunFrames(1, c_Step);
    EXPECT_EQ(m_Ends, 1);

    timer->StartTimer(1.0f);
    timer->SetCallOnEndAtReset(false);
    m_Root->Reset();
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(m_Ends, 1); // silently
    timer->SetCallOnEndAtReset(true);
    timer->StartTimer(1.0f);
    m_Root->Reset();
    EXPECT_EQ(m_Ends, 2);

    timer->StartTimer(1.0f);
    m_Root->RemoveQBComponent(timer); // shut down: OnEnd once, then both lists emptied
    EXPECT_EQ(m_Ends, 3);
    EXPECT_TRUE(timer->SetValue.IsEmpty());
    EXPECT_TRUE(timer->OnEnd.IsEmpty());
}

class HeartBeatTest : public TimerTest
{
protected:
    HeartBeatTest()
    {
        m_Pulse = Add<HeartBeat>();
        m_Pulse->SetValue.Add(HeartBeat::SetValueDlg([this](float v) { m_Values.push_back(v); }));
        m_Pulse->OnEnd.Add(HeartBeat::OnEndDlg([this] { ++m_Ends; }));
    }
    ~HeartBeatTest() override { m_Root->ClearQBComponents(); }

    Ptr<HeartBeat> m_Pulse;
};

TEST_F(HeartBeatTest, BeatsTwiceInTheFirstHalfOfEverySecond)
{
    EXPECT_FALSE(m_Pulse->IsBeating());
    ASSERT_TRUE(m_Pulse->StartHeartBeat());
    EXPECT_FALSE(m_Pulse->StartHeartBeat()); // already beating
    // A cycle takes 64 steps to reach its end value and one more to pass below zero; that step reports the end
    // value and then the next cycle's start value.
    RunFrames(129, c_Step);
    ASSERT_EQ(m_Values.size(), 131u);
    for (const size_t first : {size_t{0}, size_t{66}})
    {
        EXPECT_NEAR(m_Values[first], 0.0f, 1e-6f);
        EXPECT_NEAR(m_Values[first + 16], 0.568f, 1e-3f); // x = 0.5, between the two beats
        float firstPeak = 0.0f, secondPeak = 0.0f;
        for (size_t i = first; i < first + 16; ++i)
            firstPeak = std::max(firstPeak, m_Values[i]);
        for (size_t i = first + 16; i < first + 32; ++i)
            secondPeak = std::max(secondPeak, m_Values[i]);
        EXPECT_GT(firstPeak, 0.98f);
        EXPECT_GT(secondPeak, 0.98f);
        for (size_t i = first + 32; i <= first + 64; ++i)
            EXPECT_NEAR(m_Values[i], 0.0f, 1e-6f) << i; // rests for the second half
    }
    EXPECT_EQ(m_Ends, 0);
}

TEST_F(HeartBeatTest, LoopCountsCyclesAndStopsEndAsAsked)
{
    m_Pulse->SetLoop(1);
    ASSERT_TRUE(m_Pulse->StartHeartBeat(0.25f));
    RunFrames(33, c_Step); // each cycle: 16 steps to its end value, a 17th past zero
    EXPECT_TRUE(m_Pulse->IsBeating());
    RunFrames(1, c_Step);
    EXPECT_FALSE(m_Pulse->IsBeating());
    EXPECT_EQ(m_Ends, 1);
    EXPECT_EQ(m_Pulse->Loop(), 0); // used up

    m_Pulse->SetLoop(-1);
    ASSERT_TRUE(m_Pulse->StartHeartBeat(0.25f));
    RunFrames(4, c_Step);
    m_Pulse->StopBeat(false, false); // the cycle goes on, then ends without OnEnd
    EXPECT_TRUE(m_Pulse->IsBeating());
    RunFrames(13, c_Step);
    EXPECT_FALSE(m_Pulse->IsBeating());
    EXPECT_EQ(m_Ends, 1);

    ASSERT_TRUE(m_Pulse->StartHeartBeat(0.25f));
    RunFrames(4, c_Step);
    m_Pulse->StopBeat(true);
    EXPECT_FALSE(m_Pulse->IsBeating());
    EXPECT_FALSE(m_Pulse->Timer()->IsRunning());
    EXPECT_EQ(m_Ends, 2);
    m_Pulse->StopBeat(true); // not beating: nothing
    EXPECT_EQ(m_Ends, 2);
}

TEST_F(HeartBeatTest, CyclesThatCannotRunAreRefused)
{
    const float nan = std::nanf("");
    const std::vector<std::vector<float>> refused = {{0.0f, 0.5f, 0.0f},    {-1.0f, 0.5f, 2.0f}, {1.0f, 0.5f, -1.0f},
                                                     {1.0f, 0.5f, -2.0f},   {nan, 0.5f, 0.0f},   {1.0f, nan, 0.0f},
                                                     {INFINITY, 0.5f, 0.0f}};
    for (const auto& args : refused)
    {
        EXPECT_FALSE(m_Pulse->StartHeartBeat(args[0], args[1], args[2])) << args[0] << " " << args[2];
        EXPECT_FALSE(m_Pulse->IsBeating());
    }
    EXPECT_TRUE(m_Values.empty());
    m_Pulse->Timer()->StartTimer(5.0f); // a timer run by someone else would never end a cycle
    EXPECT_FALSE(m_Pulse->StartHeartBeat());
    EXPECT_FALSE(m_Pulse->IsBeating());
    m_Pulse->Timer()->StopTimer(false);
    m_Values.clear();
    // A pause percent of 1 leaves no beating share: the pulse rests at 0 (not NaN).
    ASSERT_TRUE(m_Pulse->StartHeartBeat(0.25f, 1.0f));
    RunFrames(4, c_Step);
    EXPECT_THAT(m_Values, testing::Each(0.0f));
}

TEST_F(TimerTest, ShakerShakesWithinItsAmplitudeAndComesBackToZero)
{
    Engine::Random::InitState(7);
    auto shaker = Add<QBShaker>();
    int ends = 0;
    float largest = 0.0f;
    shaker->OnShakeEnd.Add(QBTools::QBTimer::OnEndDlg([&] { ++ends; }));
    shaker->Shake(0.25f, 0.5f);
    for (int frame = 0; frame < 64; ++frame)
    {
        RunFrames(1, c_Step);
        largest = std::max(largest, shaker->Offset().Magnitude());
    }
    EXPECT_EQ(ends, 1);
    EXPECT_GT(largest, 0.1f);
    EXPECT_LE(largest, 0.5f + 1e-5f);
    EXPECT_EQ(shaker->Offset().SqrMagnitude(), 0.0f);

    // A handler may chain the next shake and subscribe again.
    ends = 0;
    std::function<void()> again = [&]
    {
        if (++ends < 2)
        {
            shaker->OnShakeEnd.Add(QBTools::QBTimer::OnEndDlg(again));
            shaker->Shake(0.0625f, 0.25f);
        }
    };
    shaker->OnShakeEnd.Add(QBTools::QBTimer::OnEndDlg(again));
    shaker->Shake(0.0625f, 0.25f);
    RunFrames(64, c_Step);
    EXPECT_EQ(ends, 2);
}

TEST_F(TimerTest, TimeCounterAccumulatesScaledTime)
{
    auto counter = Add<QBTimeCounter>();
    std::vector<float> times, ends;
    counter->SetValue.Add(QBTimeCounter::TimeCounterDlg([&](float t) { times.push_back(t); }));
    counter->OnEnd.Add(QBTimeCounter::TimeCounterDlg([&](float t) { ends.push_back(t); }));
    RunFrames(2, c_Step); // a new counter is active
    EXPECT_THAT(times, testing::ElementsAre(c_Step, 2 * c_Step));
    counter->StopCounter();
    counter->StopCounter(); // also when not running
    EXPECT_THAT(ends, testing::ElementsAre(2 * c_Step, 2 * c_Step));
    RunFrames(1, c_Step);
    EXPECT_EQ(times.size(), 2u);
    counter->StartCounter(2.0f);
    RunFrames(1, c_Step);
    EXPECT_EQ(counter->StartTime(), 2.0f);
    EXPECT_EQ(counter->CurrentTime(), 2.0f + c_Step);
}

} // namespace
