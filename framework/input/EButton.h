#pragma once
// EButton: the buttons every controller kind binds, one binding each per player. Count is a count, not a button.
// The member names are part of the keys of the "Controllers" save file.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EButton, int, Left = 0, Right = 1, Up = 2, Down = 3, A = 4, B = 5, Start = 6, Count = 7)

} // namespace QBTools
