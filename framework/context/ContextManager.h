#pragma once
// ContextManager: the manager of the users of one game (local, AI or remote), a manager singleton of the creator
// table. Only its creation takes part in a run of this game.

#include "engine/base/Enum.h"
#include "framework/core/FSM.h"
#include "framework/core/QBManager.h"

namespace QBTools
{

// The states of the context state machine.
QB_ENUM(EContextState, int, Common = 0, WaitForSync = 1, Gaming = 2)

class ContextManager : public QBManager<ContextManager>
{
public:
    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // A new context state machine "CtxFsm" (mode Immediate; defaults Queue Push, Stack Replace, Exit DoNothing) with
    // the states Common, WaitForSync and Gaming registered, Common queued with the defaults and then WaitForSync
    // pushed on it. The machine is not initialised.
    Engine::Ptr<FSM> CreateContextFsm();
};

} // namespace QBTools
