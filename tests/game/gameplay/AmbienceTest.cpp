/*
 * Tests the scenery of a map: spawners and the clones they release, zones that remove those
 * clones, one-shot effects, timed animations and the hint that sparkles on things to touch. The
 * fixture builds hidden templates and spawners from code, and the tests advance time with
 * RunFrames in steps of 1/64 second, so durations turn into frame counts. Clones are counted in
 * two ways, by Spawned's own counter and by the children of the common root object. The hint tests
 * build on the same fixture but start the whole game and load a map first.
 */
#include "engine/physics/ConstantVelocity.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Random.h"
#include "framework/core/CheatActivator.h"
#include "game/gameplay/DestroyZone.h"
#include "game/gameplay/FxPlayer.h"
#include "game/gameplay/GameAnimation.h"
#include "game/gameplay/RandomInteractiveFX.h"
#include "tests/game/gameplay/InteractiveFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace MapTests
{

using ::testing::ElementsAre;
using VUDaza::DestroyZone;
using VUDaza::FxPlayer;
using VUDaza::Spawned;
using VUDaza::Spawner;
using VUDaza::Const::EFx;
using VUDaza::Const::ELayer;

class AmbienceTest : public InteractiveFixture
{
protected:
    // 1/64 is a power of two, so adding up frame steps is exact in floating point. Limits such as
    // 2 s (128 frames) or 200 s (12800 frames) can be tested to the frame.
    AmbienceTest() { Engine::Time::SetFixedDeltaTime(1.0f / 64.0f); }

    // A template drawn by a sprite on a child "Picture" (a box and a kinematic body are made there), moving at
    // `velocity`.
    static Engine::Ptr<Engine::SceneObject> MakeTemplate(const std::string& name, Vector3 velocity = Vector3(0, 0, 0))
    {
        // The texture is static and so shared by all templates of the run; only the sprite is
        // created per template.
        static const auto texture = Engine::Ptr<Engine::Texture2D>(std::make_shared<Engine::Texture2D>(50, 50));
        const auto root = Engine::SceneObject::Create(name);
        // The picture sits on a child so the tests can tell where things go: collider and body
        // belong on the drawn child, while movement and the Spawned component belong on the root.
        const auto picture = Engine::SceneObject::Create("Picture", &root->GetNode());
        picture->AddComponent<Engine::SpriteRenderer>()->SetSprite(
            Engine::Sprite::Create(texture, Engine::Rect(0, 0, 50, 50)));
        if (velocity.SqrMagnitude() > 0) root->AddComponent<Engine::ConstantVelocity>()->SetVelocity(velocity);
        return root;
    }
    static Engine::Ptr<Spawner> MakeSpawner(std::vector<Engine::Ptr<Engine::SceneObject>> templates, float rate,
                                            float deviation = 0.0f, Vector3 at = Vector3(0, 0, 0))
    {
        const auto object = Engine::SceneObject::Create("Spawner");
        // The object stays inactive until the fields are filled in, because the spawner checks its
        // rate and prepares its templates when it wakes. On an active object it would do so with
        // the default values.
        object->SetActive(false);
        object->GetNode().SetPosition(at);
        const auto spawner = object->AddComponent<Spawner>();
        spawner->m_SpawnableObjects = std::move(templates);
        spawner->m_SpawnRate = rate;
        spawner->m_SpawnDeviationPercent = deviation;
        spawner->m_RotationZ = 30.0f;
        object->SetActive(true);
        return spawner;
    }
    static int ChildCountOfRoot()
    {
        // The root may not exist yet when nothing has been spawned; that counts as zero children.
        const auto root = FindObject(Spawner::c_SpawnedRootName);
        return root ? root->GetNode().ChildCount() : 0;
    }
};

// ---- spawners ----

TEST_F(AmbienceTest, ASeededSpawnerDrawsEachTemplateOncePerCycleWithinTheDeviation)
{
    StartMap();
    // The fixed seed makes the draws repeatable. The checks below don't depend on the order it
    // yields, only on the rules that hold for any order.
    Engine::Random::InitState(1234);
    const auto spawner = MakeSpawner({MakeTemplate("Boat"), MakeTemplate("Gull"), MakeTemplate("Walker")}, 4.0f, 0.25f,
                                     Vector3(2, 1, 0));
    // Waking the spawner has already prepared the originals: they are hidden, moved to the Spawned
    // layer together with their child, and given a box and a kinematic body.
    for (const char* name : {"Boat", "Gull", "Walker"})
    {
        const auto original = FindObject(name);
        EXPECT_FALSE(original->ActiveSelf()) << name;
        EXPECT_EQ(original->Layer(), static_cast<int>(ELayer::Spawned)) << name;
        const auto picture = original->GetNode().Children()[static_cast<size_t>(0)];
        EXPECT_EQ(picture->Layer(), static_cast<int>(ELayer::Spawned)) << name;
        ASSERT_TRUE(picture->GetComponent<Engine::BoxCollider>()) << name;
        ASSERT_TRUE(picture->GetComponent<Engine::RigidBody>()) << name;
        EXPECT_TRUE(picture->GetComponent<Engine::RigidBody>()->IsKinematic()) << name;
    }

    std::vector<float> times;
    std::vector<std::string> names;
    float now = 0.0f;
    // Nine clones at most 5 s apart take up to 45 s, so the 60 s limit is only reached when
    // spawning has stopped.
    while (names.size() < 9 && now < 60.0f)
    {
        const int before = ChildCountOfRoot();
        RunFrames(1);
        now += 1.0f / 64.0f;
        if (ChildCountOfRoot() == before) continue;
        ASSERT_EQ(ChildCountOfRoot(), before + 1);
        // A new clone is appended, so the old child count is its index. This holds because no
        // clone is removed during the test.
        const auto clone = FindObject(Spawner::c_SpawnedRootName)->GetNode().Children()[static_cast<size_t>(before)];
        names.push_back(clone->Name());
        times.push_back(now);
        EXPECT_TRUE(clone->ActiveSelf());
        EXPECT_EQ(clone->GetNode().Position(), Vector3(2, 1, 0));
        EXPECT_NEAR(clone->GetNode().EulerAngles().z, 30.0f, 1e-3f);
        ASSERT_TRUE(clone->GetComponent<Spawned>());
        EXPECT_EQ(clone->GetComponent<Spawned>()->GetSpawner().Get(), spawner.Get());
    }
    ASSERT_EQ(names.size(), 9u);
    for (size_t cycle = 0; cycle < 3; ++cycle)
    {
        // Names 0 to 2, 3 to 5 and 6 to 8 form the cycles. Three different names in each slice
        // mean that a template is not drawn again until the others have had their turn. The set
        // sorts them, hence the alphabetical expectation.
        std::set<std::string> seen(names.begin() + 3 * cycle, names.begin() + 3 * cycle + 3);
        EXPECT_THAT(seen, ElementsAre("Boat(Clone)", "Gull(Clone)", "Walker(Clone)")) << "cycle " << cycle;
    }
    float previous = 0.0f;
    for (const float t : times)
    {
        // 4 s with a deviation of 25 % gives 3 to 5 s; a spawn is only noticed at the end of a
        // frame, so one frame of tolerance is added on both sides. Starting from 0 puts the wait
        // before the first clone under the same rule.
        EXPECT_GE(t - previous, 3.0f - 1.0f / 64.0f);
        EXPECT_LE(t - previous, 5.0f + 1.0f / 64.0f);
        previous = t;
    }
    EXPECT_EQ(Spawned::SpawnedCount(), 9);
}

TEST_F(AmbienceTest, NoMoreThan250SpawnedObjectsLive)
{
    StartMap();
    // The interval of 0.02 s is a little longer than a frame (about 0.0156 s). Even with a spawn
    // only every second frame, the 640 frames below would make 320 clones, well past the cap.
    MakeSpawner({MakeTemplate("Gull")}, 0.02f);
    RunFrames(64 * 10);
    EXPECT_EQ(Spawned::SpawnedCount(), 250);
    EXPECT_EQ(ChildCountOfRoot(), 250);
    // One goes: the next turn spawns again, up to the cap.
    Engine::Destroy(FindObject(Spawner::c_SpawnedRootName)->GetNode().Children()[static_cast<size_t>(0)]);
    // After one frame the removal is counted but not yet refilled. The 8 frames that follow last
    // 0.125 s, several intervals, which is time enough for the free place to be taken.
    RunFrames(1);
    EXPECT_EQ(Spawned::SpawnedCount(), 249);
    RunFrames(8);
    EXPECT_EQ(Spawned::SpawnedCount(), 250);
}

TEST_F(AmbienceTest, BadRatesAndTemplatesAreGuarded)
{
    StartMap();
    // A rate of 0: the spawner switches itself off.
    const auto stopped = MakeSpawner({MakeTemplate("Gull")}, 0.0f);
    // Checked before any frame runs: the spawner is already off once its object has been
    // activated.
    EXPECT_FALSE(stopped->Enabled());
    EXPECT_TRUE(m_Log.Contains("Spawner.Awake() failed - the spawn rate must be above 0 - Spawner"));
    RunFrames(64);
    EXPECT_EQ(Spawned::SpawnedCount(), 0);

    // No template: switched off silently.
    EXPECT_FALSE(MakeSpawner({}, 1.0f)->Enabled());

    // A deviation that takes the interval below 0: one frame step, one spawn per frame at most.
    Engine::Random::SetSource([] { return 0u; });
    // A deviation of 2 spreads the 1 s interval from -1 to 3 s, and the constant random source
    // keeps the draw at one end. The null entry has to be passed over without stopping the
    // spawner.
    const auto fast = MakeSpawner({MakeTemplate("Boat"), nullptr}, 1.0f, 2.0f);
    RunFrames(20);
    // 20 frames are about 0.31 s, in which an interval of 1 s would give no clone at all. Five or
    // more prove the short interval, and at most 20 prove that one frame never spawns twice.
    EXPECT_GE(Spawned::SpawnedCount(), 5);
    EXPECT_LE(Spawned::SpawnedCount(), 20);
    // The random source is global, so it is put back before the next spawner is made.
    Engine::Random::ResetForTests();

    // A template without a renderer gets no collider and no body, and is still hidden on its layer.
    const auto bare = Engine::SceneObject::Create("Bare");
    MakeSpawner({bare}, 1.0f);
    EXPECT_FALSE(bare->GetComponentInChildren<Engine::Collider>(true));
    EXPECT_FALSE(bare->GetComponentInChildren<Engine::RigidBody>(true));
    EXPECT_FALSE(bare->ActiveSelf());
    EXPECT_EQ(bare->Layer(), static_cast<int>(ELayer::Spawned));
}

TEST_F(AmbienceTest, ADestroyZoneRemovesTheWholeSpawnedObjectItsChildEnters)
{
    StartMap();
    const auto zone = Engine::SceneObject::Create("Zone");
    zone->SetActive(false);
    zone->GetNode().SetPosition(Vector3(4, 0, 0));
    zone->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(1, 10, 10));
    zone->AddComponent<DestroyZone>();
    zone->SetActive(true);
    // The box was added as an ordinary collider; the zone itself makes it a trigger and moves its
    // object to the DestroyZone layer.
    EXPECT_TRUE(zone->GetComponent<Engine::BoxCollider>()->IsTrigger());
    EXPECT_EQ(zone->Layer(), static_cast<int>(ELayer::DestroyZone));

    // A plain body passing through is left alone.
    const auto stranger = Engine::SceneObject::Create("Stranger");
    stranger->GetNode().SetPosition(Vector3(4, 0, 0));
    stranger->AddComponent<Engine::BoxCollider>();
    stranger->AddComponent<Engine::RigidBody>()->SetIsKinematic(true);

    MakeSpawner({MakeTemplate("Boat", Vector3(8, 0, 0))}, 1.0f);
    // The boat appears after about 64 frames and sails 8 / 64 = 0.125 units a frame, so at frame
    // 70 it is less than 1 unit along, while the zone begins at x = 3.5. By frame 100 it would be
    // at about 4.5, inside the zone. The next boat is not due before frame 128, so the count can
    // drop to 0.
    RunFrames(70);
    ASSERT_EQ(Spawned::SpawnedCount(), 1) << "the boat sails";
    RunFrames(30);
    EXPECT_EQ(Spawned::SpawnedCount(), 0) << "the boat reached the zone";
    EXPECT_EQ(ChildCountOfRoot(), 0);
    EXPECT_TRUE(stranger) << "alive";
}

