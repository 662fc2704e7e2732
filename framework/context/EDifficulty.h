#pragma once
// EDifficulty: the difficulty of a user. Count is a count, not a difficulty.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EDifficulty, int, Easy = 0, Medium = 1, Hard = 2, Count = 3)

} // namespace QBTools
