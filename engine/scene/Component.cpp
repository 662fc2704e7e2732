/*
 * Answers a component's name and node queries through its owner, with fallbacks for a detached
 * component except in GetNode, which throws, and reports a Behaviour's enabled changes and
 * destruction to World.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Engine
{

Ptr<SceneObject> Component::GetSceneObject() const
{
    return m_Owner ? Ptr<SceneObject>::FromThis(m_Owner) : nullptr;
}

Node& Component::GetNode() const
{
    if (!m_Owner)
        detail::ThrowNullReference();
    return m_Owner->GetNode();
}

Ptr<Node> Component::NodePtr() const { return m_Owner ? m_Owner->NodePtr() : nullptr; }

const std::string& Component::Name() const { return m_Owner ? m_Owner->Name() : Object::Name(); }

void Component::SetName(std::string name)
{
    if (m_Owner)
        m_Owner->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

Behaviour::~Behaviour()
{
    if (m_InWorld)
        World::Get().Forget(*this);
}

void Behaviour::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    // Stored before World is told, so that RefreshBehaviour finds the new value.
    m_Enabled = enabled;
    World::Get().RefreshBehaviour(*this);
}

} // namespace Engine
