#pragma once
// Engine::Node: the transform of a scene object (local position, rotation, scale), its parent and its ordered
// children. Parents own their children; the link back to the parent is a plain pointer, cleared when the parent goes.

#include "engine/base/Matrix4x4.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{

class RectNode;

class Node : public Component
{
public:
    Node() = default;

    const Vector3& LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& p)
    {
        m_LocalPosition = p;
        MarkChanged();
    }
    const Quaternion& LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& q)
    {
        m_LocalRotation = q;
        MarkChanged();
    }
    const Vector3& LocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& s)
    {
        m_LocalScale = s;
        MarkChanged();
    }
    Vector3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    // World-space forms.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 LossyScale() const;
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());

    // Hierarchy.
    Node* Parent() const { return m_Parent; }
    Ptr<Node> ParentPtr() const;
    // Moves this node under `parent` (nullptr: to the root of its scene), last among the new siblings. With
    // worldPositionStays the world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Node* parent, bool worldPositionStays = true);
    void SetParent(const Ptr<Node>& parent, bool worldPositionStays = true) { SetParent(parent.Get(), worldPositionStays); }
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    // Bounds-checked; throws ArgumentOutOfRangeException (as the engine's "Transform child out of bounds").
    Ptr<Node> GetChild(int index) const;
    const std::vector<Ptr<SceneObject>>& Children() const { return m_Children; }
    // A descendant by a '/'-separated path of names, looking at every child, active or not; null when none.
    Ptr<Node> Find(std::string_view path) const;
    // The top node of this hierarchy (this node when it has no parent).
    Node& Root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // True for this node and every node below `parent`.
    bool IsChildOf(const Node& parent) const;
    // Every child becomes a root of the scene.
    void DetachChildren();

    // Change tracking (caches of world transforms, such as the physics world's): a number that changes whenever the
    // local transform or the parent of this node or of one of its ancestors changes. Compare for equality only.
    uint64_t WorldVersion() const;
    // Grows whenever the local transform or the parent of any node changes.
    static uint64_t TransformEpoch();

    // This node as a RectNode (a UI object's node), without a cast's cost; null for a plain node.
    virtual RectNode* AsRectNode() { return nullptr; }
    virtual const RectNode* AsRectNode() const { return nullptr; }

protected:
    // Called after the node got a new parent (or was put under one without hooks), so that a node kind whose local
    // values depend on its parent (a RectNode) can follow.
    virtual void OnParentChanged() {}

private:
    friend class SceneObject;
    friend class World;
    friend class RectNode;

    // Takes a version number never given before, so that WorldVersion() of every node below changes.
    void MarkChanged();

    Vector3 m_LocalPosition = Vector3(0, 0, 0);
    Quaternion m_LocalRotation = Quaternion::Identity();
    Vector3 m_LocalScale = Vector3(1, 1, 1);
    Node* m_Parent = nullptr;
    std::vector<Ptr<SceneObject>> m_Children;
    uint64_t m_Version = 0;
};

} // namespace Engine
