/*
 * Keeps two descriptions of a UI rectangle in step: anchors, pivot, size delta and anchored
 * position on one side, the node's local position on the other. Sizes and rectangles are worked
 * out from the parents on each call, not stored. Sync turns an outside move into an anchored
 * position, Apply writes the local position back, and m_AppliedLocal shows whether an outside move
 * happened. Shape changes therefore sync first, while the old shape still holds, and apply
 * afterwards.
 */
#include "engine/ui/RectNode.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Console.h"
#include "engine/ui/LayoutPass.h"

#include <cmath>

namespace Engine
{

namespace
{
bool Same(const Vector2& a, const Vector2& b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace

Ptr<SceneObject> RectNode::CreateObject(std::string name, Node* parent)
{
    return SceneObject::Create(std::move(name), parent, std::make_shared<RectNode>());
}

RectNode* RectNode::Of(const SceneObject& object)
{
    return object.GetNode().AsRectNode();
}

Ptr<RectNode> RectNode::Of(const Ptr<SceneObject>& object)
{
    return object ? object->NodePtr().As<RectNode>() : nullptr;
}

Engine::Rect RectNode::ParentRect() const
{
    const auto* parent = (Parent() ? Parent()->AsRectNode() : nullptr);
    return parent ? parent->Rect() : Engine::Rect();
}

// Recurses up through the RectNode parents. With a parent 200 wide, anchors at 0 and 1 and a size
// delta of -20 the width is 200 * 1 - 20 = 180; equal anchors leave just the size delta.
Vector2 RectNode::Size() const
{
    const auto* parent = (Parent() ? Parent()->AsRectNode() : nullptr);
    const Vector2 parentSize = parent ? parent->Size() : Vector2(0, 0);
    return parentSize * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
}

Engine::Rect RectNode::Rect() const
{
    const Vector2 size = Size();
    return Engine::Rect(-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y);
}

// With a parent rectangle from -100 to 100, anchors at 0.25 and 0.75 give low -50 and high 50; a
// pivot of 0.5 picks 0.
Vector2 RectNode::AnchorReference() const
{
    const Engine::Rect parent = ParentRect();
    const Vector2 low = parent.Position() + parent.Size() * m_AnchorMin;
    const Vector2 high = parent.Position() + parent.Size() * m_AnchorMax;
    return low + (high - low) * m_Pivot;
}

void RectNode::Sync() const
{
    const Vector2 local(m_LocalPosition.x, m_LocalPosition.y);
    // A local position equal to the last one applied means no outside move; returning here keeps
    // the anchored position intact even when the reference point has changed since.
    if (Same(local, m_AppliedLocal)) return;
    m_AnchoredPosition = local - AnchorReference();
    m_AppliedLocal = local;
}

void RectNode::Apply()
{
    const Vector2 local = AnchorReference() + m_AnchoredPosition;
    // Recorded even when nothing is written below, or a later Sync could take this position for an
    // outside move.
    m_AppliedLocal = local;
    if (m_LocalPosition.x == local.x && m_LocalPosition.y == local.y) return;
    m_LocalPosition.x = local.x;
    m_LocalPosition.y = local.y;
    MarkChanged();
}

void RectNode::SyncSubtree() const
{
    Sync();
    // The descent stops at a plain node: a RectNode below one measures from an empty parent
    // rectangle, so no shape change above reaches it.
    for (const auto& child : Children())
        if (const RectNode* rect = Of(*child.Get())) rect->SyncSubtree();
}

void RectNode::ApplySubtree()
{
    Apply();
    for (const auto& child : Children())
        if (RectNode* rect = Of(*child.Get())) rect->ApplySubtree();
}

template <class F>
void RectNode::ChangeShape(F change)
{
    // The layout pass syncs every node before it runs and applies them all once it is done.
    if (LayoutPass::Running())
    {
        change();
        return;
    }
    // Outside moves must be read against the old rectangles; after the change the same local
    // position would give another anchored position.
    SyncSubtree();
    change();
    ApplySubtree();
    LayoutPass::MarkDirty();
}

void RectNode::SetAnchorMin(Vector2 anchor)
{
    if (!Same(anchor, m_AnchorMin)) ChangeShape([&] { m_AnchorMin = anchor; });
}

void RectNode::SetAnchorMax(Vector2 anchor)
{
    if (!Same(anchor, m_AnchorMax)) ChangeShape([&] { m_AnchorMax = anchor; });
}

void RectNode::SetPivot(Vector2 pivot)
{
    if (!Same(pivot, m_Pivot)) ChangeShape([&] { m_Pivot = pivot; });
}

void RectNode::SetSizeDelta(Vector2 size)
{
    if (!Same(size, m_SizeDelta)) ChangeShape([&] { m_SizeDelta = size; });
}

Vector2 RectNode::AnchoredPosition() const
{
    if (!LayoutPass::Running()) Sync();
    return m_AnchoredPosition;
}

// A move changes no size, so unlike ChangeShape this leaves the children and the layout pass
// alone.
void RectNode::SetAnchoredPosition(Vector2 position)
{
    if (LayoutPass::Running())
    {
        m_AnchoredPosition = position;
        return;
    }
    Sync();
    m_AnchoredPosition = position;
    Apply();
}

Vector2 RectNode::OffsetMin() const
{
    return AnchoredPosition() - Vector2::Scale(m_SizeDelta, m_Pivot);
}

Vector2 RectNode::OffsetMax() const
{
    return AnchoredPosition() + Vector2::Scale(m_SizeDelta, Vector2(1, 1) - m_Pivot);
}

// Moves the lower-left corner and keeps the upper-right one. Width 100, pivot 0.5 and anchored
// position 0 mean offsets -50 and 50; setting -30 gives change 20, size 80 and anchored position
// 10, so the upper offset stays 10 + 40 = 50.
void RectNode::SetOffsetMin(Vector2 offset)
{
    const Vector2 change = offset - OffsetMin();
    SetSizeDelta(m_SizeDelta - change);
    SetAnchoredPosition(AnchoredPosition() + Vector2::Scale(change, Vector2(1, 1) - m_Pivot));
}

// The mirror case: a larger offset grows the rectangle, and moving the pivot by its share of the
// change keeps the lower-left corner.
void RectNode::SetOffsetMax(Vector2 offset)
{
    const Vector2 change = offset - OffsetMax();
    SetSizeDelta(m_SizeDelta + change);
    SetAnchoredPosition(AnchoredPosition() + Vector2::Scale(change, m_Pivot));
}

void RectNode::SetSizeAlongAnchors(int axis, float size)
{
    if (axis != 0 && axis != 1)
    {
        Console::LogError("RectNode.SetSizeAlongAnchors: the axis is 0 (horizontal) or 1 (vertical), not " +
                          std::to_string(axis));
        return;
    }
    const auto* parent = (Parent() ? Parent()->AsRectNode() : nullptr);
    const Vector2 parentSize = parent ? parent->Size() : Vector2(0, 0);
    Vector2 delta = m_SizeDelta;
    // For a length of 150 in a parent 200 long with anchors at 0 and 1 this stores -50.
    delta[axis] = size - parentSize[axis] * (m_AnchorMax[axis] - m_AnchorMin[axis]);
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectNode::WorldCorners() const
{
    const Engine::Rect r = Rect();
    const Matrix4x4 m = LocalToWorldMatrix();
    return {m.MultiplyPoint3x4(Vector3(r.XMin(), r.YMin(), 0)), m.MultiplyPoint3x4(Vector3(r.XMin(), r.YMax(), 0)),
            m.MultiplyPoint3x4(Vector3(r.XMax(), r.YMax(), 0)), m.MultiplyPoint3x4(Vector3(r.XMax(), r.YMin(), 0))};
}

void RectNode::OnParentChanged()
{
    // A move that kept the world position shows as a changed local position, taken in here; otherwise the anchored
    // position is kept and the local position follows the new parent.
    Sync();
    ApplySubtree();
}

bool RectNode::ScreenPointToLocalPointInRectangle(const RectNode& rect, const Vector2& screenPoint,
                                                  const Camera* camera, Vector2& localPoint)
{
    Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    Vector3 direction(0.0f, 0.0f, 1.0f);
    if (camera)
    {
        const Ray ray = camera->ScreenPointToRay(origin);
        origin = ray.origin;
        direction = ray.direction;
    }
    const Vector3 planePoint = rect.Position();
    const Vector3 normal = rect.Rotation() * Vector3::Forward();
    const float along = Vector3::Dot(direction, normal);
    // A ray nearly parallel to the plane would make the division below blow up.
    if (std::fabs(along) < 1e-6f || !std::isfinite(along)) return false;
    const float t = Vector3::Dot(planePoint - origin, normal) / along;
    // Without a camera the screen is the canvas plane seen straight on: the line meets it either way.
    if (!std::isfinite(t) || (camera && t < 0.0f)) return false;
    const Vector3 local = rect.InverseTransformPoint(origin + direction * t);
    localPoint = Vector2(local.x, local.y);
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectNode::RectangleContainsScreenPoint(const RectNode& rect, const Vector2& screenPoint, const Camera* camera)
{
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.Rect().Contains(local);
}

} // namespace Engine
