/*
 * Fetches the object's listener on the first frame, then copies audio state into public fields on
 * each frame.
 */
#include "framework/sound/AudioListenerInfoScript.h"

namespace QBTools::Sound
{

void AudioListenerInfoScript::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    Init();
}

void AudioListenerInfoScript::OnFrame()
{
    QBBehaviour::OnFrame();
    UpdateInfos();
}

void AudioListenerInfoScript::Init()
{
    m_Listener = GetComponent<Engine::AudioListener>();
}

void AudioListenerInfoScript::UpdateInfos()
{
    m_Volume = Engine::AudioListener::Volume();
    m_Pause = Engine::AudioListener::Pause();
    // Without a listener the mode keeps its last value; volume and pause are static reads.
    if (m_Listener) m_VelocityUpdateMode = m_Listener->VelocityUpdateMode();
}

} // namespace QBTools::Sound
