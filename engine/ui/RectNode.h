#pragma once
// Engine::RectNode: the node of a UI object: a rectangle placed relative to its parent's rectangle.
//
// Model. The anchors (AnchorMin, AnchorMax, as fractions of the parent's rectangle) mark two points of the parent's
// rectangle; the rectangle's size is the distance between them plus SizeDelta, and its Pivot (fractions of its own
// rectangle) sits at AnchoredPosition from the point the pivot picks between the anchors. Under a node that is not a
// RectNode the parent's rectangle is an empty one at its origin. The rectangle lies in the node's xy plane, in its
// local units, with y up; Rect() is it relative to the pivot.
//
// The node's local position follows (x and y; z is the node's own): changing the anchors, pivot or size keeps the
// anchored position and moves every RectNode below it with the rectangle; a move through the Node interface (local
// or world position) changes the anchored position. After a change of parent the rectangle keeps its anchored
// position (SetParent without worldPositionStays) or its world position (with it).
//
// Spaces: in a screen-space overlay canvas the world units are screen pixels (origin at the bottom left), so a UI
// node's Position() is where it shows on the screen.

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <string>

namespace Engine
{

class Camera;
void RegisterUiTypes();

class RectNode : public Node
{
public:
    RectNode() = default;

    // A new object with a RectNode, active, under `parent` or at the root of the active scene.
    static Ptr<SceneObject> CreateObject(std::string name, Node* parent = nullptr);
    static Ptr<SceneObject> CreateObject(std::string name, const Ptr<SceneObject>& parent)
    {
        return CreateObject(std::move(name), parent ? &parent->GetNode() : nullptr);
    }
    // The object's node as a RectNode; null when it has a plain node.
    static RectNode* Of(const SceneObject& object);
    static Ptr<RectNode> Of(const Ptr<SceneObject>& object);

    // Fractions of the parent's rectangle ((0, 0) its bottom-left corner, (1, 1) its top-right one).
    const Vector2& AnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vector2 anchor);
    const Vector2& AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vector2 anchor);
    // Fractions of this rectangle; the point the node's position stands for.
    const Vector2& Pivot() const { return m_Pivot; }
    void SetPivot(Vector2 pivot);
    // The size beyond the distance between the anchors, in local units.
    const Vector2& SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 size);
    // The pivot's place relative to the anchor point, in the parent's units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // The corners' places relative to the anchors: lower-left offset and upper-right offset.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // Width and height.
    Vector2 Size() const;
    // The rectangle in the node's own space: its minimum corner is -Pivot x Size.
    Engine::Rect Rect() const;
    // Makes the rectangle `size` long along an axis (0 horizontal, 1 vertical) for the current anchors, by setting
    // SizeDelta.
    void SetSizeAlongAnchors(int axis, float size);

    // The corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;

    // Where a screen point (pixels from the bottom left) falls on the plane of `rect`, in its local space. `camera`
    // is the camera its canvas is seen through, null for a screen-space overlay canvas. False when the point's ray
    // misses the plane (parallel, or behind the camera).
    static bool ScreenPointToLocalPointInRectangle(const RectNode& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // True when the screen point falls inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectNode& rect, const Vector2& screenPoint, const Camera* camera);

    RectNode* AsRectNode() override { return this; }
    const RectNode* AsRectNode() const override { return this; }

protected:
    void OnParentChanged() override;

private:
    friend void RegisterUiTypes();
    friend class LayoutPass;

    // The parent's rectangle in the parent's space (an empty one at its origin without a RectNode parent).
    Engine::Rect ParentRect() const;
    // The point of the parent's rectangle the anchored position is measured from.
    Vector2 AnchorReference() const;
    // Takes a move made through the Node interface into the anchored position.
    void Sync() const;
    // Writes the local position the anchored position stands for.
    void Apply();
    void SyncSubtree() const;
    void ApplySubtree();
    template <class F>
    void ChangeShape(F change);

    Vector2 m_AnchorMin = Vector2(0.5f, 0.5f);
    Vector2 m_AnchorMax = Vector2(0.5f, 0.5f);
    Vector2 m_Pivot = Vector2(0.5f, 0.5f);
    Vector2 m_SizeDelta = Vector2(100.0f, 100.0f);
    mutable Vector2 m_AnchoredPosition = Vector2(0.0f, 0.0f);
    mutable Vector2 m_AppliedLocal = Vector2(0.0f, 0.0f); // local x and y as last written by Apply
    // The layout pass's entry for this node during its run number m_LayoutRun.
    uint64_t m_LayoutRun = 0;
    uint32_t m_LayoutEntry = 0;
};

} // namespace Engine
