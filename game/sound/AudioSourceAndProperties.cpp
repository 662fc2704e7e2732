/*
 * Drives one play through its states with a single timer whose OnEnd is replaced for each wait.
 * Play starts the first wait, and its end starts the source; the per-frame DetectEndOfClip sees
 * the source go quiet and starts the second wait, whose end calls End. Stop shortens that path
 * according to the state.
 */
#include "game/sound/AudioSourceAndProperties.h"

#include "engine/scene/SceneObject.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/sound/AudioFader.h"
#include "game/sound/AudioPlayer.h"

namespace VUDaza
{

void AudioSourceAndProperties::Initialize()
{
    QBObject::Initialize();
    m_Timer = AddQBComponent<QBTools::QBTimer>(true);
}

void AudioSourceAndProperties::Shutdown()
{
    QBObject::Shutdown();
    m_Timer = nullptr;
    // OnEnd is dropped without being run, so a record shut down in mid-play never calls its
    // callback.
    OnEnd = nullptr;
    AudioSource = nullptr;
    ReferencePath = Engine::Value();
}

void AudioSourceAndProperties::FrameUpdate()
{
    QBObject::FrameUpdate();
    DetectEndOfClip();
}

void AudioSourceAndProperties::ConfigureSource(const Engine::Ptr<Engine::AudioClip>& clip,
                                               const std::optional<Engine::Vector3>& position, bool loop, float volume)
{
    if (!AudioSource) return;
    AudioSource->SetClip(clip);
    AudioSource->SetLoop(loop);
    AudioSource->SetPitch(1.0f);
    SetAudioSourceVolume(volume, clip ? clip->Name() : std::string());
    // Without a position the spatial blend and local position stay as they are;
    // AudioSourceProvider::Recycle is what puts a pooled source back to non-positional.
    if (position)
    {
        AudioSource->SetSpatialBlend(1.0f);
        AudioSource->GetSceneObject()->GetNode().SetLocalPosition(*position);
    }
}

void AudioSourceAndProperties::SetAudioSourceVolume(float volume, std::string_view soundName)
{
    m_PlayVolume = volume;
    RefreshVolume(soundName);
}

void AudioSourceAndProperties::RefreshVolume(std::string_view soundName)
{
    // With a coefficient of 0.5, a play volume of 0.8 and a MasterVolume of 0.5, the default
    // volume is 0.4 and the source gets 0.2.
    m_DefaultVolume = SoundVolumeTBL::GetVolumeCoef(soundName) * m_PlayVolume;
    if (AudioSource) AudioSource->SetVolume(m_DefaultVolume * MasterVolume);
}

void AudioSourceAndProperties::Play()
{
    if (!m_Timer) return;
    m_Timer->OnEnd = OnEndDlg(
        [this]
        {
            State = EAudioSourceState::Playing;
            if (AudioSource) AudioSource->Play();
            if (!AudioPlayer::OnAudioClipPlayed().IsEmpty())
                AudioPlayer::OnAudioClipPlayed().Invoke(ReferencePath, Path);
        });
    // Set before the timer starts: if a zero wait ended inside StartTimer, a later write would
    // overwrite Playing.
    State = EAudioSourceState::Waiting;
    m_Timer->StartTimer(TimeBeforePlay, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Scaled);
}

void AudioSourceAndProperties::DetectEndOfClip()
{
    // A paused source is kept out by its state, and the move to Waiting below makes this fire once
    // per play.
    if (State != EAudioSourceState::Playing || !AudioSource || AudioSource->IsPlaying() || !m_Timer) return;
    m_Timer->OnEnd = OnEndDlg([this] { End(); });
    State = EAudioSourceState::Waiting;
    m_Timer->StartTimer(TimeAfterPlay, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Scaled);
}

void AudioSourceAndProperties::Stop(AudioFader* fader, float fadeDuration)
{
    switch (State)
    {
    case EAudioSourceState::NotStarted:
        End();
        break;
    case EAudioSourceState::Waiting:
        // Stopped without its OnEnd, which would otherwise start the clip or call End a second
        // time.
        if (m_Timer && m_Timer->IsRunning()) m_Timer->StopTimer(false);
        End();
        break;
    case EAudioSourceState::Playing:
        // The state stays Playing here, so DetectEndOfClip still finds the silent source and ends
        // the play through a wait of zero.
        TimeAfterPlay = 0.0f;
        if (fader)
            fader->FadeOut(AudioSource, fadeDuration);
        else if (AudioSource)
            AudioSource->Stop();
        break;
    case EAudioSourceState::Paused:
        if (AudioSource) AudioSource->Stop();
        End();
        break;
    case EAudioSourceState::Ended:
        break;
    }
}

void AudioSourceAndProperties::Pause()
{
    if (State != EAudioSourceState::Playing) return;
    if (AudioSource) AudioSource->Pause();
    State = EAudioSourceState::Paused;
}

void AudioSourceAndProperties::UnPause()
{
    if (State != EAudioSourceState::Paused) return;
    if (AudioSource) AudioSource->Resume();
    State = EAudioSourceState::Playing;
}

void AudioSourceAndProperties::End()
{
    // Ended is written before the callback: recycling the record sets NotStarted, and a write
    // afterwards would leave a pooled record marked Ended.
    State = EAudioSourceState::Ended;
    // Taken first: the callback usually recycles this record, which clears OnEnd.
    const OnEndDlg onEnd = std::move(OnEnd);
    OnEnd = nullptr;
    if (onEnd) onEnd();
}

} // namespace VUDaza
