#pragma once
// ContextBaseState: the base of the three states of the context state machine (CommonState, WaitForSyncState,
// GamingState). Each state accepts one category of message and routes it: a client's request reaching the local
// server is validated and sent on to everybody; any other message goes to the user it arrived through, which runs
// it or stores it. A state ends itself by setting its over flag; it leaves the stack at the machine's next
// processing.

#include "framework/context/MessageBase.h"
#include "framework/core/FSMState.h"

namespace QBTools
{

class ContextManager;
class UserContext;

class ContextBaseState : public FSMState
{
public:
    // Takes the context manager from the singleton; `user` is the user the state serves (the local user).
    ContextBaseState(const Engine::Value& reference, const Engine::Ptr<UserContext>& user);

    // The base shutdown, then the user is dropped.
    void Shutdown() override;
    // The base enter; the over flag is cleared.
    void Enter() override;
    // The base step; the over flag is set when a next state is given, cleared otherwise.
    void AskForExit(const Engine::Ptr<FSMState>& nextState) override;

    // Routes the message by its direction; true when the state accepted it. ClientToServer: sent on as
    // ServerToClient when the state's user is the local server and the message is valid. ServerToClient, NotStored,
    // Stored: handed to `from` (ReceiveMessage) when given. Any other direction: an "Error" line and false.
    virtual bool OnNetMessage(const Engine::Ptr<MessageBase>& msg, const Engine::Ptr<UserContext>& from);
    // The message's CheckValidity(isServer).
    bool ValidateAction(const Engine::Ptr<MessageBase>& msg, bool isServer);

    const Engine::Ptr<UserContext>& GetUserContext() const { return m_UserContext; }
    Engine::Ptr<ContextManager> GetContextManager() const;

protected:
    Engine::WeakPtr<ContextManager> m_ContextManager;
    Engine::Ptr<UserContext> m_UserContext;
};

} // namespace QBTools
