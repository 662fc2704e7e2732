#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/sound/AudioListenerInfoScript.h"
#include "framework/sound/AudioSourceInfoScript.h"

namespace QBTools
{

// Types of framework/sound/ that scene files, templates and lookups by name create.
void RegisterSoundTypes()
{
    Engine::TypeRegistry::Register<Sound::AudioListenerInfoScript, QBBehaviour>(
        "QBTools.Sound.AudioListenerInfoScript");
    Engine::TypeRegistry::Register<Sound::AudioSourceInfoScript, QBBehaviour>("QBTools.Sound.AudioSourceInfoScript");
}

} // namespace QBTools
