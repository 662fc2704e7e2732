/*
 * Maps a direction to its unit vector; the square walk adds that vector to its position, while the
 * round spiral takes only its angle.
 */
#include "framework/toolkits/spirals/SnailGenerator.h"

namespace QBTools
{

Engine::Vector2 SnailGenerator::DirectionVector(EDirection direction)
{
    switch (direction)
    {
    case EDirection::North:
        return Engine::Vector2::Up();
    case EDirection::East:
        return Engine::Vector2::Right();
    case EDirection::South:
        return Engine::Vector2::Down();
    case EDirection::West:
        return Engine::Vector2::Left();
    default:
        return Engine::Vector2::Zero();
    }
}

} // namespace QBTools
