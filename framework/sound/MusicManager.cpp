#include "framework/sound/MusicManager.h"

namespace QBTools
{

Engine::Ptr<QBObject> MusicManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<MusicManager>("MusicManager", &MusicManager::CreateInstance);
}

} // namespace QBTools
