#pragma once
// Engine::LinearLayoutGroup: the base of VerticalLayoutGroup and HorizontalLayoutGroup: children one after the other
// along the group's axis, `Spacing` apart.
//
// Along each axis a child takes its own size (sizeDelta) unless the group controls the child's size, in which case
// it gets a size between its minimum and its preferred size as the space allows, plus its share of the space left
// (by flexible sizes; ChildForceExpand gives every child a flexible size of at least 1). Across the group's axis a
// child takes the inner size, within its minimum and (unless flexible) its preferred size.

#include "engine/ui/LayoutGroup.h"

namespace Engine
{

class LinearLayoutGroup : public LayoutGroup
{
public:
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { Assign(m_Spacing, spacing); }
    bool ChildControlWidth() const { return m_ChildControlWidth; }
    void SetChildControlWidth(bool control) { Assign(m_ChildControlWidth, control); }
    bool ChildControlHeight() const { return m_ChildControlHeight; }
    void SetChildControlHeight(bool control) { Assign(m_ChildControlHeight, control); }
    bool ChildForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand) { Assign(m_ChildForceExpandWidth, expand); }
    bool ChildForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand) { Assign(m_ChildForceExpandHeight, expand); }
    // Lay the children out from the last sibling to the first.
    bool ReverseArrangement() const { return m_ReverseArrangement; }
    void SetReverseArrangement(bool reverse) { Assign(m_ReverseArrangement, reverse); }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit LinearLayoutGroup(bool vertical) : m_Vertical(vertical) {}
    LinearLayoutGroup(const LinearLayoutGroup& other);

private:
    friend void RegisterUiTypes();
    void ChildSizes(const RectNode& child, int axis, float& min, float& preferred, float& flexible) const;
    RectNode& Child(size_t i) const;

    bool m_Vertical;
    float m_Spacing = 0.0f;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ReverseArrangement = false;
};

} // namespace Engine
