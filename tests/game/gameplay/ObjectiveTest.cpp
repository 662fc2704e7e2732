/*
 * Taps, hits by code and restores are driven through real scene objects, and the tests then read
 * the saved counts, the sounds, the effects and the events that result. One base fixture builds
 * tappable objectives and records their hit events; a second one loads a prepared map to check how
 * earlier finds are replayed, and a third records what the scene manager announces. Progress flows
 * from a target to its objective, then through the static hit event to the listeners, which save
 * the find and update the map. The save and the current map are shared state, so the tests set
 * them before the hit, and they drain the recorded sounds and events before the step they want to
 * observe.
 */
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/sound/SoundPlayer.h"
#include "tests/game/gameplay/InteractiveFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>

namespace MapTests
{

using ::testing::ElementsAre;
using VUDaza::InteractiveActivator;
using VUDaza::InteractiveEcoCitizenGesture;
using VUDaza::InteractiveGroupObjective;
using VUDaza::InteractiveInitializer;
using VUDaza::ProgressionSave;
using VUDaza::SoundPlayer;
using VUDaza::Const::EAnimation;
using VUDaza::Const::EEcoCitizenGesture;
using VUDaza::Const::EGameEnd;
using VUDaza::Const::EMap;
using VUDaza::Const::EMapState;
using VUDaza::Const::EObjectiveSound;

// Builds objectives from code, so a test decides their place, kind and tap behaviour without a
// prepared scene, and keeps a record of each hit event once it asks for one.
class ObjectiveTest : public InteractiveFixture
{
protected:
    // An objective of type T on a tap target without bump, configured before its creation.
    template <class T>
    static Engine::Ptr<T> MakeObjective(const std::string& name, Vector3 at, bool hitableByUser = true,
                                        std::function<void(T&)> configure = nullptr)
    {
        const auto object = Engine::SceneObject::Create(name);
        // The object stays inactive while its components are added and configured. Activating it
        // last means that the objective starts with its final fields, which matters for values
        // that decide where it is registered, such as a gesture's kind.
        object->SetActive(false);
        object->GetNode().SetPosition(at);
        // Two units wide and high around the position, so a tap at that position meets it. Tests
        // that place several objectives keep their centres at least three units apart to avoid
        // overlaps.
        object->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(2, 2, 0.5f));
        const auto target = object->AddComponent<HitableObject>();
        target->m_OnHitAnimation = EAnimation::None;
        target->m_HitableByUser = hitableByUser;
        const auto objective = object->AddComponent<T>();
        if (configure) configure(*objective);
        object->SetActive(true);
        return objective;
    }

    // Passed as the configure step, so the kind is in place before the gesture is activated.
    static void BikeKind(InteractiveEcoCitizenGesture& gesture) { gesture.m_Gesture = EEcoCitizenGesture::Bike; }

    // The name is copied instead of keeping a pointer, so a record stays readable after its
    // objective has been destroyed.
    struct HitRecord
    {
        std::string name;
        bool justFound;
        bool restore;
    };
    std::vector<HitRecord> m_ObjectiveHits;
    // Opt-in, since just some of the tests look at raw hit events. A test calls it before the
    // first hit or map load that it wants recorded.
    void ListenToObjectiveHits()
    {
        InteractiveBaseObjective::OnBaseObjectiveHit().Add(InteractiveBaseObjective::HitEvent::Handler(
            this,
            [this](const Engine::Ptr<InteractiveBaseObjective>& objective, bool justFound, bool restore) {
                m_ObjectiveHits.push_back({objective->GetSceneObject()->Name(), justFound, restore});
            }));
    }
};

// ---- the effects of a hit ----

