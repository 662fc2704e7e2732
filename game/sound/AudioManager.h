#pragma once
// AudioManager: the behaviour that starts the mixer-based audio engine, a singleton kept across scene loads. Its
// first frame makes the listener object "AudioListener" under its own object, then, in this order, the engine's
// components in its container: AudioSourceProvider (sources under the manager's object), AudioClipProvider,
// AudioFader, AudioPlayer and MusicPlayer. The game never starts it. Main thread only.

#include "engine/audio/AudioListener.h"
#include "framework/core/QBBehaviour.h"

namespace VUDaza
{

class AudioManager : public QBTools::QBBehaviour
{
public:
    // The registered manager; made on a new scene object "AudioManager", kept across scene loads, when none is.
    static Engine::Ptr<AudioManager> Instance();
    // The registered manager or none; makes nothing.
    static Engine::Ptr<AudioManager>& s_Instance();

    // Registers this manager, or destroys this object when another one is registered.
    void OnCreate() override;
    // The listener and the engine's components.
    void OnFirstFrame() override;
    // The base teardown; the registration is dropped.
    void OnTeardown() override;

    // The listener made at the first frame; none before.
    const Engine::Ptr<Engine::AudioListener>& AudioListener() const { return m_AudioListener; }

    static void ResetForTests();

private:
    Engine::Ptr<Engine::AudioListener> m_AudioListener;
};

} // namespace VUDaza
