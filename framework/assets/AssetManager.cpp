#include "framework/assets/AssetManager.h"

namespace QBTools
{

Engine::Ptr<QBObject> AssetManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<AssetManager>("AssetManager", &AssetManager::CreateInstance);
}

} // namespace QBTools
