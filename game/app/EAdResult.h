#pragma once
// EAdResult: how an ad request ended, as its callback receives it.

#include "engine/base/Enum.h"

namespace VUDaza
{

QB_ENUM(EAdResult, int, Failed_NoInternet = 0, Failed_NotInitialized = 1, Failed_NotReady = 2, Failed_NoPlacementId = 3,
        Failed_AlreadyPlayingAd = 4, Failed = 5, Skipped = 6, Finished = 7)

} // namespace VUDaza
