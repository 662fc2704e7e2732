/*
 * Works out world transforms on demand by walking up the parent chain, and edits the hierarchy. No
 * world value is cached here, so a query costs more the deeper the node lies. World setters
 * convert their input to local values and store them through the local setters, which stamp a new
 * version for outside caches to compare. SetParent and SetSiblingIndex move the owner object
 * within the lists that hold it, a parent's children or a scene's roots, and then notify World.
 */
#include "engine/scene/Node.h"

#include "engine/runtime/Console.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine
{

namespace
{
// One counter for all nodes, so version numbers from different nodes can be compared. The first
// change gets 1; 0 means never changed.
uint64_t& TransformCounter()
{
    static uint64_t counter = 0;
    return counter;
}
} // namespace

void Node::MarkChanged() { m_Version = ++TransformCounter(); }

uint64_t Node::TransformEpoch() { return TransformCounter(); }

// The maximum is enough because each change takes a number above all earlier ones: with this node
// at 3 and its parent at 7 the result is 7, and the next change to either makes it at least 8.
uint64_t Node::WorldVersion() const
{
    uint64_t version = m_Version;
    for (const Node* n = m_Parent; n; n = n->m_Parent)
        version = std::max(version, n->m_Version);
    return version;
}

Matrix4x4 Node::LocalToWorldMatrix() const
{
    const Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    // The parent's matrix stands on the left, so a point goes through the local transform first.
    return m_Parent ? m_Parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Node::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Node::Position() const { return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition; }

void Node::SetPosition(const Vector3& p) { SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p); }

Quaternion Node::Rotation() const { return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation; }

void Node::SetRotation(const Quaternion& q)
{
    // World rotation is parent * local, so the local part is inverse(parent) * world.
    SetLocalRotation(m_Parent ? Quaternion::Inverse(m_Parent->Rotation()) * q : q);
}

// Multiplies axis by axis and leaves rotation out, so it cannot express the skew of a rotated node
// under an unevenly scaled parent. Scale (3, 1, 1) under (2, 1, 1) gives (6, 1, 1).
Vector3 Node::LossyScale() const
{
    if (!m_Parent)
        return m_LocalScale;
    const Vector3 p = m_Parent->LossyScale();
    return Vector3(p.x * m_LocalScale.x, p.y * m_LocalScale.y, p.z * m_LocalScale.z);
}

Vector3 Node::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Node::InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
// Directions are only rotated and keep their length; TransformVector applies scale as well.
Vector3 Node::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Node::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
Vector3 Node::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

void Node::Translate(const Vector3& delta, bool relativeToSelf)
{
    // The delta is added in world space, so its length is in world units even when it follows the
    // node's own axes.
    SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Node::Rotate(const Vector3& eulerDegrees, bool relativeToSelf)
{
    const Quaternion r = Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (relativeToSelf)
        SetLocalRotation(m_LocalRotation * r);
    else
        SetRotation(r * Rotation());
}

void Node::LookAt(const Vector3& target, const Vector3& up)
{
    const Vector3 forward = target - Position();
    // A target closer than about 0.00001 units gives no usable direction, and the rotation is left
    // alone.
    if (forward.SqrMagnitude() > 1e-10f)
        SetRotation(Quaternion::LookRotation(forward, up));
}

Ptr<Node> Node::ParentPtr() const { return m_Parent ? m_Parent->Owner()->NodePtr() : nullptr; }

bool Node::IsChildOf(const Node& parent) const
{
    for (const Node* n = this; n; n = n->m_Parent)
        if (n == &parent)
            return true;
    return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays)
{
    SceneObject* self = Owner();
    if (!self || parent == m_Parent)
        return;
    // A loop of parents would make the walks up m_Parent run forever.
    if (parent && parent->IsChildOf(*this))
    {
        Console::LogError("Node.SetParent: a node cannot become a child of itself or of one of its children");
        return;
    }
    // World values and scene must be read before the links change, since they are derived from
    // them.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    Scene* scene = self->GetScene();

    // Holds the object while it is in no list; erasing it could otherwise drop the last reference
    // to it.
    const Ptr<SceneObject> keep = Ptr<SceneObject>::FromThis(self);
    if (m_Parent)
        std::erase_if(m_Parent->m_Children, [&](const Ptr<SceneObject>& c) { return c.Get() == self; });
    else if (self->m_Scene)
        std::erase_if(self->m_Scene->m_Roots, [&](const Ptr<SceneObject>& c) { return c.Get() == self; });
    self->m_Scene = nullptr;
    m_Parent = parent;
    MarkChanged();
    if (parent)
        parent->m_Children.push_back(keep);
    else if (scene)
        World::Get().AddRoot(*scene, keep);

    if (worldPositionStays)
    {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 p = parent ? parent->LossyScale() : Vector3(1, 1, 1);
        // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent's
        // scale is 0, the world value is kept instead of dividing.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale(Vector3(divide(worldScale.x, p.x), divide(worldScale.y, p.y), divide(worldScale.z, p.z)));
    }
    OnParentChanged();
    World::Get().RefreshHierarchy(*self);
}

Ptr<Node> Node::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount())
        throw ArgumentOutOfRangeException("Transform child out of bounds");
    return m_Children[static_cast<size_t>(index)].Get()->NodePtr();
}

Ptr<Node> Node::Find(std::string_view path) const
{
    const Node* current = this;
    while (!path.empty())
    {
        const size_t slash = path.find('/');
        // Without a slash, substr takes the whole rest. Empty parts are skipped, so "a//b" means
        // "a/b". The first child with a matching name is followed, with no return to later
        // namesakes.
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Node* next = nullptr;
        for (const auto& child : current->m_Children)
            if (child.Get()->Name() == part)
            {
                next = &child.Get()->GetNode();
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    // An empty path, or one of slashes only, yields null rather than this node.
    return current == this ? nullptr : current->Owner()->NodePtr();
}

Node& Node::Root()
{
    Node* n = this;
    while (n->m_Parent)
        n = n->m_Parent;
    return *n;
}

int Node::GetSiblingIndex() const
{
    const SceneObject* self = Owner();
    const std::vector<Ptr<SceneObject>>* list = nullptr;
    if (m_Parent)
        list = &m_Parent->m_Children;
    else if (self && self->m_Scene)
        list = &self->m_Scene->m_Roots;
    // Without a parent or a scene there is no list, and the index reads as 0.
    if (!list)
        return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].Get() == self)
            return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index)
{
    SceneObject* self = Owner();
    std::vector<Ptr<SceneObject>>* list = nullptr;
    if (m_Parent)
        list = &m_Parent->m_Children;
    else if (self && self->m_Scene)
        list = &self->m_Scene->m_Roots;
    if (!list)
        return;
    auto it = std::find_if(list->begin(), list->end(), [&](const Ptr<SceneObject>& c) { return c.Get() == self; });
    if (it == list->end())
        return;
    Ptr<SceneObject> keep = *it;
    list->erase(it);
    // Clamped after the removal: of three siblings two remain, so 1 << 30 becomes 2, the end, and
    // -5 becomes 0.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), keep);
    // Order does not affect transforms, so no new version is stamped on the node.
    World::Get().BumpHierarchyVersion();
}

void Node::DetachChildren()
{
    // SetParent takes the child out of m_Children, which ends the loop and rules out iterating
    // over the list directly.
    while (!m_Children.empty())
        m_Children.back().Get()->GetNode().SetParent(nullptr, true);
}

} // namespace Engine
