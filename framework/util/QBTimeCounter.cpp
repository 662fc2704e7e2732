/*
 * Adds up scaled frame time from a chosen start value while the counter is active and reports the
 * total through events, on each step and on stopping.
 */
#include "framework/util/QBTimeCounter.h"

#include "engine/runtime/Time.h"

namespace QBTools
{

void QBTimeCounter::StartCounter(float startTime)
{
    if (!QBActive()) SetQBActive(true);
    m_StartTime = startTime;
    m_Time = startTime;
}

void QBTimeCounter::StopCounter()
{
    if (QBActive()) SetQBActive(false);
    OnEnd.Invoke(m_Time);
}

void QBTimeCounter::FrameUpdate()
{
    QBObject::FrameUpdate();
    m_Time += Engine::Time::DeltaTime();
    SetValue.Invoke(m_Time);
}

} // namespace QBTools
