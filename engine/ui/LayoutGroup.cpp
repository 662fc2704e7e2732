/*
 * Turns measured sizes and settings into child rectangles for derived layout groups. A derived
 * class gathers children with CollectChildren, stores its totals through SetLayoutInputForAxis,
 * asks GetStartOffset where the content begins and writes rectangles with SetChildAlongAxis.
 * Offsets count from the left or top edge until that last step converts them to anchored
 * positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectNode.h"

namespace Engine
{

// The child list and the totals are not taken over: a copy has none until the pass calculates its
// own.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Behaviour(other), m_PaddingLeft(other.m_PaddingLeft), m_PaddingRight(other.m_PaddingRight),
      m_PaddingTop(other.m_PaddingTop), m_PaddingBottom(other.m_PaddingBottom), m_ChildAlignment(other.m_ChildAlignment)
{
}

void LayoutGroup::Changed()
{
    LayoutPass::MarkDirty();
}

void LayoutGroup::SetPadding(float left, float right, float top, float bottom)
{
    m_PaddingLeft = left;
    m_PaddingRight = right;
    m_PaddingTop = top;
    m_PaddingBottom = bottom;
    Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment)
{
    m_ChildAlignment = alignment;
    Changed();
}

RectNode* LayoutGroup::SelfRect() const
{
    return Owner() ? RectNode::Of(*Owner()) : nullptr;
}

void LayoutGroup::CollectChildren()
{
    m_RectChildren.clear();
    if (!Owner()) return;
    for (const auto& child : Owner()->GetNode().Children())
    {
        if (!child->ActiveInHierarchy()) continue;
        RectNode* rect = RectNode::Of(*child.Get());
        if (rect && !LayoutUtility::IgnoresLayout(*rect)) m_RectChildren.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    m_TotalMin[AxisIndex(axis)] = totalMin;
    m_TotalPreferred[AxisIndex(axis)] = totalPreferred;
    m_TotalFlexible[AxisIndex(axis)] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    const int anchor = static_cast<int>(m_ChildAlignment);
    const int index = anchor >= 0 && anchor <= 8 ? anchor : 0;
    // Anchors count row by row, three to a row: index 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3
    // = 1, so 0.5 down.
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const RectNode* self = SelfRect();
    const float available = self ? self->Size()[AxisIndex(axis)] : 0.0f;
    // Width 100, padding 10 and 10, content 40: the surplus is 40 and centred content starts at 10
    // + 20 = 30. Content that is too long makes the surplus negative and, unless aligned left or
    // top, starts before the padding ends.
    const float surplus = available - (requiredSpaceWithoutPadding + PaddingOnAxis(axis));
    return (axis == 0 ? m_PaddingLeft : m_PaddingTop) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectNode& child, int axis, float pos, float size)
{
    const int a = AxisIndex(axis);
    Vector2 anchorMin = child.AnchorMin();
    Vector2 anchorMax = child.AnchorMax();
    // With both anchors on one point, the size delta is the child's whole size along this axis.
    anchorMin[a] = anchorMax[a] = a == 0 ? 0.0f : 1.0f;
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    Vector2 sizeDelta = child.SizeDelta();
    sizeDelta[a] = size;
    child.SetSizeDelta(sizeDelta);
    Vector2 position = child.AnchoredPosition();
    // The pivot is what gets positioned: vertically, pos 10, size 20 and pivot 0.5 give -10 - 10 =
    // -20, negative because the anchor is the top edge.
    position[a] = a == 0 ? pos + size * child.Pivot()[a] : -pos - size * (1.0f - child.Pivot()[a]);
    child.SetAnchoredPosition(position);
}

void LayoutGroup::SetChildAlongAxis(RectNode& child, int axis, float pos)
{
    SetChildAlongAxis(child, axis, pos, child.SizeDelta()[AxisIndex(axis)]);
}

} // namespace Engine
