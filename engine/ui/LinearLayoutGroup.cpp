/*
 * Measures and places children in a row or column, with one implementation serving both
 * directions. CalculateLayoutInput must run first for an axis: it collects the children and stores
 * the totals that SetLayout later compares with the real size. Both get a child's figures from
 * ChildSizes, so measuring and placing agree. Each method has two branches, one along the group's
 * direction and one across it.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include "engine/base/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectNode.h"

namespace Engine
{

LinearLayoutGroup::LinearLayoutGroup(const LinearLayoutGroup& other)
    : LayoutGroup(other), m_Vertical(other.m_Vertical), m_Spacing(other.m_Spacing),
      m_ChildControlWidth(other.m_ChildControlWidth), m_ChildControlHeight(other.m_ChildControlHeight),
      m_ChildForceExpandWidth(other.m_ChildForceExpandWidth), m_ChildForceExpandHeight(other.m_ChildForceExpandHeight),
      m_ReverseArrangement(other.m_ReverseArrangement)
{
}

// Takes a position in arrangement order, which must be below the child count: with three children
// reversed, 0 gives the last sibling, index 2.
RectNode& LinearLayoutGroup::Child(size_t i) const
{
    return *m_RectChildren[m_ReverseArrangement ? m_RectChildren.size() - 1 - i : i];
}

void LinearLayoutGroup::ChildSizes(const RectNode& child, int axis, float& min, float& preferred, float& flexible) const
{
    const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool expand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    if (!control)
    {
        // An uncontrolled child cannot shrink or stretch, so its present size serves as both
        // minimum and preferred size.
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0;
    }
    else
    {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This holds for uncontrolled children as well: their slot grows while their own size stays,
    // and SetLayout aligns them inside the slot.
    if (expand) flexible = Mathf::Max(flexible, 1.0f);
}

void LinearLayoutGroup::CalculateLayoutInput(int axis)
{
    axis = AxisIndex(axis);
    // The list made for axis 0 is reused for axis 1 and by SetLayout, so both axes work on the
    // same children.
    if (axis == 0) CollectChildren();
    const float padding = PaddingOnAxis(axis);
    // Across the group's axis every child has the whole inner size; along it they add up.
    const bool across = m_Vertical != (axis == 1);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0;
    for (size_t i = 0; i < m_RectChildren.size(); ++i)
    {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(Child(i), axis, min, preferred, flexible);
        if (across)
        {
            totalMin = Mathf::Max(min + padding, totalMin);
            totalPreferred = Mathf::Max(preferred + padding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after every child, one too many. Three children of 20 with spacing 5
    // and total padding 10 give 10 + 75 - 5 = 80. An empty group has no gap to take back.
    if (!across && !m_RectChildren.empty())
    {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    SetLayoutInputForAxis(totalMin, Mathf::Max(totalMin, totalPreferred), totalFlexible, axis);
}

void LinearLayoutGroup::SetLayout(int axis)
{
    axis = AxisIndex(axis);
    const RectNode* self = SelfRect();
    if (!self) return;
    const float size = self->Size()[axis];
    const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    // For a vertical group this is true on axis 0 and false on axis 1; for a horizontal one the
    // reverse.
    const bool across = m_Vertical != (axis == 1);
    if (across)
    {
        const float inner = size - PaddingOnAxis(axis);
        for (size_t i = 0; i < m_RectChildren.size(); ++i)
        {
            RectNode& child = Child(i);
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(child, axis, min, preferred, flexible);
            // With inner size 100, minimum 20 and preferred 60 the child gets 60, or 100 if it is
            // flexible. A minimum above the inner size wins, and the child then overflows.
            const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (control)
                SetChildAlongAxis(child, axis, start, required);
            else
                SetChildAlongAxis(child, axis, start + (required - child.SizeDelta()[axis]) * alignment);
        }
        return;
    }
    float pos = axis == 0 ? PaddingLeft() : PaddingTop();
    float flexibleMultiplier = 0;
    const float surplus = size - LayoutPreferredSize(axis);
    if (surplus > 0)
    {
        // With no flexible child the whole block is moved by the alignment. The preferred total
        // already includes the padding, which GetStartOffset adds again, so it is taken off first.
        if (LayoutFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, LayoutPreferredSize(axis) - PaddingOnAxis(axis));
        else if (LayoutFlexibleSize(axis) > 0)
            flexibleMultiplier = surplus / LayoutFlexibleSize(axis);
    }
    // Says how far children get from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5, so a child with 20 and 60 gets 40. Equal totals keep 0, which avoids dividing by
    // zero and changes nothing.
    float minMaxLerp = 0;
    if (LayoutMinSize(axis) != LayoutPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - LayoutMinSize(axis)) / (LayoutPreferredSize(axis) - LayoutMinSize(axis)));
    for (size_t i = 0; i < m_RectChildren.size(); ++i)
    {
        RectNode& child = Child(i);
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(child, axis, min, preferred, flexible);
        // The second term is nonzero only when space is left beyond the preferred total: a surplus
        // of 60 over a flexible total of 3 gives 20 per unit.
        const float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (control)
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxis(child, axis, pos + (childSize - child.SizeDelta()[axis]) * alignment);
        pos += childSize + m_Spacing;
    }
}

} // namespace Engine
