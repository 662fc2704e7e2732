/*
 * Draws debug arrows and crosses and inspects the line segments that DebugDraw has recorded for
 * them. The recorded list is shared and grows with each shape, so the fixture resets it around
 * each test, and a test that compares several shapes empties it with Restart. The expected points
 * are worked out from the size of the shape, with a small tolerance for rounding.
 */
#include "framework/input/DebugDrawTools.h"

#include "engine/render/DebugDraw.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>

namespace
{

using Engine::DebugDraw;
using Engine::DebugLine;
using Engine::Vector3;
using QBTools::DebugDrawTools;

class DebugDrawToolsTest : public QuorvaneTest::TestEnvironment
{
protected:
    DebugDrawToolsTest()
    {
        DebugDraw::ResetForTests();
        DebugDraw::SetEnabled(true);
    }
    ~DebugDrawToolsTest() override { DebugDraw::ResetForTests(); }

    // Drops the lines drawn so far.
    static void Restart()
    {
        DebugDraw::SetEnabled(false);
        DebugDraw::SetEnabled(true);
    }
    static float Length(const DebugLine& line) { return (line.end - line.start).Magnitude(); }
};

// Compares component by component. A NaN fails as well, which the zero-length test relies on. A
// failure is reported at the line in this helper, not at the caller's.
void ExpectNear(const Vector3& got, const Vector3& expected)
{
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

TEST_F(DebugDrawToolsTest, AMarginShortensOnlyAnArrowLongerThanTwice)
{
    // The margin is 1 at each end. An arrow of 1.5 is not longer than 2 and is drawn whole; one of
    // 3 loses 1 at both ends and runs from 1 to 2.
    const struct
    {
        float length;
        Vector3 from, to;
    } cases[] = {{1.5f, Vector3(0, 0, 0), Vector3(1.5f, 0, 0)}, {3, Vector3(1, 0, 0), Vector3(2, 0, 0)}};
    for (const auto& c : cases)
    {
        Restart();
        DebugDrawTools::DrawArrow(1, Vector3(0, 0, 0), Vector3(c.length, 0, 0));
        const std::vector<DebugLine>& lines = DebugDraw::Lines();
        ASSERT_EQ(lines.size(), 3u) << c.length;
        ExpectNear(lines[0].start, c.from);
        ExpectNear(lines[0].end, c.to);
        // The head: back along the shaft and out to either side, level with the ground.
        for (size_t i = 1; i < 3; ++i)
        {
            ExpectNear(lines[i].start, c.to);
            // One unit back and one to the side gives sqrt(1 + 1).
            EXPECT_NEAR(Length(lines[i]), std::sqrt(2.0f), 1e-5f);
            EXPECT_NEAR(lines[i].end.y, 0, 1e-6f);
            EXPECT_NEAR(lines[i].end.x, c.to.x - 1, 1e-5f);
        }
        EXPECT_NEAR(lines[1].end.z, -lines[2].end.z, 1e-6f);
    }
}

TEST_F(DebugDrawToolsTest, TheArrowSizeScalesTheHeadAndAWideArrowHasTwoShafts)
{
    DebugDrawTools::DrawArrow(Vector3(0, 0, 0), Vector3(0, 0, 4), 2);
    ASSERT_EQ(DebugDraw::Lines().size(), 3u);
    EXPECT_NEAR(Length(DebugDraw::Lines()[1]), 2 * std::sqrt(2.0f), 1e-5f);

    Restart();
    DebugDrawTools::DrawWideArrow(Vector3(0, 0, 0), Vector3(0, 0, 4), 0.5f);
    const std::vector<DebugLine>& lines = DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Side vector (-1, 0, 0) for an arrow along +z: the shafts start half a unit to either side and end where the
    // head lines end.
    EXPECT_NEAR(std::fabs(lines[0].start.x), 0.5f, 1e-5f);
    EXPECT_NEAR(lines[0].start.x, -lines[1].start.x, 1e-5f);
    // The pairs cross over: the first shaft meets the last head line and the second shaft meets
    // the first one.
    ExpectNear(lines[0].end, lines[3].end);
    ExpectNear(lines[1].end, lines[2].end);

    Restart();
    // Shorter than twice the margin, yet still drawn with its full four lines.
    DebugDrawTools::DrawWideArrow(1, Vector3(0, 0, 0), Vector3(0, 0, 1.5f));
    EXPECT_EQ(DebugDraw::Lines().size(), 4u);
}

TEST_F(DebugDrawToolsTest, UprightAndZeroLengthArrowsStayFinite)
{
    // An arrow straight up is parallel to the vertical, so a cross product of the two would be
    // zero. The side must still be a unit vector at right angles to it.
    const Vector3 side = DebugDrawTools::Side(Vector3(0, 1, 0));
    EXPECT_NEAR(side.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(side, Vector3(0, 1, 0)), 0, 1e-6f);
    // Points about 1e-6 apart count as the same point and give no direction.
    EXPECT_EQ(DebugDrawTools::Direction(Vector3(1, 1, 1), Vector3(1, 1, 1.000001f)), Vector3::Zero());

    DebugDrawTools::DrawArrow(Vector3(1, 1, 1), Vector3(1, 1, 1));
    for (const DebugLine& line : DebugDraw::Lines())
        ExpectNear(line.end, Vector3(1, 1, 1));
}

TEST_F(DebugDrawToolsTest, ACrossSetsTheColourAndIgnoresTheRadiusSign)
{
    const Vector3 center(1, 2, 3);
    // A radius of -2 reaches 2 to either side of the centre, so each line is 4 long.
    DebugDrawTools::DrawCross(center, -2, Engine::Color::Green());
    const std::vector<DebugLine>& lines = DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const DebugLine& line : lines)
    {
        EXPECT_NEAR(Length(line), 4, 1e-5f);
        ExpectNear((line.start + line.end) * 0.5f, center);
        EXPECT_EQ(line.color, Engine::Color::Green());
    }
    EXPECT_EQ(DebugDraw::Color(), Engine::Color::Green()) << "the colour stays for the lines that follow";
}

} // namespace
