#include "framework/context/WaitForSyncState.h"

namespace QBTools
{

void WaitForSyncState::Enter()
{
    ContextBaseState::Enter();
    m_FrameBeforeDisplay = c_FrameBeforeDisplay;
}

void WaitForSyncState::FrameUpdate()
{
    ContextBaseState::FrameUpdate();
    // Nothing reads it once below zero; wrapping keeps a very long wait defined.
    m_FrameBeforeDisplay = static_cast<int>(static_cast<unsigned>(m_FrameBeforeDisplay) - 1u);
}

bool WaitForSyncState::OnNetMessage(const Engine::Ptr<MessageBase>& msg, const Engine::Ptr<UserContext>& from)
{
    const Engine::Ptr<SyncMessage> sync = msg.As<SyncMessage>();
    if (!sync) return false;
    if (sync->EndSyncMessage()) m_IsOver = true;
    return ContextBaseState::OnNetMessage(msg, from);
}

} // namespace QBTools
