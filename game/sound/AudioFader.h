#pragma once
// AudioFader: fades audio sources out over unscaled time, one child QBTimer per fade, idle timers kept for reuse.
// Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/base/Delegate.h"
#include "framework/core/QBObject.h"
#include "framework/util/QBTimer.h"

#include <vector>

namespace VUDaza
{

class AudioFader : public QBTools::QBObject
{
public:
    using OnEndDlg = Engine::Delegate<void()>;

    // From the source's volume down to 0 over `duration` seconds (linear); then the source stops and `onEnd` runs.
    // Nothing for a missing or silent source. A source that stops during the fade ends it without `onEnd`.
    void FadeOut(const Engine::Ptr<Engine::AudioSource>& source, float duration = 0.1f, const OnEndDlg& onEnd = {});
    // Sets the volume; a source that no longer plays stops its running fade timer (no end callback), which goes back
    // to the idle timers.
    void FadeVolume(const Engine::Ptr<Engine::AudioSource>& source, const Engine::Ptr<QBTools::QBTimer>& timer,
                    float volume);
    // An idle timer, or a new active child one.
    Engine::Ptr<QBTools::QBTimer> GetQBTimer();

    // The base shutdown, then every timer is removed.
    void Shutdown() override;

    size_t IdleTimerCount() const { return m_AvailableTimers.size(); }

private:
    void Release(const Engine::Ptr<QBTools::QBTimer>& timer);

    std::vector<Engine::Ptr<QBTools::QBTimer>> m_AvailableTimers;
};

} // namespace VUDaza
