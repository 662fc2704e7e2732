#pragma once
// EPlayerType: the kinds of user of a multi-user game. Count stands for none in lists of types.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EPlayerType, int, Human = 0, LocalAI = 1, NetworkableAI = 2, Simulation = 3, Replay = 4, Network = 5, Count = 6)

} // namespace QBTools
