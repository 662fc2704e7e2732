/*
 * Creates and registers one manager on demand, then builds the audio components on its first
 * frame. Until that frame has run, a manager exists but the player and the clip provider it adds
 * do not, so a sound requested in between fails.
 */
#include "game/sound/AudioManager.h"

#include "engine/scene/Lifetime.h"
#include "game/sound/AudioClipProvider.h"
#include "game/sound/AudioFader.h"
#include "game/sound/AudioPlayer.h"
#include "game/sound/AudioSourceProvider.h"
#include "game/sound/MusicPlayer.h"

namespace VUDaza
{

Engine::Ptr<AudioManager>& AudioManager::s_Instance()
{
    static Engine::Ptr<AudioManager> instance;
    return instance;
}

Engine::Ptr<AudioManager> AudioManager::Instance()
{
    if (!s_Instance())
    {
        const Engine::Ptr<Engine::SceneObject> holder = Engine::SceneObject::Create("AudioManager");
        // Its OnCreate runs during the addition and registers it.
        holder->AddComponent<AudioManager>();
        Engine::DontDestroyOnLoad(holder);
    }
    return s_Instance();
}

void AudioManager::OnCreate()
{
    QBBehaviour::OnCreate();
    // A second manager, for instance one placed in a scene, removes its whole object and leaves
    // the registered one alone.
    if (s_Instance() && s_Instance().Get() != this)
    {
        Engine::Destroy(GetSceneObject());
        return;
    }
    s_Instance() = Engine::Ptr<AudioManager>::FromThis(this);
}

void AudioManager::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    const Engine::Ptr<Engine::SceneObject> listener = Engine::SceneObject::Create("AudioListener", &GetNode());
    m_AudioListener = listener->AddComponent<Engine::AudioListener>();
    const Engine::Ptr<QBTools::QBObject> container = ComponentContainer();
    // The order matters: AudioPlayer looks up the source provider and the fader among its brothers
    // while it initialises, so both must already be in the container.
    container->AddQBComponent<AudioSourceProvider>(true)->Setup(GetSceneObject());
    container->AddQBComponent<AudioClipProvider>(true);
    container->AddQBComponent<AudioFader>(true);
    container->AddQBComponent<AudioPlayer>(true);
    container->AddQBComponent<MusicPlayer>(true);
}

void AudioManager::OnTeardown()
{
    QBBehaviour::OnTeardown();
    // A rejected duplicate is torn down too and must not clear the registration of the real
    // manager.
    if (s_Instance().Get() == this) s_Instance() = nullptr;
}

void AudioManager::ResetForTests()
{
    s_Instance() = nullptr;
}

} // namespace VUDaza
