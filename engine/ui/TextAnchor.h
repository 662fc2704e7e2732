#pragma once
// Engine::TextAnchor: where text sits in its rectangle, vertically (upper, middle, lower) and horizontally (left,
// centre, right). Stored by member name in scene files: never renumber a member.

#include "engine/base/Enum.h"

namespace Engine
{

QB_ENUM(TextAnchor, int, UpperLeft = 0, UpperCenter = 1, UpperRight = 2, MiddleLeft = 3, MiddleCenter = 4,
        MiddleRight = 5, LowerLeft = 6, LowerCenter = 7, LowerRight = 8)

} // namespace Engine
