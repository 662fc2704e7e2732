/*
 * Checks the component that predicts a body's flight and keeps it as a trajectory array, both when
 * it refreshes itself on fixed steps and when a prediction or velocity search is called directly.
 * Tests build it on an inactive object, choose settings, call Start for the creation and
 * first-frame hooks, then Step for refreshes. The order matters because the array gets its length
 * at creation; settings changed afterwards only move the end of a flight inside it. Many expected
 * paths come from the static PhysicPrediction functions, so both must use the same fixed step.
 */
#include "framework/toolkits/physics/PhysicPredictionComponent.h"

#include "engine/base/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "tests/framework/toolkits/VectorNear.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <vector>

using namespace QBTools;
using Engine::Ptr;
using Engine::SceneObject;
using Engine::Vector3;
using ECondition = PhysicPredictionComponent::EDefaultEndCondition;

namespace
{

// One fixed step of 0.02 s per frame of 0.02 s.
class PhysicPredictionComponentTest : public QuorvaneTest::PlayerTest
{
protected:
    PhysicPredictionComponentTest()
    {
        Engine::Time::SetFixedDeltaTime(0.02f);
        Engine::Random::InitState(3);
    }

    // A component on an inactive object, so that its settings are in place before its creation hook.
    Ptr<PhysicPredictionComponent> Make(const Vector3& position = Vector3::Zero())
    {
        m_Object = SceneObject::Create("Predictor");
        m_Object->GetNode().SetPosition(position);
        m_Object->SetActive(false);
        return m_Object->AddComponent<PhysicPredictionComponent>();
    }
    // Activates the object and runs the frame of its first-frame hook (fixed steps come from the next frame on).
    void Start()
    {
        m_Object->SetActive(true);
        Step();
    }
    void Step() { RunFrames(1, 0.02f); }
    // Writes the field through the type registry by name, so renaming m_InitialPosition breaks
    // this helper at run time, not at compile time. A failed ASSERT returns only from the helper;
    // the calling test is marked failed but goes on.
    static void SetInitialPosition(PhysicPredictionComponent& component, const Vector3& position)
    {
        const Engine::FieldInfo* field =
            Engine::TypeRegistry::Find<PhysicPredictionComponent>()->FindField("m_InitialPosition");
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->set(component, Engine::Value(position)));
    }

    // The object of the latest Make call. Start and later position changes act on this one alone,
    // so a test with two components must start the first before it makes the second.
    Ptr<SceneObject> m_Object;
};

// Counts predictions: each asks its condition first at elapsed 0.
struct CountingLanding
{
    // A pointer rather than a counter, so that copies of this functor add to the same total and
    // the test can still read it after handing the functor over.
    int* predictions;
    bool operator()(const Vector3& p, const Vector3&, float elapsed) const
    {
        if (elapsed == 0.0f) ++*predictions;
        return p.y <= 0.0f;
    }
};