TEST_F(AmbienceTest, ADestroyZoneFindsOrMakesItsCollider)
{
    StartMap();
    const auto drawn = MakeTemplate("Drawn");
    drawn->AddComponent<DestroyZone>();
    // With a sprite below it, the zone gets its box without a complaint in the log; the search
    // includes children because the picture is not on the root.
    const auto made = drawn->GetComponentInChildren<Engine::BoxCollider>();
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsTrigger());
    // This has to come before the empty object is made, as that one logs a message with the same
    // beginning.
    EXPECT_FALSE(m_Log.Contains("DestroyZone.Awake() failed"));

    const auto empty = Engine::SceneObject::Create("Empty");
    empty->AddComponent<DestroyZone>();
    ASSERT_TRUE(empty->GetComponent<Engine::BoxCollider>());
    EXPECT_TRUE(empty->GetComponent<Engine::BoxCollider>()->IsTrigger());
    EXPECT_TRUE(m_Log.Contains("DestroyZone.Awake() failed - there is no collider, creating a default one"));
}

TEST_F(AmbienceTest, AnAmbientObjectGoesAfter200Seconds)
{
    StartMap();
    // An interval of 1000 s keeps the spawner from adding clones of its own during the test; the
    // one clone is requested directly.
    MakeSpawner({MakeTemplate("Gull")}, 1000.0f);
    const auto clone = FindObject("Spawner")->GetComponent<Spawner>()->SpawnRandomObject();
    ASSERT_TRUE(clone);
    // Exactly 200 s have passed here, which is still within the limit; it takes the following
    // frames to exceed it.
    RunFrames(64 * 200);
    EXPECT_TRUE(clone) << "alive";
    RunFrames(2);
    EXPECT_FALSE(clone) << "destroyed";
    EXPECT_TRUE(m_Log.Contains("Spawned.Update() - An object has been alive for too long, it's getting deleted "
                               "(Gull(Clone)). Click this message to find the Spawner"));
    EXPECT_EQ(Spawned::SpawnedCount(), 0);
    EXPECT_GT(Spawned::MaxLifeTime(), 200.0f);
}

