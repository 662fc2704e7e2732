/*
 * Builds and refits a binary tree of boxes over a list of collider bounds. Build fills m_Order
 * with the list's indices, and BuildRange reorders them so that each node covers one contiguous
 * range, split until it is small enough for a leaf. Refit keeps that grouping and recomputes only
 * the node boxes, so it needs a list with the same length and order as the last Build.
 */
#include "engine/physics/ColliderTree.h"

#include <algorithm>

namespace Engine
{

void ColliderTree::Build(const std::vector<Bounds>& boxes)
{
    m_Nodes.clear();
    m_Order.resize(boxes.size());
    m_Centres.resize(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        m_Order[i] = static_cast<int32_t>(i);
        m_Centres[i] = boxes[i].center;
    }
    // BuildRange reads the first box of its range, so an empty list must stop here; the tree then
    // has no nodes.
    if (!boxes.empty()) BuildRange(boxes, 0, static_cast<int32_t>(boxes.size()), 0);
}

int32_t ColliderTree::BuildRange(const std::vector<Bounds>& boxes, int32_t first, int32_t count, int depth)
{
    // The node is kept by index, not by reference: the recursive calls append to m_Nodes and may
    // move its storage.
    const auto index = static_cast<int32_t>(m_Nodes.size());
    m_Nodes.emplace_back();
    Vector3 lo = boxes[static_cast<size_t>(m_Order[static_cast<size_t>(first)])].Min();
    Vector3 hi = boxes[static_cast<size_t>(m_Order[static_cast<size_t>(first)])].Max();
    Vector3 centreLo = m_Centres[static_cast<size_t>(m_Order[static_cast<size_t>(first)])];
    Vector3 centreHi = centreLo;
    for (int32_t i = first; i < first + count; ++i)
    {
        const auto at = static_cast<size_t>(m_Order[static_cast<size_t>(i)]);
        lo = Vector3::Min(lo, boxes[at].Min());
        hi = Vector3::Max(hi, boxes[at].Max());
        centreLo = Vector3::Min(centreLo, m_Centres[at]);
        centreHi = Vector3::Max(centreHi, m_Centres[at]);
    }
    m_Nodes[static_cast<size_t>(index)].min = lo;
    m_Nodes[static_cast<size_t>(index)].max = hi;
    // The depth cap keeps the tree within what the fixed-size stacks of the queries can hold.
    if (count <= c_LeafSize || depth >= c_MaxDepth - 1)
    {
        m_Nodes[static_cast<size_t>(index)].first = first;
        m_Nodes[static_cast<size_t>(index)].count = count;
        return index;
    }
    // Split at the median centre along the axis where the centres spread most.
    const Vector3 spread = centreHi - centreLo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int32_t half = count / 2;
    const auto begin = m_Order.begin() + first;
    // Only the halves matter, not the order inside them. The split goes by count, so coincident
    // centres still divide: 5 colliders give 2 and 3, both leaves.
    std::nth_element(begin, begin + half, begin + count,
                     [&](int32_t a, int32_t b)
                     { return m_Centres[static_cast<size_t>(a)][axis] < m_Centres[static_cast<size_t>(b)][axis]; });
    const int32_t left = BuildRange(boxes, first, half, depth + 1);
    const int32_t right = BuildRange(boxes, first + half, count - half, depth + 1);
    m_Nodes[static_cast<size_t>(index)].left = left;
    m_Nodes[static_cast<size_t>(index)].right = right;
    return index;
}

void ColliderTree::Refit(const std::vector<Bounds>& boxes)
{
    // Children come after their parents: from the back, every child is done before its parent.
    for (size_t n = m_Nodes.size(); n-- > 0;)
    {
        TreeNode& node = m_Nodes[n];
        // A count above 0 marks a leaf, whose box comes from its colliders; an inner node joins
        // its two children.
        if (node.count > 0)
        {
            const auto& first = boxes[static_cast<size_t>(m_Order[static_cast<size_t>(node.first)])];
            node.min = first.Min();
            node.max = first.Max();
            for (int32_t i = 1; i < node.count; ++i)
            {
                const auto& box = boxes[static_cast<size_t>(m_Order[static_cast<size_t>(node.first + i)])];
                node.min = Vector3::Min(node.min, box.Min());
                node.max = Vector3::Max(node.max, box.Max());
            }
            continue;
        }
        const TreeNode& l = m_Nodes[static_cast<size_t>(node.left)];
        const TreeNode& r = m_Nodes[static_cast<size_t>(node.right)];
        node.min = Vector3::Min(l.min, r.min);
        node.max = Vector3::Max(l.max, r.max);
    }
}

} // namespace Engine
