/*
 * Ties components to their enclosing state and passes control events down a tree of renderers. A
 * renderer offers each event to its children, and a true result travels back up and ends the
 * search. The base class handles no event itself.
 */
#include "game/app/StateRenderer.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/ProjectAppState.h"

namespace VUDaza
{

void StateComp::Initialize()
{
    QBObject::Initialize();
    const Engine::Ptr<ProjectAppState> state = FindQBParent<ProjectAppState>(false);
    QBTools::EngineExtensions::IsValid(state, "StateComp.AppState");
    m_AppState = state;
}

void StateComp::Shutdown()
{
    QBObject::Shutdown();
    m_AppState = nullptr;
}

void StateComp::RemoveStateRenderers()
{
    while (!m_StateRenderers.empty())
    {
        // The local pointer keeps the renderer alive once it has left the list, until its removal
        // is done. The last one added goes first.
        const Engine::Ptr<StateRenderer> renderer = m_StateRenderers.back();
        m_StateRenderers.pop_back();
        RemoveQBComponent(renderer);
    }
}

void StateRenderer::SetActive(bool active)
{
    // Acts on the root's object and leaves the component's own active flag alone.
    if (m_Root) m_Root->GetSceneObject()->SetActive(active);
}

void StateRenderer::SetRoot(const Engine::Ptr<Engine::Node>& root)
{
    m_Root = root;
    if (QBTools::EngineExtensions::IsValid(m_Root, "StateRenderer.Root")) OnSetRoot();
}

bool StateRenderer::IsActive() const
{
    return m_Root && m_Root->GetSceneObject()->ActiveSelf();
}

bool StateRenderer::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    // The size is read again on each pass, so a handler may add renderers during the loop.
    for (size_t i = 0; i < m_StateRenderers.size(); ++i)
        if (m_StateRenderers[i]->OnUIButton(button)) return true;
    return false;
}

bool StateRenderer::OnUIToggle(const Engine::Ptr<Engine::Toggle>& toggle, bool on)
{
    for (size_t i = 0; i < m_StateRenderers.size(); ++i)
        if (m_StateRenderers[i]->OnUIToggle(toggle, on)) return true;
    return false;
}

bool StateRenderer::OnUIInputField(const Engine::Ptr<Engine::InputField>& inputField, const std::string& text)
{
    for (size_t i = 0; i < m_StateRenderers.size(); ++i)
        if (m_StateRenderers[i]->OnUIInputField(inputField, text)) return true;
    return false;
}

} // namespace VUDaza
