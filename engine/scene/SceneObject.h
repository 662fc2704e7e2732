#pragma once
// Engine::SceneObject: a named object of a scene with a layer, an active flag, one Node and ordered components.
// Objects are owned by their parent node or, at the top, by their scene.

#include "engine/base/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Scene;

class SceneObject : public Object
{
public:
    // A new active object at the root of the active scene, or under `parent` (in the parent's scene).
    static Ptr<SceneObject> Create(std::string name = "New Object", Node* parent = nullptr);
    // A new object that belongs to no scene yet (scene files build their objects this way); its behaviours get no
    // hook until it is attached.
    static Ptr<SceneObject> CreateDetached(std::string name);
    // The same with a node of another kind (a RectNode): `node` is made for this object and on no other.
    static Ptr<SceneObject> Create(std::string name, Node* parent, std::shared_ptr<Node> node);
    static Ptr<SceneObject> CreateDetached(std::string name, std::shared_ptr<Node> node);
    ~SceneObject() override;

    Node& GetNode() const { return *m_Node; }
    Ptr<Node> NodePtr() const { return Ptr<Node>(m_NodeShared); }

    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    bool ActiveSelf() const { return m_ActiveSelf; }
    // Active itself, every ancestor active, and in a scene.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // The scene this object's hierarchy is in; nullptr for a detached hierarchy.
    Scene* GetScene() const;
    Ptr<SceneObject> Parent() const;

    // Adds a new T (default-constructed); its hooks start at once when the object is active.
    template <class T>
    Ptr<T> AddComponent()
    {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Node>);
        auto component = std::make_shared<T>();
        Attach(component);
        return Ptr<T>(std::move(component));
    }
    // Adds an instance made elsewhere (by the type registry); refused (nullptr) when it is already on an object.
    Ptr<Component> AddComponent(std::shared_ptr<Component> component);

    const std::vector<Ptr<Component>>& Components() const { return m_Components; }

    template <class T>
    Ptr<T> GetComponent() const
    {
        for (const auto& c : m_Components)
            if (!c.Get()->IsDestroyed())
                if (auto p = c.template As<T>())
                    return p;
        return nullptr;
    }
    template <class T>
    std::vector<Ptr<T>> GetComponents() const
    {
        std::vector<Ptr<T>> found;
        for (const auto& c : m_Components)
            if (!c.Get()->IsDestroyed())
                if (auto p = c.template As<T>())
                    found.push_back(std::move(p));
        return found;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    Ptr<T> GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (auto p = GetComponent<T>())
            return p;
        for (const auto& child : m_Node->Children())
            if (auto p = child.Get()->template GetComponentInChildren<T>(includeInactive))
                return p;
        return nullptr;
    }
    template <class T>
    std::vector<Ptr<T>> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<Ptr<T>> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // This object, then each ancestor.
    template <class T>
    Ptr<T> GetComponentInParent() const
    {
        for (const SceneObject* o = this; o; o = o->m_Node->Parent() ? o->m_Node->Parent()->Owner() : nullptr)
            if (auto p = o->GetComponent<T>())
                return p;
        return nullptr;
    }

private:
    friend class World;
    friend class Node;
    friend class Scene;

    explicit SceneObject(std::shared_ptr<Node> node);
    void Attach(const std::shared_ptr<Component>& component);
    template <class T>
    void CollectInChildren(std::vector<Ptr<T>>& found, bool includeInactive) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (auto& p : GetComponents<T>())
            found.push_back(std::move(p));
        for (const auto& child : m_Node->Children())
            child.Get()->template CollectInChildren<T>(found, includeInactive);
    }

    std::shared_ptr<Node> m_NodeShared;
    Node* m_Node;
    std::vector<Ptr<Component>> m_Components; // the node first
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_TornDown = false;  // its teardown ran; it leaves its parent's or scene's list with the others of its batch
    Scene* m_Scene = nullptr; // set on top-level objects only
};

template <class T>
Ptr<T> Component::GetComponent() const
{
    return m_Owner ? m_Owner->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<Ptr<T>> Component::GetComponents() const
{
    return m_Owner ? m_Owner->GetComponents<T>() : std::vector<Ptr<T>>{};
}
template <class T>
Ptr<T> Component::GetComponentInChildren(bool includeInactive) const
{
    return m_Owner ? m_Owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<Ptr<T>> Component::GetComponentsInChildren(bool includeInactive) const
{
    return m_Owner ? m_Owner->GetComponentsInChildren<T>(includeInactive) : std::vector<Ptr<T>>{};
}
template <class T>
Ptr<T> Component::GetComponentInParent() const
{
    return m_Owner ? m_Owner->GetComponentInParent<T>() : nullptr;
}

} // namespace Engine
