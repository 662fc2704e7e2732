#include "game/sound/AudioFader.h"

namespace VUDaza
{

void AudioFader::FadeOut(const Engine::Ptr<Engine::AudioSource>& source, float duration, const OnEndDlg& onEnd)
{
    if (!source || !source->IsPlaying()) return;
    const float baseVolume = source->Volume();
    const Engine::Ptr<QBTools::QBTimer> timer = GetQBTimer();
    if (!timer) return;
    // The timer's handlers name it by raw pointer: a handler holding the timer itself would keep it alive for ever.
    QBTools::QBTimer* const raw = timer.Get();
    timer->SetValue = QBTools::QBTimer::SetValueDlg(
        [this, source, raw, baseVolume](float value)
        { FadeVolume(source, Engine::Ptr<QBTools::QBTimer>::FromThis(raw), baseVolume * value); });
    timer->OnEnd = OnEndDlg(
        [this, source, raw, onEnd]
        {
            if (source) source->Stop();
            if (onEnd) onEnd();
            Release(Engine::Ptr<QBTools::QBTimer>::FromThis(raw));
        });
    timer->StartTimer(duration, QBTools::ETimerStyle::Linear, false, QBTools::EDeltaTime::Unscaled);
}

void AudioFader::FadeVolume(const Engine::Ptr<Engine::AudioSource>& source, const Engine::Ptr<QBTools::QBTimer>& timer,
                            float volume)
{
    if (!source) return;
    source->SetVolume(volume);
    if (!source->IsPlaying() && timer && timer->IsRunning())
    {
        timer->StopTimer(false);
        // Back to the idle timers, or fades cut short by a natural end would pile up children over a long run.
        Release(timer);
    }
}

void AudioFader::Shutdown()
{
    AudioTimerPool::Shutdown();
    RemoveQBComponents<QBTools::QBTimer>();
    ForgetIdleTimers();
}

} // namespace VUDaza
