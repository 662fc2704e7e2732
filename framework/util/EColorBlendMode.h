#pragma once
// The per-channel blend modes of EngineExtensions::Blend. A value outside 0..21 leaves the base colour unchanged.

#include "engine/base/Enum.h"

QB_ENUM(EColorBlendMode, int, Replace = 0, TaintChangeDouble = 1, TaintLessHalf = 2, TaintChange = 3, TaintLess = 4,
        Darken = 5, Multiply = 6, Divide = 7, ColorBurn = 8, LinearBurn = 9, Lighten = 10, Screen = 11, ColorDodge = 12,
        LinearDodge = 13, Overlay = 14, SoftLight = 15, HardLight = 16, VividLight = 17, LinearLight = 18,
        PinLight = 19, Difference = 20, Exclusion = 21)