TEST_F(ObjectiveTest, AHitCountsSoundsAndSparklesByTypeFindStateAndMap)
{
    StartMap();
    ListenToObjectiveHits();
    // Both sounds are played once at full factor to learn their volumes, so the expected values
    // below are ratios and do not depend on the numbers in the sheets.
    const float voice = SoundPlayer::PlaySound(Engine::Value(EObjectiveSound::GabianMan), 1.0f)->Volume();
    const float bike = SoundPlayer::PlaySound(Engine::Value(EEcoCitizenGesture::Bike), 1.0f)->Volume();
    struct Case
    {
        const char* what;
        bool gesture;
        bool foundBefore;
        EMap map;
        EMapState state;
        bool restore;
        int counterRise;
        float factor; // 0: no sound
        const char* effect;
    };
    // The counter rises for a first find in the states FirstPlay and EndedOnce, but not on the
    // tutorial map, on a replay, or in EndedAgain. A repeated find plays at half volume. A
    // repeated character also changes its effect, while a gesture keeps the same one. A restore
    // has neither sound nor effect.
    const Case cases[] = {
        {"a first character find", false, false, EMap::VieuxPort, EMapState::FirstPlay, false, 1, 1.0f,
         "ObjectiveFound"},
        {"a character found again", false, true, EMap::VieuxPort, EMapState::FirstPlay, false, 0, 0.5f,
         "ObjectiveAlreadyFound"},
        {"a first find on a tutorial map", false, false, EMap::Basilique, EMapState::FirstPlay, false, 0, 1.0f,
         "ObjectiveFound"},
        {"a first find on a replay", false, false, EMap::VieuxPort, EMapState::Replay, false, 0, 1.0f,
         "ObjectiveFound"},
        {"a first find once ended", false, false, EMap::VieuxPort, EMapState::EndedOnce, false, 1, 1.0f,
         "ObjectiveFound"},
        {"a character restored", false, true, EMap::VieuxPort, EMapState::FirstPlay, true, 0, 0.0f, nullptr},
        {"a first gesture find", true, false, EMap::VieuxPort, EMapState::FirstPlay, false, 1, 1.0f, "GestureFound"},
        {"a gesture found again", true, true, EMap::VieuxPort, EMapState::FirstPlay, false, 0, 0.5f, "GestureFound"},
        {"a gesture on a replay once ended again", true, false, EMap::VieuxPort, EMapState::EndedAgain, false, 0, 1.0f,
         "GestureFound"},
        {"a gesture restored", true, true, EMap::VieuxPort, EMapState::FirstPlay, true, 0, 0.0f, nullptr},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        // A fresh name for each case, because finds are saved under the map and the object's name.
        const std::string name = std::string("Objective") + std::to_string(index++);
        Engine::Ptr<InteractiveBaseObjective> objective;
        if (c.gesture)
        {
            objective = MakeObjective<InteractiveEcoCitizenGesture>(name, Vector3(0, 0, 0), true, BikeKind);
        }
        else
        {
            const auto character = MakeObjective<InteractiveObjective>(name, Vector3(0, 0, 0));
            // Set after activation, which is early enough because the voice is chosen when the hit
            // happens.
            character->m_SoundToPlay = EObjectiveSound::GabianMan;
            objective = character;
        }
        // Written directly instead of through a first hit, so preparing the case raises no event
        // and moves no counter.
        objective->Found = c.foundBefore;
        ProgressionSave::SetMapState(c.map, c.state);
        // Changes just the current map that the hit is judged by. No scene is loaded, so the
        // objective made above stays in place.
        VUDaza::BaseSceneManager::SetMap(c.map);
        // The counts carry over from case to case, so each case compares against the values read
        // just before its own hit.
        const int characters = ProgressionSave::UnlockedObjectiveCount();
        const int gestures = ProgressionSave::UnlockedEcoCount();
        // Throws away the sounds played so far, including the reference sounds above, so that the
        // next call returns those of this hit alone.
        NewSounds();
        m_ObjectiveHits.clear();

        const auto target = objective->GetComponent<HitableObject>();
        // A restore is called on the target itself, whereas the other cases go through the tap and
        // so also cover the way from the input to the target.
        if (c.restore)
            target->Restore();
        else
            TapAt(Vector3(0, 0, 0));

        // The other counter is checked as well: a first gesture find raises the gesture count by 1
        // and must leave the character count at 0 change.
        EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount() - characters, c.gesture ? 0 : c.counterRise) << c.what;
        EXPECT_EQ(ProgressionSave::UnlockedEcoCount() - gestures, c.gesture ? c.counterRise : 0) << c.what;
        const auto sounds = NewSounds();
        if (c.factor > 0)
        {
            ASSERT_EQ(sounds.size(), 1u) << c.what;
            EXPECT_EQ(sounds[0].first, c.gesture ? "Bike" : "GabianMan") << c.what;
            // For a gesture found again this expects the reference volume of the bike sound times
            // 0.5.
            EXPECT_FLOAT_EQ(sounds[0].second, (c.gesture ? bike : voice) * c.factor) << c.what;
        }
        else
            EXPECT_TRUE(sounds.empty()) << c.what;
        const auto effects = EffectNames();
        if (c.effect)
            EXPECT_THAT(effects, ElementsAre(c.effect)) << c.what;
        else
            EXPECT_TRUE(effects.empty()) << c.what;
        // The event is raised exactly once for each kind of hit, even when nothing is counted or
        // played. Listeners have to tell the cases apart by the two flags.
        ASSERT_EQ(m_ObjectiveHits.size(), 1u) << c.what;
        EXPECT_EQ(m_ObjectiveHits[0].justFound, !c.foundBefore) << c.what;
        EXPECT_EQ(m_ObjectiveHits[0].restore, c.restore) << c.what;
        EXPECT_TRUE(objective->Found) << c.what;

        // All cases share one position, so the old objective must go before the next tap. The
        // frames let its effect run out, otherwise the next case would find two effects.
        Engine::Destroy(objective->GetSceneObject());
        RunFrames(64);
        ASSERT_TRUE(EffectNames().empty()) << c.what << ": the effect goes after playing";
    }
}

