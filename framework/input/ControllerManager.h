#pragma once
// ControllerManager: the manager of per-player controller bindings, a manager singleton of the creator
// table. Its bindings and their save file come with the controllers.

#include "framework/core/QBManager.h"

namespace QBTools
{

class ControllerManager : public QBManager<ControllerManager>
{
public:
    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();
};

} // namespace QBTools
