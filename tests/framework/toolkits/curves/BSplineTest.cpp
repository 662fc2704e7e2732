/*
 * Checks the BSpline component, which turns control points into a polyline and moves objects along
 * it. Three successive points form a segment, and with n discretization points a segment yields n
 * + 1 vertices, which is where the expected counts come from. Curves are made by the factory from
 * a given list, from the children of a node, or from a scene file; a component that is added by
 * hand gathers its points in its first frame, so its settings must be in place before RunFrames().
 */
#include "framework/toolkits/curves/BSpline.h"

#include "engine/render/DebugDraw.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/framework/toolkits/VectorNear.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <memory>

using namespace QBTools;
using Engine::Ptr;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;
using PointList = BSpline::PointList;

namespace
{

class BSplineTest : public QuorvaneTest::PlayerTest
{
protected:
    // Returns a shared pointer because the curve keeps the very list it is given, so a test can
    // still change the points afterwards.
    static std::shared_ptr<PointList> Points(std::initializer_list<Vector3> points)
    {
        return std::make_shared<PointList>(points);
    }
    // Created after the base class constructor has run and before the test body. Several curves in
    // one test may be given this same object.
    Ptr<SceneObject> m_Owner = SceneObject::Create("Spline");
};

TEST_F(BSplineTest, BasisWeights)
{
    struct Case
    {
        float t;
        float w0, w1, w2;
    };
    // The weights of the three points at the start, middle and end of a segment. They add up to 1
    // for each t, for example 0.125 + 0.75 + 0.125, so the curve is a weighted mean of its points.
    for (const Case& c :
         {Case{0.0f, 0.5f, 0.5f, 0.0f}, Case{0.5f, 0.125f, 0.75f, 0.125f}, Case{1.0f, 0.0f, 0.5f, 0.5f}})
    {
        EXPECT_NEAR(BSpline::ComputeBSplineCoeff(0, 2, c.t), c.w0, 1e-6f) << c.t;
        EXPECT_NEAR(BSpline::ComputeBSplineCoeff(1, 2, c.t), c.w1, 1e-6f) << c.t;
        EXPECT_NEAR(BSpline::ComputeBSplineCoeff(2, 2, c.t), c.w2, 1e-6f) << c.t;
    }
}

TEST_F(BSplineTest, ThreePointsUnderEachCurveKind)
{
    const Vector3 p0(0, 0, 0), p1(2, 4, 0), p2(4, 0, 2);
    struct Case
    {
        const char* what;
        bool loop, clamp;
        size_t vertices;
        Vector3 first, last;
    };
    // At t = 0 the weights are 0.5, 0.5 and 0, so the plain curve starts midway between P0 and P1,
    // at (1, 2, 0), and ends at (3, 2, 1). Clamping or looping adds two segments: 3 * 11 = 33
    // vertices instead of 11. Clamped, the curve reaches P0 and P2; looped, it starts and ends
    // midway between P2 and P0, at (2, 0, 1).
    const Case cases[] = {
        {"None", false, false, 11, (p0 + p1) / 2.0f, (p1 + p2) / 2.0f},
        {"Clamped", false, true, 33, p0, p2},
        {"Looped", true, false, 33, (p2 + p0) / 2.0f, (p2 + p0) / 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto spline = BSpline::CreateBSpline(m_Owner, Points({p0, p1, p2}), 10, nullptr, true, c.loop, c.clamp);
        EXPECT_TRUE(spline->IsInitialized());
        // One segment in all three cases: the count does not include the two that clamping or
        // looping adds.
        EXPECT_EQ(spline->SegmentCount(), 1);
        const PointList& vertices = spline->ResultingVertices();
        ASSERT_EQ(vertices.size(), c.vertices);
        EXPECT_VEC3_NEAR(vertices.front(), c.first, 1e-5f);
        EXPECT_VEC3_NEAR(vertices.back(), c.last, 1e-5f);
        EXPECT_VEC3_NEAR(spline->GetStartingPoint(), c.first, 1e-5f);
        float length = 0;
        for (size_t i = 1; i < vertices.size(); ++i)
            length += Vector3::Distance(vertices[i - 1], vertices[i]);
        // The curve's length is the sum of the straight pieces between its vertices, not the exact
        // length of the smooth curve.
        EXPECT_FLOAT_EQ(spline->GetCurveLength(), length);
    }
    // The middle of the None curve: 1/8 P0 + 3/4 P1 + 1/8 P2.
    auto none = BSpline::CreateBSpline(m_Owner, Points({p0, p1, p2}), 10);
    // Vertex 5 of 0 to 10 lies at t = 0.5.
    EXPECT_VEC3_NEAR(none->ResultingVertices()[5], p0 * 0.125f + p1 * 0.75f + p2 * 0.125f, 1e-5f);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(BSplineTest, FactoryWarnings)
{
    // The last two arguments ask for both loop and clamp, and the result is neither of them.
    auto both =
        BSpline::CreateBSpline(m_Owner, Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 4, nullptr, false, true, true);
    EXPECT_EQ(both->CurveProperty(), BSpline::ECurveProperty::None);
    EXPECT_TRUE(
        m_Log.Contains("Warning - A curve can't be looped and clamped at the same time. Property set to None."));

    // Two rotations for three control points, a mismatch that makes the factory drop the
    // rotations.
    auto rotations = Points({{0, 10, 0}, {0, 20, 0}});
    auto ignored =
        BSpline::CreateBSpline(m_Owner, Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 4, rotations, false, false, false);
    EXPECT_FALSE(ignored->UseInheritedRotation());
    EXPECT_TRUE(ignored->ResultingRotations().empty());
    EXPECT_TRUE(m_Log.Contains("Warning - Create BSpline: Control points list and rotation list should have same "
                               "length. Rotations will not be used."));

    // The third entry makes the lengths equal, so the same list is now accepted.
    rotations->push_back({0, 30, 0});
    auto inherited =
        BSpline::CreateBSpline(m_Owner, Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 2, rotations, false, false, false);
    EXPECT_TRUE(inherited->UseInheritedRotation());
    ASSERT_EQ(inherited->ResultingRotations().size(), 3u);
    // Rotations are blended as Euler angles with the same weights as positions: 10 / 8 + 20 * 3 /
    // 4 + 30 / 8 = 20. With two discretization points, index 1 is the middle.
    EXPECT_VEC3_NEAR(inherited->ResultingRotations()[1], Vector3(0, 20, 0), 1e-5f);
}

TEST_F(BSplineTest, GivenListIsSharedNotCopied)
{
    auto points = Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    auto spline = BSpline::CreateBSpline(m_Owner, points, 5);
    // Compares the pointers, not the contents.
    EXPECT_EQ(spline->ControlPoints(), points);
    EXPECT_EQ(points->size(), 4u); // a given list is not cleared when the curve initialises
    EXPECT_EQ(spline->SegmentCount(), 2);
    // Four points give two segments of 5 + 1 vertices.
    EXPECT_EQ(spline->ResultingVertices().size(), 12u);

    // A later change of the list shows when the curve is computed again.
    (*points)[0] = Vector3(-10, 0, 0);
    // Changing the list does not update the vertices by itself. The new start is midway between
    // (-10, 0, 0) and (1, 1, 0), which is (-4.5, 0.5, 0).
    spline->ComputeBSpline();
    EXPECT_VEC3_NEAR(spline->GetStartingPoint(), Vector3(-4.5f, 0.5f, 0), 1e-5f);
}

TEST_F(BSplineTest, TooFewOrMissingControlPointsTurnTheCurveOff)
{
    // Two points are one short of a segment. The curve still counts as initialised, so callers
    // have to ask CanCompute() to learn whether there is anything to follow.
    auto two = BSpline::CreateBSpline(m_Owner, Points({{0, 0, 0}, {1, 0, 0}}), 10);
    EXPECT_FALSE(two->CanCompute());
    EXPECT_TRUE(two->IsInitialized());
    EXPECT_EQ(two->GetCurveLength(), 0.0f);
    EXPECT_VEC3_NEAR(two->GetStartingPoint(), Vector3::Zero(), 0.0f);
    EXPECT_TRUE(m_Log.Contains("Warning - Not enough control points: can't compute B-Spline."));
    auto item = SceneObject::Create("Item");
    EXPECT_EQ(two->MoveAlongSpline(item->NodePtr(), Vector3::Zero(), 0, 1, 1), 0.0f);
    EXPECT_TRUE(m_Log.Contains("Warning - No B-Spline computed: can't move."));

    auto noSource = SceneObject::Create("NoSource")->AddComponent<BSpline>();
    // The component was added without the factory, so it takes a frame for it to look for its
    // control points and report that there are none.
    RunFrames();
    EXPECT_TRUE(noSource->IsInitialized());
    EXPECT_FALSE(noSource->CanCompute());
    EXPECT_EQ(m_Log.Count("No control point specified: can't compute B-Spline."), 1);
    // The typed empty pointer selects the overload that takes a node. The count below is 2 because
    // the log still holds the message from the component above.
    auto noTransform = BSpline::CreateBSpline(m_Owner, Ptr<Engine::Node>(), 10);
    EXPECT_FALSE(noTransform->CanCompute());
    EXPECT_EQ(m_Log.Count("No control point specified: can't compute B-Spline."), 2);

    // Made without a source, this curve is not initialised by the factory. No frame may run before
    // the next call, or the warning about an uninitialised curve could not be tested.
    auto fresh = BSpline::CreateBSpline(SceneObject::Create("Fresh"));
    EXPECT_EQ(fresh->MoveAlongSpline(item->NodePtr(), Vector3::Zero(), 0, 1, 1), 0.0f);
    EXPECT_TRUE(m_Log.Contains("Warning - Attempts to use a bspline which is not initialized yet!"));
    // The missing item is reported although the curve is still uninitialised, so that check does
    // not depend on the state of the curve.
    EXPECT_EQ(fresh->MoveAlongSpline(nullptr, Vector3::Zero(), 0, 1, 1), 0.0f);
    EXPECT_TRUE(m_Log.Contains("Warning - No transform provided: movement aborted."));
}

TEST_F(BSplineTest, ChildrenAreGatheredBeforeTheFirstFrame)
{
    auto rail = SceneObject::Create("Rail");
    const Vector3 positions[] = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
    // The children are made in curve order, because their order under the parent becomes the order
    // of the control points. The yaws are 0, -90 and -180 degrees.
    for (int i = 0; i < 3; ++i)
    {
        auto point = SceneObject::Create("P" + std::to_string(i), &rail->GetNode());
        point->GetNode().SetPosition(positions[i]);
        point->GetNode().SetRotation(Quaternion::Euler(0, -90.0f * static_cast<float>(i), 0));
    }
    auto spline = rail->AddComponent<BSpline>();
    // Both settings decide what is gathered in the first frame, so they must come before
    // RunFrames().
    spline->SetSplineIsFrom(BSpline::EControlPoints::ChildsOfAttached);
    spline->SetUseInheritedRotation(true);
    EXPECT_FALSE(spline->IsInitialized());
    RunFrames();
    ASSERT_TRUE(spline->IsInitialized());
    ASSERT_EQ(spline->ControlPoints()->size(), 3u);
    EXPECT_VEC3_NEAR((*spline->ControlPoints())[2], positions[2], 1e-5f);
    // World Euler angles made positive: -180 reads 180.
    EXPECT_VEC3_NEAR((*spline->ControlPointRotation())[1], Vector3(0, 270, 0), 1e-3f);
    EXPECT_VEC3_NEAR((*spline->ControlPointRotation())[2], Vector3(0, 180, 0), 1e-3f);
    // No discretization was set, so 11 vertices for one segment shows a default of 10.
    EXPECT_EQ(spline->ResultingVertices().size(), 11u);

    // The same through another object's children, gathered again (not appended) on each initialisation.
    auto other = BSpline::CreateBSpline(SceneObject::Create("Other"), rail->NodePtr(), 10);
    EXPECT_EQ(other->ControlPoints()->size(), 3u);
    // A second gathering must replace the three points. Appending would leave six.
    other->InitializeControlPoints();
    EXPECT_EQ(other->ControlPoints()->size(), 3u);
}

TEST_F(BSplineTest, AuthoredInASceneFile)
{
    std::string error;
    // The curve finds its points by the path "Rail/Points", which names a child of its own object,
    // and enum fields are written as text.
    auto description = Engine::SceneFile::Parse(
        R"([{ "name": "Rail", "components": [ { "type": "QBTools.BSpline", "fields": {
                 "m_SplineIsFrom": "ChildsOfTransform", "m_Spline": "Rail/Points", "m_CurveProperty": "Clamped",
                 "m_DiscretizationPointsCount": 4 } } ],
              "children": [ { "name": "Points", "children": [
                 { "name": "A", "node": { "position": [0, 0, 0] } },
                 { "name": "B", "node": { "position": [2, 0, 0] } },
                 { "name": "C", "node": { "position": [2, 0, 2] } } ] } ] }])",
        "Rail.json", error);
    ASSERT_TRUE(description) << error;
    auto built = Engine::SceneFile::Instantiate(*description, Engine::World::Get().ActiveScene().Get(), nullptr, error);
    ASSERT_EQ(built.size(), 1u) << error;
    auto spline = built[0]->GetComponent<BSpline>();
    ASSERT_TRUE(spline);
    RunFrames();
    ASSERT_TRUE(spline->CanCompute());
    // Clamping turns three points into three segments, and four discretization points give five
    // vertices each: 3 * 5 = 15.
    EXPECT_EQ(spline->ResultingVertices().size(), 15u);
    EXPECT_VEC3_NEAR(spline->ResultingVertices().front(), Vector3(0, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(spline->ResultingVertices().back(), Vector3(2, 0, 2), 1e-5f);
}

TEST_F(BSplineTest, DiscretizationIsKeptPositive)
{
    auto spline = BSpline::CreateBSpline(m_Owner, Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 0);
    // The getter returns 1, so the corrected value is stored in the curve and not just used for
    // one computation.
    EXPECT_EQ(spline->DiscretizationPointsCount(), 1);
    EXPECT_EQ(spline->ResultingVertices().size(), 2u);
    EXPECT_TRUE(m_Log.Contains("Error - BSpline.ComputeBSpline() failed - m_DiscretizationPointsCount must be within "
                               "[1, 10000] - m_DiscretizationPointsCount: 0 - 1 is used"));
    // Far above the limit of 10000. The one segment gets 10000 + 1 vertices, so the limit keeps a
    // huge setting from filling memory.
    spline->SetDiscretizationPointsCount(1 << 30);
    spline->ComputeBSpline();
    EXPECT_EQ(spline->ResultingVertices().size(), 10001u);
}

TEST_F(BSplineTest, MoveAlongATwoSegmentStraightCurveToItsEnd)
{
    // Two segments from x = 0.5 to x = 2.5; the joint vertex appears twice.
    auto spline = BSpline::CreateBSpline(m_Owner, Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), 10);
    // 2 * 11 vertices, as the joint is not merged. The doubled vertex makes a piece of length zero
    // that the movement has to get past.
    ASSERT_EQ(spline->ResultingVertices().size(), 22u);
    ASSERT_NEAR(spline->GetCurveLength(), 2.0f, 1e-5f);
    auto item = SceneObject::Create("Item");
    // The item starts on the curve, since the loop below compares its x with 0.5 + travelled.
    item->GetNode().SetPosition(spline->GetStartingPoint());

    // No frame has run: a frame time of 0 turns nothing.
    float travelled = spline->MoveAlongSpline(item->NodePtr(), Vector3::Zero(), 0, 0.5f, 1);
    // The item advances although the frame time is 0, so the step does not scale with it; only the
    // turning does.
    EXPECT_NEAR(travelled, 0.05f, 1e-6f);
    EXPECT_TRUE(item->GetNode().Rotation() == Quaternion::Identity());

    RunFrames(1, 1.0f / 60.0f); // a 60 fps frame: the share is smoothRotation itself
    // Counts the call made above.
    int steps = 1;
    // Each call returns the new travelled length, which the caller must pass to the next one. At
    // 0.05 a step, a length of 2 takes about 40 calls; the cap of 1000 ends the test if the item
    // gets stuck.
    while (travelled < spline->GetCurveLength() && steps < 1000)
    {
        travelled = spline->MoveAlongSpline(item->NodePtr(), Vector3::Zero(), travelled, 0.5f, 1);
        ++steps;
        // On a straight curve the item stays where its travelled length says.
        ASSERT_NEAR(item->GetNode().Position().x, 0.5f + travelled, 1e-4f) << steps;
    }
    EXPECT_LT(steps, 60);
    EXPECT_GE(travelled, spline->GetCurveLength());
    // The last step may overshoot the end, since the travelled length is not cut to the curve's
    // length.
    EXPECT_LT(travelled, spline->GetCurveLength() + 0.1f);
    EXPECT_VEC3_NEAR(item->GetNode().Position(), Vector3(0.5f + travelled, 0, 0), 1e-4f);
    // Facing along the trajectory (+x), with the whole turn taken at this frame rate.
    EXPECT_TRUE(item->GetNode().Rotation() == Quaternion::Euler(0, 90, 0));

    // Past the end the item keeps going along the last segment.
    const float beyond = spline->MoveAlongSpline(item->NodePtr(), Vector3::Zero(), travelled, 0.5f, 1);
    EXPECT_NEAR(beyond, travelled + 0.05f, 1e-5f);
}

