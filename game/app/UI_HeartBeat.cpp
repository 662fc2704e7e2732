/*
 * Counts down a delay frame by frame, then starts a HeartBeat component made at creation, whose
 * value callback turns each step into a scale factor for the object and the optional delegate. The
 * countdown field is also the state: OnEnable and StartHeartBeat arm it, and a negative value
 * means that no start is pending.
 */
#include "game/app/UI_HeartBeat.h"

#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"

namespace VUDaza
{

void UI_HeartBeat::OnCreate()
{
    QBBehaviour::OnCreate();
    m_StartScale = GetNode().LocalScale();
    m_Button = GetComponent<Engine::Button>();
    m_TimeBeforeHeartBeatInternal = m_TimeBeforeHeartBeat;
    m_HeartBeat = ComponentContainer()->AddQBComponent<QBTools::HeartBeat>(true);
    m_HeartBeat->SetLoop(m_Loop);
    m_HeartBeat->SetValue.Add(QBTools::HeartBeat::SetValueDlg::Bind(this, &UI_HeartBeat::SetHeartBeatValue));
}

void UI_HeartBeat::OnFrame()
{
    QBBehaviour::OnFrame();
    // A delay of 0 passes this test and starts the pulse at the next counted frame; a negative
    // delay never starts it.
    if (m_TimeBeforeHeartBeatInternal < 0) return;
    if (m_Button && !m_Button->IsActiveAndEnabled()) return;
    m_TimeBeforeHeartBeatInternal -= Engine::Time::UnscaledDeltaTime();
    if (m_TimeBeforeHeartBeatInternal > 0) return;
    // The delay runs once.
    m_TimeBeforeHeartBeatInternal = -1.0f;
    if (m_HeartBeat && !m_HeartBeat->IsBeating())
    {
        // StopHeartBeat sets the component's loop to 0 but leaves m_Loop alone, so the wanted
        // count is handed over again before each start.
        m_HeartBeat->SetLoop(m_Loop);
        m_HeartBeat->StartHeartBeat(1.0f, 0.5f, m_PauseBetweenCycles, QBTools::EDeltaTime::Unscaled);
    }
}

void UI_HeartBeat::OnEnable()
{
    QBBehaviour::OnEnable();
    if (m_HeartBeat && !m_HeartBeat->IsBeating() && m_AutoRestart)
        m_TimeBeforeHeartBeatInternal = m_TimeBeforeHeartBeat;
}

void UI_HeartBeat::OnDisable()
{
    QBBehaviour::OnDisable();
    if (m_HeartBeat && m_HeartBeat->IsBeating()) m_HeartBeat->StopBeat(true, false);
    if (m_ApplyScaleOnTransform && Owner()) GetNode().SetLocalScale(m_StartScale);
}

void UI_HeartBeat::SetLoop(int loop)
{
    m_Loop = loop;
    if (m_HeartBeat) m_HeartBeat->SetLoop(loop);
}

void UI_HeartBeat::StartHeartBeat(float delay)
{
    m_TimeBeforeHeartBeat = delay;
    m_TimeBeforeHeartBeatInternal = delay;
}

void UI_HeartBeat::StopHeartBeat()
{
    if (m_HeartBeat && m_HeartBeat->IsBeating()) m_HeartBeat->SetLoop(0);
}

void UI_HeartBeat::SetHeartBeatValue(float v)
{
    // The step is per callback, not per second: from 1 toward 2 it gives 1.07, then 1.1351.
    m_CurrentBoostAmplitudeCoef += (m_WantedBoostAmplitudeCoef - m_CurrentBoostAmplitudeCoef) * 0.07f;
    const float factor = 1.0f + m_HeartBeatAmplitude * m_CurrentBoostAmplitudeCoef * v;
    // The factor multiplies the scale kept at creation, not the current one, so swells don't
    // accumulate.
    if (m_ApplyScaleOnTransform) GetNode().SetLocalScale(m_StartScale * factor);
    if (m_OnUpdateLocalScale) m_OnUpdateLocalScale(factor);
}

} // namespace VUDaza
