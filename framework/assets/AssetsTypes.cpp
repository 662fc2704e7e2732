#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/CoroutineManager.h"

namespace QBTools
{

// Types of framework/assets/ that scene files, templates and lookups by name create.
void RegisterAssetsTypes()
{
    Engine::TypeRegistry::Register<AssetLoader, QBBehaviour>("QBTools.AssetLoader");
    Engine::TypeRegistry::Register<CoroutineManager, QBBehaviour>("QBTools.CoroutineManager");
}

} // namespace QBTools