TEST_F(ObjectiveTest, ACharacterWithoutVoiceStillSparkles)
{
    StartMap();
    // The enum's Count value stands for a character without a voice. The hit must skip the sound
    // and still show its effect.
    MakeObjective<InteractiveObjective>("Mute", Vector3(0, 0, 0))->m_SoundToPlay = EObjectiveSound::Count;
    NewSounds();
    TapAt(Vector3(0, 0, 0));
    EXPECT_TRUE(NewSounds().empty());
    EXPECT_THAT(EffectNames(), ElementsAre("ObjectiveFound"));
}

TEST_F(ObjectiveTest, TheFirstFindAtTheLargestCountStaysThere)
{
    StartMap();
    // One more find would overflow the int, so the counter has to stop at the maximum instead of
    // wrapping to a negative number.
    ProgressionSave::SetUnlockedObjectiveCount(std::numeric_limits<int>::max());
    MakeObjective<InteractiveObjective>("Last", Vector3(0, 0, 0));
    TapAt(Vector3(0, 0, 0));
    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), std::numeric_limits<int>::max());
}

TEST_F(ObjectiveTest, SortingFindsClimbTheBinScaleAndAPauseRestartsIt)
{
    StartMap();
    // The longest gap between two sorting sounds that still continues the scale. The pause of 80
    // frames further down has to exceed it.
    Settings().BinSoundMaxTime = 1.0f;
    // A single gesture is tapped again and again. Only its first tap is a find, so the scale also
    // climbs on repeated hits.
    MakeObjective<InteractiveEcoCitizenGesture>("Bin", Vector3(0, 0, 0), true,
                                                [](InteractiveEcoCitizenGesture& g)
                                                { g.m_Gesture = EEcoCitizenGesture::YellowBin; });
    NewSounds();
    std::vector<std::string> played;
    const auto tapAndListen = [&]
    {
        TapAt(Vector3(0, 0, 0));
        for (const auto& sound : NewSounds())
            played.push_back(sound.first);
    };
    // Six taps play Bin_0 to Bin_4 and then wrap round to Bin_0. Without the pause the seventh
    // would be Bin_1, so a second Bin_0 in a row proves the restart.
    for (int i = 0; i < 6; ++i)
        tapAndListen();
    RunFrames(80);
    tapAndListen();
    EXPECT_THAT(played, ElementsAre("Bin_0", "Bin_1", "Bin_2", "Bin_3", "Bin_4", "Bin_0", "Bin_0"));
}

// ---- registries ----

