/*
 * Turns a fade into a pooled timer whose value, running from 0 to 1, is mapped to a gain and
 * written to the mixer in decibels. FadeOut and FadeIn choose the two gains, Fade sets up the
 * timer, and FadeVolume does the conversion on each step.
 */
#include "game/sound/AudioGroupFader.h"

#include "engine/base/Mathf.h"

#include <cmath>

namespace VUDaza
{

void AudioGroupFader::FadeOut(const Engine::Ptr<Engine::AudioMixer>& mixer, std::string_view volumeParameter,
                              float duration, const OnEndDlg& onEnd)
{
    if (!mixer) return;
    float decibels = 0.0f;
    mixer->GetParameter(volumeParameter, decibels);
    // Decibels to gain: 0 dB gives 1, -20 dB gives 0.1.
    const float initial = static_cast<float>(std::pow(10.0, static_cast<double>(decibels) / 20.0));
    Fade(mixer, volumeParameter, initial, c_MinGain, duration, onEnd);
}

void AudioGroupFader::FadeIn(const Engine::Ptr<Engine::AudioMixer>& mixer, std::string_view volumeParameter,
                             float duration, const OnEndDlg& onEnd)
{
    if (!mixer) return;
    // Starts from c_MinGain whatever the parameter holds now, so an audible group drops to silence
    // first.
    Fade(mixer, volumeParameter, c_MinGain, 1.0f, duration, onEnd);
}

void AudioGroupFader::Fade(const Engine::Ptr<Engine::AudioMixer>& mixer, std::string_view volumeParameter,
                           float initialVolume, float targetVolume, float duration, const OnEndDlg& onEnd)
{
    const Engine::Ptr<QBTools::QBTimer> timer = GetQBTimer();
    // Without a timer the parameter is left alone and onEnd does not run.
    if (!timer) return;
    // Raw: a handler holding its own timer would keep it alive for ever.
    QBTools::QBTimer* const raw = timer.Get();
    // The name is copied into a string because the caller's view may be gone before the fade ends.
    timer->SetValue = QBTools::QBTimer::SetValueDlg(
        [mixer, parameter = std::string(volumeParameter), initialVolume, targetVolume](float t)
        { FadeVolume(mixer, parameter, initialVolume, targetVolume, t); });
    timer->OnEnd = OnEndDlg(
        [this, raw, onEnd]
        {
            if (onEnd) onEnd();
            // Released last: a fade started inside onEnd then cannot be handed this timer while
            // its handler is still running.
            Release(Engine::Ptr<QBTools::QBTimer>::FromThis(raw));
        });
    timer->StartTimer(duration, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Unscaled);
}

// The fade is linear in gain, not in decibels: from 1 to 0.0001, t = 0.5 gives a gain of about
// 0.5, which is -6 dB.
void AudioGroupFader::FadeVolume(const Engine::Ptr<Engine::AudioMixer>& mixer, std::string_view volumeParameter,
                                 float initialVolume, float targetVolume, float t)
{
    if (!mixer) return;
    // Exact at both ends: t = 1 writes the target itself.
    const float gain = std::lerp(initialVolume, targetVolume, Engine::Mathf::Clamp01(t));
    // A gain of 0 or less is silence (log10 would give -inf or NaN).
    const float decibels = gain > 0.0f ? 20.0f * std::log10(gain) : Engine::AudioMixerGroup::c_SilenceDecibels;
    mixer->SetParameter(volumeParameter, decibels);
}

} // namespace VUDaza
