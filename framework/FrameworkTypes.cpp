/*
 * Registers the two framework roots, QBObject and QBBehaviour, before handing over to the eight
 * area functions, so both are already known when the areas add their own types.
 */
#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/core/QBBehaviour.h"
#include "framework/core/QBObject.h"

namespace QBTools
{

void RegisterFrameworkTypes()
{
    Engine::TypeRegistry::Register<QBObject>("QBTools.QBObject");
    Engine::TypeRegistry::Register<QBBehaviour, Engine::Behaviour>("QBTools.QBBehaviour");
    RegisterCoreTypes();
    RegisterUtilTypes();
    RegisterDataTypes();
    RegisterAssetsTypes();
    RegisterInputTypes();
    RegisterSoundTypes();
    RegisterContextTypes();
    RegisterToolkitsTypes();
}

} // namespace QBTools
