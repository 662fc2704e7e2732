#pragma once
// EFx: the effect templates of a map, loaded from "Game/FX/" followed by the member name.

#include "engine/base/Enum.h"

namespace VUDaza::Const
{

QB_ENUM(EFx, int, ObjectiveFound = 0, ObjectiveAlreadyFound = 1, GestureFound = 2, InteractiveFinder = 3)

} // namespace VUDaza::Const
