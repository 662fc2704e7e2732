#include "framework/sound/SoundManager.h"

namespace QBTools
{

Engine::Ptr<QBObject> SoundManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<SoundManager>("SoundManager", &SoundManager::CreateInstance);
}

} // namespace QBTools