TEST_F(PhysicPredictionComponentTest, TrajectoryLengthFollowsTheDefaultCondition)
{
    struct Case
    {
        const char* what;
        ECondition condition;
        float startTime;
        int maxFrames;
        size_t length;
        const char* error;
    };
    // Lengths follow from the 0.02 s step and the component's defaults. DefinedTime gives 10 s /
    // 0.02 s + 1 = 501 entries. FromTimeToTime takes the start time off that: 4 s is 200 steps and
    // leaves 301, while 20 s is 1000 steps and gives -499, which is reported and leaves the array
    // empty. Position conditions and Custom use the maximum frame count, cut to 100000 at the top
    // and to 0 at the bottom.
    const Case cases[] = {
        {"DefinedFrame", ECondition::DefinedFrame, 20, 300, 200, nullptr},
        {"DefinedTime", ECondition::DefinedTime, 20, 300, 501, nullptr},
        {"FromTimeToTime", ECondition::FromTimeToTime, 4, 300, 301, nullptr},
        {"FromTimeToTime starting after its end", ECondition::FromTimeToTime, 20, 300, 0,
         "Error - PhysicPredictionComponent.OnCreate() failed - negative trajectory length: -499"},
        {"YUnderZero", ECondition::YUnderZero, 20, 300, 300, nullptr},
        {"Custom", ECondition::Custom, 20, 7, 7, nullptr},
        {"huge", ECondition::XAfterTargetPosX, 20, 1 << 30, 100000,
         "Error - PhysicPredictionComponent.OnCreate() failed - trajectory length above 100000: 1073741824 - clamped"},
        {"negative", ECondition::ZAfterTargetPosZ, 20, -5, 0, "negative trajectory length: -5"},
        {"outside the enumeration", static_cast<ECondition>(99), 20, 300, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The log gathers messages across cases, so without this an earlier case's error would
        // fail the next case that expects none.
        m_Log.Clear();
        auto component = Make();
        component->SetDefaultEndCondition(c.condition);
        component->SetStartDefinedTime(c.startTime);
        component->SetMaxFrameCount(c.maxFrames);
        Start();
        EXPECT_EQ(component->TrajectoryPos().size(), c.length);
        if (c.error)
            EXPECT_TRUE(m_Log.Contains(c.error));
        else
            EXPECT_TRUE(m_Log.Errors().empty());
        // A refresh with any length, even none, is safe.
        component->SetPredict(true);
        Step();
    }
}

TEST_F(PhysicPredictionComponentTest, FixedStepRefreshFollowsTheStaticRule)
{
    auto component = Make(Vector3(0, 10, 0));
    component->SetDefinedFrame(3);
    component->SetWantedVelocity(Vector3(2, 1, 0));
    component->SetPredict(true);
    Start();
    // The refresh needs this second call: Start only reaches the first-frame hook, and the first
    // fixed step runs here.
    Step();
    const std::vector<Vector3> expected = PhysicPrediction::PredictPhysic(Vector3(0, 10, 0), Vector3(2, 1, 0), 3);
    EXPECT_EQ(component->TrajectoryPos(), expected);

    // Moving the object moves the next refresh.
    m_Object->GetNode().SetPosition(Vector3(5, 10, 0));
    Step();
    EXPECT_VEC3_NEAR(component->TrajectoryPos()[0], expected[0] + Vector3(5, 0, 0), 1e-5f);

    // Without Predict the array is left alone.
    component->SetPredict(false);
    m_Object->GetNode().SetPosition(Vector3::Zero());
    Step();
    // The object is back at x = 0, so a refresh would give x = 2 * 0.02 = 0.04 here; 5.04 shows
    // that the old path was kept.
    EXPECT_VEC3_NEAR(component->TrajectoryPos()[0], expected[0] + Vector3(5, 0, 0), 1e-5f);
}

TEST_F(PhysicPredictionComponentTest, RemainingEntriesRepeatTheLastPosition)
{
    // True at the start: every entry is the start position.
    auto under = Make(Vector3(1, -1, 0));
    under->SetDefaultEndCondition(ECondition::YUnderZero);
    under->SetMaxFrameCount(5);
    under->SetWantedVelocity(Vector3(1, 0, 0));
    under->SetPredict(true);
    Start();
    Step();
    for (const Vector3& p : under->TrajectoryPos())
        EXPECT_VEC3_NEAR(p, Vector3(1, -1, 0), 0.0f);

    // A fall through y = 0 within the array: the landing repeats to the end.
    auto falling = Make(Vector3(0, 0.05f, 0));
    falling->SetDefaultEndCondition(ECondition::YUnderZero);
    falling->SetMaxFrameCount(40);
    falling->SetPredict(true);
    Start();
    Step();
    // With gravity at 9.81 the body has fallen 0.049 after 5 steps and 0.071 after 6, so the
    // landing is the sixth position and the other 34 of the 40 entries repeat it.
    const std::vector<Vector3> landing =
        PhysicPrediction::PredictPhysic(&PhysicPrediction::YUnderZero, Vector3(0, 0.05f, 0), Vector3::Zero());
    ASSERT_LT(landing.size(), 40u);
    // A reference to the component's own array: the checks after the loop read the results of
    // later predictions through it.
    const std::vector<Vector3>& path = falling->TrajectoryPos();
    for (size_t i = 0; i < path.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_VEC3_NEAR(path[i], landing[std::min(i, landing.size() - 1)], 0.0f);
    }

    // The count and time forms record at most the array's length.
    falling->PredictPhysic(Vector3::Zero(), Vector3::Zero(), 2);
    EXPECT_VEC3_NEAR(path[1], path[39], 0.0f);
    EXPECT_NE(path[0], path[1]);
    falling->PredictPhysic(Vector3::Zero(), Vector3::Zero(), 1.0f); // 50 steps asked, 40 kept
    EXPECT_NE(path[38], path[39]);
    falling->PredictPhysic(Vector3(3, 3, 3), Vector3::Zero(), -1);
    EXPECT_VEC3_NEAR(path[39], Vector3(3, 3, 3), 0.0f);
}

TEST_F(PhysicPredictionComponentTest, TimeConditionsStopWhereAStepByStepTestWould)
{
    struct Case
    {
        ECondition condition;
        int frames;
        float time;
    };
    // Settings changed after creation, so that the conditions hold before the array's end.
    for (const Case c : {Case{ECondition::DefinedFrame, 57, 0}, Case{ECondition::DefinedTime, 0, 0.37f},
                         Case{ECondition::DefinedTime, 0, 0.1f}, Case{ECondition::DefinedFrame, 0, 0}})
    {
        SCOPED_TRACE(c.frames);
        SCOPED_TRACE(c.time);
        auto component = Make(Vector3(0, 3, 0));
        component->SetDefaultEndCondition(c.condition);
        component->SetDefinedTime(2.0f);
        component->SetWantedVelocity(Vector3(1, 4, 0));
        Start();
        component->SetDefinedFrame(c.frames);
        component->SetDefinedTime(c.time);
        component->SetPredict(true);
        Step();
        // A copy, because the prediction below overwrites the component's array.
        const std::vector<Vector3> refreshed = component->TrajectoryPos();
        auto stepByStep = [&](const Vector3& p, const Vector3& v, float t)
        {
            return c.condition == ECondition::DefinedFrame ? component->DefinedFrameExceeded(p, v, t)
                                                           : component->DefinedTimedElapsed(p, v, t);
        };
        component->PredictPhysic(stepByStep, Vector3(0, 3, 0), Vector3(1, 4, 0));
        EXPECT_EQ(refreshed, component->TrajectoryPos());
    }
}

TEST_F(PhysicPredictionComponentTest, DelayedPredictionSkipsItsFirstSteps)
{
    auto component = Make(Vector3(0, 100, 0));
    component->SetDefaultEndCondition(ECondition::FromTimeToTime);
    component->SetDefinedTime(0.1f);       // 6 entries - nint(0.04 / 0.02) = 4
    component->SetStartDefinedTime(0.04f); // 2 unrecorded steps
    component->SetPredict(true);
    Start();
    Step();
    const std::vector<Vector3> all = PhysicPrediction::PredictPhysic(Vector3(0, 100, 0), Vector3::Zero(), 6);
    ASSERT_EQ(component->TrajectoryPos().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_VEC3_NEAR(component->TrajectoryPos()[i], all[i + 2], 1e-5f);
    }
}

TEST_F(PhysicPredictionComponentTest, ConditionsOfTheTargetSide)
{
    auto component = Make();
    Start();
    const Vector3 v;
    struct Case
    {
        float initialX, targetX, x;
        bool holds;
    };
    // The side of the start decides the comparison: a start below the target needs x >= 5, a start
    // above it x <= 5. A start equal to the target takes the second form, so with both at 5 the
    // condition holds at 4 but not at 6.
    const Case cases[] = {{0, 5, 4.9f, false}, {0, 5, 5, true}, {10, 5, 5.1f, false}, {10, 5, 5, true},
                          {5, 5, 5, true},     {5, 5, 4, true}, {5, 5, 6, false}};
    for (const Case& c : cases)
    {
        SetInitialPosition(*component, Vector3(c.initialX, 0, c.initialX));
        component->SetTargetPosition(Vector3(c.targetX, 0, c.targetX));
        EXPECT_EQ(component->XAfterTargetPosX(Vector3(c.x, 0, 0), v, 0), c.holds) << c.initialX << " " << c.x;
        EXPECT_EQ(component->ZAfterTargetPosZ(Vector3(0, 0, c.x), v, 0), c.holds) << c.initialX << " " << c.x;
    }
    SetInitialPosition(*component, Vector3(0, 2, 0));
    EXPECT_TRUE(component->YUnderOriginY(Vector3(0, 2, 0), v, 0));
    EXPECT_FALSE(component->YUnderOriginY(Vector3(0, 2.01f, 0), v, 0));
    component->SetDefinedFrame(3);
    // Elapsed time is rounded to the nearest frame, so frame 3 counts as reached just after 0.05
    // s, half a step before its full 0.06 s.
    EXPECT_FALSE(component->DefinedFrameExceeded(v, v, 0.049f)); // nint(2.45) = 2
    EXPECT_TRUE(component->DefinedFrameExceeded(v, v, 0.051f));  // nint(2.55) = 3
    component->SetDefinedTime(1.0f);
    EXPECT_TRUE(component->DefinedTimedElapsed(v, v, 1.0f));
    EXPECT_FALSE(component->DefinedTimedElapsed(v, v, 0.99f));
}

TEST_F(PhysicPredictionComponentTest, VelocitySearch)
{
    auto component = Make();
    component->SetDefaultEndCondition(ECondition::Custom);
    Start();
    Step();
    component->SetTargetPosition(Vector3(10, 0, 0));
    const Vector3 direction = Vector3(1, 1, 0).Normalized();

    // Without a condition: refused, velocities kept.
    component->SetWantedVelocity(Vector3(1, 2, 3));
    component->PredictVelocityNeeded(Vector3(0, 0.001f, 0), direction);
    EXPECT_TRUE(m_Log.Contains("Error - PhysicPredictionComponent.PredictVelocityNeeded() failed - m_ConditionCheck "
                               "is null"));
    EXPECT_VEC3_NEAR(component->ComputedVelocity(), Vector3::Zero(), 0.0f);

    int predictions = 0;
    component->SetConditionToCheck(CountingLanding{&predictions});
    component->SetTryCount(0); // no refinement at all, unlike the static search
    // With no refinement only the flight at the first speed is made. The start height of 0.001
    // keeps the landing condition false at first; from y = 0 the flight would end where it began.
    component->PredictVelocityNeeded(Vector3(0, 0.001f, 0), direction);
    EXPECT_EQ(predictions, 1);
    EXPECT_NEAR(Vector3::Angle(component->ComputedVelocity(), direction), 0.0f, 1e-3f);

    predictions = 0;
    component->SetTryCount(1000); // at most c_MaxTries refinements
    // A tolerance of 0 keeps a good landing from ending the search early, so that the limit on
    // tries is what stops it.
    component->SetTolerance(0.0f);
    component->PredictVelocityNeeded(Vector3(0, 0.001f, 0), direction);
    EXPECT_EQ(predictions, 1 + PhysicPredictionComponent::c_MaxTries);

    component->SetTryCount(25);
    component->SetTolerance(0.075f);
    component->PredictVelocityNeeded(Vector3(0, 0.001f, 0), direction);
    const Vector3 found = component->ComputedVelocity();
    const Vector3 landing = PhysicPrediction::PredictPhysicForVelocityPrediction(&PhysicPrediction::YUnderZero,
                                                                                 Vector3(0, 0.001f, 0), found);
    // The speed needed is near sqrt(10 * 9.81) = 9.9, or 7 along x, so one step covers 0.14. The
    // recorded landing can lie that far past the point where the path meets the ground, which 0.3
    // allows.
    EXPECT_LT(Vector3::Distance(landing, Vector3(10, 0, 0)), 0.3f);
    // The wanted velocity takes the result, and the trajectory shows the last flight, landing repeated.
    component->SetPredict(false);
    // A flight of about 1.4 s takes some 72 steps, far fewer than the 300 entries, so the last
    // entry is the repeated landing.
    EXPECT_LE(component->TrajectoryPos().back().y, 0.0f);

    // The slope form aims from the origin at the target.
    component->SetTargetPosition(Vector3(10, 4, 0));
    auto reachX = [](const Vector3& p, const Vector3&, float) { return p.x >= 10.0f; };
    component->SetConditionToCheck(reachX);
    component->PredictVelocityAndSlopeNeeded(Vector3::Zero());
    EXPECT_GT(component->ComputedVelocity().y, 0.0f);
    EXPECT_GT(component->ComputedVelocity().x, 0.0f);
}

TEST_F(PhysicPredictionComponentTest, DebugLinesAlongTheTrajectory)
{
    Engine::DebugDraw::SetEnabled(true);
    auto component = Make(Vector3(0, 10, 0));
    component->SetDefinedFrame(4);
    component->SetWantedVelocity(Vector3(1, 0, 0));
    component->SetPredict(true);
    component->SetColor(Engine::Color::Green());
    Start();
    EXPECT_TRUE(Engine::DebugDraw::Lines().empty());
    component->SetDrawDebug(true);
    Step();
    const auto& lines = Engine::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_VEC3_NEAR(lines[i].start, component->TrajectoryPos()[i], 0.0f);
        EXPECT_VEC3_NEAR(lines[i].end, component->TrajectoryPos()[i + 1], 0.0f);
        EXPECT_TRUE(lines[i].color == Engine::Color::Green());
    }
    // The draw colour is shared state: after drawing in green it must be white again, or lines
    // drawn elsewhere would take the component's colour.
    EXPECT_TRUE(Engine::DebugDraw::Color() == Engine::Color::White());
}

TEST_F(PhysicPredictionComponentTest, SearchRecordsNoMoreThanTheArrayHolds)
{
    // DefinedFrame keeps 200 entries while the search may record m_MaxFrameCount (300) steps.
    auto component = Make(Vector3(0, 1, 0));
    Start();
    Step();
    ASSERT_EQ(component->TrajectoryPos().size(), 200u);
    auto never = [](const Vector3&, const Vector3&, float) { return false; };
    component->SetConditionToCheck(never);
    component->SetTargetPosition(Vector3(10, 0, 0));
    component->PredictVelocityNeeded(Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_EQ(component->TrajectoryPos().size(), 200u);
    // The flights stopped at the array's end.
    EXPECT_NE(component->TrajectoryPos()[198], component->TrajectoryPos()[199]);
}

} // namespace
