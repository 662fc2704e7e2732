#include "game/GameTypes.h"

#include "engine/base/TypeRegistry.h"
#include "game/app/UIWrapperInitializer.h"

namespace VUDaza
{

void RegisterGameTypes()
{
    Engine::TypeRegistry::Register<UIWrapperInitializer, QBTools::QBBehaviour>("VUDaza.UIWrapperInitializer");
}

} // namespace VUDaza
