#pragma once
// EAudioGroup: the audio groups the game registers with the sound manager; Count stands for none.

#include "engine/base/Enum.h"

namespace QBTools::Sound::Const
{

QB_ENUM(EAudioGroup, int, Music = 0, Ambient = 1, AmbientFX = 2, SFX = 3, MenuFX = 4, Count = 5)

} // namespace QBTools::Sound::Const
