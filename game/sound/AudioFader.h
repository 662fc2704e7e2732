#pragma once
// AudioFader: fades audio sources out over unscaled time, one pooled timer per fade (AudioTimerPool).
// Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/base/Delegate.h"
#include "game/sound/AudioTimerPool.h"

namespace VUDaza
{

class AudioFader : public AudioTimerPool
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
    // The base shutdown, then every timer is removed.
    void Shutdown() override;
};

} // namespace VUDaza