TEST_F(BSplineTest, HalfTurnShareAndYForward)
{
    // The curve runs straight up. The last argument makes the item's y axis the one that follows
    // the trajectory.
    auto spline = BSpline::CreateBSpline(m_Owner, Points({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}), 4, nullptr, true, false,
                                         false, true);
    auto item = SceneObject::Create("Item");
    RunFrames(1, 1.0f / 120.0f); // a 120 fps frame doubles the share
    // The share passed is 0.25, so at this frame time the item covers 0.5 of the turn, which the
    // blend below uses.
    spline->MoveAlongSpline(item->NodePtr(), Vector3::Zero(), 0, 0.1f, 0.25f);
    // Y forward: the world forward stays forward and the trajectory (+y) is the up axis: no turn at all.
    EXPECT_TRUE(item->GetNode().Rotation() == Quaternion::Identity());

    // Now the z axis has to follow the curve, so the item must turn to look up. It still has the
    // identity rotation from the first move, which is therefore the start of the expected blend.
    spline->SetYIsForward(false);
    spline->MoveAlongSpline(item->NodePtr(), Vector3::Zero(), 0, 0.1f, 0.25f);
    const Quaternion target = Quaternion::Euler(270, 0, 0); // looking up
    const Quaternion id = Quaternion::Identity();
    // Halfway from the identity to the target, component by component. Such a blend is shorter
    // than a unit quaternion, hence the normalisation.
    const Quaternion half = Quaternion(id.x + (target.x - id.x) * 0.5f, id.y + (target.y - id.y) * 0.5f,
                                       id.z + (target.z - id.z) * 0.5f, id.w + (target.w - id.w) * 0.5f)
                                .Normalized();
    EXPECT_TRUE(item->GetNode().Rotation() == half);
    EXPECT_NEAR(Quaternion::Dot(item->GetNode().Rotation(), item->GetNode().Rotation()), 1.0f, 1e-5f);
}

} // namespace

