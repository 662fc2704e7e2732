#pragma once
// EAnimation: the animation a tap target plays when hit.

#include "engine/base/Enum.h"

namespace VUDaza::Const
{

QB_ENUM(EAnimation, int, None = -1, Bump = 0)

} // namespace VUDaza::Const
