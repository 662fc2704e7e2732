#pragma once
// EController: the kinds of input device a local player can use. Count is a count, not a kind.
// The numbers are stored in the "Controllers" save file: never renumber a member.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EController, int, Keyboard = 0, GamePad = 1, ArcadeStick = 2, TouchScreen = 3, Count = 4)

} // namespace QBTools
