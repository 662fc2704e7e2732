#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

// One fixed step per frame of 1/64 s.
class ContactTest : public QuorvaneTest::PlayerTest
{
protected:
    ContactTest() { Time::SetFixedDeltaTime(1.0f / 64.0f); }
};

// Writes every contact event of its object as "<Phase> <other object>".
class ContactLog : public Behaviour
{
public:
    void OnTriggerEnter(const Ptr<Collider>& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(const Ptr<Collider>& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(const Ptr<Collider>& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override
    {
        Note("CollisionEnter", c.collider);
        normal = c.normal;
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }

    void Note(const char* phase, const Ptr<Collider>& other)
    {
        events.push_back(std::string(phase) + " " + other->Name());
    }
    int Count(const std::string& event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::vector<std::string> events;
    Vector3 normal;
};

// Moves its kinematic body by a fixed step in each fixed step.
class Mover : public Behaviour
{
public:
    void OnFixedStep() override
    {
        auto body = GetComponent<RigidBody>();
        body->MoveTo(body->Position() + step);
    }
    Vector3 step;
};

// Counts contacts as the map camera's sphere does: +1 on each enter, -1 on each exit, triggers and collisions alike.
class ContactCounter : public Behaviour
{
public:
    void OnTriggerEnter(const Ptr<Collider>&) override { ++count; }
    void OnTriggerExit(const Ptr<Collider>&) override { --count; }
    void OnCollisionEnter(const Collision&) override { ++count; }
    void OnCollisionExit(const Collision&) override { --count; }
    void OnFixedStep() override { GetComponent<RigidBody>()->SetVelocity(push); }
    int count = 0;
    Vector3 push;
};

TEST_F(ContactTest, AKinematicBodyThroughAStaticTrigger)
{
    auto trigger = SceneObject::Create("Zone");
    trigger->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto zoneLog = trigger->AddComponent<ContactLog>();

    auto mover = SceneObject::Create("Mover");
    mover->GetNode().SetPosition({-3, 0, 0});
    mover->AddComponent<BoxCollider>();
    mover->AddComponent<RigidBody>()->SetIsKinematic(true);
    mover->AddComponent<Mover>()->step = Vector3(1.2f, 0, 0);
    auto moverLog = mover->AddComponent<ContactLog>();

    RunFrames(6); // the first frame starts the mover; then -1.8 (apart), -0.6 (in), 0.6 (in), 1.8 (out), 3.0
    EXPECT_NEAR(mover->GetNode().Position().x, 3.0f, 1e-4f);
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"TriggerEnter Mover", "TriggerStay Mover", "TriggerExit Mover"}));
    EXPECT_EQ(moverLog->events,
              (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"}));
}

struct CameraRig
{
    Ptr<SceneObject> camera;
    Ptr<ContactCounter> counter;
    Ptr<BoxCollider> wall;
};

// The map camera's sphere as the map camera builds it (a trigger ball of radius 1.5 and a solid ball, a body without
// gravity whose z and rotations are frozen, layer Camera) against a wall on `wallLayer`.
CameraRig BuildCameraRig(int wallLayer)
{
    CameraRig rig;
    auto walls = SceneObject::Create("Wall");
    walls->SetLayer(wallLayer);
    walls->GetNode().SetPosition({5, 0, -10});
    rig.wall = walls->AddComponent<BoxCollider>();
    rig.wall->SetSize({2, 40, 2});

    rig.camera = SceneObject::Create("CameraCollider");
    rig.camera->SetLayer(13);
    rig.camera->GetNode().SetPosition({0, 0, -10});
    auto trigger = rig.camera->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(1.5f);
    rig.camera->AddComponent<SphereCollider>();
    auto body = rig.camera->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetConstraints(120);
    rig.counter = rig.camera->AddComponent<ContactCounter>();
    rig.counter->push = Vector3(20, 5, 3);
    return rig;
}

TEST_F(ContactTest, TheCameraSphereSlidesAlongAWall)
{
    CameraRig rig = BuildCameraRig(12);
    auto wallLog = rig.wall->GetSceneObject()->AddComponent<ContactLog>();
    RunFrames(32);
    const Vector3 p = rig.camera->GetNode().Position();
    EXPECT_NEAR(p.x, 3.5f, 1e-3f);           // stopped at the wall's face, x 4, by the solid ball's radius
    EXPECT_NEAR(p.y, 31 * 5.0f / 64, 1e-3f); // slid on at full speed (the first frame starts the counter)
    EXPECT_EQ(p.z, -10.0f);
    EXPECT_EQ(rig.counter->count, 2);
    EXPECT_EQ(wallLog->Count("TriggerEnter CameraCollider"), 1);
    EXPECT_EQ(wallLog->Count("CollisionEnter CameraCollider"), 1);
    EXPECT_NEAR(wallLog->normal.x, 1.0f, 1e-4f); // from the sphere towards the wall
    EXPECT_TRUE(rig.camera->GetComponent<RigidBody>()->Velocity().x < 1e-4f);

    rig.wall->SetEnabled(false); // its exits at once
    EXPECT_EQ(rig.counter->count, 0);
    EXPECT_EQ(wallLog->Count("TriggerExit CameraCollider"), 1);
    RunFrames(4);
    EXPECT_GT(rig.camera->GetNode().Position().x, 4.5f); // nothing holds it back
    EXPECT_EQ(rig.counter->count, 0);

    rig.camera->GetNode().SetPosition({0, 0, -10});
    rig.wall->SetEnabled(true);
    RunFrames(16);
    EXPECT_EQ(rig.counter->count, 2);
    Destroy(rig.wall->GetSceneObject()); // its exits at its teardown, at the end of the frame
    RunFrames(1);
    EXPECT_EQ(rig.counter->count, 0);
}

TEST_F(ContactTest, AnIgnoredPairNeverMeets)
{
    CameraRig rig = BuildCameraRig(0); // Camera meets CameraWall only
    RunFrames(32);
    EXPECT_NEAR(rig.camera->GetNode().Position().x, 31 * 20.0f / 64, 1e-3f);
    EXPECT_EQ(rig.counter->count, 0);
}

TEST_F(ContactTest, AFreeFallAgainstHandComputedPositions)
{
    auto ball = SceneObject::Create("Ball");
    ball->GetNode().SetPosition({1, 100, 2});
    ball->AddComponent<SphereCollider>();
    auto body = ball->AddComponent<RigidBody>();
    body->SetVelocity({0.5f, 0, 0});
    const double dt = 1.0 / 64;
    for (int n = 1; n <= 50; ++n)
    {
        RunFrames(1);
        // Each step: v += g dt, then x += v dt.
        const double y = 100 - 9.81 * dt * dt * n * (n + 1) / 2;
        const Vector3 p = ball->GetNode().Position();
        ASSERT_NEAR(p.y, y, 1e-3) << n;
        ASSERT_NEAR(p.x, 1 + 0.5 * dt * n, 1e-4) << n;
        ASSERT_EQ(p.z, 2.0f);
    }
    EXPECT_NEAR(body->Velocity().y, -9.81 * 50 * dt, 1e-3);
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(ContactTest, ABodyComesToRestOnAFloorAndSleeps)
{
    auto floor = SceneObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    auto ball = SceneObject::Create("Ball");
    ball->GetNode().SetPosition({0, 2, 0});
    ball->AddComponent<SphereCollider>();
    auto body = ball->AddComponent<RigidBody>();
    auto log = ball->AddComponent<ContactLog>();
    RunFrames(120);
    EXPECT_NEAR(ball->GetNode().Position().y, 1.0f, 0.02f); // on the floor's top, 0.5, by its radius
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(log->Count("CollisionEnter Floor"), 1);
    EXPECT_EQ(log->Count("CollisionExit Floor"), 0);
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(body->IsSleeping()); // the end of its contact wakes it
    RunFrames(8);
    EXPECT_LT(ball->GetNode().Position().y, 0.99f);
}

} // namespace
