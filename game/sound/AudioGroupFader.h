#pragma once
// AudioGroupFader: fades an exposed volume parameter of an audio mixer (decibels) in or out over unscaled time, one
// pooled timer per fade (AudioTimerPool). A linear fade from gain a to gain b writes
// 20 x log10(a + (b - a) x t); gains stop at c_MinGain (-80 dB, silence). Main thread only.

#include "engine/audio/AudioMixer.h"
#include "engine/base/Delegate.h"
#include "game/sound/AudioTimerPool.h"

#include <string>
#include <string_view>

namespace VUDaza
{

class AudioGroupFader : public AudioTimerPool
{
public:
    using OnEndDlg = Engine::Delegate<void()>;

    // The gain of -80 dB.
    static constexpr float c_MinGain = 0.0001f;

    // From the parameter's current gain down to c_MinGain over `duration` seconds; then `onEnd`. Nothing without mixer.
    void FadeOut(const Engine::Ptr<Engine::AudioMixer>& mixer, std::string_view volumeParameter, float duration = 0.1f,
                 const OnEndDlg& onEnd = {});
    // From c_MinGain up to 1 (0 dB) over `duration` seconds; then `onEnd`. Nothing without mixer.
    void FadeIn(const Engine::Ptr<Engine::AudioMixer>& mixer, std::string_view volumeParameter, float duration = 0.1f,
                const OnEndDlg& onEnd = {});
    // Writes the gain at `t` (clamped to [0, 1]) of the way from `initialVolume` to `targetVolume`, in decibels.
    static void FadeVolume(const Engine::Ptr<Engine::AudioMixer>& mixer, std::string_view volumeParameter,
                           float initialVolume, float targetVolume, float t);

private:
    void Fade(const Engine::Ptr<Engine::AudioMixer>& mixer, std::string_view volumeParameter, float initialVolume,
              float targetVolume, float duration, const OnEndDlg& onEnd);
};

} // namespace VUDaza
