/*
 * Pins the float and int helpers of Mathf to exact results, so that a change in rounding, clamping
 * or argument promotion fails here. Where a test has many inputs, it walks a local table and
 * streams the input into the message, which tells the failing row. EXPECT_FLOAT_EQ allows four
 * ulps and serves where the arithmetic may round. The tests share no state; SmoothDamp alone
 * carries some between calls, through the velocity its caller passes in again.
 */
#include "engine/base/Mathf.h"
#include "engine/base/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

} // namespace

TEST(Mathf, RoundGoesToEvenOnHalves)
{
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Flooring value + 0.5f would
    // fail two rows: 0.49999997f + 0.5f rounds to 1, and 8388609 (2^23 + 1) would become 8388610.
    const struct
    {
        float value;
        float rounded;
        int asInt;
    } cases[] = {
        {0.5f, 0.0f, 0},
        {1.5f, 2.0f, 2},
        {2.5f, 2.0f, 2},
        {3.5f, 4.0f, 4},
        {-0.5f, -0.0f, 0},
        {-1.5f, -2.0f, -2},
        {-2.5f, -2.0f, -2},
        {0.49999997f, 0.0f, 0},
        {2.5000002f, 3.0f, 3},
        {-3.7f, -4.0f, -4},
        {8388609.0f, 8388609.0f, 8388609},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.asInt) << c.value;
    }
    // -0.0f == 0.0f holds, so the table cannot see a lost sign.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
}

TEST(Mathf, FloatToIntConversionsNeverOverflow)
{
    // Casting a float outside the int range is undefined in C++, so the results saturate and NaN
    // gives 0. 2147483648.0f is the trap: kIntMax itself rounds to that float, so a check for
    // value > kIntMax would let it through.
    const struct
    {
        float value;
        int round, ceil, floor;
    } cases[] = {
        {kNaN, 0, 0, 0},
        {Mathf::Infinity, kIntMax, kIntMax, kIntMax},
        {Mathf::NegativeInfinity, kIntMin, kIntMin, kIntMin},
        {3e9f, kIntMax, kIntMax, kIntMax},
        {-3e9f, kIntMin, kIntMin, kIntMin},
        {2147483648.0f, kIntMax, kIntMax, kIntMax},
        {-2147483648.0f, kIntMin, kIntMin, kIntMin},
        {-0.5f, 0, 0, -1},
        {1.25f, 1, 2, 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
    }
}

TEST(Mathf, ConstantsAreSinglePrecision)
{
    // This is the smallest denormal, not the gap above 1 that numeric_limits calls epsilon.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Mathf::PI, static_cast<float>(M_PI));
    EXPECT_EQ(Mathf::Deg2Rad, 0.0174532924f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.2957802f);
}

TEST(Mathf, SignClampAndMixedArguments)
{
    // Zero of either sign counts as positive. NaN gives -1, as it does when value >= 0 picks the
    // sign, because comparisons with NaN are false.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(kNaN), -1.0f);
    // int bounds with a float value pick the float overload rather than cutting the value to int.
    EXPECT_EQ(Mathf::Clamp(0.75f, 0, 1), 0.75f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Max(2, 2.5f), 2.5f);
    EXPECT_EQ(Mathf::Clamp01(-3.0f), 0.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    // An empty span has no largest element and gives 0 instead of reading one.
    EXPECT_EQ(Mathf::Max(std::span<const float>()), 0.0f);
}

TEST(Mathf, AbsOfMinimumIntThrows)
{
    EXPECT_EQ(Mathf::Abs(-5), 5);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    // The magnitude 2147483648 is one more than an int can hold.
    EXPECT_THROW(Mathf::Abs(kIntMin), OverflowException);
}

TEST(Mathf, Interpolation)
{
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal bounds would divide 0 by 0.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625, times the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // A negative step moves away from the target, so nothing stops it there.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);
}

TEST(Mathf, AnglesTakeTheShortWayRound)
{
    // The difference is wrapped into -180 to 180: 340 becomes -20 and 181 becomes -179, while
    // exactly half a turn stays positive.
    const struct
    {
        float current, target, delta;
    } cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {0.0f, 180.0f, 180.0f},
        {0.0f, 540.0f, 180.0f},  {-720.0f, 90.0f, 90.0f}, {0.0f, 181.0f, -179.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;
    // The result is not wrapped: half of the +20 delta added to 350 gives 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The step covers the whole delta of 20, so the target comes back as given, 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, RepeatAndPingPong)
{
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // The period is twice the length: 4 folds back to 6 - 4 = 2, and -1 repeats to 5, which folds
    // to 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 3.0f), 1.0f);
}

TEST(Mathf, Approximately)
{
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    // The tolerance grows with the larger magnitude, so half a unit passes at a million. Near zero
    // only a few denormal steps are allowed.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 7.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
}

TEST(Mathf, SmoothDampSettlesOnTheTargetWithoutOvershoot)
{
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    // 240 steps of 1/60 s make 4 s, over 13 smoothing times.
    for (int i = 0; i < 240; ++i)
    {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // Speed limit: 2 units/s over 0.5 s smoothing caps the step to 1 unit of change per smoothTime.
    velocity = 0.0f;
    const float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.5f, 2.0f, 0.1f);
    EXPECT_GT(limited, 0.0f);
    // 0.1 s at 2 units/s covers at most 0.2 units.
    EXPECT_LT(limited, 0.2f);
}

TEST(Mathf, SmoothDampWithNoTimeStepKeepsAFiniteVelocity)
{
    // At the target with a paused clock: the velocity must not become 0/0.
    float velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    // A NaN left in velocity by the paused call would spread into this result.
    EXPECT_NEAR(Mathf::SmoothDamp(5.0f, 6.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f), 5.0f, 0.05f);
}

TEST(Mathf, PowersOfTwo)
{
    // 2^30 is the largest power an int holds, so the next power above it is reported as 0 and the
    // closest stays 2^30. 6 lies halfway between 4 and 8 and goes up.
    const struct
    {
        int value;
        bool isPower;
        int next, closest;
    } cases[] = {
        {-8, false, 0, 0},
        {0, false, 0, 0},
        {1, true, 1, 1},
        {3, false, 4, 4},
        {5, false, 8, 4},
        {6, false, 8, 8},
        {64, true, 64, 64},
        {1000, false, 1024, 1024},
        {1 << 30, true, 1 << 30, 1 << 30},
        {(1 << 30) + 1, false, 0, 1 << 30},
        {kIntMax, false, 0, 1 << 30},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(Mathf, GammaKeepsSignAndPassesValuesBeyondTheRange)
{
    // The magnitude is raised to the power and the sign put back: 0.25^0.5 = 0.5. 3 exceeds the
    // maximum of 1 and is returned unchanged.
    EXPECT_FLOAT_EQ(Mathf::Gamma(0.25f, 1.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Gamma(-0.25f, 1.0f, 0.5f), -0.5f);
    EXPECT_EQ(Mathf::Gamma(3.0f, 1.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
}
