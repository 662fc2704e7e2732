#pragma once
// ETouchStyle: how a human controller reads the touch screen: through an attached ContinuousGesture component, or
// through its own test of each binding (HumanController::CheckCustomKey).

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(ETouchStyle, int, ContinuousGesture = 0, Custom = 1)

} // namespace QBTools
