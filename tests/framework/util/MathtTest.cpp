/*
 * Checks the Matht functions with tables of inputs and expected results: rounding and integer
 * arithmetic, angles, interpolation, 2D and 3D geometry, ratings and quadratic roots. The
 * functions are called without any shared state, so each test stands alone and needs no fixture.
 * Much of the weight is on limits, such as NaN, infinity, integer overflow, zero lengths and
 * parallel lines, where a plain formula would divide by zero or wrap. Several functions return
 * extra results through reference arguments, and those are checked on failure too.
 */
#include "framework/util/Matht.h"

#include "engine/base/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QBTools;
using Engine::Vector2;
using Engine::Vector3;

namespace
{

constexpr float c_Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float c_Inf = std::numeric_limits<float>::infinity();
constexpr int32_t c_IntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t c_IntMin = std::numeric_limits<int32_t>::min();

// Compares each component with a small tolerance, for results that pass through sines, cosines or
// divisions and may miss the exact number slightly.
void ExpectVector(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(MathtTest, RoundingTiesAndCheckedConversions)
{
    struct Case
    {
        float f;
        int32_t awayFromZero;
        int32_t towardZero;
    };
    // The two functions differ only on ties: 2.5 goes to 3 or 2, while 2.6 goes to 3 in both. NaN
    // gives 0, and values beyond the int32_t range, such as 3e9, stop at its nearest end; a plain
    // C++ cast of these would be undefined.
    const Case cases[] = {{2.5f, 3, 2},
                          {-2.5f, -3, -2},
                          {2.6f, 3, 3},
                          {2.4f, 2, 2},
                          {-2.6f, -3, -3},
                          {0.5f, 1, 0},
                          {0.0f, 0, 0},
                          {c_Nan, 0, 0},
                          {c_Inf, c_IntMax, c_IntMax},
                          {-c_Inf, c_IntMin, c_IntMin},
                          {3e9f, c_IntMax, c_IntMax}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Matht::RoundToInt(c.f), c.awayFromZero) << c.f;
        EXPECT_EQ(Matht::RoundDownToInt(c.f), c.towardZero) << c.f;
    }
}

TEST(MathtTest, IntegerHelpersWrapInsteadOfOverflowing)
{
    // Powers of two map to themselves and others to the next one up. Zero gives 1.
    const std::pair<int32_t, int32_t> pow2[] = {{0, 1}, {1, 1}, {5, 8}, {8, 8}, {1024, 1024}, {1025, 2048}};
    for (const auto& [n, expected] : pow2)
        EXPECT_EQ(Matht::SupOrEgalPow2(n), expected) << n;
    EXPECT_EQ(Matht::SupOrEgalPow2(c_IntMin), c_IntMin); // no overflow on the way

    // Values below 1 give 1. The true 13! is 6227020800, which does not fit; less 2^32 =
    // 4294967296 it leaves 1932053504.
    const std::pair<int32_t, int32_t> factorials[] = {{-3, 1}, {0, 1}, {1, 1}, {5, 120}, {13, 1932053504}};
    for (const auto& [a, expected] : factorials)
        EXPECT_EQ(Matht::Factorial(a), expected) << a;

    struct Adjust
    {
        int32_t step, current, max, expected;
    };
    // The index wraps at both ends: 4 + 1 = 5 becomes 0, and 0 - 1 becomes 4 for a size of 5. A
    // size of 0 gives 0 instead of a division by zero.
    const Adjust adjusts[] = {{1, 4, 5, 0},         {-1, 0, 5, 4},      {2, 1, 5, 3},
                              {0, 3, 0, 0},         {7, 2, 0, 0},         // no index to wrap into
                              {1, c_IntMin, -1, 0}, {c_IntMax, 1, 1, 0}}; // 32-bit wrap, no quotient overflow
    for (const Adjust& a : adjusts)
        EXPECT_EQ(Matht::AdjustIdx(a.step, a.current, a.max), a.expected) << a.step << " " << a.current << " " << a.max;
}

TEST(MathtTest, DirectionAnglesAndTurns)
{
    // The last vector points at 45 degrees, but its squared length is only 0.0002, so it counts as
    // having no direction and gives 0.
    const std::pair<Vector2, float> directions[] = {{{1.0f, 0.0f}, 0.0f},
                                                    {{0.0f, 1.0f}, 90.0f},
                                                    {{0.0f, -1.0f}, -90.0f},
                                                    {{-1.0f, 0.0f}, 180.0f},
                                                    {{0.01f, 0.01f}, 0.0f}}; // squared length below 0.001
    for (const auto& [v, degrees] : directions)
        EXPECT_FLOAT_EQ(Matht::GetRotationDeg(v), degrees) << v.ToString();

    // XZ angles start at the z axis and grow toward x, unlike the XY angles, which start at x.
    EXPECT_FLOAT_EQ(Matht::GetRotationDegXZ({1.0f, 0.0f, 0.0f}), 90.0f);
    EXPECT_FLOAT_EQ(Matht::GetRotationDegXZ({0.0f, 0.0f, 1.0f}), 0.0f);
    // Only y is set, so there is no direction within the XZ plane; the result is then a quarter
    // turn, not 0.
    EXPECT_FLOAT_EQ(Matht::GetRotationRadXZ({0.0f, 2.0f, 0.0f}), Engine::Mathf::PI / 2.0f);
    // The z of 7 is ignored.
    EXPECT_FLOAT_EQ(Matht::GetRotationDegXY({0.0f, -3.0f, 7.0f}), -90.0f);
    // Turns z toward x, the same sense in which GetRotationDegXZ grows.
    ExpectVector(Matht::RotateDegXZ({0.0f, 0.0f, 1.0f}, 90.0f), {1.0f, 0.0f, 0.0f});
    // The z of 5 is dropped: the result lies in the XY plane with z = 0.
    ExpectVector(Matht::RotateDegXY({1.0f, 0.0f, 5.0f}, 90.0f), {0.0f, 1.0f, 0.0f});
    ExpectVector(Matht::RotateVector(Vector3(1.0f, 0.0f, 0.0f), Vector3::Up(), 90.0f), {0.0f, 0.0f, -1.0f});

    // The 2D form measures clockwise from the first vector and stays positive, so a quarter turn
    // to the left reads as 270.
    EXPECT_FLOAT_EQ(Matht::ComputeOrientedAngle(Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f)), 270.0f);
    EXPECT_FLOAT_EQ(Matht::ComputeOrientedAngle(Vector2(1.0f, 0.0f), Vector2(0.0f, -1.0f)), 90.0f);
    const Vector3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f);
    // The 3D form is signed instead. The cross product of x and y points forward, so an up vector
    // on that side gives +90 and the opposite one -90.
    EXPECT_FLOAT_EQ(Matht::ComputeOrientedAngle(x, y, Vector3::Forward()), 90.0f);
    EXPECT_FLOAT_EQ(Matht::ComputeOrientedAngle(x, y, Vector3::Back()), -90.0f);
    EXPECT_EQ(Matht::ComputeOrientedAngle(x, y, x), 0.0f); // up perpendicular to the cross product
    EXPECT_FLOAT_EQ(Matht::ComputeOrientedAngle(x, x * 2.0f, y), 0.0f);
    // Only the directions count, not where the segments lie: (1, 0, 0) against (0, -1, 0).
    EXPECT_FLOAT_EQ(Matht::AngleBetweenSegments({}, x, {5.0f, 5.0f, 5.0f}, {5.0f, 4.0f, 5.0f}), 90.0f);
}