TEST_F(ObjectiveTest, CharactersSortByGroupThenPriorityAndEqualKeysKeepTheirOrder)
{
    StartMap();
    const struct
    {
        const char* name;
        int group;
        int priority;
    } made[] = {{"B2", 2, 1}, {"A1", 1, 5}, {"A0", 1, 0}, {"B0", 2, 0}, {"B1", 2, 0}, {"C", -3, 9}};
    // The objects are created out of order on purpose. B0 and B1 share group 2 and priority 0, so
    // only their order of creation can separate them.
    for (const auto& m : made)
    {
        const auto object = Engine::SceneObject::Create(m.name);
        // Group and priority are set while the object is inactive, so it is registered with its
        // final sort keys.
        object->SetActive(false);
        const auto objective = object->AddComponent<InteractiveObjective>();
        objective->m_Group = m.group;
        objective->m_Priority = m.priority;
        object->SetActive(true);
    }
    const auto names = [](const InteractiveObjective::List& list)
    {
        std::vector<std::string> out;
        for (const auto& o : list)
            out.push_back(o->GetSceneObject()->Name());
        return out;
    };
    const auto& sorted = InteractiveObjective::GetSortedObjectives();
    // The outer list is indexed by rank and not by group number: groups -3, 1 and 2 land at 0, 1
    // and 2. GetGroup below takes the group number itself and gives null for an unknown one.
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_THAT(names(sorted[0]), ElementsAre("C"));
    EXPECT_THAT(names(sorted[1]), ElementsAre("A0", "A1"));
    EXPECT_THAT(names(sorted[2]), ElementsAre("B0", "B1", "B2"));
    ASSERT_TRUE(InteractiveObjective::GetGroup(2));
    EXPECT_THAT(names(*InteractiveObjective::GetGroup(2)), ElementsAre("B0", "B1", "B2"));
    EXPECT_FALSE(InteractiveObjective::GetGroup(7));

    // Destroying a character rebuilds the groups on the next request.
    Engine::Destroy(FindObject("A0"));
    // The destruction takes effect during a frame, so the registry is read only after one has run.
    RunFrames(1);
    // The list is requested again here, since it is the request that rebuilds the groups. Group 1
    // keeps its rank because A1 is still in it.
    EXPECT_THAT(names(InteractiveObjective::GetSortedObjectives()[1]), ElementsAre("A1"));
    EXPECT_EQ(InteractiveObjective::Objectives().size(), 5u);
}

TEST_F(ObjectiveTest, GesturesCountByKindAndAKindWithoutGestureNeverCompletes)
{
    StartMap();
    const auto makeGesture = [](const std::string& name, EEcoCitizenGesture kind)
    {
        const auto object = Engine::SceneObject::Create(name);
        object->SetActive(false);
        // No tap target is added: a gesture registers and counts without one.
        const auto gesture = object->AddComponent<InteractiveEcoCitizenGesture>();
        gesture->m_Gesture = kind;
        object->SetActive(true);
        return gesture;
    };
    const auto first = makeGesture("Bike0", EEcoCitizenGesture::Bike);
    makeGesture("Bike1", EEcoCitizenGesture::Bike)->Found = true;
    const auto none = makeGesture("NoKind", EEcoCitizenGesture::Count);
    // Starts at an impossible value, so a call that failed to write the number of found gestures
    // would show. The return value is the total of that kind.
    int found = -1;
    EXPECT_EQ(InteractiveEcoCitizenGesture::CountFoundGestures(EEcoCitizenGesture::Bike, found), 2);
    EXPECT_EQ(found, 1);
    // The out value must be reset to 0 here, not left at the 1 from the call before.
    EXPECT_EQ(InteractiveEcoCitizenGesture::CountFoundGestures(EEcoCitizenGesture::Car, found), 0);
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(InteractiveEcoCitizenGesture::IsGestureComplete(EEcoCitizenGesture::Bike));
    // No car gesture exists, so found and total are both 0. Comparing the two alone would call
    // that complete.
    EXPECT_FALSE(InteractiveEcoCitizenGesture::IsGestureComplete(EEcoCitizenGesture::Car));
    EXPECT_FALSE(InteractiveEcoCitizenGesture::IsGestureComplete(EEcoCitizenGesture::Count));
    first->Found = true;
    EXPECT_TRUE(InteractiveEcoCitizenGesture::IsGestureComplete(EEcoCitizenGesture::Bike));
    EXPECT_EQ(InteractiveEcoCitizenGesture::EcoCitizenGestures().size(), 3u) << "kind Count is counted";

    // With both bikes gone the kind itself leaves the map, instead of staying behind with an empty
    // list. The gesture without a kind is the one that remains.
    Engine::Destroy(first->GetSceneObject());
    Engine::Destroy(FindObject("Bike1"));
    RunFrames(1);
    EXPECT_FALSE(InteractiveEcoCitizenGesture::EnumToGestures().count(EEcoCitizenGesture::Bike));
    EXPECT_EQ(InteractiveEcoCitizenGesture::EcoCitizenGestures().size(), 1u);
    (void)none;
}

// ---- groups ----

