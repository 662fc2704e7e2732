/*
 * Computes a grid's size requests and places its children, one axis per call. The horizontal input
 * call comes first because it collects the children that the other calls read. Without a
 * constraint, the vertical input and the final placement derive the column count from the node's
 * current width, so the width must be settled before them.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/base/Mathf.h"
#include "engine/ui/RectNode.h"

#include <cmath>

namespace Engine
{

int GridLayoutGroup::CellsThatFit(int axis, float length) const
{
    const float step = m_CellSize[axis] + m_Spacing[axis];
    // A step of zero, below zero or NaN cannot be divided by; the huge count is cut down to the
    // children present when SetLayout clamps it.
    if (!(step > 0)) return 1 << 30;
    // One spacing is added back because the last cell has none after it. With cells of 100,
    // spacing 10, padding 20 and length 340 this is 330 / 110 = 3; the 0.001 keeps rounding from
    // losing an exact fit.
    return Mathf::Max(1, Mathf::FloorToInt((length - PaddingOnAxis(axis) + m_Spacing[axis] + 0.001f) / step));
}

namespace
{
int CeilDiv(int count, int per)
{
    // Rounds up without floats: 7 children at 3 per line give (7 + 2) / 3 = 3 lines.
    return per <= 0 ? count : (count + per - 1) / per;
}
} // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis)
{
    const int count = static_cast<int>(m_RectChildren.size());
    if (axis == 0)
    {
        CollectChildren();
        // Counted again, because count was read before CollectChildren ran.
        const int n = static_cast<int>(m_RectChildren.size());
        int minColumns = 1;
        // Without a constraint the grid can shrink to one column but prefers a near square: 10
        // children ask for ceil(3.16) = 4 columns.
        int preferredColumns = 1;
        if (m_Constraint == Constraint::FixedColumnCount)
            minColumns = preferredColumns = ConstraintCount();
        else if (m_Constraint == Constraint::FixedRowCount)
            minColumns = preferredColumns = CeilDiv(n, ConstraintCount());
        else
            preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(n)));
        const float step = m_CellSize.x + m_Spacing.x;
        SetLayoutInputForAxis(PaddingOnAxis(0) + step * static_cast<float>(minColumns) - m_Spacing.x,
                              PaddingOnAxis(0) + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1, 0);
        return;
    }
    int minRows = 1;
    if (m_Constraint == Constraint::FixedColumnCount)
        minRows = CeilDiv(count, ConstraintCount());
    else if (m_Constraint == Constraint::FixedRowCount)
        minRows = ConstraintCount();
    else
    {
        const RectNode* self = SelfRect();
        minRows = CeilDiv(count, CellsThatFit(0, self ? self->Size().x : 0.0f));
    }
    const float space = PaddingOnAxis(1) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) - m_Spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis)
{
    // Sizes are set with the horizontal pass; positions need both sizes and come with the vertical one.
    if (axis == 0)
    {
        for (RectNode* child : m_RectChildren)
        {
            SetChildAlongAxis(*child, 0, 0, m_CellSize.x);
            SetChildAlongAxis(*child, 1, 0, m_CellSize.y);
        }
        return;
    }
    const RectNode* self = SelfRect();
    if (!self) return;
    const int count = static_cast<int>(m_RectChildren.size());
    if (count == 0) return;
    int columns = 1;
    int rows = 1;
    if (m_Constraint == Constraint::FixedColumnCount)
    {
        columns = ConstraintCount();
        rows = Mathf::Max(1, CeilDiv(count, columns));
    }
    else if (m_Constraint == Constraint::FixedRowCount)
    {
        rows = ConstraintCount();
        columns = Mathf::Max(1, CeilDiv(count, rows));
    }
    else
    {
        columns = CellsThatFit(0, self->Size().x);
        rows = CellsThatFit(1, self->Size().y);
    }
    // Corner values split into bits: LowerRight, 3, gives cornerX 1 and cornerY 1.
    const int cornerX = static_cast<int>(m_StartCorner) % 2;
    const int cornerY = static_cast<int>(m_StartCorner) / 2;
    const bool horizontal = m_StartAxis == Axis::Horizontal;
    const int perMainAxis = Mathf::Max(1, horizontal ? columns : rows);
    int actualX = 1;
    int actualY = 1;
    if (horizontal)
    {
        // Limits the block to the cells in use, so alignment works on what is seen: 2 children in
        // 5 columns make a block 2 wide.
        actualX = Mathf::Clamp(columns, 1, count);
        actualY = Mathf::Clamp(rows, 1, CeilDiv(count, perMainAxis));
    }
    else
    {
        actualY = Mathf::Clamp(rows, 1, count);
        actualX = Mathf::Clamp(columns, 1, CeilDiv(count, perMainAxis));
    }
    const Vector2 required(static_cast<float>(actualX) * m_CellSize.x + static_cast<float>(actualX - 1) * m_Spacing.x,
                           static_cast<float>(actualY) * m_CellSize.y + static_cast<float>(actualY - 1) * m_Spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i)
    {
        int x = horizontal ? i % perMainAxis : i / perMainAxis;
        int y = horizontal ? i / perMainAxis : i % perMainAxis;
        // Counts from the far side: in a block 3 wide, x 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectNode& child = *m_RectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(x), m_CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(y), m_CellSize.y);
    }
}

} // namespace Engine
