#pragma once
// AudioSourceAndProperties: one play of the mixer-based audio engine: a pooled source and what the play needs (its
// sound type, waits before and after the clip, the clip's package and path, the type's volume) with its state.
//
// A play goes NotStarted -> Waiting (TimeBeforePlay, scaled time) -> Playing -> Waiting (TimeAfterPlay) -> Ended,
// Paused reachable from Playing; reaching Ended runs OnEnd once. The record's frame update notices the end of the
// clip. Both waits run on one child QBTimer. Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBObject.h"
#include "framework/util/QBTimer.h"
#include "game/app/Const.h"
#include "game/sound/EAudioSourceState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VUDaza
{

class AudioFader;

class AudioSourceAndProperties : public QBTools::QBObject
{
public:
    using OnEndDlg = Engine::Delegate<void()>;

    Engine::Ptr<Engine::AudioSource> AudioSource;
    Const::ESoundType SoundType = Const::ESoundType::Sfx;
    EAudioSourceState State = EAudioSourceState::NotStarted;
    // Run once when the play reaches Ended.
    OnEndDlg OnEnd;
    // Seconds of wait before the clip starts and after it ends.
    float TimeBeforePlay = 0.0f;
    float TimeAfterPlay = 0.0f;
    // The clip's asset package and its path inside it (none and empty for a clip given directly).
    Engine::Value ReferencePath;
    std::string Path;
    // The volume of the sound's type, 1 at construction.
    float MasterVolume = 1.0f;
    // Which play of the engine this is; a record handed out again gets a new one.
    uint64_t PlayId = 0;

    // The base initialisation, then the wait timer.
    void Initialize() override;
    // The base shutdown; the timer, OnEnd, the source and the package are dropped.
    void Shutdown() override;
    // The timer, then DetectEndOfClip.
    void FrameUpdate() override;

    // Clip, loop, pitch 1, the volume (SetAudioSourceVolume with the clip's name) and, with a position, a positional
    // source at that local position.
    void ConfigureSource(const Engine::Ptr<Engine::AudioClip>& clip, const std::optional<Engine::Vector3>& position,
                         bool loop, float volume);
    // The source's volume: the coefficient of `soundName` (SoundVolumeTBL) x `volume` x MasterVolume.
    void SetAudioSourceVolume(float volume, std::string_view soundName);
    // The same with the play volume kept from the last SetAudioSourceVolume: after a change of MasterVolume.
    void RefreshVolume(std::string_view soundName);
    // Coefficient x play volume (the volume before MasterVolume).
    float DefaultVolume() const { return m_DefaultVolume; }

    // Waits TimeBeforePlay, then starts the source and raises AudioPlayer::OnAudioClipPlayed.
    void Play();
    // Ends the play: at once unless it is Playing, where the source fades out over `fadeDuration` (unscaled) through
    // `fader` and the end follows once it has stopped, without the wait after the clip.
    void Stop(AudioFader* fader, float fadeDuration);
    void Pause();
    void UnPause();
    // In Playing, a source that no longer plays starts the wait after the clip, then the play ends.
    void DetectEndOfClip();

    // The wait timer; none before Initialize.
    const Engine::Ptr<QBTools::QBTimer>& Timer() const { return m_Timer; }

private:
    void End();

    Engine::Ptr<QBTools::QBTimer> m_Timer;
    float m_DefaultVolume = 1.0f;
    // The volume the play was asked for.
    float m_PlayVolume = 1.0f;
};

} // namespace VUDaza
