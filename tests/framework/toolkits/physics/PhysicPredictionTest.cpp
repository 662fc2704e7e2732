/*
 * Checks the static prediction functions against positions, times and counts worked out by hand. A
 * flight advances in fixed steps and ends by a step count, a time or a condition; the velocity
 * searches repeat such flights and adjust the launch to bring their end close to a target. The
 * condition is asked before each step, the start position included, so a start that already meets
 * it gives an empty path. No frames are run: the functions depend on global settings such as the
 * fixed step and gravity, which the fixture and the tests set.
 */
#include "framework/toolkits/physics/PhysicPrediction.h"

#include "engine/base/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "tests/framework/toolkits/VectorNear.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace QBTools;
using Engine::Vector3;

namespace
{

class PhysicPredictionTest : public QuorvaneTest::TestEnvironment
{
protected:
    PhysicPredictionTest()
    {
        Engine::Time::SetFixedDeltaTime(0.02f);
        Engine::Random::InitState(42);
    }
    // Copied before the constructor body runs, so a test that changes gravity later does not
    // change g. dt must stay equal to the fixed step set in the constructor, as expected values
    // are computed from it.
    const Vector3 g = Engine::Physics::Gravity();
    const float dt = 0.02f;
};

// Counts the predictions a search makes: each asks its condition first at elapsed 0.
struct CountingLanding
{
    // Mutable because the call operator is const. The tests read the total from the object they
    // passed in, so a search that worked on a copy of the condition would leave it at 0.
    mutable int predictions = 0;
    bool operator()(const Vector3& p, const Vector3&, float elapsed) const
    {
        if (elapsed == 0.0f) ++predictions;
        return p.y <= 0.0f;
    }
};

TEST_F(PhysicPredictionTest, NintRoundsHalvesToEven)
{
    struct Case
    {
        float value;
        int expected;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Values that no int can hold
    // have fixed results too: NaN gives 0 and 1e20 the largest int.
    const Case cases[] = {{0.5f, 0},
                          {1.5f, 2},
                          {2.5f, 2},
                          {-0.5f, 0},
                          {-1.5f, -2},
                          {0.49f, 0},
                          {0.51f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e20f, std::numeric_limits<int>::max()}};
    for (const Case& c : cases)
        EXPECT_EQ(PhysicPrediction::Nint(c.value), c.expected) << c.value;
}

TEST_F(PhysicPredictionTest, ThreeStepsFromRest)
{
    const Vector3 origin(1, 2, 3);
    const std::vector<Vector3> path = PhysicPrediction::PredictPhysic(origin, Vector3::Zero(), 3);
    ASSERT_EQ(path.size(), 3u);
    // After n steps from rest the offset is g * (n * dt)^2 / 2, the exact fall, with factors 0.5,
    // 2 and 4.5 for n = 1, 2 and 3. The start itself is not recorded, so path[0] is the position
    // after one step.
    EXPECT_VEC3_NEAR(path[0] - origin, g * (dt * dt / 2.0f), 1e-6f);
    EXPECT_VEC3_NEAR(path[1] - origin, g * (2.0f * dt * dt), 1e-6f);
    EXPECT_VEC3_NEAR(path[2] - origin, g * (4.5f * dt * dt), 1e-6f);

    // The velocity carries the body along: x grows by v dt each step.
    const std::vector<Vector3> moving = PhysicPrediction::PredictPhysic(origin, Vector3(5, 0, 0), 2);
    EXPECT_NEAR(moving[1].x, 1.0f + 2.0f * 5.0f * dt, 1e-6f);
    EXPECT_TRUE(PhysicPrediction::PredictPhysic(origin, Vector3::Zero(), 0).empty());
    EXPECT_TRUE(PhysicPrediction::PredictPhysic(origin, Vector3::Zero(), -4).empty());
}

TEST_F(PhysicPredictionTest, TimeGivesNintOfStepsPlusOnePositions)
{
    EXPECT_EQ(PhysicPrediction::PredictPhysic(Vector3::Zero(), Vector3::Zero(), 1.0f).size(), 51u);
    EXPECT_EQ(PhysicPrediction::PredictPhysic(Vector3::Zero(), Vector3::Zero(), 0.01f).size(), 1u); // nint(0.5) = 0
    EXPECT_EQ(PhysicPrediction::PredictPhysic(Vector3::Zero(), Vector3::Zero(), 0.03f).size(), 3u); // nint(1.5) = 2
    EXPECT_TRUE(PhysicPrediction::PredictPhysic(Vector3::Zero(), Vector3::Zero(), -1.0f).empty());
    // 1e9 s would be 5e10 steps, more than an int holds, so the path is cut to c_MaxSteps and an
    // error is logged.
    EXPECT_EQ(PhysicPrediction::PredictPhysic(Vector3::Zero(), Vector3::Zero(), 1e9f).size(),
              static_cast<size_t>(PhysicPrediction::c_MaxSteps));
    EXPECT_TRUE(m_Log.Contains("Error - PhysicPrediction.PredictPhysic() failed - more than 100000 steps asked"));
}

TEST_F(PhysicPredictionTest, ConditionDrivenPredictions)
{
    // True at the start: nothing recorded, the start position returned.
    EXPECT_TRUE(
        PhysicPrediction::PredictPhysic(&PhysicPrediction::YUnderZero, Vector3(0, -1, 0), Vector3::Zero()).empty());
    EXPECT_VEC3_NEAR(PhysicPrediction::PredictPhysicForVelocityPrediction(&PhysicPrediction::YUnderZero,
                                                                          Vector3(0, -1, 0), Vector3(1, 1, 1)),
                     Vector3(0, -1, 0), 0.0f);

    // A throw from y = 1 ends on the first position at or below 0.
    const Vector3 start(0, 1, 0);
    const Vector3 launch(3, 2, 0);
    // The height 1 + 2t - 4.905t^2 is 0.092 after 34 steps (0.68 s) and -0.003 after 35 (0.70 s),
    // so the path holds 35 positions and the last is the landing.
    const std::vector<Vector3> path = PhysicPrediction::PredictPhysic(&PhysicPrediction::YUnderZero, start, launch);
    ASSERT_GE(path.size(), 2u);
    EXPECT_LE(path.back().y, 0.0f);
    EXPECT_GT(path[path.size() - 2].y, 0.0f);
    const std::vector<Vector3> counted = PhysicPrediction::PredictPhysic(start, launch, static_cast<int>(path.size()));
    EXPECT_VEC3_NEAR(counted.back(), path.back(), 0.0f);

    // The out forms: the same end, the time of the steps and the recorded positions.
    float time = 0.0f;
    // The leftover entry shows that the function replaces the contents of the vector instead of
    // appending to them.
    std::vector<Vector3> recorded{Vector3(9, 9, 9)};
    const Vector3 end =
        PhysicPrediction::PredictPhysicForVelocityPrediction(&PhysicPrediction::YUnderZero, start, launch, time);
    EXPECT_VEC3_NEAR(end, path.back(), 0.0f);
    EXPECT_NEAR(time, dt * static_cast<float>(path.size()), 1e-4f);
    PhysicPrediction::PredictPhysicForVelocityPrediction(&PhysicPrediction::YUnderZero, start, launch, recorded);
    EXPECT_EQ(recorded, path);

    // The condition sees the elapsed time before each step.
    std::vector<float> seen;
    auto record = [&seen](const Vector3&, const Vector3&, float elapsed)
    {
        seen.push_back(elapsed);
        // The third call comes after two steps and ends the flight, which gives three recorded
        // times but two positions.
        return seen.size() == 3;
    };
    EXPECT_EQ(PhysicPrediction::PredictPhysic(record, start, launch).size(), 2u);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, dt, 2.0f * dt}));
}

