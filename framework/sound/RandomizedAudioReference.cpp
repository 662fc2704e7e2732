/*
 * Extends the base element setup by clearing both stop flags, so a stopped element keeps its
 * source and clip and can be played again.
 */
#include "framework/sound/RandomizedAudioReference.h"

#include "engine/runtime/Random.h"
#include "framework/sound/AudioElement.h"

namespace QBTools::Sound
{

void RandomizedAudioReference::InitializeAudioElement(AudioElement& element)
{
    MultiAudioReference::InitializeAudioElement(element);
    element.SetDestroySourceOnStop(false);
    element.SetUnloadClipOnStop(false);
}

int RandomizedAudioReference::GetNextIndexFromIndexBuffer()
{
    return Engine::Random::Range(0, BufferSize());
}

} // namespace QBTools::Sound
