#pragma once
// MusicManager: the music playlist manager, a manager singleton of the creator table (the game never
// requests it).

#include "framework/core/QBManager.h"

namespace QBTools
{

class MusicManager : public QBManager<MusicManager>
{
public:
    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();
};

} // namespace QBTools
