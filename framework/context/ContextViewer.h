#pragma once
// ContextViewer: an authoring aid that mirrors the context manager for inspection, frame by frame. Its toggle
// m_RetainMessages drives the manager's RetainMessages: a change of the toggle goes to the manager, and a change made
// elsewhere is set back to the toggle's value. Nothing in the game attaches it.

#include "engine/base/Ptr.h"
#include "framework/core/FSM.h"
#include "framework/core/QBBehaviour.h"

#include <cstdint>
#include <vector>

namespace QBTools
{

class ContextManager;
class UserContext;

class ContextViewer : public QBBehaviour
{
public:
    // Takes the manager (from the singleton) and its RetainMessages.
    void OnFirstFrame() override;
    // The container's pass, the toggle, then a fresh copy of the manager's state.
    void OnFrame() override;

    Engine::Ptr<ContextManager> m_ContextManager;
    Engine::Ptr<FSM> m_ContextFsm;
    int m_LocalHumanPlayerCount = 0;
    bool m_RetainMessages = false;
    bool m_RetainMessagesMem = false;
    std::vector<Engine::Ptr<UserContext>> m_UserContexts;
    bool m_SingleDevice = false;
    bool m_Solo = true;
    bool m_Server = false;
    bool m_WaitingForUsers = false;
    uint8_t m_SequenceId = 0;
    bool m_SequenceInitialized = false;
    // Empty without a palette.
    std::vector<bool> m_ColorsAvailability;
};

} // namespace QBTools
