#include "framework/context/ContextManager.h"

#include "framework/core/FSMState.h"

namespace QBTools
{

Engine::Ptr<QBObject> ContextManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<ContextManager>("ContextManager",
                                                                        &ContextManager::CreateInstance);
}

Engine::Ptr<FSM> ContextManager::CreateContextFsm()
{
    const Engine::Ptr<FSM> fsm = Engine::New<FSM>("CtxFsm", "CtxFsm");
    fsm->SetDefaultOption(FSM::EQueue::Push);
    fsm->SetDefaultOption(FSM::EStack::Replace);
    fsm->SetDefaultOption(FSM::EExit::DoNothing);
    fsm->SetStateChangeMode(FSM::EMode::Immediate);
    for (EContextState state : {EContextState::Common, EContextState::WaitForSync, EContextState::Gaming})
        fsm->RegisterState(Engine::New<FSMState>(state));
    fsm->SetState(EContextState::Common);
    fsm->SetState(EContextState::WaitForSync, FSM::EQueue::Push, FSM::EStack::Push);
    return fsm;
}

} // namespace QBTools