TEST(MathtTest, AngleRangeAndSmoothing)
{
    // Negative angles come back into range as -30 + 360 = 330, and 725 loses two full turns.
    // Infinity has no remainder and gives 0.
    const std::pair<float, float> limits[] = {{-30.0f, 330.0f}, {725.0f, 5.0f}, {360.0f, 0.0f},
                                              {c_Inf, 0.0f},    {-c_Inf, 0.0f}, {1e30f, std::fmod(1e30f, 360.0f)}};
    for (const auto& [angle, expected] : limits)
    {
        // The function changes its argument in place, so it works on a copy of the table entry.
        float a = angle;
        Matht::LimitAngleRange360(a); // never loops for ever
        EXPECT_EQ(a, expected) << angle;
    }
    float nan = c_Nan;
    Matht::LimitAngleRange360(nan);
    EXPECT_TRUE(std::isnan(nan));

    // Smoothing takes the short way across 0: the gap is 20 degrees, and half of it from 350
    // reaches 360, reported as 0. Averaging the numbers would give 180.
    EXPECT_EQ(Matht::SmoothAngle(350.0f, 10.0f, 0.5f), 0.0f);
    EXPECT_EQ(Matht::SmoothAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_EQ(Matht::SmoothAngle(0.0f, 90.0f, 0.5f), 45.0f);

    EXPECT_EQ(Matht::Slerp(2.0f, 4.0f, 0.5f), 3.0f);
    // A factor outside 0 to 1 is clamped, so the result never leaves the two end values.
    EXPECT_EQ(Matht::Slerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Matht::Slerp(2.0f, 4.0f, 7.0f), 4.0f);
    // The curve follows a sine rather than a straight line: (1 - cos(45 degrees)) / 2 = 0.1464.
    EXPECT_EQ(Matht::Slerp(0.0f, 1.0f, 0.25f), 0.1464466154575348f); // sin and sums in single precision
    // The curve runs between the two middle values, 1 at factor 0 and 3 at factor 1; the outer
    // values 0 and 4 are not reached.
    EXPECT_EQ(Matht::Cerp(0.0f, 1.0f, 3.0f, 4.0f, 0.0f), 1.0f);
    EXPECT_EQ(Matht::Cerp(0.0f, 1.0f, 3.0f, 4.0f, 1.0f), 3.0f);
    EXPECT_EQ(Matht::LimitValue(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Matht::LimitValue(0.5f, 2.0f, 1.0f), 1.0f); // max wins
}

TEST(MathtTest, SegmentIntersections)
{
    struct Case
    {
        Vector2 a1, a2, b1, b2;
        Matht::EResult result;
        Vector2 point;
    };
    // In the last case the lines y = x and y = 4 - x meet at (2, 2), but the second segment ends
    // at x = 1.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, Matht::EResult::Intersect, {1, 1}},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, Matht::EResult::Parallel, {0, 0}},      // overlapping collinear
        {{0, 0}, {1, 1}, {5, 5}, {6, 7}, Matht::EResult::DontIntersect, {0, 0}}, // boxes apart
        {{0, 0}, {4, 0}, {1, 1}, {2, 3}, Matht::EResult::DontIntersect, {0, 0}}, // boxes overlap on x only
        {{0, 0}, {4, 4}, {0, 4}, {1, 3}, Matht::EResult::DontIntersect, {0, 0}}, // lines meet beyond segment 2
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so a function that left the point untouched on a miss
        // would be noticed.
        Vector2 point(9.0f, 9.0f);
        EXPECT_EQ(Matht::SegmentsIntersect(c.a1, c.a2, c.b1, c.b2, 0.0001f, point), c.result) << c.a1.ToString();
        EXPECT_EQ(point.x, c.point.x);
        EXPECT_EQ(point.y, c.point.y);
    }

    // 3D: the XY test is parallel (both segments vertical in XY), so the XZ result decides.
    Vector3 point;
    EXPECT_EQ(Matht::SegmentsIntersect(Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(-1, 0, 1), Vector3(1, 0, 1), 0.0001f,
                                       point),
              Matht::EResult::Intersect);
    // Seen in XZ, the first segment runs along x = 0 and the second along z = 1.
    ExpectVector(point, {0.0f, 0.0f, 1.0f});
    // Both intersect: x and y from the XY test, z from the XZ test.
    EXPECT_EQ(Matht::SegmentsIntersect(Vector3(0, 0, 0), Vector3(2, 2, 2), Vector3(0, 2, 2), Vector3(2, 0, 0), 0.0001f,
                                       point),
              Matht::EResult::Intersect);
    ExpectVector(point, {1.0f, 1.0f, 1.0f});
}

TEST(MathtTest, CirclesAreasAndDistances)
{
    float i1x, i1y, i2x, i2y;
    EXPECT_TRUE(Matht::CircleSegmentIntersect(0, 0, 1, -2, 0, 2, 0, i1x, i1y, i2x, i2y));
    // The point nearer the end of the segment comes first, here (1, 0) before (-1, 0).
    EXPECT_EQ(Vector2(i1x, i1y), Vector2(1, 0));
    EXPECT_EQ(Vector2(i2x, i2y), Vector2(-1, 0));
    EXPECT_FALSE(Matht::CircleSegmentIntersect(0, 0, 1, -2, 2, 2, 2, i1x, i1y, i2x, i2y));
    // On a miss the outputs are set to 0 and do not keep the earlier hit.
    EXPECT_EQ(Vector2(i1x, i1y), Vector2(0, 0));
    Vector3 p1, p2;
    // Height is ignored: the circle is at y = 5 and the segment at y = 9, and the results have y =
    // 0.
    EXPECT_TRUE(Matht::CircleSegmentIntersectXZ({0, 5, 0}, 1, {0, 9, -3}, {0, 9, 3}, p1, p2));
    ExpectVector(p1, {0, 0, 1});
    ExpectVector(p2, {0, 0, -1});

    const Vector2 p(0, 0), q(1, 0), r(0, 1);
    // p is the corner shared by the sides to q and r, so the fourth corner is q + r - p = (1, 1),
    // and the border counts as inside.
    EXPECT_TRUE(Matht::ParallelogramContainsPoint(p, q, r, {1, 1}));
    EXPECT_TRUE(Matht::ParallelogramContainsPoint(p, q, r, {0.5f, 0.5f}));
    EXPECT_FALSE(Matht::ParallelogramContainsPoint(p, q, r, {1.5f, 0.5f}));
    EXPECT_TRUE(Matht::IsInTriangle(q, p, q, r));            // a vertex
    EXPECT_TRUE(Matht::IsInTriangle({0.5f, 0.0f}, p, q, r)); // on an edge
    // The long edge is x + y = 1, and 0.6 + 0.6 = 1.2 lies beyond it.
    EXPECT_FALSE(Matht::IsInTriangle({0.6f, 0.6f}, p, q, r));
    EXPECT_FALSE(Matht::IsInTriangle({2, 2}, {2, 2}, {2, 2}, {2, 2})); // degenerate
    EXPECT_GT(Matht::IsInLeftSide({0, 0}, {1, 0}, {0, 1}), 0.0f);

    bool inSeg = false;
    float ratio = -1.0f;
    Vector3 projection;
    // The point (1, 1, 0) projects onto the middle of the segment, (1, 0, 0), which is 1 away.
    EXPECT_EQ(Matht::GetSqrDistance({0, 0, 0}, {2, 0, 0}, {1, 1, 0}, inSeg, ratio, projection), 1.0f);
    EXPECT_TRUE(inSeg);
    EXPECT_EQ(ratio, 0.5f);
    ExpectVector(projection, {1, 0, 0});
    // The projection falls past the end, so the ratio stops at 1 and the distance is taken from
    // (2, 0, 0): 2 squared is 4.
    EXPECT_EQ(Matht::GetSqrDistance({0, 0, 0}, {2, 0, 0}, {4, 0, 0}, inSeg, ratio, projection), 4.0f);
    EXPECT_FALSE(inSeg);
    EXPECT_EQ(ratio, 1.0f);
    // Both ends are the same, so the distance is to that single point: (0, 3, 4) has length 5.
    EXPECT_EQ(Matht::GetDistance({1, 1, 1}, {1, 1, 1}, {1, 4, 5}, inSeg, ratio, projection), 5.0f); // no length

    // Above the rectangle: moved along the line from the centre onto the top edge.
    const Vector2 clipped = Matht::ClipToRect({2, 4}, Engine::Rect(-1, -1, 2, 2));
    // The rectangle is given by corner and size, so it spans -1 to 1 around the origin. The y of 4
    // must shrink to 1, and the same factor 1/4 takes x from 2 to 0.5.
    EXPECT_EQ(clipped.x, 0.5f);
    EXPECT_EQ(clipped.y, 1.0f);
    EXPECT_EQ(Matht::ClipToRect({0.5f, 0.25f}, Engine::Rect(-1, -1, 2, 2)), Vector2(0.5f, 0.25f));
    // The corners may come in any order on each axis. The last argument shrinks the box: 0.5
    // leaves 0.5 to 1.5, which holds 1, while 1.5 in the next line leaves nothing.
    EXPECT_TRUE(Matht::IsBetween({1, 1, 1}, {0, 2, 0}, {2, 0, 2}, 0.5f));
    EXPECT_FALSE(Matht::IsBetween({1, 1, 1}, {0, 0, 0}, {2, 2, 2}, 1.5f));
}

TEST(MathtTest, InterpolationAndComparisons)
{
    // With equal bounds there is no range to divide by, so a fallback is returned: 0, or the last
    // argument when given.
    EXPECT_EQ(Matht::GetMu(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_EQ(Matht::GetMu(2.0f, 2.0f, 5.0f, 1e-8f, 0.75f), 0.75f);
    // (3 - 2) / (6 - 2) = 0.25.
    EXPECT_EQ(Matht::GetMu(2.0f, 6.0f, 3.0f), 0.25f);
    // The last two arguments are a start and a length: (0.5 - 0.25) / 0.5 = 0.5. Before the start
    // the result stays at 0.
    EXPECT_EQ(Matht::ComputeSubT(0.5f, 0.25f, 0.5f), 0.5f);
    EXPECT_EQ(Matht::ComputeSubT(0.1f, 0.25f, 0.5f), 0.0f);
    // 3 lies a quarter of the way from 2 to 6, and a quarter of the way from 10 to 20 is 12.5.
    EXPECT_EQ(Matht::LinearInterpolation(3.0f, 2.0f, 6.0f, 10.0f, 20.0f), 12.5f);
    // x and z are each mapped to 0 to 1 while y passes through unchanged.
    ExpectVector(Matht::LinearInterpolationXZ({3, 9, 3}, {2, 0, 2}, {6, 0, 6}), {0.25f, 9, 0.25f});
    const Engine::Color grey = Matht::ConvertToGreyScale({1.0f, 0.0f, 0.0f, 0.5f});
    // Only red is set, so the grey equals the weight of red; alpha is kept.
    EXPECT_EQ(grey.r, 0.2125f);
    EXPECT_EQ(grey.b, 0.2125f);
    EXPECT_EQ(grey.a, 0.5f);

    EXPECT_TRUE(Matht::MoreOrLessEquals(1.0, 1.001));
    EXPECT_FALSE(Matht::MoreOrLessEquals(1.0, 1.002));
    EXPECT_TRUE(Matht::MoreOrLessEquals(1.0f, 1.0009f));
    EXPECT_FALSE(Matht::MoreOrLessEquals(1.0f, 1.001f)); // 1.001f - 1 is 0.00100005 in single precision
    EXPECT_TRUE(Matht::MoreOrLessEquals(Vector3(0, 0, 0), Vector3(0.0009f, 0, 0)));
    EXPECT_FALSE(Matht::MoreOrLessEquals(Vector3(0, 0, 0), Vector3(0.0011f, 0, 0)));
    // The offset has length 5, equal to the tolerance, and still passes.
    EXPECT_TRUE(Matht::MoreOrLessEquals(Vector3(0, 0, 0), Vector3(0, 3, 4), 5.0));
}

TEST(MathtTest, EloRatingsAndQuadraticRoots)
{
    EXPECT_EQ(Matht::EloValuation(1500, 1500), 0.5f);
    // The change is factor * (score - expected): 32 * (1 - 0.5) = 16 for a win, the opposite for a
    // loss, and 0 for a tie between equals.
    EXPECT_EQ(Matht::EloRateAddition(1500, 1500, Matht::EEloGameResult::Win, 32.0f), 16);
    EXPECT_EQ(Matht::EloRateAddition(1500, 1500, Matht::EEloGameResult::Lose, 32.0f), -16);
    float expected = 0.0f;
    EXPECT_EQ(Matht::EloRateAddition(1500, 1500, Matht::EEloGameResult::Tie, 32.0f, expected), 0);
    EXPECT_EQ(expected, 0.5f);
    // 400 points behind gives 1 / (1 + 10) = 0.0909.
    EXPECT_LT(Matht::EloValuation(1500, 1900), 0.1f);
    try
    {
        // 7 is none of the three results used above. A try block is used because the message is
        // checked as well, and the failure after the call catches a missing exception.
        Matht::EloRateAddition(1, 2, static_cast<Matht::EEloGameResult>(7), 1.0f);
        ADD_FAILURE() << "no exception";
    }
    catch (const Engine::NotImplementedException& e)
    {
        EXPECT_EQ(e.Message(), "7");
    }

    struct Case
    {
        float a, b, c;
        Matht::EQuadraticPolynomialResult result;
        float x1, x2;
    };
    using R = Matht::EQuadraticPolynomialResult;
    // The roots come in ascending order even when a is negative, and a single root is written to
    // both outputs. With a = 0 the equation is linear: 2x - 4 = 0 gives 2. No real root, or a
    // constant other than 0, sets both to NaN; all zeros is true for every x and gives 0.
    const Case cases[] = {{1, -3, 2, R::TwoRoots, 1, 2},
                          {-1, 3, -2, R::TwoRoots, 1, 2},
                          {1, -2, 1, R::OneRoot, 1, 1},
                          {1, 0, 1, R::NoRoot, c_Nan, c_Nan},
                          {0, 2, -4, R::OneRoot, 2, 2},
                          {0, 0, 1, R::InvalidPolynomial, c_Nan, c_Nan},
                          {0, 0, 0, R::InfiniteNumberOfRoots, 0, 0}};
    for (const Case& c : cases)
    {
        float x1 = 5.0f, x2 = 5.0f;
        EXPECT_EQ(Matht::SolveQuadraticPolynomialRoots(c.a, c.b, c.c, x1, x2), c.result) << c.a << c.b << c.c;
        // NaN is not equal to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.x1))
        {
            EXPECT_TRUE(std::isnan(x1) && std::isnan(x2));
        }
        else
        {
            EXPECT_EQ(x1, c.x1);
            EXPECT_EQ(x2, c.x2);
        }
    }
}

} // namespace
