#pragma once
// RandomizedAudioReference: a set of clips drawn like MultiAudioReference's, whose elements keep their object, source
// and clip when they stop: each element handed out has its destroy-on-stop and unload-on-stop flags cleared (a user
// may set them again).

#include "framework/sound/MultiAudioReference.h"

namespace QBTools::Sound
{

class RandomizedAudioReference : public MultiAudioReference
{
public:
    using MultiAudioReference::MultiAudioReference;

    void InitializeAudioElement(AudioElement& element) override;
    // A random position in [0, buffer size). No draw calls it.
    int GetNextIndexFromIndexBuffer() override;
};

} // namespace QBTools::Sound
