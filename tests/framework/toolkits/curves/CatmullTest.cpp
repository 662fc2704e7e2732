/*
 * Checks the curve between its two middle control points, first at single values and then as
 * sampled lists of points. The tests build a curve from four points or from three, read it back
 * through ComputeValue and Sample, and finish by sliding it one point further with UpdateP3.
 * Rejected arguments are observed through the log that the test environment captures.
 */
#include "framework/toolkits/curves/Catmull.h"

#include "tests/framework/toolkits/VectorNear.h"
#include "tests/support/TestEnvironment.h"

using namespace QBTools;
using Engine::Vector3;

namespace
{

using CatmullTest = QuorvaneTest::TestEnvironment;

TEST_F(CatmullTest, ValuesRunFromP1ToP2)
{
    const Catmull curve(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 1, 0), Vector3(3, 3, 0));
    EXPECT_VEC3_NEAR(curve.ComputeValue(0), Vector3(1, 0, 0), 1e-6f);
    EXPECT_VEC3_NEAR(curve.ComputeValue(1), Vector3(2, 1, 0), 1e-6f);
    // 0.5 x (2 P1 + (P2 - P0) / 2 + (2 P0 - 5 P1 + 4 P2 - P3) / 4 + (3 P1 - P0 - 3 P2 + P3) / 8)
    EXPECT_VEC3_NEAR(curve.ComputeValue(0.5f), Vector3(1.5f, 0.375f, 0), 1e-6f);
}

TEST_F(CatmullTest, SampleWithAndWithoutTheLastPoint)
{
    const Catmull curve(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 2, 0), Vector3(4, 2, 0));
    std::vector<Vector3> points{Vector3(9, 9, 9)};
    // Four steps with the end point give t = 0, 0.25, 0.5, 0.75 and 1, so five points join the one
    // already there.
    curve.Sample(&points, 4, true);
    ASSERT_EQ(points.size(), 6u); // appended after what the list held
    EXPECT_VEC3_NEAR(points[1], curve.P1(), 1e-6f);
    EXPECT_VEC3_NEAR(points[5], curve.P2(), 1e-6f);

    std::shared_ptr<std::vector<Vector3>> made;
    curve.Sample(made, 4, false);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 4u);
    // Without the end point the last sample is one step short, at t = 3/4.
    EXPECT_VEC3_NEAR(made->back(), curve.ComputeValue(0.75f), 1e-6f);
}

TEST_F(CatmullTest, SampleRefusals)
{
    const Catmull curve;
    curve.Sample(nullptr, 4, true);
    EXPECT_TRUE(m_Log.Contains("Error - Catmull.Sample() failed - List<Vector3> points is null"));
    std::vector<Vector3> points;
    for (int amount : {0, -2})
        curve.Sample(&points, amount, true);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(m_Log.Contains("Catmull.Sample() failed - sampleAmount must be positive and non null to prevent "
                               "division by zero - sampleAmount: 0"));
    EXPECT_TRUE(m_Log.Contains("sampleAmount: -2"));
}

TEST_F(CatmullTest, FromAlmostByToOnTheMidpointIsStraight)
{
    const Vector3 from(0, 0, 0);
    const Vector3 to(4, 2, 0);
    auto curve = Engine::New<Catmull>(from, (from + to) / 2.0f, to);
    // The outer points lie half the span beyond each end: here P0 is (-2, -1, 0) and P3 is (6, 3,
    // 0).
    EXPECT_VEC3_NEAR(curve->P0(), from - (to - from) / 2.0f, 1e-6f);
    EXPECT_VEC3_NEAR(curve->P3(), to + (to - from) / 2.0f, 1e-6f);
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
    {
        const Vector3 p = curve->ComputeValue(t);
        // A zero cross product means that p lies on the line through both ends.
        EXPECT_NEAR(Vector3::Cross(p - from, to - from).Magnitude(), 0.0f, 1e-5f) << t;
    }

    // UpdateP3 shifts the control points by one: the old P1 becomes P0 and the old P2 becomes P1.
    curve->UpdateP3(Vector3(7, 7, 7));
    EXPECT_VEC3_NEAR(curve->P0(), from, 0.0f);
    EXPECT_VEC3_NEAR(curve->P1(), to, 0.0f);
    EXPECT_VEC3_NEAR(curve->P3(), Vector3(7, 7, 7), 0.0f);
}

} // namespace