TEST_F(ObjectiveTest, TheGroupPositionComesFromTheActivatorsShownObjectsOrTheReward)
{
    StartMap();
    // A group without a reward yields the origin and a log entry that names the group and the map.
    EXPECT_EQ(HitableObject::GetGroupObjectivesPosition(4), Vector3(0, 0, 0));
    EXPECT_TRUE(m_Log.Contains("HitableObject.GetGroupObjectivesPosition() failed - there is no "
                               "InteractiveGroupObjective linked against objectiveGroupIdx: 4 - Map: VieuxPort"));

    const auto shownA = MakeObject<>("ShownA", Vector3(2, 0, 0), Vector3(0, 0, 0));
    const auto shownB = MakeObject<>("ShownB", Vector3(4, 2, 0), Vector3(0, 0, 0));
    const auto reward = Engine::SceneObject::Create("Reward");
    // The reward is assembled while inactive, so its group and the activator's list are complete
    // when it wakes.
    reward->SetActive(false);
    reward->GetNode().SetPosition(Vector3(-5, -5, 0));
    reward->AddComponent<InteractiveGroupObjective>()->m_Group = 4;
    const auto activator = reward->AddComponent<InteractiveActivator>();
    // The empty entry is skipped and does not count in the mean: (2,0,0) and (4,2,0) are divided
    // by 2 and give (3,1,0).
    activator->m_Others = {shownA, nullptr, shownB};
    reward->SetActive(true);
    EXPECT_EQ(HitableObject::GetGroupObjectivesPosition(4), Vector3(3, 1, 0)) << "the mean of the shown objects";

    // A list holding nothing but empty entries differs from an empty list. The first gives the
    // origin, the second falls back to the reward's own position.
    activator->m_Others = {nullptr};
    EXPECT_EQ(HitableObject::GetGroupObjectivesPosition(4), Vector3(0, 0, 0)) << "every entry empty";

    activator->m_Others.clear();
    // Emptied so that the check below can only be met by a message from the next call.
    m_Log.Clear();
    EXPECT_EQ(HitableObject::GetGroupObjectivesPosition(4), Vector3(-5, -5, 0)) << "no activator: the reward";
    EXPECT_TRUE(m_Log.Contains("there is no InteractiveActivator linked against InteractiveGroupObjective - "
                               "objectiveGroupIdx: 4 - Reward - Map: VieuxPort"));

    activator->m_Others = {shownA};
    // The activator again shows an object at (2,0,0), but with the averaging switched off the
    // reward's position wins.
    reward->GetComponent<InteractiveGroupObjective>()->m_ZoomToAveragePosition = false;
    EXPECT_EQ(HitableObject::GetGroupObjectivesPosition(4), Vector3(-5, -5, 0)) << "no zoom to the average";

    // With two rewards in one group the call still returns. Just the log entry is checked, as the
    // test does not settle which position is used.
    const auto second = Engine::SceneObject::Create("Second");
    second->AddComponent<InteractiveGroupObjective>()->m_Group = 4;
    m_Log.Clear();
    HitableObject::GetGroupObjectivesPosition(4);
    EXPECT_TRUE(m_Log.Contains("is at trouble - there is more than one InteractiveGroupObjective linked against "
                               "objectiveGroupIdx: 4 - Map: VieuxPort"));
}

// Three rewards share group 2: one that only code can hit, one for the player's taps, and one
// without any target. They separate saving, which covers both targets, from hitting, which reaches
// the first alone.
TEST_F(ObjectiveTest, AGroupHitReachesTheCodeTargetsOnlyAndPlaysTheGroupSound)
{
    StartMap();
    ListenToObjectiveHits();
    const auto byCode = MakeObjective<InteractiveGroupObjective>("ByCode", Vector3(-3, 0, 0), false);
    byCode->m_Group = 2;
    const auto byTap = MakeObjective<InteractiveGroupObjective>("ByTap", Vector3(3, 0, 0), true);
    byTap->m_Group = 2;
    const auto bare = Engine::SceneObject::Create("Bare");
    bare->AddComponent<InteractiveGroupObjective>()->m_Group = 2;
    NewSounds();

    // Saves the finds ahead of the hit and raises no hit event: the single event counted below
    // comes from HitGroupObjectives. ByTap is saved too, although that hit will leave it out.
    HitableObject::PreSaveGroup(2);
    EXPECT_TRUE(ProgressionSave::IsObjectiveFound("VieuxPort", "ByCode"));
    EXPECT_TRUE(ProgressionSave::IsObjectiveFound("VieuxPort", "ByTap"));
    HitableObject::HitGroupObjectives(2, false);
    ASSERT_EQ(m_ObjectiveHits.size(), 1u);
    EXPECT_EQ(m_ObjectiveHits[0].name, "ByCode");
    // Caused by the bare reward. It is reported and passed over, and the rest of the group is
    // still handled.
    EXPECT_TRUE(m_Log.Contains("HitableObject is invalid"));
    const auto sounds = NewSounds();
    // One sound stands for the whole group, whatever the number of rewards in it.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].first, "Group");

    HitableObject::HitGroupObjectives(2, true);
    EXPECT_TRUE(NewSounds().empty()) << "no sound on a restore";
    HitableObject::HitGroupObjectives(9, false);
    EXPECT_TRUE(NewSounds().empty()) << "no sound for a group without reward";
}

