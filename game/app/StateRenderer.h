#pragma once
// StateRenderer: a state component that shows part of a GUI (its root node) and is offered the state's control
// events before the state itself; the first renderer that handles one ends the search.

#include "framework/core/Finder.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/StateComp.h"

#include <string>
#include <string_view>

namespace Engine
{
class Button;
class Toggle;
class InputField;
} // namespace Engine

namespace VUDaza
{

class StateRenderer : public StateComp
{
public:
    // Activates or deactivates the root's object.
    void SetActive(bool active) override;
    // Stores the root and, when it is valid ("StateRenderer.Root"), calls OnSetRoot.
    void SetRoot(const Engine::Ptr<Engine::Node>& root);
    const Engine::Ptr<Engine::Node>& Root() const { return m_Root; }
    // The root exists and its object is active.
    bool IsActive() const;

    virtual void OnSetRoot() {}
    // Offer the event to this renderer's own renderers in list order; the first true wins.
    virtual bool OnUIButton(const Engine::Ptr<Engine::Button>& button);
    virtual bool OnUIToggle(const Engine::Ptr<Engine::Toggle>& toggle, bool on);
    virtual bool OnUIInputField(const Engine::Ptr<Engine::InputField>& inputField, const std::string& text);

    // A renderer on the node `rootName` below `parentRoot` (default: this renderer's root).
    template <class T>
    Engine::Ptr<T> AddStateRenderer(std::string_view rootName, const Engine::Ptr<Engine::Node>& parentRoot = nullptr);

protected:
    Engine::Ptr<Engine::Node> m_Root;
};

template <class T>
Engine::Ptr<T> StateComp::AddStateRenderer(const Engine::Ptr<Engine::Node>& root)
{
    const Engine::Ptr<T> renderer = AddQBComponent<T>(true);
    renderer->SetRoot(root);
    m_StateRenderers.push_back(renderer);
    return renderer;
}

template <class T>
void StateComp::RemoveStateRenderer(const Engine::Ptr<T>& renderer)
{
    std::erase(m_StateRenderers, Engine::Ptr<StateRenderer>(renderer));
    RemoveQBComponent(renderer);
}

template <class T>
Engine::Ptr<T> StateRenderer::AddStateRenderer(std::string_view rootName, const Engine::Ptr<Engine::Node>& parentRoot)
{
    const Engine::Ptr<T> renderer = AddQBComponent<T>(true);
    Engine::Ptr<Engine::Node> root = QBTools::Finder::FindTransform(parentRoot ? parentRoot : m_Root, rootName);
    QBTools::EngineExtensions::IsValid(root, rootName);
    renderer->SetRoot(root);
    m_StateRenderers.push_back(renderer);
    return renderer;
}

} // namespace VUDaza
