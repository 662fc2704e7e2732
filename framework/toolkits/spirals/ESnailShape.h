#pragma once
// The shapes of the spiral position generators.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(ESnailShape, int, Circle = 0, Square = 1, Count = 2)

} // namespace QBTools