// ---- effects ----

TEST_F(AmbienceTest, AnEffectPlaysScaledWhereAskedAndGoesAfterPlaying)
{
    StartMap();
    const auto parent = Engine::SceneObject::Create("Parent");
    parent->GetNode().SetPosition(Vector3(10, 0, 0));
    // The parent stands at x = 10 while the effect is asked for at x = 1. The position is
    // therefore a world position: taken as local to the parent, it would end up at x = 11.
    const auto fx = FxPlayer::Create(EFx::GestureFound, Vector3(1, 2, 0), parent->NodePtr(), true, 2.0f);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->GetSceneObject()->Name(), "GestureFound");
    EXPECT_EQ(fx->GetNode().Position(), Vector3(1, 2, 0));
    EXPECT_EQ(fx->GetNode().Parent(), &parent->GetNode());
    EXPECT_EQ(fx->GetNode().LocalScale(), Vector3(2, 2, 2));
    ASSERT_EQ(fx->ParticleSystems().size(), 1u);
    EXPECT_TRUE(fx->IsPlaying());
    // The effect is alive after 8 frames and gone after 72, so its playing time lies between 0.125
    // and 1.125 s.
    RunFrames(8);
    EXPECT_TRUE(fx) << "alive";
    RunFrames(64);
    EXPECT_FALSE(fx) << "destroyed";

    // Kept when not asked to go.
    const auto kept = FxPlayer::CreateAndPlay(EFx::ObjectiveFound, Vector3(0, 0, 0), nullptr, false);
    // 2 s, well beyond the time in which the first effect had gone, so what keeps this one is the
    // false passed for destroying it.
    RunFrames(128);
    EXPECT_TRUE(kept) << "alive";
}

