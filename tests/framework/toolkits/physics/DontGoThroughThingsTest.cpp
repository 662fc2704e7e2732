#include "framework/toolkits/physics/DontGoThroughThings.h"

#include "engine/base/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "tests/framework/toolkits/VectorNear.h"
#include "tests/support/TestEnvironment.h"

#include <limits>

using namespace QBTools;
using Engine::BoxCollider;
using Engine::Ptr;
using Engine::RigidBody;
using Engine::SceneObject;
using Engine::Vector3;

namespace
{

// Fixed steps of 0.02 s, one per frame; a unit cube body at the origin and a wall whose face is 5.5 ahead of it
// (5 ahead of the ray's start on the body's face).
class DontGoThroughThingsTest : public QuorvaneTest::PlayerTest
{
protected:
    DontGoThroughThingsTest()
    {
        Engine::Time::SetFixedDeltaTime(0.02f);
        m_Wall = SceneObject::Create("Wall");
        m_Wall->GetNode().SetPosition(Vector3(6.5f, 0, 0));
        m_Wall->AddComponent<BoxCollider>()->SetSize(Vector3(2, 10, 10));
    }

    // The guard's first frame reads the extents; the body rests until `velocity` is given.
    Ptr<DontGoThroughThings> MakeBody(bool collider = true, float skinWidth = 0.1f)
    {
        m_Body = SceneObject::Create("Body");
        m_Body->SetActive(false);
        if (collider) m_Body->AddComponent<BoxCollider>();
        m_RigidBody = m_Body->AddComponent<RigidBody>();
        m_RigidBody->SetUseGravity(false);
        auto guard = m_Body->AddComponent<DontGoThroughThings>();
        guard->SetSkinWidth(skinWidth);
        m_Body->SetActive(true);
        Step();
        return guard;
    }
    void Step(int count = 1) { RunFrames(count, 0.02f); }

