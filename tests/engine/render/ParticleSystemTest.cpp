/*
 * Checks particle emission, ageing and stopping, mostly by stepping Simulate by hand so that the
 * elapsed time is exact. MakeSystem gives a silent system that the test configures, activates and
 * plays; one case relies on play-on-awake and real frames instead. Playing, emitting and being
 * alive are separate states: a stopped system is still alive while particles remain. The last case
 * covers only the speed stored by an Animator.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/Animator.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class ParticleSystemTest : public QuorvaneTest::PlayerTest
{
protected:
    static Ptr<ParticleSystem> MakeSystem(const std::string& name, Node* parent = nullptr)
    {
        const auto object = SceneObject::Create(name, parent);
        // The object is inactive while the component is added, so play-on-awake cannot start the
        // system before it is turned off. Activating the object is left to the caller.
        object->SetActive(false);
        auto system = object->AddComponent<ParticleSystem>();
        system->SetPlayOnAwake(false);
        return system;
    }
};

TEST_F(ParticleSystemTest, TheSameSeedPlaysTheSameEffect)
{
    auto run = [](uint32_t seed)
    {
        auto system = MakeSystem("Sparkle");
        // The seed is set before Play, so that the first particle already draws from it.
        system->SetRandomSeed(seed);
        system->SetShapeType(ParticleSystemShapeType::Sphere);
        system->SetGravityModifier(0.5f);
        system->GetSceneObject()->SetActive(true);
        system->Play();
        for (int i = 0; i < 30; ++i)
            system->Simulate(1.0f / 60);
        std::vector<float> out;
        // Four floats per particle. Equal seeds must match bit for bit, hence the exact comparison
        // of the lists.
        for (const auto& p : system->Particles())
            out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.velocity.x});
        return out;
    };
    const std::vector<float> first = run(7);
    EXPECT_EQ(first.size(), 4u * 5u) << "10 per second for half a second";
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemPlaysUntilItsLastParticleDied)
{
    auto system = MakeSystem("Burst");
    system->SetLooping(false);
    system->SetDuration(1.0f);
    system->SetEmissionRate(0);
    system->AddBurst(0.0f, 5);
    system->AddBurst(2.0f, 99); // past the duration: never fires
    system->SetStartLifetime(1.5f);
    system->SetStartSize(2.0f);
    system->SetEndSizeMultiplier(0.5f);
    system->SetStartColor(Color(1, 1, 1, 1));
    system->SetEndColor(Color(1, 1, 1, 0));
    system->GetSceneObject()->SetActive(true);
    system->Play();

    system->Simulate(0.5f);
    ASSERT_EQ(system->ParticleCount(), 5);
    // At age 0.5 of 1.5 a third of the life is over, so the multiplier has gone a third of the way
    // from 1 to 0.5: 2 * 0.8333 = 1.6667. The alpha likewise falls to 0.6667.
    EXPECT_FLOAT_EQ(system->SizeOf(system->Particles()[0]), 2.0f * (1.0f - 0.5f * 0.5f / 1.5f));
    EXPECT_NEAR(system->ColorOf(system->Particles()[0]).a, 1.0f - 0.5f / 1.5f, 1e-6f);
    // The clock reads 1.25, past the duration of 1 but short of the lifetime of 1.5. The next step
    // reaches 1.75, when the burst from time 0 is gone.
    system->Simulate(0.75f);
    EXPECT_FALSE(system->IsEmitting()) << "the duration is over";
    EXPECT_TRUE(system->IsPlaying()) << "particles still live";
    system->Simulate(0.5f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, StopReachesTheChildrenAndLetsParticlesLiveOut)
{
    auto parent = MakeSystem("Effect");
    auto child = MakeSystem("Sparks", &parent->GetNode());
    parent->GetSceneObject()->SetActive(true);
    parent->Play();
    EXPECT_TRUE(child->IsPlaying()) << "play goes to the children";
    parent->Simulate(0.5f);
    child->Simulate(0.5f);
    ASSERT_GT(child->ParticleCount(), 0);

    // The plain Stop ends emission in the parent and its children but keeps the particles already
    // out.
    parent->Stop();
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(parent->IsAlive()) << "stopped, the particles out keep the effect alive";
    const int count = child->ParticleCount();
    // At 10 particles per second, 0.1 seconds would be due about one new particle if the child
    // were still emitting.
    child->Simulate(0.1f);
    EXPECT_EQ(child->ParticleCount(), count) << "no new particle";

    // The first argument includes the children; the second also removes live particles, so nothing
    // is left to keep the effect alive.
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, PlaysOnAwakeAndFollowsTheFrames)
{
    const auto object = SceneObject::Create("Smoke");
    auto system = object->AddComponent<ParticleSystem>();
    EXPECT_TRUE(system->IsPlaying()) << "play-on-awake plays when enabled";
    // At 1000 per second even a single frame of 1/60 second would owe about 16 particles, so the
    // limit of 3 is what holds the count.
    system->SetMaxParticles(3);
    system->SetEmissionRate(1000);
    RunFrames(4);
    EXPECT_EQ(system->ParticleCount(), 3) << "emission stops at the maximum count";

    // Deactivating both stops the system and removes its particles, unlike a plain Stop.
    object->SetActive(false);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0);

    // With the limit out of the way, particles are emitted at the NaN start speed, and their
    // positions must still be finite.
    system->SetMaxParticles(1 << 30);
    system->SetStartSpeed(std::numeric_limits<float>::quiet_NaN());
    object->SetActive(true);
    RunFrames(1);
    for (const auto& p : system->Particles())
        EXPECT_TRUE(std::isfinite(p.position.y)) << "a NaN speed counts as none";
}

TEST_F(ParticleSystemTest, AnAnimatorCarriesItsSpeed)
{
    auto animator = SceneObject::Create("Bird")->AddComponent<Animator>();
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    animator->SetSpeed(0.5f);
    // Disabling the component must not reset its speed.
    animator->SetEnabled(false);
    EXPECT_FLOAT_EQ(animator->Speed(), 0.5f);
    EXPECT_FALSE(animator->IsActiveAndEnabled());
}

} // namespace
