/*
 * Pins down the 2, 3 and 4 component vectors: tolerant equality, normalising, indexing,
 * conversions, angles, interpolation, damping, text and hashing. Most results are compared with
 * the vectors' own operator==, which accepts small differences, so its tolerance is tested first
 * and the checks that need exactness compare single components. Zero-length inputs recur
 * throughout, because normalising, projecting and measuring angles would otherwise divide by zero;
 * each case fixes the value returned instead.
 */
#include "engine/base/Exception.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kHalfSqrt2 = std::sqrt(0.5f);

} // namespace

TEST(Vector, EqualityIsWithinOneHundredThousandth)
{
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000005f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000005f, 2));
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1.00002f, 2));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.000005f));
    EXPECT_FALSE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.00002f));
    // NaN is unequal to everything, itself included, so a vector holding one does not equal its
    // own copy.
    EXPECT_FALSE(Vector3(kNaN, 0, 0) == Vector3(kNaN, 0, 0));
}

TEST(Vector, NormalizeGivesZeroAtOrBelowTheEpsilon)
{
    // The limit is inclusive: length 1e-5 gives zero, 2e-5 gives a unit vector. Components are
    // compared exactly below, since operator== could take a tiny leftover vector for zero. G9
    // prints enough digits to identify a float.
    const struct
    {
        Vector3 in, out;
    } cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, -2}, {0, 0, -1}}, {{1e-5f, 0, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},   {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const Vector3 n = c.in.Normalized();
        EXPECT_EQ(n.x, c.out.x) << c.in.ToString("G9");
        EXPECT_EQ(n.y, c.out.y) << c.in.ToString("G9");
        EXPECT_EQ(n.z, c.out.z) << c.in.ToString("G9");
    }
    EXPECT_EQ(Vector2(1e-6f, 0).Normalized().x, 0.0f);
    EXPECT_EQ(Vector4(0, 0, 0, 8).Normalized().w, 1.0f);
    Vector3 v(0, 5, 0);
    v.Normalize();
    EXPECT_EQ(v.y, 1.0f);
}

TEST(Vector, IndexIsBoundsChecked)
{
    Vector3 v(1, 2, 3);
    v[2] = 7;
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_THROW(v[3], IndexOutOfRangeException);
    EXPECT_THROW(v[-1], IndexOutOfRangeException);
    // A const vector goes through the read access, which needs its own bounds check.
    const Vector2 v2(1, 2);
    EXPECT_EQ(v2[1], 2.0f);
    EXPECT_THROW(v2[2], IndexOutOfRangeException);
    EXPECT_THROW(Vector4()[4], IndexOutOfRangeException);
}

TEST(Vector, ImplicitConversionsFillOrDropComponents)
{
    // The = form compiles only while the conversions are implicit. Added components become 0, w
    // included, and going from four to three drops w without dividing by it.
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_EQ(fromTwo.z, 0.0f);
    const Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_EQ(fromThree.y, 2.0f);
    const Vector4 fromThreeW = Vector3(1, 2, 3);
    EXPECT_EQ(fromThreeW.z, 3.0f);
    EXPECT_EQ(fromThreeW.w, 0.0f);
    const Vector3 fromFour = Vector4(1, 2, 3, 4);
    EXPECT_EQ(fromFour.z, 3.0f);
}

TEST(Vector, CrossFollowsTheLeftHandedAxes)
{
    // Each axis crossed with the next in the cycle right, up, forward gives the third; swapping
    // the operands would flip the sign.
    EXPECT_TRUE(Vector3::Cross(Vector3::Right(), Vector3::Up()) == Vector3::Forward());
    EXPECT_TRUE(Vector3::Cross(Vector3::Up(), Vector3::Forward()) == Vector3::Right());
    EXPECT_TRUE(Vector3::Cross(Vector3::Forward(), Vector3::Right()) == Vector3::Up());
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(Vector, Angles)
{
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(-3, 0, 0)), 180.0f);
    // Rounding can push the cosine of parallel vectors just above 1, where an arc cosine returns
    // NaN; the result must be exactly 0.
    EXPECT_EQ(Vector3::Angle(Vector3(1, 1, 1), Vector3(2, 2, 2)), 0.0f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    // Turning forward to right is clockwise seen from above: positive about up.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f);
    // In 2D the positive sense is counterclockwise, right to up, and there is no axis argument to
    // reverse it.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2(1, -1)), -45.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(-1, 1)), 135.0f);
}

