/*
 * Chains short timer legs into a random shake. One timer measures the whole shake and only raises
 * a stop flag at its end; the other moves the offset along the current leg, and its end handler
 * picks the next destination and restarts it. Once the flag is up, that handler runs a final leg
 * to zero and then reports the end.
 */
#include "framework/util/QBShaker.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Random.h"

#include <utility>

namespace QBTools
{

namespace
{
constexpr float c_StopLegTime = 0.15f;
// QBTimer raises a shorter time to its c_MinTime, so a drawn leg of 0.008 s lasts 0.016 s.
constexpr float c_MinLegTime = 0.005f;
constexpr float c_MaxLegTime = 0.02f;
} // namespace

void QBShaker::Initialize()
{
    QBObject::Initialize();
    m_OverallTimer = AddQBComponent<QBTimer>();
    if (m_OverallTimer)
    {
        m_OverallTimer->OnEnd = QBTimer::OnEndDlg::Bind(this, &QBShaker::OnOverallEnd);
        m_OverallTimer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
    }
    m_ShakeTimer = AddQBComponent<QBTimer>();
    if (m_ShakeTimer)
    {
        m_ShakeTimer->SetValue = QBTimer::SetValueDlg::Bind(this, &QBShaker::OnShakeValue);
        m_ShakeTimer->OnEnd = QBTimer::OnEndDlg::Bind(this, &QBShaker::ChooseNextDestination);
        m_ShakeTimer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
    }
}

void QBShaker::Shake(float time, float amplitude)
{
    if (!m_OverallTimer || !m_ShakeTimer) return;
    if (m_OverallTimer->IsRunning()) m_OverallTimer->StopTimer(false);
    // Stopped without OnEnd: its handler would start another leg at once, and the start made by
    // ChooseNextDestination below would then be refused as already running.
    if (m_ShakeTimer->IsRunning()) m_ShakeTimer->StopTimer(false);
    m_Stop = false;
    m_Ended = false;
    m_Amplitude = amplitude;
    m_OverallTimer->StartTimer(time, ETimerStyle::Linear, true, EDeltaTime::Scaled);
    ChooseNextDestination();
}

void QBShaker::OnShakeValue(float v)
{
    m_Offset = m_LastPosition + (m_Destination - m_LastPosition) * Engine::Mathf::Clamp01(v);
}

void QBShaker::OnOverallEnd()
{
    m_Stop = true;
}

void QBShaker::ChooseNextDestination()
{
    if (m_Ended)
    {
        // Taken out first: a handler that starts the next shake may subscribe again.
        Engine::Event<> ended = std::move(OnShakeEnd);
        OnShakeEnd.Clear();
        ended.Invoke();
        return;
    }
    m_LastPosition = m_Destination;
    if (m_Stop)
        m_Destination = Engine::Vector3::Zero();
    else
        m_Destination = Engine::Random::InsideUnitSphere().Normalized() * m_Amplitude;
    const float legTime = m_Stop ? c_StopLegTime : Engine::Random::Range(c_MinLegTime, c_MaxLegTime);
    if (m_ShakeTimer) m_ShakeTimer->StartTimer(legTime, ETimerStyle::Square, true, EDeltaTime::Scaled);
    // Set only once the stop leg has started, so the end of that leg, not its start, takes the
    // branch above.
    m_Ended = m_Stop;
}

} // namespace QBTools
