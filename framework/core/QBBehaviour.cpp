/*
 * Connects a behaviour's engine hooks to a QBObject container that is built lazily, so the frame,
 * step, GUI and debug passes do nothing until ComponentContainer() has been called once. OnCreate
 * and OnTeardown also form a counting pair while the application plays. A subclass that overrides
 * either must call the base from both, or its instance count drifts.
 */
#include "framework/core/QBBehaviour.h"

#include "engine/runtime/Application.h"
#include "framework/core/ObjectCounter.h"

namespace QBTools
{

Engine::Ptr<QBObject> QBBehaviour::ComponentContainer()
{
    if (!m_ComponentContainer)
    {
        m_ComponentContainer = Engine::New<QBObject>();
        // Set before the container is handed out, so no caller receives it without its behaviour
        // root.
        m_ComponentContainer->SetQBBehaviourRoot(Engine::Ptr<QBBehaviour>::FromThis(this));
    }
    return m_ComponentContainer;
}

void QBBehaviour::OnCreate()
{
    // typeid on the dereferenced object yields the most derived type, so a subclass is counted
    // under its own name.
    if (Engine::Application::IsPlaying())
        ObjectCounter::AddInstance(typeid(*this));
}

void QBBehaviour::OnFrame()
{
    if (m_ComponentContainer)
        m_ComponentContainer.Get()->FrameUpdate();
}

void QBBehaviour::OnFixedStep()
{
    if (m_ComponentContainer)
        m_ComponentContainer.Get()->FixedStepUpdate();
}

void QBBehaviour::OnLateFrame()
{
    if (m_ComponentContainer)
        m_ComponentContainer.Get()->LateFrameUpdate();
}

void QBBehaviour::OnImmediateGui()
{
    if (m_ComponentContainer)
        m_ComponentContainer.Get()->DebugGui();
}

void QBBehaviour::OnDebugDraw()
{
    if (m_ComponentContainer)
        m_ComponentContainer.Get()->DebugDraw();
}

void QBBehaviour::OnTeardown()
{
    if (Engine::Application::IsPlaying())
        ObjectCounter::RemoveInstance(typeid(*this));
    if (m_ComponentContainer)
    {
        // Shutdown() runs through a local copy, so the call does not depend on the member staying
        // set meanwhile.
        const Engine::Ptr<QBObject> container = m_ComponentContainer;
        container->Shutdown();
    }
    // From here the hooks skip the container, but a later ComponentContainer() call would make a
    // new one.
    m_ComponentContainer.Reset();
}

std::string QBBehaviour::CleanObjectName(std::string_view str)
{
    std::string name(str);
    for (std::string_view suffix : {std::string_view(" (Instance)"), std::string_view("(Clone)"),
                                    std::string_view("_iDevice")})
        if (name.find(suffix) != std::string::npos)
            name.resize(name.size() - suffix.size());
    return name;
}

std::string QBBehaviour::CleanedName() const { return CleanObjectName(Name()); }

void QBBehaviour::CleanSceneObjectName() { SetName(CleanedName()); }

bool QBBehaviour::FindSceneObject(Engine::Ptr<Engine::SceneObject>& obj, std::string_view objectName,
                                  std::optional<bool> setActive, const Engine::Ptr<Engine::SceneObject>& root,
                                  bool logError)
{
    return Finder::FindSceneObject(obj, root ? root : GetSceneObject(), objectName, setActive, logError);
}

} // namespace QBTools