TEST_F(AmbienceTest, AnEffectWithoutParticlesGoesAtOnceAndAMissingOneIsNone)
{
    StartMap();
    const auto object = Engine::SceneObject::Create("Nothing");
    // There is no particle system to wait for, so the effect counts as finished at once and takes
    // its whole object with it.
    const auto fx = object->AddComponent<FxPlayer>();
    fx->SetDestroyAfterPlay(true);
    RunFrames(1);
    EXPECT_FALSE(object) << "destroyed";

    // 99 is no member of the enum, so the resource path is built from the bare number, and the
    // missing prefab gives a null pointer and a log line.
    EXPECT_FALSE(FxPlayer::Create(static_cast<EFx>(99), Vector3(0, 0, 0), nullptr, true, 1.0f));
    EXPECT_TRUE(m_Log.Contains("Game/FX/99 is invalid"));
}

// ---- timed animations ----

class RecordingAnimation : public VUDaza::GameAnimation
{
public:
    // Keeps every progress value the base class hands over, so the start, the end and the number
    // of runs can be checked afterwards.
    std::vector<float> values;
    int ends = 0;

protected:
    void SetAnimationValue(float value) override { values.push_back(value); }
    void OnAnimationEnd() override { ++ends; }
};

TEST_F(AmbienceTest, AGameAnimationRunsOnceAtATimeAndHidesItsObjectAtTheEnd)
{
    StartMap();
    const auto object = Engine::SceneObject::Create("Wave");
    const auto animation = object->AddComponent<RecordingAnimation>();
    EXPECT_FALSE(object->ActiveSelf()) << "hidden at creation";
    int raised = 0;
    animation->OnEnd.Add(Engine::Delegate<void()>(this, [&raised] { ++raised; }));

    // The component hid its object when it was added, so the object has to be shown again before
    // the animation can run.
    object->SetActive(true);
    animation->m_AnimationTime = 0.5f;
    EXPECT_TRUE(animation->StartAnimation());
    EXPECT_FALSE(animation->StartAnimation()) << "refused while running";
    // 0.5 s are 32 frames, so 40 frames run past the end. The last value must still be exactly 1,
    // not an overshoot such as 40 / 32 = 1.25.
    RunFrames(40);
    EXPECT_EQ(animation->ends, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(object->ActiveSelf());
    ASSERT_FALSE(animation->values.empty());
    EXPECT_FLOAT_EQ(animation->values.front(), 0.0f);
    EXPECT_FLOAT_EQ(animation->values.back(), 1.0f);

    // Destroyed while running: the animation ends with its object, and hiding the dying object does nothing.
    object->SetActive(true);
    EXPECT_TRUE(animation->StartAnimation());
    Engine::Destroy(object);
    RunFrames(2);
    // The shared counter is read instead of the animation's own `ends`, because the component is
    // gone with its object.
    EXPECT_EQ(raised, 2);
}

// ---- the hint ----

class HintTest : public AmbienceTest
{
protected:
    // The order matters: the settings can be changed once the game has started, and they have to
    // be in place, with the cheat active, before the map loads and brings the hint with it. Equal
    // bounds of 2 s take the chance out of the interval.
    HintTest()
    {
        StartGame();
        Settings().RandomInteractiveFXTime = {2.0f, 2.0f};
        Settings().DisplayRandomInteractiveFXOnCheat = true;
        QBTools::CheatActivator::Activate();
        LoadMap("VieuxPort");
    }
    static Engine::Ptr<VUDaza::RandomInteractiveFX> Hint()
    {
        return GameManager::Instance()->ComponentContainer()->GetQBComponent<VUDaza::RandomInteractiveFX>();
    }
    // Adds the listed component types in the order given, and a type named twice is added twice.
    // The object becomes active only when it is complete, so its components wake with the collider
    // and the user flag already set.
    template <class... Ts>
    static Engine::Ptr<Engine::SceneObject> MakeTarget(const std::string& name, Vector3 at, bool byUser = true)
    {
        const auto object = Engine::SceneObject::Create(name);
        object->SetActive(false);
        object->GetNode().SetPosition(at);
        object->AddComponent<Engine::BoxCollider>();
        object->AddComponent<HitableObject>()->m_HitableByUser = byUser;
        (object->AddComponent<Ts>(), ...);
        object->SetActive(true);
        return object;
    }
};

TEST_F(HintTest, TheHintSkipsFoundAndGroupObjectivesAndWhatIsOffScreen)
{
    // Two probes on one object give two entries, which is why "Plain" is expected twice below: the
    // list holds components, not objects.
    const auto plain = MakeTarget<HitProbe, HitProbe>("Plain", Vector3(0, 0, 0));
    const auto found = MakeTarget<HitProbe, InteractiveObjective>("Found", Vector3(1, 0, 0));
    found->GetComponent<InteractiveObjective>()->Found = true;
    MakeTarget<InteractiveObjective>("ToFind", Vector3(-1, 0, 0));
    MakeTarget<VUDaza::InteractiveGroupObjective>("Group", Vector3(2, 0, 0));
    MakeTarget<HitProbe>("Far", Vector3(30, 0, 0));
    // This target can be hit by code but not by the user, and the next one has its HitableObject
    // switched off; a sparkle on either would point at something that does not react to a touch.
    MakeTarget<HitProbe>("Coded", Vector3(0, 1, 0), false);
    const auto disabled = MakeTarget<HitProbe>("Disabled", Vector3(0, -1, 0));
    disabled->GetComponent<HitableObject>()->SetEnabled(false);

    // The list is rebuilt after all targets are set up, since "Found" and "Disabled" get their
    // final state only after they were activated.
    Hint()->RefeshRandomableInteractive();
    std::vector<std::string> names;
    for (const auto& interactive : Hint()->RandomableInteractive())
        names.push_back(interactive->GetSceneObject()->Name());
    EXPECT_THAT(names, ElementsAre("Plain", "Plain", "ToFind"));
}

TEST_F(HintTest, TheHintSparklesEveryIntervalAndAZeroIntervalSwitchesItOff)
{
    MakeTarget<HitProbe>("Plain", Vector3(0, 0, 0));
    // 126 frames are about 1.97 s, just short of the interval; two more reach 2 s and bring the
    // first sparkle. The timer must then be running again for the next one.
    RunFrames(126);
    EXPECT_TRUE(EffectNames().empty());
    RunFrames(2);
    EXPECT_THAT(EffectNames(), ElementsAre("InteractiveFinder"));
    EXPECT_TRUE(Hint()->Timer()->IsRunning());

    // The interval is changed while a timer is still running, so the zero takes effect when that
    // timer is stopped: no new one may start after it.
    Settings().RandomInteractiveFXTime = {0.0f};
    Hint()->Timer()->StopTimer(true);
    EXPECT_FALSE(Hint()->Timer()->IsRunning());
}

} // namespace MapTests
