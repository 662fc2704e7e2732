#pragma once
// EPerfSetting: the performance a caller asks the battery saver for; each battery profile gives every setting a
// vertical-sync count, a frame-rate cap and whether the cameras are off. Count also stands for no setting.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EPerfSetting, int, Static = 0, Low = 1, High = 2, Custom1 = 3, Custom2 = 4, Count = 5)

} // namespace QBTools