    Ptr<SceneObject> m_Wall;
    Ptr<SceneObject> m_Body;
    Ptr<RigidBody> m_RigidBody;
};

TEST_F(DontGoThroughThingsTest, StepsBeforeTheWallAndTheCorrection)
{
    auto guard = MakeBody();
    EXPECT_EQ(guard->FramesBeforeCollision(), DontGoThroughThings::c_NotMeasured); // at rest: nothing measured yet
    EXPECT_FLOAT_EQ(guard->MinimumExtent(), 0.5f);
    EXPECT_FLOAT_EQ(guard->PartialExtent(), 0.45f);

    // 60 u/s over 0.02 s: 1.2 per step, 5 / 1.2 = 4.17 steps.
    m_RigidBody->SetVelocity(Vector3(60, 0, 0));
    guard->LaunchRay();
    EXPECT_EQ(guard->FramesBeforeCollision(), 4);
    EXPECT_VEC3_NEAR(m_RigidBody->Position(), Vector3::Zero(), 0.0f);

    guard->SetCCD(true);
    guard->LaunchRay();
    EXPECT_VEC3_NEAR(m_RigidBody->Position(), Vector3(5.5f - (0.5f + 0.45f * 0.99f), 0, 0), 1e-5f);
}

TEST_F(DontGoThroughThingsTest, FlyingAtTheWallInFixedSteps)
{
    auto guard = MakeBody();
    m_Body->GetNode().SetPosition(Vector3(-6, 0, 0)); // face 11.5 from the wall's
    m_RigidBody->SetVelocity(Vector3(60, 0, 0));
    std::vector<int> reports;
    for (int i = 0; i < 4; ++i)
    {
        Step();
        reports.push_back(guard->FramesBeforeCollision());
    }
    // 11 / 1.2, then 1.2 closer at each step.
    EXPECT_EQ(reports, (std::vector<int>{9, 8, 7, 6}));

    // With CCD the body is held in front of the wall and never passes it.
    guard->SetCCD(true);
    for (int i = 0; i < 10; ++i)
    {
        Step();
        EXPECT_LT(m_RigidBody->Position().x + 0.5f, 5.5f + 1e-3f) << i;
    }
}

TEST_F(DontGoThroughThingsTest, ReportsWithoutAnAwakeDynamicBodyOrAnObstacle)
{
    auto guard = MakeBody();
    m_RigidBody->SetVelocity(Vector3(0, 60, 0)); // up: nothing there
    Step();
    EXPECT_EQ(guard->FramesBeforeCollision(), DontGoThroughThings::c_NothingAhead);

    // Slower than sqrt(0.001) u/s: the last report stays.
    m_RigidBody->SetVelocity(Vector3(0.03f, 0, 0));
    Step();
    EXPECT_EQ(guard->FramesBeforeCollision(), DontGoThroughThings::c_NothingAhead);
    m_RigidBody->SetVelocity(Vector3(0.04f, 0, 0));
    Step();
    EXPECT_GT(guard->FramesBeforeCollision(), 1000);

    m_RigidBody->SetIsKinematic(true);
    Step();
    EXPECT_EQ(guard->FramesBeforeCollision(), DontGoThroughThings::c_NoDynamicBody);
    m_RigidBody->SetIsKinematic(false);
    m_RigidBody->Sleep();
    guard->LaunchRay();
    EXPECT_EQ(guard->FramesBeforeCollision(), DontGoThroughThings::c_NoDynamicBody);

    // The layer mask leaves the wall out.
    m_RigidBody->SetVelocity(Vector3(60, 0, 0));
    m_Wall->SetLayer(25);
    guard->LaunchRay();
    EXPECT_EQ(guard->FramesBeforeCollision(), DontGoThroughThings::c_NothingAhead);
    guard->SetLayerMask(1 << 25);
    guard->LaunchRay();
    EXPECT_EQ(guard->FramesBeforeCollision(), 4);
}

TEST_F(DontGoThroughThingsTest, NoRigidBodyReportsMinusTwo)
{
    auto lone = SceneObject::Create("Lone");
    lone->AddComponent<BoxCollider>();
    auto guard = lone->AddComponent<DontGoThroughThings>();
    Step(2);
    EXPECT_EQ(guard->FramesBeforeCollision(), DontGoThroughThings::c_NoDynamicBody);
    EXPECT_EQ(guard->MinimumExtent(), 0.0f);
}

TEST_F(DontGoThroughThingsTest, BadSetupsAndTheInfiniteQuotient)
{
    // A body without collider keeps extents 0 and reports the missing collider.
    auto bare = MakeBody(false);
    EXPECT_EQ(bare->MinimumExtent(), 0.0f);
    EXPECT_TRUE(m_Log.Contains("DontGoThroughThings.Collider is invalid"));

    // A skin width above 1 is clamped (no extent beyond the obstacle).
    auto skinned = MakeBody(true, 1.5f);
    EXPECT_EQ(skinned->SkinWidth(), 1.0f);
    EXPECT_EQ(skinned->PartialExtent(), 0.0f);
    EXPECT_TRUE(m_Log.Contains("Error - DontGoThroughThings.Initialize() failed - m_SkinWidth must be within [0, 1] "
                               "- m_SkinWidth: 1.5 - 1 is used"));

    // A step of no length: the count is infinite and reads as the smallest 32-bit integer.
    m_RigidBody->SetVelocity(Vector3(60, 0, 0));
    Engine::Time::SetTimeScale(0.0f);
    Step();
    skinned->LaunchRay();
    EXPECT_EQ(skinned->FramesBeforeCollision(), std::numeric_limits<int32_t>::min());
}

TEST_F(DontGoThroughThingsTest, RegisteredWithItsAuthoredFields)
{
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find("QBTools.DontGoThroughThings");
    ASSERT_TRUE(info);
    auto guard = std::dynamic_pointer_cast<DontGoThroughThings>(info->Create());
    ASSERT_TRUE(guard);
    ASSERT_TRUE(info->FindField("m_CCD")->set(*guard, Engine::Value(true)));
    ASSERT_TRUE(info->FindField("m_LayerMask")->set(*guard, Engine::Value(5)));
    EXPECT_TRUE(guard->CCD());
    EXPECT_EQ(guard->LayerMask(), 5);
    EXPECT_EQ(info->FindField("m_SkinWidth")->get(*guard).As<float>(), 0.1f);
}

} // namespace
