// ContextManager: sending messages, flushing the queues into envelopes, and receiving message lists.

#include "framework/context/ContextBaseState.h"
#include "framework/context/ContextManager.h"
#include "framework/context/MessageBase.h"
#include "framework/context/NetData.h"
#include "framework/context/UserContext.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools
{

// The message is turned into a list here and only the list is queued. Numbering therefore comes
// before ToObjectList: a number set afterwards would be missing from what the receivers rebuild.
void ContextManager::SendMessage(const Engine::Ptr<MessageBase>& msg)
{
    if (!msg) return;
    if (m_Server && msg->NetDirection() == ENetDirection::ServerToClient)
    {
        msg->SetSequenceId(m_SequenceId);
        // The cast wraps the counter: message 255 is followed by message 0, which a client's
        // OnMessage accepts as the next one.
        m_SequenceId = static_cast<uint8_t>(m_SequenceId + 1);
    }
    Engine::ArrayList list = msg->ToObjectList();
    // Tested first so that the list's text is not built when this log type is off.
    if (QBLog::IsLogTypeEnabled(c_NetTag))
        QBLog::Log(c_NetTag, "SendMessage: " + EngineExtensions::ClassNameClean(msg->GetFullTypeName()) + " - " +
                                 MessageBuilder::ListText(list, 1));

    MessageQueue* queue = nullptr;
    switch (msg->NetDirection())
    {
    case ENetDirection::ServerToClient:
    case ENetDirection::NotStored:
        queue = msg->Reliable() ? &m_ReliableMessagesToSendToAll : &m_UnreliableMessagesToSendToAll;
        break;
    case ENetDirection::ClientToServer:
    case ENetDirection::Stored:
        queue = msg->Reliable() ? &m_ReliableMessagesToSendToServer : &m_UnreliableMessagesToSendToServer;
        break;
    default:
        QBLog::Log("Error", "Unhandled NetDirection: " + Engine::EnumName(msg->NetDirection()));
        return;
    }
    queue->push_back(std::move(list));
    // With RetainMessages on, the list waits for the next FlushData, which FrameUpdate runs as its
    // last step.
    if (!m_RetainMessages) FlushData();
}

void ContextManager::FlushData()
{
    // The to-server queues first: a client message that the local server validates and sends on reaches the to-all
    // queue before it is flushed, and so arrives within the same flush.
    const bool throughNetwork = !m_SingleDevice;
    FlushData(m_ReliableMessagesToSendToServer, Net::ERPCMode::Server, throughNetwork, true);
    FlushData(m_UnreliableMessagesToSendToServer, Net::ERPCMode::Server, throughNetwork, false);
    FlushData(m_ReliableMessagesToSendToAll, Net::ERPCMode::All, throughNetwork, true);
    FlushData(m_UnreliableMessagesToSendToAll, Net::ERPCMode::All, throughNetwork, false);
}

void ContextManager::FlushData(MessageQueue& messagesToSend, Net::ERPCMode rpcMode, bool throughNetwork, bool reliable)
{
    if (messagesToSend.empty()) return;
    // Filling the envelope empties the queue even when the envelope is dropped below, so queues do
    // not grow while there is nobody to deliver to.
    const Engine::Ptr<NetData> envelope = FillNetData(messagesToSend, rpcMode);
    envelope->SetReliable(reliable);
    // No transport: an envelope for other devices goes nowhere.
    if (throughNetwork) return;
    // A copy of the pointer keeps the user alive during the delivery, which may reach code that
    // resets m_LocalUser.
    const Engine::Ptr<UserContext> local = m_LocalUser;
    if (!local) return;
    local->ReceiveData(envelope->Reference(), envelope->Serialize(), local);
}

Engine::Ptr<NetData> ContextManager::FillNetData(MessageQueue& messagesToSend, Net::ERPCMode rpcMode)
{
    const auto envelope = Engine::New<NetData>(UserContext::s_GameReference, rpcMode, NetData::ESendType::Immediate);
    // Taken out first: delivering this envelope may queue new messages.
    MessageQueue lists;
    lists.swap(messagesToSend);
    for (const Engine::ArrayList& list : lists)
        envelope->PushData(list);
    return envelope;
}

// The checks run from cheapest assumption to most specific: checksum, complete rebuild, sequence
// number, then the states. A failed check logs and returns; a list that gives no message at all
// skips every check and ends as unhandled.
void ContextManager::OnMessage(const Engine::ArrayList& data, const Engine::Ptr<INetworkable>& from)
{
    // Held locally because a handler may call ClearContextes, which drops the member; the loop and
    // LogStack below still need the machine.
    const Engine::Ptr<FSM> fsm = m_ContextFsm;
    if (!fsm) return;
    const Engine::Ptr<MessageBase> msg = MessageBuilder::RecreateMessage(data);
    if (msg && !msg->SumChecked())
    {
        QBLog::Log("Error", "Checksum failed on message: " + msg->GetFullTypeName());
        return;
    }
    if (msg && msg->PopFailed())
    {
        QBLog::Log("Error",
                   "Malformed message dropped: " + msg->GetFullTypeName() + " - " + MessageBuilder::ListText(data));
        return;
    }
    // Clients only: on a server m_SequenceId is the counter for outgoing messages, and storing a
    // received number would upset it. A message without a sender is treated as coming from the
    // server.
    if (msg && !m_Server && msg->SequenceIdSet() && (!from || from->IsServer()))
    {
        // Kept as an int and narrowed for the comparison: after 255 the sum is 256, which narrows
        // to 0 and matches the wrapped number of the server.
        const auto awaited = static_cast<int>(m_SequenceId) + 1;
        // The first numbered message is accepted whatever its number, since a client may start
        // listening at any point of the count; a message with ResetSequenceId restarts the count
        // in the same way.
        if (m_SequenceInitialized && !msg->ResetSequenceId() && msg->SequenceId() != static_cast<uint8_t>(awaited))
        {
            QBLog::Log("Error", "Sequence received: " + std::to_string(msg->SequenceId()) +
                                    " awaited: " + std::to_string(awaited) + " message: " + msg->GetFullTypeName() +
                                    "\nThis error might be due to a null ref");
            return;
        }
        // Stored before the states are asked, so the number counts as received even when none of
        // them accepts the message.
        m_SequenceId = msg->SequenceId();
        m_SequenceInitialized = true;
    }

    // In the loop below the call stands left of the ||, so an earlier acceptance does not
    // short-circuit it and the remaining states still get the message.
    bool handled = false;
    if (msg)
    {
        const Engine::Ptr<UserContext> sender = from.As<UserContext>();
        // Every stacked state is asked, top first, even once one accepted.
        for (const FSM::StatePtr& state : fsm->GetStates())
            if (const auto contextState = state.As<ContextBaseState>())
                handled = contextState->OnNetMessage(msg, sender) || handled;
    }
    if (!handled)
    {
        QBLog::Log("Error", "Unhandled message: " + MessageBuilder::ListText(data) +
                                " - message: " + (msg ? msg->ToString() : std::string()));
        fsm->LogStack();
    }
}

Engine::Ptr<MessageBase> ContextManager::RecreateMessage(const Engine::ArrayList& vals)
{
    return MessageBuilder::RecreateMessage(vals);
}

} // namespace QBTools
