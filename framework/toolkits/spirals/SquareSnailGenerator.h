#pragma once
// SquareSnailGenerator: a square spiral on the integer grid. The walk starts North from the origin and turns left
// (right with RotateClockwise); its side grows by one every second turn, so it covers the grid ring by ring without
// gaps and never returns the origin.

#include "framework/toolkits/spirals/SnailGenerator.h"

namespace QBTools
{

class SquareSnailGenerator : public SnailGenerator
{
public:
    Engine::Vector2 GenerateSnailPos() override;

    // Stored only: the walk always starts North.
    EDirection Direction() const { return m_DirectionSetting; }
    void SetDirection(EDirection direction) { m_DirectionSetting = direction; }

private:
    // The direction of the next step.
    EDirection m_Direction = EDirection::North;
    // Turns made since the ring grew.
    int m_TurnCount = 0;
    // Steps left before the next turn.
    int m_ReminingMoveCount = 0;
    EDirection m_DirectionSetting = EDirection::North;
};

} // namespace QBTools
