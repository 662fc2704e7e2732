/*
 * Sends simulated touches at world positions and checks which interactives they reach, in which
 * order and when. A tap is cast against the interactive layer, the collider it meets leads up to a
 * HitableObject, and the HitProbe components that are run add to the shared list s_Hits, which
 * HitNames reads back. That list grows through a test, so a test with several rounds clears it or
 * checks the whole sequence. Many targets are built inactive and switched on last, so that their
 * colliders, interactives and settings are in place when they wake. The last tests cover how a
 * target finds, makes and enlarges its collider.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "game/app/UI_BumpAnim.h"
#include "game/gameplay/ComponentHelper.h"
#include "tests/game/gameplay/InteractiveFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace MapTests
{

using ::testing::ElementsAre;
using VUDaza::Const::EAnimation;

class TapTest : public InteractiveFixture
{
protected:
    // gtest builds a new fixture object for each test, so every test body starts on its own map.
    TapTest() { StartMap(); }

    // A tap target with a probe and no bump (its interactives are hit at once).
    static Engine::Ptr<Engine::SceneObject> MakeTarget(const std::string& name, Vector3 position,
                                                       Vector3 size = Vector3(2, 2, 0.5f))
    {
        const auto object = MakeObject<HitableObject, HitProbe>(name, position, size);
        // The animation is read at the hit and not at creation, so it can still be set once the
        // object is made. None runs the hit in a single go, which lets tests check s_Hits right
        // after the tap.
        object->GetComponent<HitableObject>()->m_OnHitAnimation = EAnimation::None;
        return object;
    }
    // Names appear in the order in which the probes were run, so a test can check the sequence as
    // well as the set.
    static std::vector<std::string> HitNames()
    {
        std::vector<std::string> names;
        for (const auto& hit : HitProbe::s_Hits)
            names.push_back(hit.object);
        return names;
    }
};

// ---- the tap test ----

TEST_F(TapTest, OnlyOneUnmovedLiftedTouchIsATapAndAFlightMayStopForIt)
{
    enum class Flight
    {
        None,
        Stoppable,
        Unstoppable
    };
    struct Case
    {
        const char* what;
        int fingers;
        bool moved;
        bool lift;
        Flight flight;
        bool hit;
        bool flyingAfter;
    };
    // Each row changes one condition against the first, plain tap. The last column separates the
    // two flights: one gives way to the tap, the other goes on and the tap is lost.
    const Case cases[] = {
        {"one finger lifted", 1, false, true, Flight::None, true, false},
        {"two fingers lifted in one frame", 2, false, true, Flight::None, false, false},
        {"a finger moved beyond the tolerance", 1, true, true, Flight::None, false, false},
        {"a finger held", 1, false, false, Flight::None, false, false},
        {"a stoppable flight stops for the tap", 1, false, true, Flight::Stoppable, true, false},
        {"an unstoppable flight drops the tap", 1, false, true, Flight::Unstoppable, false, true},
    };
    // One target serves all the cases, so each round has to leave the screen, the camera and
    // s_Hits as it found them.
    const auto target = MakeTarget("Target", Vector3(0, 0, 0));
    for (const Case& c : cases)
    {
        HitProbe::s_Hits.clear();
        if (c.flight != Flight::None)
        {
            // The flight moves the camera by 0.5 at most and the box reaches 1 to each side, so
            // the same pixel stays over the target while the camera flies.
            ASSERT_TRUE(
                CameraController::MoveTo(Vector3(0.5f, 0, -10), -1.0f, nullptr, 0.5f, c.flight == Flight::Stoppable))
                << c.what;
        }
        const Vector2 pixel = PixelOf(Vector3(0, 0, 0));
        for (int f = 0; f < c.fingers; ++f)
            Backend().TouchDown(f, pixel + Vector2(static_cast<float>(f) * 5.0f, 0));
        RunFrames(1);
        if (c.moved)
        {
            // The finger goes 150 pixels away and comes back to where it began before it lifts. It
            // still makes no tap, so the whole path of the touch counts and not just the distance
            // between its two ends.
            Backend().TouchMove(0, pixel + Vector2(150, 0));
            RunFrames(1);
            Backend().TouchMove(0, pixel);
            RunFrames(1);
        }
        if (c.lift)
            for (int f = 0; f < c.fingers; ++f)
                Backend().TouchUp(f, pixel + Vector2(static_cast<float>(f) * 5.0f, 0));
        RunFrames(1);
        EXPECT_EQ(HitProbe::s_Hits.size(), c.hit ? 1u : 0u) << c.what;
        EXPECT_EQ(CameraController::IsMoving(), c.flyingAfter) << c.what;
        // Back to a quiet screen and a still camera for the next case.
        for (int f = 0; f < c.fingers; ++f)
            Backend().TouchUp(f, pixel);
        // The unstoppable flight has to run out by itself, as a flight left over would spoil the
        // next case; 64 frames limit the wait.
        for (int i = 0; i < 64 && CameraController::IsMoving(); ++i)
            RunFrames(1);
        RunFrames(2);
        // The flights leave the camera elsewhere, so it goes back to its starting place before the
        // next pixel is worked out.
        MapCamera()->GetNode().SetPosition(Vector3(0, 0, -10));
    }
}

TEST_F(TapTest, ATouchThatBeganOverAControlIsNoTap)
{
    MakeTarget("Target", Vector3(0, 0, 0));
    const Vector2 pixel = PixelOf(Vector3(0, 0, 0));
    // A control of 20 by 20 pixels centred on the tapped pixel, so the touch begins inside it
    // although the target lies right behind.
    m_Controls.rects.push_back(Engine::Rect(pixel.x - 10, pixel.y - 10, 20, 20));
    TapAt(Vector3(0, 0, 0));
    EXPECT_TRUE(HitProbe::s_Hits.empty());
}

// ---- picking ----

TEST_F(TapTest, TheNearerBoxWinsWhateverTheCreationOrder)
{
    // Made first on purpose: a pick by creation order would choose it. Seen from the camera at z =
    // -10 its front face is 12.75 away, that of Near 9.75.
    MakeTarget("Far", Vector3(0, 0, 3));
    MakeTarget("Near", Vector3(0, 0, 0));
    TapAt(Vector3(0, 0, 0));
    EXPECT_THAT(HitNames(), ElementsAre("Near"));
}

TEST_F(TapTest, AChildColliderReachesItsParentTargetAndStartsTheHit)
{
    const auto parent = Engine::SceneObject::Create("Parent");
    // Kept inactive until the child and all components are there, as the target looks for its
    // collider when it wakes.
    parent->SetActive(false);
    const auto child = MakeObject<HitProbe>("Child", Vector3(0, 0, 0), Vector3(2, 2, 0.5f), parent);
    const auto target = parent->AddComponent<HitableObject>();
    target->m_OnHitAnimation = EAnimation::None;
    parent->AddComponent<HitProbe>();
    parent->SetActive(true);

    EXPECT_EQ(target->GetCollider().Get(), child->GetComponent<Engine::BoxCollider>().Get());
    // The target moves the object of its collider to the interactive layer, here the child and not
    // itself. Without that the cast would miss it.
    EXPECT_EQ(child->Layer(), static_cast<int>(VUDaza::Const::ELayer::Interactive));
    TapAt(Vector3(0, 0, 0));
    // The hit starts on the object whose collider was met and goes on to the target's own, so
    // Child comes before Parent.
    EXPECT_THAT(HitNames(), ElementsAre("Child", "Parent"));
    EXPECT_EQ(target->StartObject().Get(), child.Get());
}

TEST_F(TapTest, OnlyTheInteractiveLayerIsCast)
{
    // A plain collider in front, on the default layer, does not hide the target.
    MakeObject<>("Wall", Vector3(0, 0, -2), Vector3(4, 4, 0.5f));
    MakeTarget("Target", Vector3(0, 0, 0));
    TapAt(Vector3(0, 0, 0));
    EXPECT_THAT(HitNames(), ElementsAre("Target"));

    // A collider on the layer without a target above it is ignored.
    HitProbe::s_Hits.clear();
    // Stands at z = -1, between the camera and the target. The cast ends at this nearest collider
    // and does not go on to what lies behind, so the tap is lost.
    const auto bare = MakeObject<>("Bare", Vector3(0, 0, -1), Vector3(4, 4, 0.5f));
    // Set by hand, since there is no HitableObject here to do it.
    bare->SetLayer(static_cast<int>(VUDaza::Const::ELayer::Interactive));
    TapAt(Vector3(0, 0, 0));
    EXPECT_TRUE(HitProbe::s_Hits.empty());
}

TEST_F(TapTest, AColliderDisabledAtItsHitLetsTheNextTapThrough)
{
    const auto front = Engine::SceneObject::Create("Front");
    front->SetActive(false);
    front->GetNode().SetPosition(Vector3(0, 0, 0));
    front->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(2, 2, 0.5f));
    const auto target = front->AddComponent<HitableObject>();
    // The collider goes off as part of the hit, so a single tap reaches Front only and the object
    // behind is open from the next tap on.
    target->m_DeactivateColliderAtHit = true;
    target->m_OnHitAnimation = EAnimation::None;
    front->AddComponent<HitProbe>();
    front->SetActive(true);
    // Lies behind Front on the same line of sight, so it can be reached only once Front's collider
    // is off.
    MakeTarget("Back", Vector3(0, 0, 2));

    TapAt(Vector3(0, 0, 0));
    TapAt(Vector3(0, 0, 0));
    EXPECT_THAT(HitNames(), ElementsAre("Front", "Back"));
}

// ---- the pipeline ----

TEST_F(TapTest, TheBumpSplitsTheHitAndThePostPassComesAfterItInUnscaledTime)
{
    // m_OnHitAnimation is left alone in this test, so the target plays its default bump.
    const auto object = Engine::SceneObject::Create("Target");
    object->SetActive(false);
    object->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(2, 2, 0.5f));
    object->AddComponent<HitableObject>();
    // The first probe belongs to the pass before the bump, the second, with its default setting,
    // to the pass after it.
    object->AddComponent<HitProbe>()->m_ApplyPostAnimation = false;
    object->AddComponent<HitProbe>();
    object->SetActive(true);
    // Slows scaled time to a quarter. If the bump followed it, 0.2 s would take 52 frames and not
    // 13.
    Engine::Time::SetTimeScale(0.25f);

    TapAt(Vector3(0, 0, 0));
    EXPECT_EQ(HitProbe::s_Hits.size(), 1u) << "the pre-animation interactive at once";
    EXPECT_TRUE(object->GetComponent<VUDaza::UI_BumpAnim>());
    // 0.2 s of unscaled time after the tap's frame: 12 frames of 1/64 s are not enough, the 13th is.
    RunFrames(12);
    // 12 / 64 is 0.1875 s and 13 / 64 is 0.203 s, so the end of the bump falls between these two
    // checks.
    EXPECT_EQ(HitProbe::s_Hits.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(HitProbe::s_Hits.size(), 2u);
    // The bump component exists only while it plays, and it leaves the scale as it found it, so
    // repeated hits do not make the object grow.
    EXPECT_FALSE(object->GetComponent<VUDaza::UI_BumpAnim>());
    EXPECT_EQ(object->GetNode().LocalScale(), Vector3(1, 1, 1));
    // The time scale is global, so it goes back to normal before the test ends.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(TapTest, AnUnknownAnimationIsReportedAndThePostPassRunsAtOnce)
{
    const auto object = MakeTarget("Target", Vector3(0, 0, 0));
    // A number without an animation. The hit logs it and skips the bump, but still runs the
    // interactives, so a wrong setting does not make the target dead to taps.
    object->GetComponent<HitableObject>()->m_OnHitAnimation = static_cast<EAnimation>(7);
    TapAt(Vector3(0, 0, 0));
    EXPECT_THAT(HitNames(), ElementsAre("Target"));
    EXPECT_TRUE(m_Log.Contains("HitableObject.OnHit() is having an unexpected value, skipping animation - "
                               "m_OnHitAnimation: 7"));
    EXPECT_FALSE(object->GetComponent<VUDaza::UI_BumpAnim>());
}

TEST_F(TapTest, TwoHitsInOneBumpRunThePostPassOnceFromTheLatestStartObject)
{
    const auto parent = Engine::SceneObject::Create("Parent");
    parent->SetActive(false);
    // The two boxes cover x from -3 to -1 and from 1 to 3, so each tap meets exactly one of them,
    // and both lead to the same parent.
    MakeObject<HitProbe>("Left", Vector3(-2, 0, 0), Vector3(2, 2, 0.5f), parent);
    MakeObject<HitProbe>("Right", Vector3(2, 0, 0), Vector3(2, 2, 0.5f), parent);
    parent->AddComponent<HitableObject>();
    parent->SetActive(true);

    TapAt(Vector3(-2, 0, 0));
    TapAt(Vector3(2, 0, 0));
    // The probes wait for the end of the bump, and the second tap arrives while it still plays.
    EXPECT_TRUE(HitProbe::s_Hits.empty());
    // 20 frames are 0.31 s, longer than one bump, and enough for a second pass to show if there
    // were one.
    RunFrames(20);
    // The second hit replaced the start object that the waiting pass works from, so Left is never
    // run.
    EXPECT_THAT(HitNames(), ElementsAre("Right"));
}

TEST_F(TapTest, ARestoreRunsBothPassesAtOnceWithTheRestorableInteractivesOnly)
{
    const auto object = Engine::SceneObject::Create("Target");
    object->SetActive(false);
    object->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(2, 2, 0.5f));
    const auto target = object->AddComponent<HitableObject>();
    const auto skipped = object->AddComponent<HitProbe>();
    // The only one of the three probes that a restore must leave out.
    skipped->m_ApplyOnRestore = false;
    object->AddComponent<HitProbe>()->m_ApplyPostAnimation = false;
    object->AddComponent<HitProbe>();
    object->SetActive(true);
    // Takes away the sounds made so far, so that the later check sees only those of the restore.
    NewSounds();

    target->Restore();
    // No frame has run since Restore, so the probe of the later pass did not wait for a bump.
    ASSERT_EQ(HitProbe::s_Hits.size(), 2u);
    EXPECT_TRUE(HitProbe::s_Hits[0].restore && HitProbe::s_Hits[1].restore);
    EXPECT_FALSE(object->GetComponent<VUDaza::UI_BumpAnim>()) << "no bump on a restore";
    EXPECT_TRUE(NewSounds().empty()) << "no action-in-progress sound on a restore";
}

TEST_F(TapTest, TheActionInProgressSoundPlaysForTargetsWithoutAnObjective)
{
    const auto plain = MakeObject<HitableObject>("Plain", Vector3(-3, 0, 0), Vector3(2, 2, 0.5f));
    const auto probed = MakeTarget("Probed", Vector3(0, 0, 0));
    const auto objective =
        MakeObject<HitableObject, InteractiveObjective>("Objective", Vector3(3, 0, 0), Vector3(2, 2, 0.5f));
    objective->GetComponent<InteractiveObjective>()->m_SoundToPlay = VUDaza::Const::EObjectiveSound::Count;
    // Empties the list of sounds before the first tap, so each round reads its own sounds only.
    NewSounds();
    // The middle target carries an interactive that is no objective and still plays the sound;
    // only the objective silences it.
    const struct
    {
        Vector3 at;
        bool sound;
    } cases[] = {{Vector3(-3, 0, 0), true}, {Vector3(0, 0, 0), true}, {Vector3(3, 0, 0), false}};
    for (const auto& c : cases)
    {
        TapAt(c.at);
        const auto sounds = NewSounds();
        // Looks for the one sound by name, as a tap may play others beside it.
        const bool played =
            std::any_of(sounds.begin(), sounds.end(), [](const auto& s) { return s.first == "ActionInProgress"; });
        EXPECT_EQ(played, c.sound) << c.at.x;
        // The sound manager refuses a sound that is already playing too often: let the last one end.
        RunFrames(192);
    }
}

TEST_F(TapTest, TheAutomaticHitFiresOnceAndATapCancelsIt)
{
    const auto makeAuto = [](const std::string& name, Vector3 at)
    {
        const auto object = Engine::SceneObject::Create(name);
        object->SetActive(false);
        object->GetNode().SetPosition(at);
        object->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(2, 2, 0.5f));
        const auto target = object->AddComponent<HitableObject>();
        // Set while the object is inactive, so the countdown has its time when the target wakes.
        target->m_AutoHitTime = 0.5f;
        target->m_OnHitAnimation = EAnimation::None;
        object->AddComponent<HitProbe>();
        object->SetActive(true);
        return target;
    };
    makeAuto("Auto", Vector3(-3, 0, 0));
    // 0.5 s are 32 frames of 1/64 s: after 30 nothing has happened, after 34 the hit is there, and
    // another second brings no second one.
    RunFrames(30);
    EXPECT_TRUE(HitProbe::s_Hits.empty());
    RunFrames(4);
    EXPECT_THAT(HitNames(), ElementsAre("Auto"));
    RunFrames(64);
    EXPECT_THAT(HitNames(), ElementsAre("Auto"));

    HitProbe::s_Hits.clear();
    makeAuto("Tapped", Vector3(3, 0, 0));
    // Tapped well before the 0.5 s are up. One entry after a full second means that the tap took
    // the place of the automatic hit and did not come on top of it.
    TapAt(Vector3(3, 0, 0));
    RunFrames(64);
    EXPECT_THAT(HitNames(), ElementsAre("Tapped"));
}

// ---- colliders ----

TEST_F(TapTest, CollidersGrowToTheMinimumLengthByKind)
{
    // `make` adds the collider and `read` lists its measures in the order used by `expected`, so a
    // single loop can check every kind.
    struct Case
    {
        const char* what;
        std::function<Engine::Ptr<Engine::Collider>(Engine::SceneObject&)> make;
        std::function<std::vector<float>(Engine::Collider&)> read;
        float minLength;
        std::vector<float> expected;
    };
    const auto box = [](Vector3 size)
    {
        return [size](Engine::SceneObject& o)
        {
            auto c = o.AddComponent<Engine::BoxCollider>();
            c->SetSize(size);
            return Engine::Ptr<Engine::Collider>(c);
        };
    };
    const auto boxSize = [](Engine::Collider& c)
    {
        const Vector3 s = dynamic_cast<Engine::BoxCollider&>(c).Size();
        return std::vector<float>{s.x, s.y, s.z};
    };
    const float root2 = std::sqrt(2.0f);
    // The length is the diagonal of the bounds, and the collider is scaled by minimum / length.
    // The box (1, 1, 0) has length 1.41 against 2.83, so it doubles. (3, 3, 0) has 4.24 and stays
    // as it is. Zero bounds give no length to divide by, so that box is left unchanged.
    const Case cases[] = {
        {"a box", box(Vector3(1, 1, 0)), boxSize, 2 * root2, {2, 2, 0}},
        {"a box above the minimum", box(Vector3(3, 3, 0)), boxSize, 2 * root2, {3, 3, 0}},
        {"a box of zero bounds", box(Vector3(0, 0, 0)), boxSize, 2 * root2, {0, 0, 0}},
        {"a sphere",
         [](Engine::SceneObject& o)
         {
             // A radius of 0.5 has bounds of 1 by 1 by 1 and a diagonal of √3. The minimum of 2√3
             // doubles it to a radius of 1.
             auto c = o.AddComponent<Engine::SphereCollider>();
             c->SetRadius(0.5f);
             return Engine::Ptr<Engine::Collider>(c);
         },
         [](Engine::Collider& c) { return std::vector<float>{dynamic_cast<Engine::SphereCollider&>(c).Radius()}; },
         2 * std::sqrt(3.0f),
         {1}},
        {"a capsule",
         [](Engine::SceneObject& o)
         {
             // Radius 0.5 and height 2 give bounds of 1 by 2 by 1 and a diagonal of √6. The
             // minimum of 2√6 doubles radius and height together, which keeps the proportions.
             auto c = o.AddComponent<Engine::CapsuleCollider>();
             c->SetRadius(0.5f);
             c->SetHeight(2.0f);
             return Engine::Ptr<Engine::Collider>(c);
         },
         [](Engine::Collider& c)
         {
             auto& capsule = dynamic_cast<Engine::CapsuleCollider&>(c);
             return std::vector<float>{capsule.Radius(), capsule.Height()};
         },
         2 * std::sqrt(6.0f),
         {1, 4}},
    };
    for (const Case& c : cases)
    {
        const auto object = Engine::SceneObject::Create(c.what);
        const auto collider = c.make(*object);
        // Called directly on the collider, without a target, so only the growth itself is tested.
        HitableObject::EnlargeCollider(*collider, c.minLength);
        const std::vector<float> got = c.read(*collider);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-4f) << c.what << " #" << i;
    }
    // Another kind keeps its shape (and nothing breaks).
    const auto meshObject = Engine::SceneObject::Create("Mesh");
    const auto mesh = meshObject->AddComponent<Engine::MeshCollider>();
    // The minimum is far above any length this collider could have, so only its kind can be the
    // reason for leaving it alone.
    HitableObject::EnlargeCollider(*mesh, 100.0f);
    EXPECT_FALSE(mesh->SharedMesh());
}

TEST_F(TapTest, ATargetGrowsItsColliderOnceAtCreation)
{
    // Must be set before the object is made, as the target enlarges its collider when it is
    // created.
    Settings().ColliderSizeMin = 2 * std::sqrt(2.0f);
    const auto object = MakeObject<HitableObject>("Small", Vector3(0, 0, 0), Vector3(1, 1, 0));
    const Vector3 size = object->GetComponent<Engine::BoxCollider>()->Size();
    EXPECT_NEAR(size.x, 2.0f, 1e-4f);
    EXPECT_NEAR(size.y, 2.0f, 1e-4f);
    // A second target on the same collider finds it already long enough.
    object->AddComponent<HitableObject>();
    // The length is now 2√2, equal to the minimum, so the factor is 1. Growing again without that
    // check on length would give 4.
    EXPECT_NEAR(object->GetComponent<Engine::BoxCollider>()->Size().x, 2.0f, 1e-4f);
}

TEST_F(TapTest, ABoxMadeOnASpriteTakesItsRectangleAndTapsReachIt)
{
    // At 100 pixels to the unit this picture is 2 wide and 1 high, which is the size expected of
    // the box below.
    const auto texture = Engine::Ptr<Engine::Texture2D>(std::make_shared<Engine::Texture2D>(200, 100));
    const auto parent = Engine::SceneObject::Create("Picture");
    parent->SetActive(false);
    // The renderer sits on a child and no object has a collider, so the target has to make one,
    // and on the child, where the picture is drawn.
    const auto child = Engine::SceneObject::Create("Drawing", &parent->GetNode());
    child->AddComponent<Engine::SpriteRenderer>()->SetSprite(
        Engine::Sprite::Create(texture, Engine::Rect(0, 0, 200, 100)));
    const auto target = parent->AddComponent<HitableObject>();
    target->m_OnHitAnimation = EAnimation::None;
    parent->AddComponent<HitProbe>();
    parent->SetActive(true);

    const auto box = child->GetComponent<Engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(target->GetCollider().Get(), box.Get());
    EXPECT_EQ(box->Size(), Vector3(2, 1, 0));
    // The size is the diagonal of the bounds: √(2² + 1²) = √5. It would not fit if the probe had
    // measured before the box was made.
    EXPECT_NEAR(parent->GetComponent<HitProbe>()->Size(), std::sqrt(5.0f), 1e-5f) << "measured on the new box";
    // The box reaches 1 to each side and 0.5 up and down, so x = 1.5 misses it while (0.9, 0.4)
    // lies just inside a corner.
    TapAt(Vector3(1.5f, 0, 0));
    EXPECT_TRUE(HitProbe::s_Hits.empty());
    TapAt(Vector3(0.9f, 0.4f, 0));
    EXPECT_THAT(HitNames(), ElementsAre("Picture"));
}

// An object authored inactive (a spawner's template) counts its own components and those of its active children;
// a child that is inactive itself is skipped.
TEST_F(TapTest, AnInactiveObjectFindsItsOwnColliderOrItsActiveChildsRenderer)
{
    using VUDaza::ComponentHelper;
    const auto withBox = Engine::SceneObject::Create("Template");
    withBox->SetActive(false);
    const auto own = withBox->AddComponent<Engine::BoxCollider>();
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's own arguments.
    EXPECT_EQ((ComponentHelper::FindInChildrenOrCreateOnRenderer<Engine::Collider, Engine::BoxCollider>(withBox, true))
                  .Get(),
              own.Get());

    const auto texture = Engine::Ptr<Engine::Texture2D>(std::make_shared<Engine::Texture2D>(100, 100));
    const auto drawn = Engine::SceneObject::Create("Drawn");
    drawn->SetActive(false);
    const auto hidden = Engine::SceneObject::Create("Hidden", &drawn->GetNode());
    hidden->SetActive(false);
    // This collider would be found first if inactive children counted; instead a new box has to
    // appear on Picture.
    hidden->AddComponent<Engine::BoxCollider>();
    const auto picture = Engine::SceneObject::Create("Picture", &drawn->GetNode());
    picture->AddComponent<Engine::SpriteRenderer>()->SetSprite(
        Engine::Sprite::Create(texture, Engine::Rect(0, 0, 100, 100)));
    const auto made =
        ComponentHelper::FindInChildrenOrCreateOnRenderer<Engine::Collider, Engine::BoxCollider>(drawn, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetSceneObject().Get(), picture.Get());
    EXPECT_FALSE(m_Log.Contains("No collider"));
}

TEST_F(TapTest, ATargetWithoutColliderOrRendererIsReportedAndLeftAlone)
{
    // A size of zero leaves the object without a box, and it has no renderer to make one from.
    const auto lonely = MakeObject<HitableObject>("Lonely", Vector3(0, 0, 0), Vector3(0, 0, 0));
    EXPECT_TRUE(m_Log.Contains("ColliderHelper.FindOrCreateInChildren() - No collider on this GameObject(Lonely)"));
    EXPECT_FALSE(lonely->GetComponent<HitableObject>()->GetCollider());
    // It is still listed among the hitable objects, so code that goes through that list has to
    // expect a target without a collider.
    EXPECT_EQ(HitableObject::HitableObjects().size(), 1u);
    // Nothing is checked afterwards; the tap only has to get through with such a target in the
    // list.
    TapAt(Vector3(0, 0, 0));
}

} // namespace MapTests
