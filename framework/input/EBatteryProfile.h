#pragma once
// EBatteryProfile: how much frame rate the battery saver may spend, from very frugal (Scrooge) to unlimited (NoLimit);
// Custom is configured by the caller. Stored by number in the "Battery" save file: never renumber a member. Count is
// a count, not a profile.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EBatteryProfile, int, Scrooge = 0, Mild = 1, Typical = 2, NoLimit = 3, Custom = 4, Count = 5)

} // namespace QBTools
