// ContextManager: readiness waits, the users' game state machines and the context state machine.

#include "framework/context/CommonState.h"
#include "framework/context/ContextManager.h"
#include "framework/context/GamingState.h"
#include "framework/context/MessageBase.h"
#include "framework/context/UserContext.h"
#include "framework/context/WaitForSyncState.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools
{

namespace
{
// Holds one message back until every user is ready, then sends it through the local user, and also
// links game machines to users and builds the context state machine. WaitForOtherUsers stores the
// message and raises m_WaitingForUsers; AUserIsReady marks users one by one, and once
// UsersAreReady agrees, OnReadyUsers clears the marks and sends. Starting, completing and stopping
// a wait are left to the server. A game machine is either shared by all users or owned by one and
// recorded in m_FsmToUserContext. CreateContextFsm has to run before SetState has an effect or
// GetState finds a state.
bool IsActive(const Engine::Ptr<ContextBaseState>& state)
{
    return state && state->Active();
}
} // namespace

// ---- readiness ------------------------------------------------------------------------------------------------

void ContextManager::WaitForOtherUsers(const Engine::Ptr<MessageBase>& waitForMsg)
{
    if (!m_Server) return;
    // A second wait is refused, not queued: the first message stays pending and the new one is
    // only named in the log.
    if (m_WaitingForUsers)
    {
        QBLog::Log("Error", "WaitForOtherUsers's been asked but previous waiting was not over, there an issue with "
                            "logic in here - " +
                                (waitForMsg ? waitForMsg->ToString() : std::string()));
        return;
    }
    m_WaitingForMsg = waitForMsg;
    m_WaitingForUsers = true;
    // Unless Gaming and WaitForSync are both active, the message stays stored and nobody is marked
    // here; later AUserIsReady calls then complete the wait.
    if (!m_ContextFsm || !IsActive(GetState(EContextState::Gaming)) || !IsActive(GetState(EContextState::WaitForSync)))
        return;
    // A snapshot: a user made ready may end the wait, and the message sent then may change the users.
    const std::vector<Engine::Ptr<UserContext>> users = m_Contextes;
    int waiting = 0;
    for (const Engine::Ptr<UserContext>& user : users)
    {
        // A user that already has a game machine counts as ready. With three users of which two
        // have one, the number logged is 1.
        if (user->GameFsm())
            AUserIsReady(user->Id());
        else
            ++waiting;
    }
    QBLog::Log(c_SyncTag, "Waiting for " + std::to_string(waiting) + " users");
}

// Returns true only when this call completed the set. An unknown id marks nobody, yet the check
// still runs. With no message stored, a complete set merely clears the marks.
bool ContextManager::AUserIsReady(int userId)
{
    if (!m_Server) return false;
    const Engine::Ptr<UserContext> user = GetContext(userId);
    if (EngineExtensions::IsValid(user, "UserContext(" + std::to_string(userId) + ")"))
    {
        user->SetReady(true);
        const PlayerData data = user->PlayerDatas();
        QBLog::Log(c_SyncTag,
                   "AUserIsReady - " + (data.IsNull() ? std::string() : data.Name()) + " Id:" + std::to_string(userId));
    }
    if (!UsersAreReady()) return false;
    OnReadyUsers();
    return true;
}

bool ContextManager::AllUsersAreReady()
{
    if (!m_Server) return false;
    for (const Engine::Ptr<UserContext>& user : m_Contextes)
        user->SetReady(true);
    OnReadyUsers();
    return true;
}

// Fake users never hold up a wait: they are marked as the loop reaches them. The first real user
// that is not ready ends the loop, so fake users behind it stay unmarked until a later call. An
// empty list counts as ready.
bool ContextManager::UsersAreReady()
{
    const std::vector<Engine::Ptr<UserContext>> users = m_Contextes;
    for (const Engine::Ptr<UserContext>& user : users)
    {
        if (user->Ready()) continue;
        if (!user->Fake()) return false;
        user->SetReady(true);
    }
    return true;
}

void ContextManager::OnReadyUsers()
{
    // Done before the send: a wait started by the message would otherwise be refused as a second
    // one, or lose its fresh ready marks.
    ResetReadiness();
    // Forgotten before it is sent: what the send runs may start a new wait.
    const Engine::Ptr<MessageBase> message = std::move(m_WaitingForMsg);
    m_WaitingForMsg = nullptr;
    if (message && m_LocalUser) m_LocalUser->SendMessage(message, false);
}

void ContextManager::ResetReadiness()
{
    for (const Engine::Ptr<UserContext>& user : m_Contextes)
        user->SetReady(false);
    m_WaitingForUsers = false;
}

void ContextManager::StopWaitingForOtherUsers()
{
    if (!m_Server) return;
    if (!m_WaitingForUsers)
    {
        QBLog::Log("Error", "StopWaitingForOtherUsers's been asked but we were not waiting for others");
        return;
    }
    // The message is dropped unsent, and the users' ready marks are not touched, unlike in
    // ResetReadiness.
    m_WaitingForMsg = nullptr;
    m_WaitingForUsers = false;
}

void ContextManager::SetUserReadyArguments(const Engine::Value& reference, const std::vector<Engine::Value>& args)
{
    // The local pointer keeps the message alive while it takes the data, even if that ends the
    // wait and clears m_WaitingForMsg.
    if (const Engine::Ptr<MessageBase> message = m_WaitingForMsg) message->ReceiveData(reference, args);
}

// ---- game state machines --------------------------------------------------------------------------------------

void ContextManager::LinkFsmToUserContextes(const Engine::Ptr<FSM>& fsm)
{
    if (!EngineExtensions::IsValid(fsm, "ContextManager.LinkFsmToUserContextes.fsm")) return;
    for (const Engine::Ptr<UserContext>& user : m_Contextes)
    {
        // A shared machine is not entered in m_FsmToUserContext, so UnlinkFsm does not find it.
        user->SetGameFsm(fsm);
        user->SetGameFsmShared(true);
    }
}

void ContextManager::LinkFsmToUserContext(const Engine::Ptr<FSM>& fsm, const Engine::Ptr<UserContext>& user)
{
    if (!fsm || !user) return;
    // Only the machine has to be unique. The same user may appear in several entries, and its
    // GameFsm is then the one linked last.
    const bool linked = std::any_of(m_FsmToUserContext.begin(), m_FsmToUserContext.end(),
                                    [&fsm](const auto& entry) { return entry.first == fsm; });
    if (linked)
    {
        QBLog::Log("Warning", "LinkFsmToData - A gameboard is already registered on this fsm: " + fsm->Name());
        return;
    }
    m_FsmToUserContext.emplace_back(fsm, user);
    user->SetGameFsm(fsm);
    user->SetGameFsmShared(false);
}

void ContextManager::UnlinkFsm(const Engine::Ptr<FSM>& fsm)
{
    const auto entry = std::find_if(m_FsmToUserContext.begin(), m_FsmToUserContext.end(),
                                    [&fsm](const auto& e) { return e.first == fsm; });
    if (entry == m_FsmToUserContext.end())
    {
        QBLog::Log("Warning", "UnlinkFsm - No context is registered with fsm: " + (fsm ? fsm->Name() : std::string()));
        return;
    }
    // Only the table entry goes; the user keeps the machine it was given.
    m_FsmToUserContext.erase(entry);
}

// ---- context state machine ------------------------------------------------------------------------------------

Engine::Ptr<FSM> ContextManager::CreateContextFsm()
{
    // An earlier machine is shut down before its replacement is built, so the two do not run side
    // by side.
    if (const Engine::Ptr<FSM> previous = std::move(m_ContextFsm)) previous->Shutdown();
    const Engine::Ptr<FSM> fsm = Engine::New<FSM>(c_FsmTag, c_FsmTag);
    fsm->SetDefaultOption(FSM::EQueue::Push);
    fsm->SetDefaultOption(FSM::EStack::Replace);
    fsm->SetDefaultOption(FSM::EExit::DoNothing);
    fsm->SetStateChangeMode(FSM::EMode::Immediate);
    fsm->RegisterState(Engine::New<CommonState>(EContextState::Common, m_LocalUser));
    fsm->RegisterState(Engine::New<WaitForSyncState>(EContextState::WaitForSync, m_LocalUser));
    fsm->RegisterState(Engine::New<GamingState>(EContextState::Gaming, m_LocalUser));
    // Stored before the first SetState, because changes are immediate and a state being entered
    // may already ask the manager for its machine.
    m_ContextFsm = fsm;
    fsm->SetState(EContextState::Common);
    // Push overrides the Replace default set above, so Common stays on the stack beneath
    // WaitForSync.
    fsm->SetState(EContextState::WaitForSync, FSM::EQueue::Push, FSM::EStack::Push);
    return fsm;
}

void ContextManager::SetState(EContextState state)
{
    // Asking for the state already on top does nothing, so it is not entered again. Only the top
    // is compared; a state lower in the stack is still passed to the machine.
    if (!m_ContextFsm || m_ContextFsm->TopStateReference() == Engine::Value(state)) return;
    m_ContextFsm->SetState(state);
}

void ContextManager::SetState(EContextState state, FSM::EStack stack)
{
    if (!m_ContextFsm || m_ContextFsm->TopStateReference() == Engine::Value(state)) return;
    m_ContextFsm->SetState(state, stack);
}

Engine::Value ContextManager::GetTopStateReference() const
{
    if (!m_ContextFsm) return {};
    return m_ContextFsm->TopStateReference();
}

Engine::Ptr<ContextBaseState> ContextManager::GetState(EContextState state) const
{
    if (!m_ContextFsm) return nullptr;
    // The result is null without a machine, which IsActive accepts and reads as not active.
    return m_ContextFsm->GetState(state).As<ContextBaseState>();
}

} // namespace QBTools
