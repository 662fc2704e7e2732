#pragma once
// WaitForSyncState: the context state that waits for the users to synchronise; it accepts the SyncMessage family
// and ends when a sync message carries the end flag.

#include "framework/context/ContextBaseState.h"
#include "framework/context/SyncMessage.h"

namespace QBTools
{

class WaitForSyncState : public ContextBaseState
{
public:
    // Frames counted down from the state's entry, for users of the framework (nothing reads it here).
    static constexpr int c_FrameBeforeDisplay = 6;

    using ContextBaseState::ContextBaseState;

    void Enter() override;
    void FrameUpdate() override;
    // A SyncMessage (or a class derived from it) is routed, after the end flag set the over flag; anything else is
    // refused.
    bool OnNetMessage(const Engine::Ptr<MessageBase>& msg, const Engine::Ptr<UserContext>& from) override;

    int FrameBeforeDisplay() const { return m_FrameBeforeDisplay; }

protected:
    int m_FrameBeforeDisplay = 0;
};

} // namespace QBTools
