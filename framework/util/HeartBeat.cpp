#include "framework/util/HeartBeat.h"

#include "engine/base/Mathf.h"

#include <cmath>

namespace QBTools
{

namespace
{
// The height of the two peaks of |sin(2 pi x)| + sin(pi x), so that they reach 1.
constexpr float c_PeakHeight = 1.760171f;
} // namespace

bool HeartBeat::StartHeartBeat(float cycleTime, float pausePercent, float pauseBetweenCycles, EDeltaTime deltaTime)
{
    if (!m_Timer || QBActive()) return false;
    const bool finite = std::isfinite(cycleTime) && std::isfinite(pausePercent) && std::isfinite(pauseBetweenCycles);
    if (!finite || !(cycleTime > 0.0f) || !(cycleTime + pauseBetweenCycles > 0.0f)) return false;
    SetQBActive(true);
    m_CallOnEnd = true;
    m_CycleTime = cycleTime;
    m_PausePercent = pausePercent;
    m_PauseBetweenCycles = pauseBetweenCycles;
    m_DeltaTime = deltaTime;
    if (!m_Timer->StartTimer(cycleTime + pauseBetweenCycles, ETimerStyle::Linear, true, deltaTime))
    {
        // The timer was already running under someone else's control: no cycle would ever end.
        SetQBActive(false);
        return false;
    }
    return true;
}

void HeartBeat::StopBeat(bool immediate, bool callOnEnd)
{
    if (!QBActive()) return;
    m_CallOnEnd = callOnEnd;
    if (!immediate)
    {
        m_AskedForStop = true;
        return;
    }
    if (m_Timer && m_Timer->IsRunning()) m_Timer->StopTimer(false);
    EndBeat();
}

float HeartBeat::PulseCurve(float x)
{
    using Engine::Mathf;
    return Mathf::Clamp01((Mathf::Abs(Mathf::Sin(2.0f * Mathf::PI * x)) + Mathf::Sin(Mathf::PI * x)) / c_PeakHeight);
}

void HeartBeat::Initialize()
{
    QBObject::Initialize();
    SetQBActive(false);
    m_Timer = AddQBComponent<QBTimer>();
    if (!m_Timer) return;
    m_Timer->SetValue.Add(QBTimer::SetValueDlg::Bind(this, &HeartBeat::OnTimerValue));
    m_Timer->OnEnd.Add(QBTimer::OnEndDlg::Bind(this, &HeartBeat::OnTimerEnd));
}

void HeartBeat::Shutdown()
{
    QBObject::Shutdown();
    m_Timer.Reset();
}

void HeartBeat::OnTimerValue(float t)
{
    if (SetValue.IsEmpty()) return;
    using Engine::Mathf;
    // x reaches 1 once cycleTime has passed and stays there through the pause between cycles.
    float x = Mathf::Clamp01(t / (m_CycleTime / (m_CycleTime + m_PauseBetweenCycles)));
    const float beatShare = Mathf::Clamp01(1.0f - m_PausePercent);
    // With no beating share the pulse rests for the whole cycle (0 / 0 would give NaN at the start).
    x = beatShare > 0.0f ? Mathf::Clamp01(x / beatShare) : 1.0f;
    SetValue.Invoke(beatShare > 0.0f ? PulseCurve(x) : 0.0f);
}

void HeartBeat::OnTimerEnd()
{
    if (m_RemainingLoop == 0 || m_AskedForStop || !m_Timer)
    {
        EndBeat();
        return;
    }
    if (m_RemainingLoop > 0) --m_RemainingLoop;
    m_Timer->StartTimer(m_CycleTime + m_PauseBetweenCycles, ETimerStyle::Linear, true, m_DeltaTime);
}

void HeartBeat::EndBeat()
{
    SetQBActive(false);
    m_AskedForStop = false;
    if (m_CallOnEnd) OnEnd.Invoke();
}

} // namespace QBTools
