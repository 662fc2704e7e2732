/*
 * Carries messages between a user and its context manager, and undoes the user's ties to the game
 * when it leaves or shuts down. Outgoing messages are stamped and handed to the manager; incoming
 * bytes are unpacked into lists for the manager, and a message that comes back through
 * ReceiveMessage runs at once or waits in the pending list. The manager is held weakly and locked
 * at each use, so the methods must cope with its absence.
 */
#include "framework/context/UserContext.h"

#include "framework/context/ContextManager.h"
#include "framework/context/MessageBase.h"
#include "framework/context/NetData.h"
#include "framework/core/Singleton.h"
#include "framework/util/StrExtensions.h"

namespace QBTools
{

namespace
{
const char* TrueFalse(bool b)
{
    return b ? "True" : "False";
}

// What the error lines print for the received buffer, as the runtime prints an array.
std::string BufferText(const Engine::ByteArray& buffer)
{
    return buffer.IsNull() ? std::string() : std::string("System.Byte[]");
}

// One shared empty list, so that PendingAsyncMessages has something lasting to refer to when the
// user has no list.
const std::vector<Engine::Ptr<MessageBase>>& NoMessages()
{
    static const std::vector<Engine::Ptr<MessageBase>> none;
    return none;
}
} // namespace

UserContext::UserContext() : m_ContextManager(Singleton<ContextManager>::Instance()) {}

Engine::Ptr<ContextManager> UserContext::GetContextManager() const
{
    return m_ContextManager.Lock();
}

// ---- INetworkable ---------------------------------------------------------------------------------------------

void UserContext::OnEnter()
{
    m_HasEntered = true;
}

void UserContext::OnLeave()
{
    const Engine::Ptr<ContextManager> manager = GetContextManager();
    if (!manager) return;
    if (m_Local || m_Server)
    {
        // One clearing is enough for a shared machine. Otherwise, and also when this user has no
        // machine, each user's machine is cleared in turn.
        if (m_GameFsm && m_GameFsmShared)
        {
            ClearFsmInternal(m_GameFsm);
            m_GameFsm = nullptr;
        }
        else
        {
            const std::vector<Engine::Ptr<UserContext>> users = manager->Contextes();
            for (const Engine::Ptr<UserContext>& user : users)
                user->ClearFsmInternal(user->GameFsm());
        }
        // Comes last, because the machines are reached through the manager's users.
        manager->ClearContextes();
        return;
    }
    // A shared machine is left alone here, as the users who stay may still be playing on it.
    if (m_GameFsm && !m_GameFsmShared)
    {
        manager->UnlinkFsm(m_GameFsm);
        ClearFsmInternal(m_GameFsm);
    }
    // The temporary pointer keeps this user alive until the call returns, even if the manager
    // drops its own.
    manager->UnregisterUserContext(Engine::Ptr<UserContext>::FromThis(this));
}

void UserContext::SetLocalServer(bool local, bool server)
{
    m_Local = local;
    m_Server = server;
}

void UserContext::ReceiveData(const std::string& reference, const Engine::ByteArray& buffer,
                              const Engine::Ptr<INetworkable>& from)
{
    if (!GetContextManager()) return;
    if (reference != s_GameReference)
    {
        QBLog::Log("Error", "Unknow message reference: " + reference);
        return;
    }
    Engine::ArrayList list(nullptr);
    if (!NetData::ExtractListFromMessage(reference, buffer, list))
    {
        QBLog::Log("Error", "UserContext.ReceiveData failed to extract datas - reference: " + reference +
                                " - buffer: " + BufferText(buffer));
        return;
    }
    // A snapshot of the items: a message run here may send messages or clear the users.
    const std::vector<Engine::Value> items = list.ToVector();
    for (const Engine::Value& item : items)
    {
        // Locked again for each item, because running a message may shut this user down or end the
        // manager. Each item left after that gets its own error line.
        const Engine::Ptr<ContextManager> manager = GetContextManager();
        if (!manager)
        {
            QBLog::Log("Error", "UserContext.ReceiveData failed - ContextManager is null: " + reference +
                                    " - buffer: " + BufferText(buffer));
            continue;
        }
        // An item that is not a list is handed as none: the manager reports it as unhandled.
        Engine::ArrayList data(nullptr);
        item.TryGet(data);
        manager->OnMessage(data, from);
    }
}

void UserContext::SetPlayerDatas(const PlayerData& playerDatas)
{
    // The old data may live on in other handles, so the handler must be taken off before the
    // switch. Setting the same data twice therefore leaves one handler, not two.
    if (!m_PlayerDatas.IsNull()) m_PlayerDatas.PingUpdated().Remove(PingHandler());
    m_PlayerDatas = playerDatas;
    if (!m_PlayerDatas.IsNull()) m_PlayerDatas.PingUpdated().Add(PingHandler());
}

Engine::Delegate<void()> UserContext::PingHandler()
{
    // Weak: the player data may outlive the user.
    std::weak_ptr<Engine::RefObject> self = weak_from_this();
    // The raw pointer identifies the handler, so a delegate built by a later call can remove this
    // one. The call itself goes through the weak pointer and does nothing once the user is gone.
    return Engine::Delegate<void()>(this,
                                    [self]
                                    {
                                        if (const auto alive = self.lock())
                                            static_cast<UserContext*>(alive.get())->OnPingUpdated();
                                    });
}

// ---- messages -------------------------------------------------------------------------------------------------

void UserContext::SendMessage(const Engine::Ptr<MessageBase>& message, bool needServerValidationOrStoring)
{
    if (!message)
    {
        QBLog::Log("Error", "UserContext.SendMessage: null message");
        return;
    }
    // Replaces any sender and direction the message already had, so a message sent again takes the
    // values of its latest sender.
    message->SetSenderId(m_Id);
    message->SetNetDirection(needServerValidationOrStoring ? ENetDirection::ClientToServer
                                                           : ENetDirection::ServerToClient);
    if (const Engine::Ptr<ContextManager> manager = GetContextManager()) manager->SendMessage(message);
}

void UserContext::ReceiveMessage(const Engine::Ptr<MessageBase>& msg)
{
    if (!msg) return;
    if (msg->NetDirection() == ENetDirection::Stored)
    {
        // The message is kept without running; ReadPendingAsyncMessages executes it later.
        if (m_PendingAsyncMessages)
        {
            m_PendingAsyncMessages->push_back(msg);
            return;
        }
        QBLog::LogYellow(ContextManager::c_SyncTag, "UserContext.ReceiveMessage - no pending list to store " +
                                                        msg->GetFullTypeName() + ", run at once");
    }
    msg->Execute();
}

void UserContext::ReadPendingAsyncMessages()
{
    if (!m_PendingAsyncMessages)
    {
        QBLog::Log("Error", "ReadPendingAsyncMessages is only used in async");
        return;
    }
    std::vector<Engine::Ptr<MessageBase>> pending;
    // The swap empties the member before anything runs, so a message that stores another one
    // cannot disturb the loop. With A and B waiting, if A stores C, then B still runs now and C
    // stays in the list. The local vector also outlives a Shutdown called by one of the messages.
    pending.swap(*m_PendingAsyncMessages);
    for (const Engine::Ptr<MessageBase>& msg : pending)
        msg->Execute();
}

void UserContext::CreatePendingAsyncMessages()
{
    // The check matters: emplace on an existing list would destroy the messages waiting in it.
    if (!m_PendingAsyncMessages) m_PendingAsyncMessages.emplace();
}

const std::vector<Engine::Ptr<MessageBase>>& UserContext::PendingAsyncMessages() const
{
    // Both branches are const lvalues of one type, so the result refers to the list itself and not
    // to a temporary copy.
    return m_PendingAsyncMessages ? *m_PendingAsyncMessages : NoMessages();
}

// ---- game state machine ---------------------------------------------------------------------------------------

void UserContext::ClearFsm(const Engine::Ptr<FSM>& gameFsm)
{
    if (!gameFsm || gameFsm->IsOver()) return;
    // The mode is set first so that the clearing already runs under it.
    gameFsm->SetStateChangeMode(FSM::EMode::Immediate);
    gameFsm->ClearStates(false);
}

void UserContext::ClearFsmInternal(const Engine::Ptr<FSM>& gameFsm)
{
    // ClearFsm is virtual, so the guard is repeated here: an override called this way gets neither
    // a null machine nor one that is over.
    if (gameFsm && !gameFsm->IsOver()) ClearFsm(gameFsm);
}

// ---- the rest -------------------------------------------------------------------------------------------------

std::string UserContext::ShortUserName(int maxCharCount) const
{
    // A user without player data is treated as having an empty name.
    return StrExtensions::Shorten(m_PlayerDatas.IsNull() ? std::string() : m_PlayerDatas.Name(), maxCharCount);
}

std::string UserContext::ToString() const
{
    return "Id(" + std::to_string(m_Id) + "), Server(" + TrueFalse(m_Server) + "), Local(" + TrueFalse(m_Local) + ")";
}

void UserContext::SetColorIdx(int index)
{
    // Going from 2 to 5 frees 2, stores 5 and then marks 5 as taken. Without a manager only the
    // stored index changes.
    if (index == m_ColorIdx) return;
    const Engine::Ptr<ContextManager> manager = GetContextManager();
    if (manager) manager->SetColorAvailability(m_ColorIdx, true);
    m_ColorIdx = index;
    if (manager) manager->SetColorAvailability(index, false);
}

void UserContext::Shutdown()
{
    QBObject::Shutdown();
    // Must come before the manager link is reset below, or the colour could not be returned.
    if (m_ReturnColor)
        if (const Engine::Ptr<ContextManager> manager = GetContextManager()) manager->ReturnColor(m_ColorIdx);
    // From here on GetContextManager gives none, so OnLeave and ReceiveData return without doing
    // anything.
    m_ContextManager.Reset();
    m_GameFsm = nullptr;
    // Only the handler is removed; the player data stays attached, so the name can still be read
    // after the shutdown.
    if (!m_PlayerDatas.IsNull()) m_PlayerDatas.PingUpdated().Remove(PingHandler());
    // Messages still waiting are dropped without being run.
    m_PendingAsyncMessages.reset();
}

} // namespace QBTools
