#pragma once
// ContextManager: the manager of the users of one game (local, AI or remote), a manager singleton of the creator
// table. Only its creation takes part in a run of this game: the first application state to register requests it,
// and its Initialize creates the controller manager, which loads the "Controllers" save file or writes it.

#include "engine/base/Enum.h"
#include "framework/core/FSM.h"
#include "framework/core/QBManager.h"
#include "framework/input/ControllerManager.h"

namespace QBTools
{

// The states of the context state machine.
QB_ENUM(EContextState, int, Common = 0, WaitForSync = 1, Gaming = 2)

class ContextManager : public QBManager<ContextManager>
{
public:
    // Log type of users and readiness.
    static constexpr const char* c_SyncTag = "NetSync";
    // Reference and name of the context state machine.
    static constexpr const char* c_FsmTag = "CtxFsm";
    // Log type of message traffic.
    static constexpr const char* c_NetTag = "CtxMsg";
    // First id of the networkable AI users.
    static constexpr int c_AiIdStart = 200;

    // Whether the manager takes the controller manager at Initialize (and so the saved controller kind of each
    // local player). On at start.
    static bool& s_UseControllerManager();

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // The manager's scene object "ContextManager" under "CoreSystems", then, when s_UseControllerManager is on, the
    // controller manager from the singleton tables (created on first request, with its save file).
    void Initialize() override;

    // A new context state machine "CtxFsm" (mode Immediate; defaults Queue Push, Stack Replace, Exit DoNothing) with
    // the states Common, WaitForSync and Gaming registered, Common queued with the defaults and then WaitForSync
    // pushed on it. The machine is not initialised.
    Engine::Ptr<FSM> CreateContextFsm();

    // The controller manager taken at Initialize; none before it or with s_UseControllerManager off.
    const Engine::Ptr<QBTools::ControllerManager>& GetControllerManager() const { return m_ControllerManager; }

    static void ResetForTests();

protected:
    Engine::Ptr<QBTools::ControllerManager> m_ControllerManager;
};

} // namespace QBTools