// ---- the map-start restore ----

// The fixture map Mucem: an objective found earlier behind an activator under an initializer ("Chain"), one found
// earlier outside any initializer ("Alone", whose activator shows a new objective "Extra" during the restore), and
// an initializer over two objectives ("Pair").
class RestoreTest : public ObjectiveTest
{
protected:
    RestoreTest()
    {
        // Starts the game without loading a map, so a test can still write earlier finds that the
        // map start will then read.
        StartGame();
        ListenToObjectiveHits();
    }
    // Has to run before the map is loaded, because the saved finds are replayed during the map's
    // start.
    static void FoundEarlier()
    {
        ProgressionSave::SetObjectiveFound("Mucem", "Hidden");
        ProgressionSave::SetObjectiveFound("Mucem", "Alone");
    }
};

TEST_F(RestoreTest, TheMapStartReplaysEarlierFindsAndTheChainsLeadingToThem)
{
    FoundEarlier();
    // Read before the load, so the check at the end shows that replaying two finds does not count
    // them a second time.
    const int characters = ProgressionSave::UnlockedObjectiveCount();
    NewSounds();
    LoadMap("Mucem");

    // Only the two saved finds are hit. The objectives under Pair and the newly shown Extra raise
    // no event.
    ASSERT_EQ(m_ObjectiveHits.size(), 2u);
    EXPECT_EQ(m_ObjectiveHits[0].name, "Alone") << "outside initializers, one by one, first";
    EXPECT_EQ(m_ObjectiveHits[1].name, "Hidden");
    // Listeners can recognise a replay by these flags and keep from saving or announcing it again.
    for (const auto& hit : m_ObjectiveHits)
        EXPECT_TRUE(hit.restore && !hit.justFound) << hit.name;

    // The activator showed the room with its effect stopped and hid itself.
    const auto room = FindObject("Room");
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->ActiveSelf());
    EXPECT_FALSE(FindObject("Door")->ActiveSelf());
    // Showing the room would normally start its effect, so the restore has to stop it to make the
    // room look as it was left.
    EXPECT_FALSE(FindObject("Sparkles")->GetComponent<Engine::ParticleSystem>()->IsPlaying());
    // The objective shown during the walk joined the registry and was not hit.
    ASSERT_TRUE(FindObject("Extra"));
    // Hidden, Alone, the two under Pair, and Extra. The last joins while the restore is still
    // walking the objectives, so that walk must cope with a growing registry.
    EXPECT_EQ(InteractiveObjective::Objectives().size(), 5u);
    EXPECT_FALSE(FindObject("Extra")->GetComponent<InteractiveObjective>()->Found);

    // No count, sound or effect, and the saved counts say what the scene holds.
    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), characters);
    EXPECT_TRUE(NewSounds().empty());
    EXPECT_TRUE(EffectNames().empty());
    // The saved total includes Extra, so it is taken after the restore has shown what it has to
    // show. Two of the five are found.
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::Mucem), 2);
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Mucem), 5);
    EXPECT_TRUE(m_Log.Contains("There are too many objectives under the InteractiveInitializer - Pair - "
                               "objectiveCount: 2 - Map: Mucem"));
}

TEST_F(RestoreTest, NothingIsReplayedUnderAnInitializerWhoseObjectiveIsStillToFind)
{
    // Loaded without any earlier find, so the chain stays untouched: the room is hidden and the
    // door still stands.
    LoadMap("Mucem");
    EXPECT_TRUE(m_ObjectiveHits.empty());
    EXPECT_FALSE(FindObject("Room")->ActiveSelf());
    EXPECT_TRUE(FindObject("Door")->ActiveSelf());
}

} // namespace MapTests

