/*
 * Builds scene objects around one node each and links them to components, parents and scenes.
 * Ownership runs downwards through shared pointers, while the links back up are raw and have to be
 * cleared by hand. Changes that affect activity set their flag or link first and then call World,
 * which works out the hooks from that state.
 */
#include "engine/scene/SceneObject.h"

#include "engine/runtime/Console.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine
{

// A null node, or one that already has an owner, is replaced by a new plain Node, so two objects
// never share one.
SceneObject::SceneObject(std::shared_ptr<Node> node)
    : m_NodeShared(node && !node->m_Owner ? std::move(node) : std::make_shared<Node>()), m_Node(m_NodeShared.get())
{
    m_Node->m_Owner = this;
    m_Components.emplace_back(m_NodeShared);
}

// Components and children can outlive this object through a Ptr held elsewhere, so their raw
// pointers to it and its node are cleared.
SceneObject::~SceneObject()
{
    for (auto& c : m_Components)
        c.Get()->m_Owner = nullptr;
    for (auto& child : m_Node->m_Children)
        child.Get()->m_Node->m_Parent = nullptr;
}

Ptr<SceneObject> SceneObject::CreateDetached(std::string name)
{
    return CreateDetached(std::move(name), nullptr);
}

Ptr<SceneObject> SceneObject::CreateDetached(std::string name, std::shared_ptr<Node> node)
{
    // The constructor is private, which rules out make_shared here.
    auto object = Ptr<SceneObject>(std::shared_ptr<SceneObject>(new SceneObject(std::move(node))));
    object->SetName(std::move(name));
    return object;
}

Ptr<SceneObject> SceneObject::Create(std::string name, Node* parent)
{
    return Create(std::move(name), parent, nullptr);
}

Ptr<SceneObject> SceneObject::Create(std::string name, Node* parent, std::shared_ptr<Node> node)
{
    // The object is linked first and refreshed after, since the refresh reads the parent or scene
    // to decide activity. Without a parent, ActiveScene makes a scene if there is none.
    Ptr<SceneObject> object = CreateDetached(std::move(name), std::move(node));
    if (parent)
        World::Get().AddChildSilently(*parent, object);
    else
        World::Get().AddRoot(*World::Get().ActiveScene(), object);
    World::Get().RefreshHierarchy(*object);
    return object;
}

// Walks up and stops at the first object that is inactive or destroyed. For an active Button under
// an inactive Panel it returns false at Panel, whatever lies above.
bool SceneObject::ActiveInHierarchy() const
{
    for (const SceneObject* o = this;;)
    {
        if (!o->m_ActiveSelf || o->IsDestroyed())
            return false;
        const Node* parent = o->m_Node->m_Parent;
        if (!parent)
            return o->m_Scene != nullptr;
        o = parent->Owner();
        if (!o)
            return false;
    }
}

void SceneObject::SetActive(bool active)
{
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    World::Get().RefreshHierarchy(*this);
}

Scene* SceneObject::GetScene() const
{
    const SceneObject* o = this;
    // Climbs to the top-level object because m_Scene is null on the ones below it.
    while (o->m_Node->m_Parent && o->m_Node->m_Parent->Owner())
        o = o->m_Node->m_Parent->Owner();
    return o->m_Scene;
}

Ptr<SceneObject> SceneObject::Parent() const
{
    const Node* parent = m_Node->m_Parent;
    return parent && parent->Owner() ? Ptr<SceneObject>::FromThis(parent->Owner()) : nullptr;
}

void SceneObject::Attach(const std::shared_ptr<Component>& component)
{
    // Owner and list entry come before the calls: OnComponentAdded reads the owner to decide
    // whether hooks run now.
    component->m_Owner = this;
    m_Components.emplace_back(component);
    component->OnAttached();
    World::Get().OnComponentAdded(*component);
}

Ptr<Component> SceneObject::AddComponent(std::shared_ptr<Component> component)
{
    if (!component || component->m_Owner || dynamic_cast<Node*>(component.get()))
    {
        Console::LogError("SceneObject.AddComponent: the component is missing, is a node or is already on an object");
        return nullptr;
    }
    Attach(component);
    return Ptr<Component>(std::move(component));
}

std::vector<Ptr<SceneObject>> Scene::GetRootSceneObjects() const { return m_Roots; }

} // namespace Engine
