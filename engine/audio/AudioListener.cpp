/*
 * Puts a listener in the engine's list while it is enabled and forwards the global volume and
 * pause to the engine's state, so they outlast any one listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Console.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

AudioListener::~AudioListener()
{
    // Erasing a listener that OnDisable already took out does nothing.
    AudioEngine::RemoveListener(this);
}

float AudioListener::Volume()
{
    return AudioEngine::ListenerVolume();
}

void AudioListener::SetVolume(float volume)
{
    // Infinities clamp to an end of the range.
    if (!std::isnan(volume)) AudioEngine::ListenerVolume() = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::Pause()
{
    return AudioEngine::ListenerPaused();
}
void AudioListener::SetPause(bool paused)
{
    AudioEngine::ListenerPaused() = paused;
}

Ptr<AudioListener> AudioListener::Current()
{
    return Ptr<AudioListener>::FromThis(AudioEngine::CurrentListener());
}

void AudioListener::OnEnable()
{
    AudioEngine::AddListener(this);
    // Read after adding this listener, so the list is not empty and heard is not null when the
    // warning uses its name.
    AudioListener* heard = AudioEngine::CurrentListener();
    if (heard != this && !m_Warned)
    {
        m_Warned = true;
        Console::LogWarning("AudioListener: '" + Name() + "' is enabled while '" + heard->Name() +
                                "' is heard; only one listener is heard at a time",
                            Ptr<Object>::FromThis(this));
    }
}

void AudioListener::OnDisable()
{
    AudioEngine::RemoveListener(this);
}

} // namespace Engine
