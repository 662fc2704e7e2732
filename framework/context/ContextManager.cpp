#include "framework/context/ContextManager.h"

#include "framework/core/FSMState.h"

namespace QBTools
{

bool& ContextManager::s_UseControllerManager()
{
    static bool use = true;
    return use;
}

Engine::Ptr<QBObject> ContextManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<ContextManager>("ContextManager",
                                                                        &ContextManager::CreateInstance);
}

void ContextManager::Initialize()
{
    QBManager<ContextManager>::Initialize();
    if (s_UseControllerManager()) Singleton<QBTools::ControllerManager>::GetInstance(m_ControllerManager);
}

Engine::Ptr<FSM> ContextManager::CreateContextFsm()
{
    const Engine::Ptr<FSM> fsm = Engine::New<FSM>(c_FsmTag, c_FsmTag);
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

void ContextManager::ResetForTests()
{
    s_UseControllerManager() = true;
}

} // namespace QBTools
