#pragma once
// AudioPlayer: the player of the mixer-based audio engine, which keeps one master volume per sound type.

#include "engine/base/Hashtable.h"

namespace VUDaza
{

class AudioPlayer
{
public:
    // A new table on every call: each ESoundType member name ("Sfx", "Music", "Ambient", "Menu", "Voice") -> the
    // float 1.0. The main save declares it as the default of its volumes.
    static Engine::Hashtable GetDefaultSoundTypeVolumes();
};

} // namespace VUDaza
