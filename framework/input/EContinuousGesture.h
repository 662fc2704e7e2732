#pragma once
// EContinuousGesture: what one finger is doing on the touch screen, as the continuous gesture component reports it:
// a slide in one of four directions, holding still, or a tap of one of three lengths. The touch-screen bindings of
// the "Controllers" save file store these numbers: never renumber a member.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EContinuousGesture, int, None = 0, StationaryMove = 1, LeftMove = 2, RightMove = 3, UpMove = 4, DownMove = 5,
        ShortTap = 6, MediumTap = 7, LongTap = 8)

} // namespace QBTools
