/*
 * Checks that ConstantVelocity moves its object by velocity times the fixed step, stops when
 * disabled, carries a kinematic body through a trigger and refuses velocities that aren't finite.
 * The fixture sets the step to 1/64 s and the tests count frames, so distances can be worked out
 * by hand.
 */
#include "engine/physics/ConstantVelocity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace
{

// One fixed step per frame of 1/64 s.
class ConstantVelocityTest : public QuorvaneTest::PlayerTest
{
protected:
    ConstantVelocityTest() { Time::SetFixedDeltaTime(1.0f / 64.0f); }
};

// Counts the trigger entries of its object.
class EntryCounter : public Behaviour
{
public:
    void OnTriggerEnter(const Ptr<Collider>& other) override
    {
        // Counts entries instead of setting a flag, so that a repeated entry shows up.
        ++entries;
        last = other->Name();
    }
    int entries = 0;
    std::string last;
};

TEST_F(ConstantVelocityTest, MovesItsObjectByTheVelocityInEachFixedStep)
{
    const auto boat = SceneObject::Create("Boat");
    boat->GetNode().SetPosition(Vector3(1, 2, 3));
    boat->AddComponent<ConstantVelocity>()->SetVelocity(Vector3(2, -1, 0));
    // The start is measured after one frame, so the result doesn't depend on whether the component
    // already moves in its first frame. The next 64 steps make one second, and the displacement
    // equals the velocity.
    RunFrames(1);
    const Vector3 start = boat->GetNode().Position();
    RunFrames(64);
    const Vector3 p = boat->GetNode().Position() - start;
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, -1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);

    // A disabled component stands still.
    boat->GetComponent<ConstantVelocity>()->SetEnabled(false);
    const float stopped = boat->GetNode().Position().x;
    RunFrames(64);
    EXPECT_EQ(boat->GetNode().Position().x, stopped);
}

TEST_F(ConstantVelocityTest, CarriesAKinematicBodyIntoAStaticTriggerOnce)
{
    const auto zone = SceneObject::Create("Zone");
    zone->GetNode().SetPosition(Vector3(5, 0, 0));
    const auto trigger = zone->AddComponent<BoxCollider>();
    trigger->SetSize(Vector3(1, 4, 4));
    trigger->SetIsTrigger(true);
    const auto counter = zone->AddComponent<EntryCounter>();

    const auto bird = SceneObject::Create("Bird");
    bird->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
    bird->AddComponent<RigidBody>()->SetIsKinematic(true);
    bird->AddComponent<ConstantVelocity>()->SetVelocity(Vector3(8, 0, 0));
    // At 8/64 = 0.125 per step the bird is at x 4 at most. Its front, 0.25 ahead, is still short
    // of the zone's face at 4.5.
    RunFrames(32);
    EXPECT_EQ(counter->entries, 0);
    // After 96 frames it is near x 12, well past the far face at 5.5.
    RunFrames(64);
    EXPECT_EQ(counter->entries, 1) << "entered once, then passed through";
    EXPECT_EQ(counter->last, "Bird");
}

TEST_F(ConstantVelocityTest, RefusesAVelocityThatIsNotFinite)
{
    const auto object = SceneObject::Create("Object");
    const auto mover = object->AddComponent<ConstantVelocity>();
    mover->SetVelocity(Vector3(1, 0, 0));
    mover->SetVelocity(Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    mover->SetVelocity(Vector3(0, std::numeric_limits<float>::infinity(), 0));
    // Both refused calls leave the earlier velocity in place, and each logs its own message.
    EXPECT_EQ(mover->Velocity(), Vector3(1, 0, 0));
    EXPECT_EQ(m_Log.Count("ConstantVelocity.SetVelocity: a velocity must be finite"), 2);
}

} // namespace
