#include "framework/util/QBTimer.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "framework/core/QBLog.h"

namespace QBTools
{

namespace
{
// Clears the immediate-end mark however the end handlers leave (a handler may throw).
class ImmediateEndScope
{
public:
    explicit ImmediateEndScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~ImmediateEndScope() { m_Flag = false; }
    ImmediateEndScope(const ImmediateEndScope&) = delete;
    ImmediateEndScope& operator=(const ImmediateEndScope&) = delete;

private:
    bool& m_Flag;
};
} // namespace

bool QBTimer::StartTimer(float time, ETimerStyle style, bool growValue, EDeltaTime deltaTime)
{
    if (QBActive())
    {
        QBLog::Log("Error", "QBTimer.StartTimer() failed - Timer is already running");
        return false;
    }
    const bool immediateEnd = time <= 0.0f;
    if (immediateEnd && m_InImmediateEnd)
    {
        // Restarting with no duration from the end handlers of such a start would recurse without end.
        QBLog::Log("Error", "QBTimer.StartTimer() failed - A timer that ends at once cannot restart at once from its "
                            "own OnEnd");
        return false;
    }
    SetQBActive(true);
    m_Style = style;
    m_GrowValue = growValue;
    m_DeltaTime = deltaTime;
    if (immediateEnd)
    {
        const ImmediateEndScope scope(m_InImmediateEnd);
        m_T = 0.0f;
        ApplyValue();
        // A value handler may already have stopped (or restarted) the timer.
        if (QBActive() && m_T <= 0.0f) StopTimer(true);
        return true;
    }
    m_T = 1.0f;
    SetTime(time);
    ApplyValue();
    return true;
}

void QBTimer::StopTimer(bool callOnEnd)
{
    if (!QBActive())
    {
        QBLog::Log("Error", "QBTimer.StopTimer() failed - Timer is not running");
        return;
    }
    m_T = -1.0f;
    SetQBActive(false);
    if (callOnEnd) OnEnd.Invoke();
}

void QBTimer::SetTime(float time)
{
    // NaN fails the comparison and takes the minimum too, so a step never divides by a zero or NaN duration.
    m_Time = time > c_MinTime ? time : c_MinTime;
}

void QBTimer::Initialize()
{
    QBObject::Initialize();
    SetQBActive(false);
}

void QBTimer::Shutdown()
{
    QBObject::Shutdown();
    if (QBActive()) StopTimer(m_CallOnEndAtShutdown);
    SetValue.Clear();
    OnEnd.Clear();
}

void QBTimer::Reset()
{
    QBObject::Reset();
    if (QBActive()) StopTimer(m_CallOnEndAtReset);
}

void QBTimer::FrameUpdate()
{
    QBObject::FrameUpdate();
    if (m_T < 0.0f) return;
    float dt = m_DeltaTime == EDeltaTime::Scaled ? Engine::Time::DeltaTime() : Engine::Time::UnscaledDeltaTime();
    if (m_MaxDeltaTime > 0.0f && dt > m_MaxDeltaTime) dt = m_MaxDeltaTime;
    m_T -= dt / m_Time;
    ApplyValue();
    // Exactly 0 still reports the end value; the countdown ends on the step that passes below it. A value handler may
    // already have stopped the timer.
    if (m_T < 0.0f && QBActive()) StopTimer(true);
}

float QBTimer::ShapeValue(float t, ETimerStyle style, bool growValue)
{
    float v = Engine::Mathf::Clamp01(t);
    switch (style)
    {
    case ETimerStyle::Linear:
        break;
    case ETimerStyle::Square:
        v = v * v;
        break;
    case ETimerStyle::SquareRoot:
        v = Engine::Mathf::Sqrt(v);
        break;
    case ETimerStyle::SmoothStep:
        v = Engine::Mathf::Clamp01(v);
        v = 3.0f * v * v - 2.0f * v * v * v;
        break;
    }
    return growValue ? 1.0f - v : v;
}

void QBTimer::ApplyValue()
{
    if (SetValue.IsEmpty()) return;
    SetValue.Invoke(ShapeValue(m_T, m_Style, m_GrowValue));
}

} // namespace QBTools