namespace MapTests
{

// Finds through the scene manager. The listener plays the heads-up bars' part: it saves a first find.
class MapProgressTest : public ObjectiveTest
{
protected:
    MapProgressTest()
    {
        InteractiveBaseObjective::OnBaseObjectiveHit().Add(InteractiveBaseObjective::HitEvent::Handler(
            this,
            [](const Engine::Ptr<InteractiveBaseObjective>& objective, bool justFound, bool restore)
            {
                // A repeated find has nothing new to save, and a restored one came from the save
                // in the first place.
                if (justFound && !restore) objective->SaveObjectFound();
            }));
        // This event and the two below are static, so they can be joined before any scene manager
        // exists. Each one is turned into a short text, which lets a test compare kinds and order
        // in one list.
        GameManager::OnGestureComplete().Add(Engine::Delegate<void(EEcoCitizenGesture)>(
            this, [this](EEcoCitizenGesture kind) { m_Events.push_back("Complete " + Engine::EnumName(kind)); }));
        GameManager::OnUnlockMaps().Add(
            Engine::Delegate<void(std::vector<EMap>)>(this,
                                                      [this](std::vector<EMap> maps)
                                                      {
                                                          for (const EMap map : maps)
                                                              m_Events.push_back("Unlock " + Engine::EnumName(map));
                                                      }));
        GameManager::OnUnlockAirportVoucher().Add(
            Engine::Delegate<void()>(this, [this] { m_Events.push_back("Voucher"); }));
    }
    // Separate from the constructor because this event belongs to the scene manager's instance.
    // Call it after StartMap, and again for a new manager if a test loads another map.
    void ListenToEnd()
    {
        GameManager::Instance()->OnGameEnd.Add(Engine::Delegate<void(EGameEnd)>(
            this, [this](EGameEnd end) { m_Events.push_back("End " + Engine::EnumName(end)); }));
    }
    // Hands over the events and empties the list, so each check covers just what happened since
    // the one before.
    std::vector<std::string> TakeEvents() { return std::exchange(m_Events, {}); }
    std::vector<std::string> m_Events;
};

TEST_F(MapProgressTest, GestureKindsCompleteAndTheLastFindEndsTheMapOnce)
{
    StartMap("VieuxPort");
    ListenToEnd();
    // Four units apart, wider than the two-unit colliders, so each tap meets one objective.
    const Vector3 at[] = {Vector3(-6, 0, 0), Vector3(-2, 0, 0), Vector3(2, 0, 0), Vector3(6, 0, 0)};
    MakeObjective<InteractiveObjective>("Anna", at[0]);
    MakeObjective<InteractiveObjective>("Bruno", at[1]);
    MakeObjective<InteractiveEcoCitizenGesture>("Bike0", at[2], true, BikeKind);
    MakeObjective<InteractiveEcoCitizenGesture>("Bike1", at[3], true, BikeKind);

    // One bike of two is found, so the kind is not complete yet. The second one completes it.
    TapAt(at[2]);
    EXPECT_TRUE(TakeEvents().empty());
    TapAt(at[3]);
    EXPECT_THAT(TakeEvents(), ElementsAre("Complete Bike"));
    TapAt(at[3]);
    EXPECT_TRUE(TakeEvents().empty()) << "a found gesture completes nothing again";
    EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveFound(EMap::VieuxPort), 2);
    EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveCount(EMap::VieuxPort), 2);

    // Three of four are found and the map goes on. The last find must then raise a single end
    // event and move the map to EndedOnce.
    TapAt(at[0]);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(GameManager::Instance()->LevelCompleted());
    TapAt(at[1]);
    EXPECT_THAT(TakeEvents(), ElementsAre("End Win"));
    EXPECT_TRUE(GameManager::Instance()->LevelCompleted());
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::VieuxPort), EMapState::EndedOnce);
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::VieuxPort), 2);
    // Hits on objectives already found must not end the map a second time.
    TapAt(at[1]);
    TapAt(at[0]);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(MapProgressTest, MapsUnlockOnAnExactThresholdOnceAndOnlyInAFirstPlay)
{
    StartMap("VieuxPort");
    // The save starts with 1 character and 1 gesture, so the first tap gives 2 characters and the
    // second gives 3, exactly what the Studio asks for.
    ProgressionSave::SetUnlockedObjectiveCount(1);
    ProgressionSave::SetUnlockedEcoCount(1);
    const Vector3 at[] = {Vector3(-6, 0, 0), Vector3(-2, 0, 0), Vector3(2, 0, 0), Vector3(6, 0, 0)};
    for (int i = 0; i < 4; ++i)
        MakeObjective<InteractiveObjective>("Character" + std::to_string(i), at[i]);
    // One more, never tapped: the map does not end (an end runs no unlock detection).
    MakeObjective<InteractiveObjective>("Unseen", Vector3(0, 4, 0));

    TapAt(at[0]);
    EXPECT_TRUE(TakeEvents().empty()) << "2 characters, 1 gesture: below the Studio's 3";
    TapAt(at[1]);
    EXPECT_THAT(TakeEvents(), ElementsAre("Unlock Studio"));
    EXPECT_TRUE(ProgressionSave::IsLevelUnlocked(EMap::Studio));
    TapAt(at[2]);
    EXPECT_TRUE(TakeEvents().empty()) << "announced once; 4 characters is no exact threshold for VallonDesAuffes";

    // A replay never unlocks: the fifth character would meet VallonDesAuffes' 5 exactly.
    ProgressionSave::SetMapState(EMap::VieuxPort, EMapState::Replay);
    // Put back to 4, one short of the threshold. A counted find would reach 5 and unlock the map,
    // so the silence shows that a replay neither counts nor unlocks.
    ProgressionSave::SetUnlockedObjectiveCount(4);
    TapAt(at[3]);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), 4) << "no counter on a replay";
}

