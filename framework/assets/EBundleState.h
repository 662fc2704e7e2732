#pragma once
// EBundleState: where an asset package is in its life (see QBBundle).

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EBundleState, int, Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3)

} // namespace QBTools
