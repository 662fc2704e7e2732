#pragma once
// SyncMessage: the category of synchronisation messages, accepted by the context state WaitForSync. A derived class
// sets m_EndSyncMessage on the message that ends the synchronisation wait (the state then leaves the stack); the
// framework's own SyncMessage never sets it. Derived classes push their own ids after the category's.

#include "framework/context/MessageBase.h"

namespace QBTools
{

class SyncMessage : public MessageBase
{
public:
    SyncMessage() = default;
    // resetPing: running the message resets every user's ping (PlayerData::ResetPing).
    explicit SyncMessage(bool resetPing) : m_ResetPing(resetPing) {}

    void PushRecreationIds(const Engine::ArrayList& list) override { PushObject(list, ENetMessage::Sync); }
    void Execute() override;

    bool EndSyncMessage() const { return m_EndSyncMessage; }

protected:
    bool m_EndSyncMessage = false;
    bool m_ResetPing = false;
};

} // namespace QBTools
