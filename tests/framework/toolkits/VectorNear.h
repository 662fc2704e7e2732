/*
 * Both macros copy their two vectors into locals and run EXPECT_NEAR on the components one by one,
 * so a failure names the component and the test goes on. Being macros, they report the line of the
 * calling test and print its expression.
 */
#pragma once
// Component-wise comparisons of vectors within a tolerance, for the toolkit tests.

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <gtest/gtest.h>

// The do/while makes the body one statement, usable in an unbraced if. The vectors are evaluated
// once, the tolerance once per component. The bound is inclusive, so a tolerance of 0.0f demands
// equal components.
#define EXPECT_VEC3_NEAR(actual, expected, tolerance)                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        const Engine::Vector3 a_ = (actual);                                                                           \
        const Engine::Vector3 e_ = (expected);                                                                         \
        EXPECT_NEAR(a_.x, e_.x, tolerance) << "x of " #actual;                                                         \
        EXPECT_NEAR(a_.y, e_.y, tolerance) << "y of " #actual;                                                         \
        EXPECT_NEAR(a_.z, e_.z, tolerance) << "z of " #actual;                                                         \
    } while (false)

// Write vector arguments with parentheses, as in Vector2(1, 2): the preprocessor would split a
// braced list at its commas.
#define EXPECT_VEC2_NEAR(actual, expected, tolerance)                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        const Engine::Vector2 a_ = (actual);                                                                           \
        const Engine::Vector2 e_ = (expected);                                                                         \
        EXPECT_NEAR(a_.x, e_.x, tolerance) << "x of " #actual;                                                         \
        EXPECT_NEAR(a_.y, e_.y, tolerance) << "y of " #actual;                                                         \
    } while (false)
