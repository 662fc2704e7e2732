#pragma once
// EBundle: the game's asset packages; a member name is the package name. Count is a count, not a package.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EBundle, int, Common = 0, Count = 1)

} // namespace QBTools
