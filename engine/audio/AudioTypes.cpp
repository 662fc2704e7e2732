/*
 * Describes the audio types to the type registry, each under a string name and with its base
 * class. AudioSource also lists its settings as pairs of name and member pointer, which its friend
 * declaration makes reachable; playback state such as m_Position is not among them.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/TypeRegistry.h"

namespace Engine
{

void RegisterAudioTypes()
{
    // Member pointers reach the fields directly, so a value stored through one does not pass
    // through the clamping setters.
    TypeRegistry::Register<AudioSource, Behaviour>("Engine.AudioSource")
        .Field("m_Clip", &AudioSource::m_Clip)
        .Field("m_Volume", &AudioSource::m_Volume)
        .Field("m_Pitch", &AudioSource::m_Pitch)
        .Field("m_Loop", &AudioSource::m_Loop)
        .Field("m_Mute", &AudioSource::m_Mute)
        .Field("m_Priority", &AudioSource::m_Priority)
        .Field("m_PlayOnAwake", &AudioSource::m_PlayOnAwake)
        .Field("m_RolloffMode", &AudioSource::m_RolloffMode)
        .Field("m_DopplerLevel", &AudioSource::m_DopplerLevel)
        .Field("m_SpatialBlend", &AudioSource::m_SpatialBlend)
        .Field("m_MinDistance", &AudioSource::m_MinDistance)
        .Field("m_MaxDistance", &AudioSource::m_MaxDistance)
        .Field("m_IgnoreListenerVolume", &AudioSource::m_IgnoreListenerVolume);
    TypeRegistry::Register<AudioListener, Behaviour>("Engine.AudioListener");
    TypeRegistry::Register<AudioMixer, Object>("Engine.AudioMixer");
    TypeRegistry::Register<AudioMixerGroup, Object>("Engine.AudioMixerGroup");
}

} // namespace Engine
