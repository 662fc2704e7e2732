/*
 * Plays a list of clips on an audio source made at creation, with a gain that depends on where the
 * map camera looks. Each late frame sets the volume first; only while that is above zero and the
 * source is idle does it count the silence and start the next clip. The silence clock therefore
 * stands still while the emitter is out of range or playing.
 */
#include "game/sound/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Mathf.h"
#include "engine/resources/AudioClip.h"
#include "engine/runtime/Time.h"
#include "framework/util/IntBufferedRandom.h"
#include "framework/util/Matht.h"
#include "game/gameplay/CameraController.h"

namespace VUDaza
{

void SoundController::OnCreate()
{
    QBBehaviour::OnCreate();
    m_AudioPlayer = GetSceneObject()->AddComponent<Engine::AudioSource>();
    if (m_Clips.empty())
    {
        SetEnabled(false);
        return;
    }
    m_Random = ComponentContainer()->AddQBComponent<QBTools::IntBufferedRandom>(true);
    m_Random->AddValueRange(0, static_cast<int>(m_Clips.size()));
    // A looping source would stay busy and keep OnLateFrame from reaching the next clip, so
    // looping needs a list of one.
    m_AudioPlayer->SetLoop(m_Clips.size() == 1 && m_Loop);
    m_AudioPlayer->SetPlayOnAwake(false);
    // With the wait already served, the first audible frame with a positive delta time starts a
    // clip.
    m_LastPlayTime = m_TimeToWaitBetweenStopAndPlay;
}

void SoundController::OnLateFrame()
{
    QBBehaviour::OnLateFrame();
    if (!m_AudioPlayer) return;
    const float volume = ComputeVolumeFromDistance();
    m_AudioPlayer->SetVolume(volume * 0.5f * m_VolumeMax);
    if (volume <= 0 || m_AudioPlayer->IsPlaying()) return;
    m_LastPlayTime += Engine::Time::DeltaTime();
    if (m_LastPlayTime > m_TimeToWaitBetweenStopAndPlay) PlayClip();
}

float SoundController::ComputeVolumeFromDistance() const
{
    const Engine::Vector2 centre = CameraController::CurrentPosition();
    const Engine::Vector3 position = GetSceneObject()->GetNode().Position();
    const float dx = centre.x - position.x;
    const float dy = centre.y - position.y;
    const float distance2 = dx * dx + dy * dy;
    const float radius = CameraController::Radius();
    if (distance2 < radius * radius || m_ExtraActivationDistance < 0) return 1.0f;
    // With a radius of 10 and an extra distance of 10, a distance of 15 gives mu 0.5 and a volume
    // of 0.5.
    const float mu =
        QBTools::Matht::GetMu(radius, radius + m_ExtraActivationDistance, Engine::Mathf::Sqrt(distance2), 1e-8f, 0.0f);
    return Engine::Mathf::Clamp01(1.0f - mu);
}

void SoundController::PlayClip()
{
    if (m_Clips.empty()) return;
    const int count = static_cast<int>(m_Clips.size());
    int index = 0;
    if (m_Randomize && m_Random)
        index = m_Random->DrawValue();
    else
        index = m_CurrentClipIdx = (m_CurrentClipIdx + 1) % count;
    // The bag's range was fixed in OnCreate, so a draw can exceed a list shortened since then.
    if (index < 0 || index >= count) return;
    PlayClip(m_Clips[static_cast<size_t>(index)]);
}

void SoundController::PlayClip(const Engine::Ptr<Engine::AudioClip>& clip)
{
    if (!clip || !m_AudioPlayer) return;
    m_LastPlayTime = 0;
    m_AudioPlayer->SetClip(clip);
    m_AudioPlayer->Play();
}

} // namespace VUDaza