TEST(Vector, MovingAndClamping)
{
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::Zero(), Vector3(10, 0, 0), 3) == Vector3(3, 0, 0));
    // The remaining distance 1 is less than the step 3, so the move ends on the target without
    // overshooting.
    EXPECT_TRUE(Vector3::MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3) == Vector3(10, 0, 0));
    EXPECT_TRUE(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 4), 1) == Vector2(0, 1));
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5) == Vector3(0, 3, 4));
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5) == Vector3(0, 3, 0));
    EXPECT_TRUE(Vector3::Lerp(Vector3(0, 0, 0), Vector3(10, 20, 30), 1.5f) == Vector3(10, 20, 30));
    EXPECT_TRUE(Vector3::LerpUnclamped(Vector3(0, 0, 0), Vector3(10, 20, 30), 1.5f) == Vector3(15, 30, 45));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(3, 1, 1)), 2.0f);
    EXPECT_TRUE(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 0, 4)) == Vector3(1, 0, -2));
    EXPECT_TRUE(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 0, 4)) == Vector3(3, 5, 4));
    EXPECT_TRUE(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)) == Vector3(2, 0, -3));
}

TEST(Vector, ProjectionAndReflection)
{
    // The direction need not have unit length: the dot product 8 over the squared length 4 gives
    // 2, and 2 * (0, 2, 0) = (0, 4, 0).
    EXPECT_TRUE(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)) == Vector3(0, 4, 0));
    EXPECT_TRUE(Vector3::Project(Vector3(3, 4, 5), Vector3::Zero()) == Vector3::Zero());
    EXPECT_TRUE(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3(0, 2, 0)) == Vector3(3, 0, 5));
    // With a zero normal the projection is zero, so taking it away leaves the vector unchanged.
    EXPECT_TRUE(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::Zero()) == Vector3(3, 4, 5));
    EXPECT_TRUE(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()) == Vector3(1, 1, 0));
    // The dot product is -2, so x becomes 2 - 2 * (-2) * (-1) = -2. Flipping the normal gives the
    // same result, as it enters twice.
    EXPECT_TRUE(Vector2::Reflect(Vector2(2, 3), Vector2::Left()) == Vector2(-2, 3));
    EXPECT_TRUE(Vector2::Perpendicular(Vector2(1, 0)) == Vector2(0, 1));
}

TEST(Vector, SlerpTurnsDirectionAndLerpsLength)
{
    // The length goes halfway from 2 to 4, which is 3, and the direction turns halfway, 45 degrees
    // between x and z.
    EXPECT_TRUE(Vector3::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f) == Vector3(kHalfSqrt2, 0, kHalfSqrt2) * 3.0f);
    EXPECT_TRUE(Vector3::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 7.0f) == Vector3(0, 0, 4));
    // Opposite directions still turn through a half circle at right angles.
    const Vector3 half = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
    // Many half circles join opposite directions, so the length and the right angle to x are
    // checked, not the side taken.
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(half.x, 0.0f, 1e-6f);
    // A zero vector has no direction to turn from, so the blend is a straight one.
    EXPECT_TRUE(Vector3::Slerp(Vector3::Zero(), Vector3(0, 2, 0), 0.5f) == Vector3(0, 1, 0));
}

TEST(Vector, SmoothDampReachesTheTarget)
{
    Vector3 position(0, 0, 0);
    Vector3 velocity;
    const Vector3 target(3, -4, 12);
    // The velocity is carried from call to call and must not be reset between steps. The 300 steps
    // cover 5 seconds, 20 times the smoothing time.
    for (int i = 0; i < 300; ++i)
    {
        position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        // The target lies sqrt(9 + 16 + 144) = 13 from the start, so a greater distance means
        // overshooting. ASSERT ends the test at the first bad step and avoids repeating the
        // failure.
        ASSERT_LE(Vector3::Distance(Vector3::Zero(), position), 13.0f + 1e-4f);
    }
    EXPECT_LT(Vector3::Distance(position, target), 1e-3f);

    Vector2 still(1, 1);
    Vector2 stillVelocity;
    // With no time elapsed, a velocity worked out as distance over time would be 0 / 0, and a NaN
    // stored there would spoil later calls.
    still = Vector2::SmoothDamp(still, Vector2(1, 1), stillVelocity, 0.25f, Mathf::Infinity, 0.0f);
    EXPECT_FALSE(std::isnan(stillVelocity.x));
    EXPECT_TRUE(still == Vector2(1, 1));
}

TEST(Vector, TextForms)
{
    EXPECT_EQ(Vector3(1, -2.5f, 3.14159f).ToString(), "(1.0, -2.5, 3.1)");
    EXPECT_EQ(Vector2(0, 10).ToString(), "(0.0, 10.0)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.0, 2.0, 3.0, 4.0)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString("F3"), "(1.000, 2.000, 3.000)");
    EXPECT_EQ(Vector2(0.5f, 2).ToString(""), "(0.5, 2.0)");
}

TEST(Vector, SignedZerosHashAlike)
{
    EXPECT_EQ(Vector3(0, -0.0f, 1).GetHashCode(), Vector3(-0.0f, 0, 1).GetHashCode());
    EXPECT_EQ(Vector2(-0.0f, 2).GetHashCode(), Vector2(0, 2).GetHashCode());
    // Swapping components changes the hash for this pair, which a plain sum of the component
    // hashes would not do.
    EXPECT_NE(Vector3(1, 2, 3).GetHashCode(), Vector3(3, 2, 1).GetHashCode());
}
