#pragma once
// CircleSnailGenerator: a round spiral r = 1 + turned angle / 2 pi whose points lie about Spacing apart along the
// curve, starting at radius 1 in the chosen direction and turning counter-clockwise unless RotateClockwise.
//
// With Direction Count the angle is measured from the previous position instead of a fixed direction, so each step
// adds the whole turned angle again and the points spread ever faster.

#include "framework/toolkits/spirals/SnailGenerator.h"

namespace QBTools
{

class CircleSnailGenerator : public SnailGenerator
{
public:
    Engine::Vector2 GenerateSnailPos() override;

    // Wanted distance between consecutive positions; 0 or less behaves as 0.001.
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { m_Spacing = spacing; }
    // The direction of the first position.
    EDirection Direction() const { return m_Direction; }
    void SetDirection(EDirection direction) { m_Direction = direction; }

private:
    float m_Spacing = 1.0f;
    EDirection m_Direction = EDirection::North;
    // Radians turned so far; negative before the first position.
    float m_CurrentRotation = -1.0f;
    // The current radius.
    float m_CrownCoef = 1.0f;
};

} // namespace QBTools
