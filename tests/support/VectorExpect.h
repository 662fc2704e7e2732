#pragma once
// Expectations on vectors with a tolerance, naming what was checked.

#include "engine/base/Vector2.h"

#include <gtest/gtest.h>

namespace QuorvaneTest
{

inline void ExpectNear(const Engine::Vector2& actual, const Engine::Vector2& expected, const char* what = "",
                       float tolerance = 1e-3f)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace QuorvaneTest
