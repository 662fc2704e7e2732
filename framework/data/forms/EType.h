#pragma once
// EType: the one-byte tag that stands before a value of the tagged binary form (TypedBinarySerializer).
// The numbers are stored in files: never renumber a member.

#include "engine/base/Enum.h"

#include <cstdint>

namespace QBTools
{

QB_ENUM(EType, uint8_t, Int = 0, Float = 1, String = 2, Hashtable = 3, ArrayList = 4, Key = 5, Value = 6, Vector3 = 7,
        Double = 8, Byte = 9, Short = 10, Vector2 = 11, ByteArray = 12, IntArray = 13, FloatArray = 14,
        StringUtf16 = 15, UInt = 16, Count = 17)

} // namespace QBTools
