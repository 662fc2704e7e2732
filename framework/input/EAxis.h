#pragma once
// EAxis: the analog and digital axes of a game pad, named like the platform's input axes (a member name followed by
// "_" and the controller's number). Count is a count, not an axis.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EAxis, int, L_XAxis = 0, L_YAxis = 1, R_XAxis = 2, R_YAxis = 3, DPad_XAxis = 4, DPad_YAxis = 5, LS = 6, RS = 7,
        A = 8, B = 9, X = 10, Y = 11, LB = 12, RB = 13, TriggersL = 14, TriggersR = 15, Back = 16, Start = 17,
        Count = 18)

} // namespace QBTools
