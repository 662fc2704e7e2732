#pragma once
// AudioTimerPool: the base of the audio faders: one child QBTimer per running fade, idle timers kept for the next
// one, so that a long run of fades makes no more timers than ever ran at once. Main thread only.

#include "framework/core/QBObject.h"
#include "framework/util/QBTimer.h"

#include <vector>

namespace VUDaza
{

class AudioTimerPool : public QBTools::QBObject
{
public:
    // An idle timer, or a new active child one.
    Engine::Ptr<QBTools::QBTimer> GetQBTimer();
    size_t IdleTimerCount() const { return m_AvailableTimers.size(); }

protected:
    // Back to the idle timers; its handlers (which hold what it faded) are dropped. Nothing for none.
    void Release(const Engine::Ptr<QBTools::QBTimer>& timer);
    void ForgetIdleTimers() { m_AvailableTimers.clear(); }

private:
    std::vector<Engine::Ptr<QBTools::QBTimer>> m_AvailableTimers;
};

} // namespace VUDaza
