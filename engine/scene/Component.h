#pragma once
// Engine::Component: a part of a scene object. Its name is its scene object's name. Components are made by
// SceneObject::AddComponent (or by scene files through the type registry) and live as long as their object.

#include "engine/scene/Object.h"

#include <vector>

namespace Engine
{

class SceneObject;
class Node;

class Component : public Object
{
public:
    // The object this component is on; null once detached (destroyed and torn down).
    Ptr<SceneObject> GetSceneObject() const;
    // Raw owner link, valid while attached; nullptr otherwise.
    SceneObject* Owner() const { return m_Owner; }
    // The owner's node; throws NullReferenceException when detached.
    Node& GetNode() const;
    Ptr<Node> NodePtr() const;

    const std::string& Name() const override;
    void SetName(std::string name) override;

    // Lookups on the owner (see SceneObject). Destroyed components are never returned.
    template <class T>
    Ptr<T> GetComponent() const;
    template <class T>
    std::vector<Ptr<T>> GetComponents() const;
    template <class T>
    Ptr<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ptr<T> GetComponentInParent() const;

protected:
    Component() = default;
    // Called when the component was put on its object, before any hook and before a file or a clone sets its
    // fields: a component may take defaults from its object here (a box collider fits a renderer).
    virtual void OnAttached() {}
    Component(const Component& other) : Object(other) {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* m_Owner = nullptr;
};

} // namespace Engine
