/*
 * Serves the game's clock values from one shared TimeState. Nothing here advances the clock: the
 * getters read what was written through MutableTimeState, and during a fixed step some of them
 * switch to the fixed values.
 */
#include "engine/runtime/Time.h"

#include <algorithm>

namespace Engine
{

TimeState& MutableTimeState()
{
    // Never destroyed: a player kept in static storage reads it while the process exits.
    static TimeState* state = new TimeState();
    return *state;
}

float Time::DeltaTime()
{
    // Code that runs in both kinds of step can use one call: inside a fixed step it gets the
    // step's length, not the frame's.
    const TimeState& s = MutableTimeState();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime()
{
    const TimeState& s = MutableTimeState();
    return s.inFixedStep ? s.fixedDeltaTime : s.unscaledDeltaTime;
}
float Time::TimeSinceStart()
{
    const TimeState& s = MutableTimeState();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
float Time::UnscaledTime() { return static_cast<float>(MutableTimeState().unscaledTime); }
float Time::RealtimeSinceStartup()
{
    const TimeState& s = MutableTimeState();
    return static_cast<float>(s.realTime ? s.realTime() : s.unscaledTime);
}
int32_t Time::FrameCount()
{
    // Keeps the low 31 bits, so the count goes from 2147483647 back to 0 and does not turn
    // negative.
    return static_cast<int32_t>(MutableTimeState().frameCount & 0x7FFFFFFF);
}
int64_t Time::FrameCount64()
{
    return MutableTimeState().frameCount;
}
float Time::TimeScale() { return MutableTimeState().timeScale; }
void Time::SetTimeScale(float scale)
{
    // Zero is allowed; a negative scale or NaN fails the test and leaves the old one.
    if (scale >= 0)
        MutableTimeState().timeScale = scale;
}
float Time::FixedDeltaTime() { return MutableTimeState().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) { MutableTimeState().fixedDeltaTime = std::max(step, 0.0001f); }
float Time::FixedTime() { return static_cast<float>(MutableTimeState().fixedTime); }
float Time::MaximumDeltaTime() { return MutableTimeState().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { MutableTimeState().maximumDeltaTime = std::max(seconds, 0.0001f); }
bool Time::InFixedStep() { return MutableTimeState().inFixedStep; }

// This also drops a realTime clock that was set.
void Time::ResetForTests() { MutableTimeState() = TimeState{}; }

} // namespace Engine
