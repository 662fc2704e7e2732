/*
 * Decides what happens to a message once a derived state has let it through. A request to the
 * server is validated by the local server's state and handed back to the manager for everybody;
 * the other known directions end in the ReceiveMessage of the user it came through. The manager is
 * held weakly and locked for each use, while the user is held until Shutdown.
 */
#include "framework/context/ContextBaseState.h"

#include "framework/context/ContextManager.h"
#include "framework/context/UserContext.h"
#include "framework/core/Singleton.h"

namespace QBTools
{

ContextBaseState::ContextBaseState(const Engine::Value& reference, const Engine::Ptr<UserContext>& user)
    : FSMState(reference), m_ContextManager(Singleton<ContextManager>::Instance()), m_UserContext(user)
{
}

Engine::Ptr<ContextManager> ContextBaseState::GetContextManager() const
{
    return m_ContextManager.Lock();
}

void ContextBaseState::Shutdown()
{
    FSMState::Shutdown();
    m_UserContext = nullptr;
}

void ContextBaseState::Enter()
{
    FSMState::Enter();
    m_IsOver = false;
}

void ContextBaseState::AskForExit(const Engine::Ptr<FSMState>& nextState)
{
    FSMState::AskForExit(nextState);
    m_IsOver = static_cast<bool>(nextState);
}

bool ContextBaseState::OnNetMessage(const Engine::Ptr<MessageBase>& msg, const Engine::Ptr<UserContext>& from)
{
    switch (msg->NetDirection())
    {
    case ENetDirection::ClientToServer:
    {
        const Engine::Ptr<UserContext> user = m_UserContext;
        if (user && user->IsServer() && user->IsLocalPlayer() && ValidateAction(msg, true))
        {
            // Changed before SendMessage, which picks the queue and the numbering from the
            // direction; left as ClientToServer, the message would be queued to the server again.
            msg->SetNetDirection(ENetDirection::ServerToClient);
            if (const Engine::Ptr<ContextManager> manager = GetContextManager()) manager->SendMessage(msg);
        }
        // True even when nothing was sent on, so OnMessage does not log an invalid request as
        // unhandled.
        return true;
    }
    case ENetDirection::ServerToClient:
    case ENetDirection::NotStored:
    case ENetDirection::Stored:
        if (from) from->ReceiveMessage(msg);
        return true;
    default:
        QBLog::Log("Error", "Unhandled NetDirection: " + Engine::EnumName(msg->NetDirection()));
        return false;
    }
}

bool ContextBaseState::ValidateAction(const Engine::Ptr<MessageBase>& msg, bool isServer)
{
    return msg->CheckValidity(isServer);
}

} // namespace QBTools
