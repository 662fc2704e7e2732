/*
 * Runs the base message first, then, if the reset flag is set and a manager exists, restores the
 * default ping of each user that has player data.
 */
#include "framework/context/SyncMessage.h"

#include "framework/context/ContextManager.h"
#include "framework/context/UserContext.h"

namespace QBTools
{

void SyncMessage::Execute()
{
    MessageBase::Execute();
    if (!m_ResetPing) return;
    const Engine::Ptr<ContextManager> manager = GetContextManager();
    if (!manager) return;
    // A copy, so PingUpdated handlers may change the manager's users during the loop.
    const std::vector<Engine::Ptr<UserContext>> users = manager->Contextes();
    for (const Engine::Ptr<UserContext>& user : users)
        if (!user->PlayerDatas().IsNull()) user->PlayerDatas().ResetPing();
}

} // namespace QBTools
