// The heads-up bars: entries built from the scene's characters and gestures, finds turned into check marks, saves,
// counters and group rewards, the bar picked by the screen's shape, and the random clue of tutorial maps.

#include "game/app/UI_BumpAnim.h"
#include "tests/game/gameplay/HudFixture.h"

#include <gmock/gmock.h>

namespace MapTests
{

using ::testing::ElementsAre;
using VUDaza::InteractiveEcoCitizenGesture;
using VUDaza::ProgressionSave;
using VUDaza::Const::EEcoCitizenGesture;

// No texts are loaded here except in the tutorial test, as the rest looks at entries, marks,
// counters and flights. Saved state and characters have to be set up before MakeHud, which builds
// the entries from them.
class GameplayBarsTest : public HudFixture
{
protected:
    GameplayBarsTest()
    {
        StartMap();
        UseHudSheets();
    }

    // What the entries of `part` of the current bar stand for, in order: a character's name, "<" and ">" for group
    // markers, a gesture kind's name.
    std::vector<std::string> Entries(const std::string& part) const
    {
        std::vector<std::string> names;
        // Children are read in their order under the parent, so the result also checks how the
        // entries are sorted.
        for (const auto& child : Part(Bar()->Bar()->GetSceneObject(), part)->GetNode().Children())
        {
            if (!child->ActiveSelf()) continue;
            // A question mark stays for a shown child that is neither an entry nor a marker, so a
            // stray object makes the comparison fail.
            std::string name = "?";
            // The entry itself does not say what it stands for, so the lookup is done in reverse:
            // each objective and each gesture kind is asked for its entry.
            for (const auto& objective : InteractiveBaseObjective::BaseObjectives())
                if (m_Bars->EntryOf(objective) == child) name = objective->GetSceneObject()->Name();
            for (int k = 0; k < 18; ++k)
                if (m_Bars->EntryOf(static_cast<EEcoCitizenGesture>(k)) == child)
                    name = std::string(Engine::EnumName(static_cast<EEcoCitizenGesture>(k)));
            // Markers belong to no objective and are told apart by name. The full name is kept,
            // with its (Clone) ending, so that a test can see which orientation's marker was used.
            if (child->Name().find("GroupStart") != std::string::npos) name = "<" + child->Name();
            if (child->Name().find("GroupEnd") != std::string::npos) name = ">" + child->Name();
            names.push_back(name);
        }
        return names;
    }
    // Gives false for a missing part as well as a hidden one. It reads the part's own flag, so a
    // hidden parent makes no difference.
    static bool Shown(const SceneObjectPtr& entry, const std::string& part)
    {
        const SceneObjectPtr obj = Part(entry, part);
        return obj && obj->ActiveSelf();
    }
};

TEST_F(GameplayBarsTest, EntriesFollowGroupsAndTheSheetWithMarksAndKeysFromTheFoundFlags)
{
    // Saved before the character is created, so B has to pick up its found state from the save and
    // not from a hit.
    ProgressionSave::SetObjectiveFound("VieuxPort", "B");
    // Created in the order B, A, C, D on purpose. The bar sorts by group and then by priority: C
    // (0, 0), A (1, 0), B (1, 1), D (3, 0).
    const auto b = Character("B", 1, 1, Vector3(2, 0, 0));
    const auto a = Character("A", 1, 0, Vector3(1, 0, 0));
    const auto c = Character("C", 0, 0, Vector3(3, 0, 0));
    const auto d = Character("D", 3, 0, Vector3(4, 0, 0));
    Gesture("Bike1", EEcoCitizenGesture::Bike, Vector3(5, 0, 0));
    Gesture("Bus1", EEcoCitizenGesture::Bus, Vector3(6, 0, 0));
    MakeHud();

    // A square screen takes the portrait bar, whose groups show the landscape markers.
    ASSERT_EQ(m_Bars->CurrentBarIndex(), GameplayBars::EBar::Portrait);
    EXPECT_TRUE(Bar()->Bar()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(m_Bars->GetBar(GameplayBars::EBar::Landscape)->Bar()->GetSceneObject()->ActiveSelf());
    EXPECT_THAT(Entries("Basic"), ElementsAre("C", "<GroupStartLandscapeTemplate(Clone)", "A", "B",
                                              ">GroupEndLandscapeTemplate(Clone)", "D"));
    // Only the sheet's kinds present in the scene, in the sheet's order (Car has no gesture here).
    EXPECT_THAT(Entries("EcoCitizen"), ElementsAre("Bus", "Bike"));

    EXPECT_TRUE(Shown(m_Bars->EntryOf(b), "CheckMark"));
    EXPECT_FALSE(Shown(m_Bars->EntryOf(a), "CheckMark"));
    // The key is kept per group and shown while a member is unfound. B is found and A is not, so
    // it is visible.
    ASSERT_TRUE(m_Bars->GroupKey(1));
    EXPECT_TRUE(m_Bars->GroupKey(1)->ActiveSelf()) << "A is still to find";
    EXPECT_FALSE(m_Bars->GroupKey(3)) << "a group of one has no marker";
    EXPECT_FALSE(Shown(m_Bars->EntryOf(EEcoCitizenGesture::Bike), "Counter"));
    EXPECT_FALSE(Shown(m_Bars->EntryOf(EEcoCitizenGesture::Bike), "CheckMark"));
    // The character sprites are scaled from the sheet's coefficient.
    const auto sprite = RectNode::Of(Part(m_Bars->EntryOf(a), "Sprite"));
    // The sheet's coefficient is 0.8, so the sprite covers the middle 80 percent: anchors from (1
    // - 0.8) / 2 = 0.1 to 0.9.
    EXPECT_FLOAT_EQ(sprite->AnchorMin().x, 0.1f);
    EXPECT_FLOAT_EQ(sprite->AnchorMax().y, 0.9f);
    // The fixture's gesture template has no sprite selector: reported, the entry built without it.
    EXPECT_TRUE(m_Log.Contains("Sprite.SpriteSelector is invalid"));
    EXPECT_FALSE(Part(m_Bars->GetSceneObject(), "Templates")->ActiveSelf());
    (void)c;
    (void)d;
}

TEST_F(GameplayBarsTest, AFindChecksSavesBumpsAndSnapsAndTheGroupsLastFindFliesThenRewards)
{
    const auto a = Character("A", 1, 0, Vector3(1, 0, 0));
    const auto b = Character("B", 1, 1, Vector3(2, 0, 0));
    const auto reward = Reward("Reward1", 1, Vector3(8, 4, 0));
    MakeHud();

    // One of two members found: the entry is marked, saved, bumped and scrolled to, but no flight
    // starts.
    Hit(a);
    const SceneObjectPtr entry = m_Bars->EntryOf(a);
    EXPECT_TRUE(Shown(entry, "CheckMark"));
    EXPECT_TRUE(ProgressionSave::IsObjectiveFound("VieuxPort", "A"));
    EXPECT_TRUE(entry->GetComponent<VUDaza::UI_BumpAnim>());
    EXPECT_TRUE(Bar()->AutoScroll()->IsRunning());
    EXPECT_EQ(Bar()->AutoScrollPriority(), 0);
    EXPECT_FALSE(CameraController::IsMoving()) << "the group is not complete";

    // The last member hides the key and saves the reward before the camera arrives, so the saved
    // state does not depend on the flight ending. The reward's own Found flag is set on arrival.
    Hit(b);
    EXPECT_FALSE(m_Bars->GroupKey(1)->ActiveSelf());
    EXPECT_TRUE(ProgressionSave::IsObjectiveFound("VieuxPort", "Reward1")) << "the group is saved at once";
    EXPECT_TRUE(CameraController::IsMoving());
    EXPECT_FALSE(reward->Found) << "rewarded at the end of the flight";
    // 200 frames are about 3.1 s, long enough for the flight to end at the reward's x of 8.
    RunFrames(200);
    EXPECT_FALSE(CameraController::IsMoving());
    EXPECT_NEAR(CameraController::CurrentPosition().x, 8.0f, 0.01f);
    EXPECT_TRUE(reward->Found);
    EXPECT_TRUE(m_Bars->FoundGroups().contains(1));
}

TEST_F(GameplayBarsTest, ARefusedFlightRewardsAtOnceAndAGroupWithoutKeyIsNeverRewarded)
{
    const auto a = Character("A", 1, 0, Vector3(1, 0, 0));
    const auto b = Character("B", 1, 1, Vector3(2, 0, 0));
    const auto reward = Reward("Reward1", 1, Vector3(8, 4, 0));
    // A single character's group has no marker and so no key.
    const auto d = Character("D", 3, 0, Vector3(4, 0, 0));
    const auto lonely = Reward("Reward3", 3, Vector3(-8, 4, 0));
    MakeHud();

    // D completes group 3 by itself, yet the missing key means that neither a flight nor a reward
    // follows, even after 100 more frames.
    Hit(d);
    EXPECT_FALSE(CameraController::IsMoving());
    RunFrames(100);
    EXPECT_FALSE(lonely->Found);

    // Started by the test so that the camera is busy when the group is completed. The group's own
    // flight is then refused, and its reward must not wait for an arrival that will not come.
    ASSERT_TRUE(CameraController::MoveTo(Vector3(-5, 0, 0), -1.0f, nullptr, 5.0f, false));
    Hit(a);
    Hit(b);
    EXPECT_TRUE(reward->Found) << "the running flight refuses the group's";
    EXPECT_TRUE(m_Bars->FoundGroups().contains(1));
}

TEST_F(GameplayBarsTest, AGestureCounterShowsForItsTimeAndTheLastFindChecksWithTheCompletionSound)
{
    const auto first = Gesture("Bike1", EEcoCitizenGesture::Bike, Vector3(5, 0, 0));
    const auto second = Gesture("Bike2", EEcoCitizenGesture::Bike, Vector3(6, 0, 0));
    const auto third = Gesture("Bike3", EEcoCitizenGesture::Bike, Vector3(7, 0, 0));
    MakeHud();
    const SceneObjectPtr entry = m_Bars->EntryOf(EEcoCitizenGesture::Bike);
    ASSERT_TRUE(entry);

    // A first find shows the counter for 2 s, the sheet's GestureFirstDisplayTime. After 60 frames
    // (0.94 s) it is still up, and after 130 (2.03 s) it is gone.
    Hit(first);
    EXPECT_TRUE(Shown(entry, "Counter"));
    EXPECT_EQ(Part(entry, "CounterText")->GetComponent<Engine::RichTextLabel>()->Text(), "1 / 3");
    EXPECT_FLOAT_EQ(m_Bars->GestureCounterTime(EEcoCitizenGesture::Bike), 2.0f) << "a first find";
    RunFrames(60);
    EXPECT_TRUE(Shown(entry, "Counter"));
    RunFrames(70);
    EXPECT_FALSE(Shown(entry, "Counter"));

    // A gesture found before shows the counter for the second time, the longer time kept.
    Hit(first);
    EXPECT_TRUE(Shown(entry, "Counter"));
    // A range and not an exact value: the sheet gives 1 s for a repeated find, and the check
    // allows for a little of it having run already.
    EXPECT_LE(m_Bars->GestureCounterTime(EEcoCitizenGesture::Bike), 1.0f);
    EXPECT_GT(m_Bars->GestureCounterTime(EEcoCitizenGesture::Bike), 0.9f);
    // A new find puts the time back to 2 s although the shorter one was still running. Two of
    // three are found, so there is no check mark yet.
    Hit(second);
    EXPECT_FLOAT_EQ(m_Bars->GestureCounterTime(EEcoCitizenGesture::Bike), 2.0f);
    EXPECT_FALSE(Shown(entry, "CheckMark"));

    // Empties the list of sounds played so far, so the search below sees those from the last find
    // on.
    NewSounds();
    Hit(third);
    EXPECT_TRUE(Shown(entry, "CheckMark"));
    EXPECT_FALSE(Shown(entry, "Counter")) << "found equals total";
    // The completion sound is searched for after about a second of frames, since it need not start
    // in the frame of the find.
    RunFrames(60);
    bool complete = false;
    for (const auto& [clip, volume] : NewSounds())
        complete = complete || clip == "EcoCitizenComplete";
    EXPECT_TRUE(complete);
}

TEST_F(GameplayBarsTest, TheBarFollowsTheScreensShapeWithAbsoluteWidthsAndAPullRebuildsIt)
{
    const auto a = Character("A", 0, 0, Vector3(1, 0, 0));
    MakeHud();
    const auto landscape = m_Bars->GetBar(GameplayBars::EBar::Landscape);
    // Held directly, because Bar() would return the portrait bar while the screen is square.
    const SceneObjectPtr clue = landscape->Clue();

    Engine::Screen::SetResolution(1500, 1000);
    RunFrames(2);
    ASSERT_EQ(m_Bars->CurrentBarIndex(), GameplayBars::EBar::Landscape);
    // 600 x 1.5 = 900.
    EXPECT_FLOAT_EQ(landscape->Bar()->SizeDelta().x, 900.0f);
    EXPECT_FLOAT_EQ(clue->GetNode().LocalScale().x, 1.5f);
    // Another landscape size: scales from the authored values, not from the last ones.
    Engine::Screen::SetResolution(2400, 1000);
    RunFrames(2);
    // 2400 / 1000 is 2.4, clamped to 2, so the width is 600 x 2 = 1200. Scaling the last width
    // instead of the authored one would give 900 x 2 = 1800.
    EXPECT_FLOAT_EQ(landscape->Bar()->SizeDelta().x, 1200.0f) << "the ratio is clamped to 2";
    EXPECT_FLOAT_EQ(landscape->ScrollRect()->Content()->LocalScale().y, 2.0f);
    Engine::Screen::SetResolution(1500, 1000);
    RunFrames(2);
    EXPECT_FLOAT_EQ(landscape->Bar()->SizeDelta().x, 900.0f);
    EXPECT_FLOAT_EQ(clue->GetNode().LocalScale().x, 1.5f);

    // A pull rebuilds the entries with the orientation unchanged.
    const SceneObjectPtr before = m_Bars->EntryOf(a);
    m_Bars->OnUpdatedTBL();
    EXPECT_FALSE(before) << "destroyed";
    EXPECT_TRUE(m_Bars->EntryOf(a));
    EXPECT_NE(m_Bars->EntryOf(a), before);
    EXPECT_EQ(m_Bars->CurrentBarIndex(), GameplayBars::EBar::Landscape);
}

TEST_F(GameplayBarsTest, TheRandomClueTakesAnUnfoundCharacterThenAGesture)
{
    const auto a = Character("A", 0, 0, Vector3(1, 0, 0));
    const auto b = Character("B", 0, 1, Vector3(2, 0, 0));
    const auto c = Character("C", 0, 2, Vector3(3, 0, 0));
    const auto bike = Gesture("Bike1", EEcoCitizenGesture::Bike, Vector3(5, 0, 0));
    MakeHud();
    // A seeded source: the draw is the same on every run.
    Engine::Random::InitState(7);
    // Seeding again with the same number before the second call makes both draws equal, whichever
    // character comes out.
    const auto first = m_Bars->SelectRandomObjective();
    Engine::Random::InitState(7);
    EXPECT_EQ(m_Bars->SelectRandomObjective(), first);
    Hit(a);
    Hit(c);
    // With a and c found there is one candidate left, so repeated draws must give the same result
    // without a seed.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_Bars->SelectRandomObjective(), b) << "the single unfound character";
    Hit(b);
    // Gestures are considered once no character is left to find; when they are found too, the
    // result is null.
    EXPECT_EQ(m_Bars->SelectRandomObjective(), bike);
    Hit(bike);
    EXPECT_FALSE(m_Bars->SelectRandomObjective());
}

TEST_F(GameplayBarsTest, OnTutorialMapsAClueOpensAfterTheSheetsTimeWithoutOne)
{
    // UseHudSheets replaces a sheet as a whole, so the file's LevelDesign rows are read again and
    // the tutorial row is added to them. The row that UseHudSheets itself appends to that sheet is
    // dropped by the replacement.
    nlohmann::json sheets =
        nlohmann::json::parse(Engine::FileSystem::ReadFile(FixturePath("MapSheets.json")).value_or("{}"));
    sheets["LevelDesign"].push_back({{"Map", "VieuxPort"}, {"Tutorial", true}});
    nlohmann::json changes = nlohmann::json::object();
    changes["LevelDesign"] = sheets["LevelDesign"];
    UseHudSheets(changes);
    UseTexts({{"VieuxPort_A_0", "Look left"}});
    const auto a = Character("A", 0, 0, Vector3(1, 0, 0));
    MakeHud();
    // Frames of 1/64 s: 2.8 s, then 3.1 s.
    RunFrames(180);
    EXPECT_FALSE(Bar()->IsClueActive());
    // The sheet's TutorialRandomClueTime is 3 s: 180 frames stay below it, 200 frames (3.125 s)
    // pass it.
    RunFrames(20);
    ASSERT_TRUE(Bar()->IsClueActive());
    // There is one character, so the random choice has a single possible result.
    EXPECT_EQ(Bar()->Objective(), a);
    EXPECT_TRUE(Shown(m_Bars->EntryOf(a), "Underline"));
    Bar()->CloseClue();
    EXPECT_FALSE(Shown(m_Bars->EntryOf(a), "Underline"));
}

TEST_F(GameplayBarsTest, EnableActsOnTheLiveInstanceOnly)
{
    MakeHud();
    GameplayBars::Enable(false);
    EXPECT_FALSE(m_Bars->Enabled());
    GameplayBars::Enable(true);
    EXPECT_TRUE(m_Bars->Enabled());
    // Destroy takes effect with the next frame, after which the static instance is empty and
    // Enable has to do nothing rather than reach for it.
    Engine::Destroy(m_Bars->GetSceneObject());
    RunFrames(1);
    EXPECT_FALSE(GameplayBars::s_Instance());
    EXPECT_NO_THROW(GameplayBars::Enable(false));
}

} // namespace MapTests
