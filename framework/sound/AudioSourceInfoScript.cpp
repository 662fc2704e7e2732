/*
 * Fetches the object's audio source on the first frame, then copies its state into public fields
 * on each frame update.
 */
#include "framework/sound/AudioSourceInfoScript.h"

namespace QBTools::Sound
{

void AudioSourceInfoScript::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    Init();
}

void AudioSourceInfoScript::OnFrame()
{
    QBBehaviour::OnFrame();
    UpdateInfos();
}

void AudioSourceInfoScript::Init()
{
    m_Source = GetComponent<Engine::AudioSource>();
}

void AudioSourceInfoScript::UpdateInfos()
{
    if (!m_Source) return;
    if (m_AudioClip != m_Source->Clip()) m_AudioClip = m_Source->Clip();
    m_Time = m_Source->Time();
    m_IsPlaying = m_Source->IsPlaying();
    m_IgnoreListenerVolume = m_Source->IgnoreListenerVolume();
    // Without a clip the length keeps its last value, although the clip field is null.
    if (m_AudioClip) m_Length = m_AudioClip->Length();
}

} // namespace QBTools::Sound
