/*
 * Checks two generators that walk outward around the origin, one over square rings of grid cells
 * and one along a spiral. Each call to GenerateSnailPos moves the generator on by one position and
 * returns it, so a result depends on the calls before it. The tests therefore set rotation,
 * direction and spacing on a new generator before the first call, then compare positions, ring
 * index and radius with computed values.
 */
#include "framework/toolkits/spirals/CircleSnailGenerator.h"
#include "framework/toolkits/spirals/SquareSnailGenerator.h"

#include "engine/base/Mathf.h"
#include "tests/framework/toolkits/VectorNear.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace QBTools;
using Engine::Vector2;

namespace
{

using SnailGeneratorTest = QuorvaneTest::TestEnvironment;
using EDirection = SnailGenerator::EDirection;

// Advances the caller's generator, so a second call would carry on from where this one stopped.
std::vector<Vector2> Walk(SnailGenerator& generator, int count)
{
    std::vector<Vector2> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(generator.GenerateSnailPos());
    return positions;
}

TEST_F(SnailGeneratorTest, SquareWalksRingByRingInBothSenses)
{
    struct Case
    {
        bool clockwise;
        std::vector<Vector2> expected;
    };
    // The clockwise walk is the other one with x negated. Eight cells make the first ring, and the
    // ninth position steps out to y = 2.
    const Case cases[] = {
        {false, {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {1, 2}, {0, 2}}},
        {true, {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}, {0, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clockwise ? "clockwise" : "counter-clockwise");
        auto square = Engine::New<SquareSnailGenerator>();
        square->SetRotateClockwise(c.clockwise);
        const std::vector<Vector2> walk = Walk(*square, static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < walk.size(); ++i)
            EXPECT_VEC2_NEAR(walk[i], c.expected[i], 0.0f);
        EXPECT_VEC2_NEAR(square->CurrentPosition(), c.expected.back(), 0.0f);
        EXPECT_EQ(square->CrownIndex(), 3);
    }

    // The whole grid around the origin, once each: 8 + 16 cells make the 5 x 5 square without its centre.
    auto square = Engine::New<SquareSnailGenerator>();
    std::vector<Vector2> cells = Walk(*square, 24);
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y)
        {
            const auto count =
                std::count(cells.begin(), cells.end(), Vector2(static_cast<float>(x), static_cast<float>(y)));
            EXPECT_EQ(count, x == 0 && y == 0 ? 0 : 1) << x << ", " << y;
        }
}

TEST_F(SnailGeneratorTest, SquareDirectionIsStoredButTheWalkStartsNorth)
{
    auto square = Engine::New<SquareSnailGenerator>();
    EXPECT_EQ(square->Direction(), EDirection::North);
    square->SetDirection(EDirection::South);
    EXPECT_EQ(square->Direction(), EDirection::South);
    EXPECT_VEC2_NEAR(square->GenerateSnailPos(), Vector2(0, 1), 0.0f);
    EXPECT_VEC2_NEAR(square->GenerateSnailPos(), Vector2(-1, 1), 0.0f);
}

TEST_F(SnailGeneratorTest, CircleStartsNorthThenTurnsAboutOneSpacingAway)
{
    for (bool clockwise : {false, true})
    {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        auto circle = Engine::New<CircleSnailGenerator>();
        circle->SetRotateClockwise(clockwise);
        const Vector2 first = circle->GenerateSnailPos();
        EXPECT_VEC2_NEAR(first, Vector2(0, 1), 1e-6f);
        EXPECT_EQ(circle->CrownIndex(), 1);
        const Vector2 second = circle->GenerateSnailPos();
        // An arc of length 1 at radius 1 turns the walk by 1 radian. The radius grows by 1 over a
        // full turn, hence by 1 / (2 pi) = 0.159 in this step.
        EXPECT_NEAR(second.Magnitude(), 1.0f + 1.0f / (2.0f * Engine::Mathf::PI), 1e-5f);
        EXPECT_NEAR(Vector2::Distance(first, second), 1.0f, 0.2f);
        if (clockwise)
            EXPECT_GT(second.x, 0.0f);
        else
            EXPECT_LT(second.x, 0.0f);
    }

    // The ring index becomes 2 once a whole turn is made.
    auto circle = Engine::New<CircleSnailGenerator>();
    circle->GenerateSnailPos();
    int positions = 1;
    // The limit of 100 ends the loop even if the index never changes.
    while (circle->CrownIndex() == 1 && positions < 100)
    {
        circle->GenerateSnailPos();
        ++positions;
    }
    EXPECT_EQ(circle->CrownIndex(), 2);
    // Each step turns by 1 / radius. Nine steps add up to 6.25 radians, just short of 2 pi = 6.28,
    // and the tenth passes it; the starting position makes eleven.
    EXPECT_EQ(positions, 11); // unit steps on a radius growing from 1: ten of them make the first turn
    EXPECT_GE(circle->CurrentPosition().Magnitude(), 2.0f);
}

TEST_F(SnailGeneratorTest, CircleSpacingAndDirection)
{
    // Spacing 0 or less behaves as 0.001.
    for (float spacing : {0.0f, -3.0f})
    {
        auto circle = Engine::New<CircleSnailGenerator>();
        circle->SetSpacing(spacing);
        circle->SetDirection(EDirection::East);
        // The first position lies at radius 1 whatever the spacing, which shows only in the
        // distance to the next one.
        EXPECT_VEC2_NEAR(circle->GenerateSnailPos(), Vector2(1, 0), 1e-6f);
        const Vector2 second = circle->GenerateSnailPos();
        EXPECT_NEAR(Vector2::Distance(Vector2(1, 0), second), 0.001f, 5e-5f);
    }

    // With Count the angle is measured from the previous position, so the turned angle is added again at each step:
    // the third position lies 1 + 2 radians from the start, not 2.
    auto fixed = Engine::New<CircleSnailGenerator>();
    auto drifting = Engine::New<CircleSnailGenerator>();
    drifting->SetDirection(EDirection::Count);
    drifting->GenerateSnailPos(); // from (0, 0): angle 0, so (1, 0)
    fixed->SetDirection(EDirection::East);
    fixed->GenerateSnailPos();
    const Vector2 fixed2 = fixed->GenerateSnailPos();
    EXPECT_VEC2_NEAR(drifting->GenerateSnailPos(), fixed2, 1e-5f);
    const Vector2 fixed3 = fixed->GenerateSnailPos();
    const Vector2 drifting3 = drifting->GenerateSnailPos();
    // The second step turns by 1 / 1.159 = 0.863, so the fixed walk stands at 1.863 radians and
    // the drifting one at 1 + 1.863 = 2.863. Both are below pi, so atan2 does not wrap and the
    // angles can be subtracted directly.
    EXPECT_NEAR(std::atan2(drifting3.y, drifting3.x) - std::atan2(fixed3.y, fixed3.x), 1.0f, 1e-5f);
    EXPECT_NEAR(drifting3.Magnitude(), fixed3.Magnitude(), 1e-6f);
}

} // namespace
