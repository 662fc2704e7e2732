#pragma once
// Engine::GridLayoutGroup: lays its children out in cells of one size, row by row (StartAxis Horizontal) or column
// by column, from a start corner. The constraint fixes the number of columns or rows; without one the grid takes as
// many columns as fit the width.

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine
{

class GridLayoutGroup : public LayoutGroup
{
public:
    QB_NESTED_ENUM(Corner, int, UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3)
    QB_NESTED_ENUM(Axis, int, Horizontal = 0, Vertical = 1)
    QB_NESTED_ENUM(Constraint, int, Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2)

    GridLayoutGroup() = default;

    const Vector2& CellSize() const { return m_CellSize; }
    void SetCellSize(const Vector2& size) { Assign(m_CellSize, size); }
    const Vector2& Spacing() const { return m_Spacing; }
    void SetSpacing(const Vector2& spacing) { Assign(m_Spacing, spacing); }
    Corner StartCorner() const { return m_StartCorner; }
    void SetStartCorner(Corner corner) { Assign(m_StartCorner, corner); }
    Axis StartAxis() const { return m_StartAxis; }
    void SetStartAxis(Axis axis) { Assign(m_StartAxis, axis); }
    Constraint GridConstraint() const { return m_Constraint; }
    void SetGridConstraint(Constraint constraint) { Assign(m_Constraint, constraint); }
    // Columns or rows the constraint fixes; at least 1.
    int ConstraintCount() const { return m_ConstraintCount < 1 ? 1 : m_ConstraintCount; }
    void SetConstraintCount(int count) { Assign(m_ConstraintCount, count < 1 ? 1 : count); }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    friend void RegisterUiTypes();
    // Cells that fit along an axis of the given length; at least 1.
    int CellsThatFit(int axis, float length) const;

    Vector2 m_CellSize = Vector2(100.0f, 100.0f);
    Vector2 m_Spacing = Vector2(0.0f, 0.0f);
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

} // namespace Engine