namespace
{

// An unnamed namespace that is reopened in the same source file is the same namespace, so the
// fixture above can be used here.
TEST_F(BSplineTest, DebugDrawingOfTheControlPointsAndTheCurve)
{
    using Engine::Color;
    using Engine::DebugDraw;
    // Drawing is enabled up front, so the empty list below comes from the curve's own switches and
    // not from disabled drawing.
    DebugDraw::SetEnabled(true);
    auto rail = SceneObject::Create("Rail");
    for (float x : {0.0f, 1.0f, 2.0f})
        SceneObject::Create("P", &rail->GetNode())->GetNode().SetPosition(Vector3(x, 0, 0));
    auto spline = rail->AddComponent<BSpline>();
    spline->SetSplineIsFrom(BSpline::EControlPoints::ChildsOfAttached);
    // One segment with two discretization points gives three curve vertices, at x = 0.5, 1 and
    // 1.5.
    spline->SetDiscretizationPointsCount(2);
    RunFrames();
    EXPECT_TRUE(DebugDraw::Lines().empty()); // neither display switch is on

    // Authoring (the player says it plays; an authoring tool would not): three yellow spheres and two control
    // lines, three red spheres and two curve lines.
    Engine::Application::SetIsPlaying(false);
    spline->SetDisplayOnOffMode(true);
    // A sphere is drawn as three circles of c_SphereSegments lines.
    const int sphere = 3 * DebugDraw::c_SphereSegments;
    RunFrames();
    const auto& lines = DebugDraw::Lines();
    // Two groups, each of three spheres and two joining lines. The control points are drawn first,
    // which the yellow front and the red back confirm.
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 * (3 * sphere + 2)));
    EXPECT_TRUE(lines.front().color == Color::Yellow());
    EXPECT_TRUE(lines.back().color == Color::Red());
    // Each line follows the sphere of its end point: the first control line comes after two spheres.
    EXPECT_VEC3_NEAR(lines[static_cast<size_t>(2 * sphere)].start, Vector3(0, 0, 0), 1e-6f);
    EXPECT_VEC3_NEAR(lines[static_cast<size_t>(2 * sphere)].end, Vector3(1, 0, 0), 1e-6f);
    EXPECT_VEC3_NEAR(lines.back().end, Vector3(1.5f, 0, 0), 1e-5f); // the curve's end
    // The curve draws in its own colours and must put the shared drawing colour back afterwards.
    EXPECT_TRUE(DebugDraw::Color() == Color::White());

    // Playing: the runtime switch decides; no control lines and points of no size when asked.
    Engine::Application::SetIsPlaying(true);
    // The switch set while authoring is still on, yet it has no effect during play.
    RunFrames();
    EXPECT_TRUE(DebugDraw::Lines().empty());
    spline->SetDisplayOnRuntime(true);
    spline->SetDisplayControlLines(false);
    spline->SetDisplayBSplinePoints(false);
    RunFrames();
    // The control points lose their two lines but keep their spheres. Hidden curve points are
    // still drawn as spheres of zero size, so the curve group has as many lines as before.
    ASSERT_EQ(DebugDraw::Lines().size(), static_cast<size_t>(3 * sphere + 3 * sphere + 2));
    // Index 3 * sphere is the first line after the control spheres, so it belongs to the first
    // curve point. With no size, its start and end must coincide exactly.
    EXPECT_VEC3_NEAR(DebugDraw::Lines()[static_cast<size_t>(3 * sphere)].start,
                     DebugDraw::Lines()[static_cast<size_t>(3 * sphere)].end, 0.0f);
}

} // namespace
