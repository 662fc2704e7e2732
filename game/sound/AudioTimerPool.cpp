/*
 * Lends child timers to fades and takes them back, making one only when none is idle.
 */
#include "game/sound/AudioTimerPool.h"

namespace VUDaza
{

Engine::Ptr<QBTools::QBTimer> AudioTimerPool::GetQBTimer()
{
    if (!m_AvailableTimers.empty())
    {
        Engine::Ptr<QBTools::QBTimer> timer = std::move(m_AvailableTimers.back());
        m_AvailableTimers.pop_back();
        return timer;
    }
    return AddQBComponent<QBTools::QBTimer>(true);
}

void AudioTimerPool::Release(const Engine::Ptr<QBTools::QBTimer>& timer)
{
    if (!timer) return;
    // Both handlers go, so the next fade inherits no callback.
    timer->SetValue.Clear();
    timer->OnEnd.Clear();
    m_AvailableTimers.push_back(timer);
}

} // namespace VUDaza
