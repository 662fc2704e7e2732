/*
 * Turns a stored clip path into a clip through one sound manager pointer that all references
 * share. Each constructor fills the pointer while it is null and LoadClip merely reads it, so
 * after ResetForTests clips come back null until another reference is built.
 */
#include "framework/sound/AudioReference.h"

#include "framework/sound/AudioElement.h"
#include "framework/sound/SoundManager.h"

namespace QBTools::Sound
{

AudioReference::AudioReference()
{
    TakeSoundManager();
}

AudioReference::AudioReference(std::string clipPath, float volume, bool recorded)
    : m_ClipPath(std::move(clipPath)), m_Recorded(recorded), m_Volume(volume)
{
    TakeSoundManager();
}

void AudioReference::InitializeAudioElement(AudioElement& element)
{
    if (const Engine::Ptr<Engine::AudioSource>& source = element.Source()) source->SetDopplerLevel(0.0f);
}

Engine::Ptr<Engine::AudioClip> AudioReference::LoadClip()
{
    const Engine::Ptr<SoundManager>& manager = s_SoundManager();
    return manager ? manager->LoadClip(m_ClipPath) : nullptr;
}

Engine::Ptr<SoundManager>& AudioReference::s_SoundManager()
{
    // Built on the first call, so a reference constructed during static initialisation still finds
    // it ready.
    static Engine::Ptr<SoundManager> manager;
    return manager;
}

const Engine::Ptr<SoundManager>& AudioReference::ServedSoundManager()
{
    return s_SoundManager();
}

void AudioReference::TakeSoundManager()
{
    if (s_SoundManager().IsNull()) s_SoundManager() = Singleton<SoundManager>::Instance();
}

void AudioReference::ResetForTests()
{
    s_SoundManager().Reset();
}

} // namespace QBTools::Sound
