#include "framework/input/ControllerManager.h"

namespace QBTools
{

Engine::Ptr<QBObject> ControllerManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<ControllerManager>("ControllerManager",
                                                                           &ControllerManager::CreateInstance);
}

} // namespace QBTools