TEST_F(PhysicPredictionTest, ConditionThatNeverHoldsStopsAtTheBound)
{
    Engine::Physics::SetGravity(Vector3::Zero());
    const std::vector<Vector3> path =
        PhysicPrediction::PredictPhysic(&PhysicPrediction::YUnderZero, Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_EQ(path.size(), static_cast<size_t>(PhysicPrediction::c_MaxSteps));
    EXPECT_TRUE(m_Log.Contains("Error - PhysicPrediction.PredictPhysic() failed - the end condition did not hold "
                               "within 100000 steps"));
    Engine::Physics::SetGravity(Vector3(0, 9.81f, 0)); // upward: never lands either
    // Three tries make one flight at the first speed and four refinements, five in all, and each
    // logs the bound. The count checked below adds the single error of the prediction above.
    const Vector3 end = PhysicPrediction::PredictVelocityNeeded(&PhysicPrediction::YUnderZero, 3, Vector3(0, 1, 0),
                                                                Vector3(1, 0, 0), Vector3(10, 0, 0), 0.1f);
    EXPECT_TRUE(std::isfinite(end.x));
    EXPECT_EQ(m_Log.Count("did not hold within 100000 steps"), 1 + 5); // the first speed and tries + 1 refinements
}

TEST_F(PhysicPredictionTest, SearchRefinementCounts)
{
    struct Case
    {
        int tries;
        int predictions;
    };
    // A search makes one flight at the first speed and then tries + 1 refinements, so 3 tries give
    // 1 + 4 = 5 and -1 leaves no refinement. The tolerance of 0 keeps a good landing from ending
    // the search early and changing the count.
    for (const Case c : {Case{-1, 1}, Case{0, 2}, Case{3, 5}})
    {
        CountingLanding landing;
        PhysicPrediction::PredictVelocityNeeded(landing, c.tries, Vector3(0, 0.001f, 0), Vector3(1, 1, 0).Normalized(),
                                                Vector3(10, 0, 0), 0.0f);
        EXPECT_EQ(landing.predictions, c.predictions) << "tries " << c.tries;
    }
    CountingLanding clamped;
    PhysicPrediction::PredictVelocityNeeded(clamped, 5000, Vector3(0, 0.001f, 0), Vector3(1, 1, 0).Normalized(),
                                            Vector3(10, 0, 0), 0.0f);
    EXPECT_EQ(clamped.predictions, 1 + PhysicPrediction::c_MaxSearchTries + 1);
    EXPECT_TRUE(m_Log.Contains("Warning - PhysicPrediction.PredictVelocityNeeded() - tries above 200 are clamped - "
                               "tries: 5000"));
}

TEST_F(PhysicPredictionTest, SearchFindsALaunchTowardTheTarget)
{
    // Slightly above the ground, because from y = 0 the landing condition would hold before the
    // first step and each flight would end at its start.
    const Vector3 origin(0, 0.001f, 0);
    const Vector3 direction = Vector3(1, 1, 0).Normalized();
    const Vector3 target(10, 0, 0);
    float time = 0.0f;
    std::vector<Vector3> trajectory;
    const Vector3 launch =
        PhysicPrediction::PredictVelocityNeeded(&PhysicPrediction::YUnderZero, 25, origin, direction, target, 0.075f);
    EXPECT_NEAR(Vector3::Angle(launch, direction), 0.0f, 1e-3f);
    const Vector3 landing =
        PhysicPrediction::PredictPhysicForVelocityPrediction(&PhysicPrediction::YUnderZero, origin, launch);
    EXPECT_LT(Vector3::Distance(landing, target), 0.3f); // within a step of the target
    // About the range of a 45 degree throw: v^2 / g.
    EXPECT_NEAR(launch.Magnitude(), std::sqrt(10.0f * 9.81f), 0.2f);

    PhysicPrediction::PredictVelocityNeeded(&PhysicPrediction::YUnderZero, 25, origin, direction, target, 0.075f, time);
    // Rising and falling back to the launch height takes 2 * 7 / 9.81 = 1.43 s for a launch near
    // 9.9 at 45 degrees.
    EXPECT_NEAR(time, 2.0f * launch.y / 9.81f, 0.1f);
    PhysicPrediction::PredictVelocityNeeded(&PhysicPrediction::YUnderZero, 25, origin, direction, target, 0.075f,
                                            trajectory);
    ASSERT_FALSE(trajectory.empty());
    EXPECT_LT(Vector3::Distance(trajectory.back(), target), 0.3f);
}

TEST_F(PhysicPredictionTest, SlopeSearchBendsTheDirectionUpward)
{
    const Vector3 target(10, 5, 0);
    auto reachX = [&target](const Vector3& p, const Vector3&, float) { return p.x >= target.x; };
    const Vector3 flat =
        PhysicPrediction::PredictVelocityNeeded(reachX, 10, Vector3::Zero(), Vector3(1, 0, 0), target, 0.075f);
    // This search changes the speed and leaves the slope alone, so a flat direction keeps y at
    // exactly 0.
    EXPECT_EQ(flat.y, 0.0f);
    const Vector3 bent =
        PhysicPrediction::PredictVelocityAndSlopeNeeded(reachX, 10, Vector3::Zero(), Vector3(1, 0, 0), target, 0.075f);
    EXPECT_GT(bent.y, 0.0f);
    const Vector3 flatEnd = PhysicPrediction::PredictPhysicForVelocityPrediction(reachX, Vector3::Zero(), flat);
    const Vector3 bentEnd = PhysicPrediction::PredictPhysicForVelocityPrediction(reachX, Vector3::Zero(), bent);
    // Both flights end at or just past x = 10, so the height there tells which one came closer.
    EXPECT_LT(std::fabs(bentEnd.y - target.y), std::fabs(flatEnd.y - target.y));
}

TEST_F(PhysicPredictionTest, BounceCoefficients)
{
    const Vector3 up(0, 1, 0);
    // Values outside the expected results, so that an output left unwritten would show.
    float friction = -1, reflection = -1;
    // The normal is y, so friction is the ratio along the surface, 1.5 / 3, and reflection the
    // ratio along the normal, 2 / 4. The bounce prediction after it is the inverse and must give
    // back the velocity after the bounce.
    PhysicPrediction::ComputeFrictionAndReflectionCoef(Vector3(3, -4, 0), Vector3(1.5f, 2, 0), up, friction,
                                                       reflection);
    EXPECT_FLOAT_EQ(friction, 0.5f);
    EXPECT_FLOAT_EQ(reflection, 0.5f);
    EXPECT_VEC3_NEAR(PhysicPrediction::PredictBounceVelocity(Vector3(3, -4, 0), up, friction, reflection),
                     Vector3(1.5f, 2, 0), 1e-6f);

    // A part that is zero before the bounce gives a ratio of 0, not NaN.
    PhysicPrediction::ComputeFrictionAndReflectionCoef(Vector3(0, -4, 0), Vector3(1, 3, 0), up, friction, reflection);
    EXPECT_EQ(friction, 0.0f);
    EXPECT_FLOAT_EQ(reflection, 0.75f);
    PhysicPrediction::ComputeFrictionAndReflectionCoef(Vector3(2, 0, 0), Vector3(1, 1, 0), up, friction, reflection);
    EXPECT_FLOAT_EQ(friction, 0.5f);
    EXPECT_EQ(reflection, 0.0f);
}

} // namespace
