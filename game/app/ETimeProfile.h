#pragma once
// ETimeProfile: the keys of the load-time marks of TimeProfiler.

#include "engine/base/Enum.h"

namespace VUDaza
{

QB_ENUM(ETimeProfile, int, Scene = 0, Bundle = 1, Animations = 2, Sounds = 3)

} // namespace VUDaza
