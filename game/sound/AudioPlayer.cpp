#include "game/sound/AudioPlayer.h"

#include "game/app/Const.h"

namespace VUDaza
{

Engine::Hashtable AudioPlayer::GetDefaultSoundTypeVolumes()
{
    Engine::Hashtable volumes;
    for (const Const::ESoundType type : Engine::EnumValues<Const::ESoundType>())
        volumes.Add(Engine::EnumName(type), 1.0f);
    return volumes;
}

} // namespace VUDaza
