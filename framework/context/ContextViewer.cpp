/*
 * Copies the manager's state into public fields each frame, while the retain setting flows the
 * other way. m_RetainMessagesMem holds the value last agreed on, which shows which side has
 * changed. OnFirstFrame has to find the manager first, since OnFrame copies nothing without it.
 */
#include "framework/context/ContextViewer.h"

#include "framework/context/ContextManager.h"
#include "framework/context/UserContext.h"

namespace QBTools
{

void ContextViewer::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    m_ContextManager = Singleton<ContextManager>::Instance();
    if (!m_ContextManager) return;
    m_RetainMessages = m_ContextManager->RetainMessages();
    m_RetainMessagesMem = m_RetainMessages;
}

void ContextViewer::OnFrame()
{
    QBBehaviour::OnFrame();
    const Engine::Ptr<ContextManager> manager = m_ContextManager;
    if (!manager) return;
    // With both fields false, switching the toggle to true sends true and remembers it. If the
    // manager turns true instead, the second branch sets it back to false.
    if (m_RetainMessages != m_RetainMessagesMem)
    {
        manager->SetRetainMessages(m_RetainMessages);
        m_RetainMessagesMem = m_RetainMessages;
    }
    else if (manager->RetainMessages() != m_RetainMessagesMem)
        manager->SetRetainMessages(m_RetainMessagesMem);

    m_UserContexts = manager->Contextes();
    m_ContextFsm = manager->ContextFsm();
    m_LocalHumanPlayerCount = manager->LocalHumanPlayerCount();
    m_SingleDevice = manager->SingleDevice();
    m_Solo = manager->Solo();
    m_Server = manager->Server();
    m_WaitingForUsers = manager->WaitingForUsers();
    m_SequenceId = manager->SequenceId();
    m_SequenceInitialized = manager->SequenceInitialized();
    if (manager->ColorsAvailability())
        m_ColorsAvailability = *manager->ColorsAvailability();
    else
        m_ColorsAvailability.clear();
}

} // namespace QBTools
