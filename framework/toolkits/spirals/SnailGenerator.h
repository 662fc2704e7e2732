#pragma once
// SnailGenerator: hands out successive 2D positions along a spiral around the origin, one per GenerateSnailPos, for
// example to place items ring by ring around a point. A generator starts at the origin in ring 1 and is never reset
// (make a new one to start over).

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "framework/core/QBObject.h"

namespace QBTools
{

class SnailGenerator : public QBObject
{
public:
    QB_NESTED_ENUM(EDirection, int, North = 0, East = 1, South = 2, West = 3, Count = 4)

    // The unit vector of a direction: North (0, 1), East (1, 0), South (0, -1), West (-1, 0); zero for Count and
    // values outside the enumeration.
    static Engine::Vector2 DirectionVector(EDirection direction);

    // The next position of the spiral (also kept as CurrentPosition).
    virtual Engine::Vector2 GenerateSnailPos() = 0;

    Engine::Vector2 CurrentPosition() const { return m_CurrentPos; }
    // The ring of the last position, counted from 1.
    int CrownIndex() const { return m_CrownIndex; }
    bool RotateClockwise() const { return m_RotateClockwise; }
    void SetRotateClockwise(bool rotateClockwise) { m_RotateClockwise = rotateClockwise; }

protected:
    int m_CrownIndex = 1;
    Engine::Vector2 m_CurrentPos;
    bool m_RotateClockwise = false;
};

} // namespace QBTools
