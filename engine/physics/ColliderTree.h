#pragma once
// Engine::ColliderTree: a bounding-volume tree over the live colliders' world boxes, so that a ray or a box visits
// only the colliders near it. Built top down (median split on the widest axis), refitted when boxes move, rebuilt
// when colliders come or go. Queries allocate nothing.

#include "engine/base/Bounds.h"
#include "engine/physics/WorldShape.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class ColliderTree
{
public:
    // A tree over boxes[0 .. n-1]; the queries report indices into that list.
    void Build(const std::vector<Bounds>& boxes);
    // The same colliders with moved boxes.
    void Refit(const std::vector<Bounds>& boxes);
    bool Empty() const { return m_Nodes.empty(); }

    // Visits, nearest box first, every collider whose box the ray enters within `limit`. `visit(index, limit)` may
    // lower `limit` (the closest hit so far) to skip farther boxes; boxes entered exactly at the limit are still
    // visited (ties).
    template <class Visit>
    void Ray(const Vector3& origin, const Vector3& direction, float& limit, Visit&& visit) const;
    // Visits every collider whose box overlaps `box` (faces included).
    template <class Visit>
    void Overlap(const Bounds& box, Visit&& visit) const;

private:
    struct TreeNode
    {
        Vector3 min, max;
        int32_t left = -1, right = -1; // children, for an inner node
        int32_t first = 0, count = 0;  // leaves in m_Order, for a leaf (count > 0)
    };
    static constexpr int c_LeafSize = 4;
    static constexpr int c_MaxDepth = 64;

    int32_t BuildRange(const std::vector<Bounds>& boxes, int32_t first, int32_t count, int depth);

    std::vector<TreeNode> m_Nodes;  // parents before their children
    std::vector<int32_t> m_Order;   // collider indices, grouped by leaf
    std::vector<Vector3> m_Centres; // scratch of Build
};

template <class Visit>
void ColliderTree::Ray(const Vector3& origin, const Vector3& direction, float& limit, Visit&& visit) const
{
    if (m_Nodes.empty()) return;
    const Vector3 inverse(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
    int32_t stack[c_MaxDepth * 2];
    int top = 0;
    float entry = 0;
    if (!ShapeGeometry::RayEntersBox(m_Nodes[0].min, m_Nodes[0].max, origin, inverse, limit, entry)) return;
    stack[top++] = 0;
    while (top > 0)
    {
        const TreeNode& node = m_Nodes[static_cast<size_t>(stack[--top])];
        if (!ShapeGeometry::RayEntersBox(node.min, node.max, origin, inverse, limit, entry)) continue;
        if (node.count > 0)
        {
            for (int32_t i = 0; i < node.count; ++i)
                visit(m_Order[static_cast<size_t>(node.first + i)], limit);
            continue;
        }
        // The nearer child goes on top of the stack.
        float leftEntry = 0, rightEntry = 0;
        const TreeNode& l = m_Nodes[static_cast<size_t>(node.left)];
        const TreeNode& r = m_Nodes[static_cast<size_t>(node.right)];
        const bool hitLeft = ShapeGeometry::RayEntersBox(l.min, l.max, origin, inverse, limit, leftEntry);
        const bool hitRight = ShapeGeometry::RayEntersBox(r.min, r.max, origin, inverse, limit, rightEntry);
        if (hitLeft && hitRight)
        {
            const bool leftFirst = leftEntry <= rightEntry;
            stack[top++] = leftFirst ? node.right : node.left;
            stack[top++] = leftFirst ? node.left : node.right;
        }
        else if (hitLeft)
            stack[top++] = node.left;
        else if (hitRight)
            stack[top++] = node.right;
    }
}

template <class Visit>
void ColliderTree::Overlap(const Bounds& box, Visit&& visit) const
{
    if (m_Nodes.empty()) return;
    const Vector3 lo = box.Min();
    const Vector3 hi = box.Max();
    int32_t stack[c_MaxDepth * 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0)
    {
        const TreeNode& node = m_Nodes[static_cast<size_t>(stack[--top])];
        if (node.min.x > hi.x || node.max.x < lo.x || node.min.y > hi.y || node.max.y < lo.y || node.min.z > hi.z ||
            node.max.z < lo.z)
            continue;
        if (node.count > 0)
        {
            for (int32_t i = 0; i < node.count; ++i)
                visit(m_Order[static_cast<size_t>(node.first + i)]);
            continue;
        }
        stack[top++] = node.right;
        stack[top++] = node.left;
    }
}

} // namespace Engine
