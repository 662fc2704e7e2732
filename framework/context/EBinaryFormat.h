#pragma once
// EBinaryFormat: how a message body carries its values. Typed: each value keeps its own type in the list. NonTyped:
// numbers, booleans, enumeration values and vectors go into one int and one float side array (BatchingList), so the
// tagged binary form tags two arrays instead of every number.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EBinaryFormat, int, Typed = 0, NonTyped = 1)

} // namespace QBTools
