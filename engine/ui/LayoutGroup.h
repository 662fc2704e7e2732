#pragma once
// Engine::LayoutGroup: the base of components that place and size the children of their object (the active
// children with a RectNode that do not ignore layout, in sibling order) within its rectangle minus the padding.
// Children it places get anchors at their parent's top-left corner. As a layout source the group asks for what its
// children need.

#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/TextLayout.h"

#include <vector>

namespace Engine
{

class RectNode;
void RegisterUiTypes();

class LayoutGroup : public Behaviour, public LayoutSource, public LayoutController
{
public:
    // Space kept free inside the rectangle, in local units.
    float PaddingLeft() const { return m_PaddingLeft; }
    float PaddingRight() const { return m_PaddingRight; }
    float PaddingTop() const { return m_PaddingTop; }
    float PaddingBottom() const { return m_PaddingBottom; }
    void SetPadding(float left, float right, float top, float bottom);
    // Where children that leave space free sit in it.
    TextAnchor ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    float LayoutMinSize(int axis) const override { return m_TotalMin[AxisIndex(axis)]; }
    float LayoutPreferredSize(int axis) const override { return m_TotalPreferred[AxisIndex(axis)]; }
    float LayoutFlexibleSize(int axis) const override { return m_TotalFlexible[AxisIndex(axis)]; }

    // The children laid out at the last pass.
    const std::vector<RectNode*>& RectChildren() const { return m_RectChildren; }

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    static int AxisIndex(int axis) { return axis == 0 ? 0 : 1; }
    RectNode* SelfRect() const;
    void CollectChildren();
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float PaddingOnAxis(int axis) const
    {
        return axis == 0 ? m_PaddingLeft + m_PaddingRight : m_PaddingTop + m_PaddingBottom;
    }
    // 0, 0.5 or 1: where free space goes along the axis (left/top first).
    float AlignmentOnAxis(int axis) const;
    // The offset from the rectangle's left (top) edge at which content `requiredSpaceWithoutPadding` long starts.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child `pos` from the left (top) edge, `size` long; without a size it keeps its own.
    static void SetChildAlongAxis(RectNode& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectNode& child, int axis, float pos);
    void Changed();
    // Sets a layout setting and marks the layout dirty.
    template <class T>
    void Assign(T& field, const T& value)
    {
        field = value;
        Changed();
    }

    std::vector<RectNode*> m_RectChildren;

private:
    friend void RegisterUiTypes();
    float m_PaddingLeft = 0;
    float m_PaddingRight = 0;
    float m_PaddingTop = 0;
    float m_PaddingBottom = 0;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    float m_TotalMin[2] = {0, 0};
    float m_TotalPreferred[2] = {0, 0};
    float m_TotalFlexible[2] = {0, 0};
};

} // namespace Engine