TEST_F(MapProgressTest, TheVoucherUnlocksOnceOnTheAirportAndAFirstTapAfterAReloadCountsOnce)
{
    StartMap("Airport");
    // The first find on this map is not enough for the voucher. The second one, made after the
    // reload, is.
    TapAt(Vector3(-3, 0, 0));
    EXPECT_TRUE(TakeEvents().empty());

    // Leaving and coming back: the old scene manager's listener is gone, the new one restores the find.
    LoadMap("VieuxPort");
    LoadMap("Airport");
    EXPECT_TRUE(FindObject("Pilot")->GetComponent<InteractiveObjective>()->Found);
    // This fixture's listener and the new scene manager.
    EXPECT_EQ(InteractiveBaseObjective::OnBaseObjectiveHit().Count(), 2);
    // The restored find and this one make 2. A listener left over from the first visit would
    // handle the tap as well and could count or announce it twice.
    TapAt(Vector3(0, 0, 0));
    EXPECT_THAT(TakeEvents(), ElementsAre("Voucher"));
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::Airport), 2);
    // The third find may also end the map, but this test does not listen for the end, so an empty
    // list means no second voucher.
    TapAt(Vector3(3, 0, 0));
    EXPECT_TRUE(TakeEvents().empty()) << "once";

    // Never on another map.
    LoadMap("VieuxPort");
    for (int i = 0; i < 3; ++i)
        MakeObjective<InteractiveObjective>("Character" + std::to_string(i), Vector3(-3.0f + 3.0f * i, 0, 0));
    for (int i = 0; i < 3; ++i)
        TapAt(Vector3(-3.0f + 3.0f * i, 0, 0));
    // Three finds here may well unlock maps or complete other things, so the loop rules out the
    // voucher alone instead of asking for no events.
    for (const auto& event : TakeEvents())
        EXPECT_NE(event, "Voucher");
}

TEST_F(MapProgressTest, AManagerNoLongerTheInstanceStillStopsListeningWhenItGoes)
{
    StartMap("VieuxPort");
    const auto first = GameManager::Instance();
    // The newer manager takes over as the instance while the older one still exists, so for a
    // while both listen to hits.
    const auto second = Engine::SceneObject::Create("SecondManager")->AddComponent<GameManager>();
    RunFrames(1);
    ASSERT_EQ(GameManager::Instance().Get(), second.Get());
    // The fixture's listener and the two managers. Destroying the first must bring this down to 2,
    // even though it is no longer the instance at that moment.
    EXPECT_EQ(InteractiveBaseObjective::OnBaseObjectiveHit().Count(), 3);
    Engine::Destroy(first->GetSceneObject());
    RunFrames(1);
    EXPECT_EQ(InteractiveBaseObjective::OnBaseObjectiveHit().Count(), 2);
    MakeObjective<InteractiveObjective>("Anna", Vector3(0, 0, 0));
    TapAt(Vector3(0, 0, 0));
    // With the old listener gone, the tap is recorded as a single find by the manager that
    // remains.
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::VieuxPort), 1);
}

// A fixture map finished by scripted taps alone.
TEST_F(MapProgressTest, AFixtureMapIsFinishedByTaps)
{
    StartMap("Airport");
    // Called after the map has started, as the end event hangs on the running manager.
    ListenToEnd();
    for (const float x : {-3.0f, 0.0f, 3.0f})
        TapAt(Vector3(x, 0, 0));
    // The order matters: the second tap brings the voucher, and the third finds the last objective
    // and ends the map.
    EXPECT_THAT(TakeEvents(), ElementsAre("Voucher", "End Win"));
    EXPECT_TRUE(ProgressionSave::MapEnded(EMap::Airport));
}

} // namespace MapTests
