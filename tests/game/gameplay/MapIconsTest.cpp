// The map-menu icons: taps that open a panel, fly and choose a map; the panel's texts and gauge; the icons held in
// the free part of the screen; the map groups shown by the tutorial and developer rules; the bar's map entries; and
// the completion gauge through its material threshold.

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Lifetime.h"
#include "engine/ui/TextLabel.h"
#include "framework/core/CheatActivator.h"
#include "game/app/UI_HeartBeat.h"
#include "game/gameplay/Filler.h"
#include "game/gameplay/InteractiveMapSelector.h"
#include "game/gameplay/KeepInScreen.h"
#include "game/gameplay/MapActivator.h"
#include "tests/game/gameplay/HudFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace MapTests
{

using VUDaza::InteractiveMapSelector;
using VUDaza::KeepInScreen;
using VUDaza::MapActivator;
using VUDaza::Const::EMap;
using SelectorPtr = Engine::Ptr<InteractiveMapSelector>;

// Drives the map-menu icons through taps and direct hits, and checks what they report, show and do
// to the camera. The constructor hooks two static events of the selector class, and their handlers
// fill m_Chosen and m_Moves, which the tests compare in order. StartMenu must come first in a
// test, because it builds the game, the altered sheets and the menu scene that icons are then
// added to. The fixtures for held icons, map groups and bar entries derive from this one and share
// its lists and helpers. The gauge tests at the end stand apart on a plain player fixture.
class MapIconsTest : public HudFixture
{
protected:
    MapIconsTest()
    {
        // Hooked in the constructor, before any icon exists, so a test's first choice is recorded
        // too.
        InteractiveMapSelector::OnMapSelected().Add(
            Engine::Delegate<void(EMap)>(this, [this](EMap map) { m_Chosen.push_back(map); }));
        InteractiveMapSelector::OnMoveToMapSelector().Add(InteractiveMapSelector::MoveEvent::Handler(
            this,
            [this](const SelectorPtr& former, const SelectorPtr& selected) {
                // The former icon may be null, on the first selection or once its object is
                // destroyed, and "-" then stands for it. The selected icon is dereferenced without
                // a test, so the event must carry a live one.
                m_Moves.emplace_back(former ? former->GetSceneObject()->Name() : "-",
                                     selected->GetSceneObject()->Name());
            }));
    }
    // Some activator cases switch developer mode on through a static call. Without this reset the
    // next test would start in that mode, and the tutorial rules would give other results.
    ~MapIconsTest() override { QBTools::CheatActivator::ResetForTests(); }

    // The fixture sheets with icons twice their zoom size, plain filler colours, and a developer-only map.
    void StartMenu()
    {
        // StartGame installs the unaltered fixture sheets. They are parsed again below, changed
        // and installed a second time before the scene loads, so the scene starts with the changed
        // values.
        StartGame();
        nlohmann::json sheets =
            nlohmann::json::parse(Engine::FileSystem::ReadFile(FixturePath("MapSheets.json")).value_or("{}"));
        // The doubled size shows up in the heartbeat test, whose expected scale contains the
        // factor 2.
        sheets["Settings"][0]["MapSelectorSpriteSizeCoefOnMapMenu"] = 2;
        sheets["Settings"][0]["MapSelectorSpriteSizeCoefOnBars"] = 0.5;
        // Channels are given from 0 to 255 and read back from 0 to 1, so this red is Color(1, 0,
        // 0, 1) in the checks. Two unmixed colours make a first play and a replay impossible to
        // confuse.
        sheets["Settings"][0]["FillerColorFirstPlay"] = {255, 0, 0, 255};
        sheets["Settings"][0]["FillerColorReplay"] = {0, 0, 255, 255};
        // Appended as the last row, which leaves the positions of the other maps unchanged. The
        // bar lists its entries by row, so a row put in front would shift them.
        sheets["LevelDesign"].push_back({{"Map", "Mucem"}, {"CheatOnly", true}});
        UseSheets(sheets.dump());
        LoadMap("MapMenu");
        // Drops the start-up lines, so a later search for "is invalid" finds only what the test's
        // own objects log. NewSounds keeps a position in this log, so StartMenu has to run before
        // the first call to it; otherwise that position would lie beyond the emptied list.
        m_Log.Clear();
    }
    void WaitForTheFlight()
    {
        // The limit of 300 frames turns a flight that never ends into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 300 && CameraController::IsMoving(); ++i)
            RunFrames(1);
        // A fatal assertion in a helper leaves only the helper: the calling test is marked failed
        // but carries on.
        ASSERT_FALSE(CameraController::IsMoving());
    }
    // The feedback sounds started since the last call, by clip name.
    std::vector<std::string> NewClips()
    {
        // Reads through NewSounds and so moves the same log position: lines consumed by either
        // helper are gone for both.
        std::vector<std::string> clips;
        for (const auto& [clip, volume] : NewSounds())
            clips.push_back(clip);
        return clips;
    }
    static std::string LabelText(const SelectorPtr& icon, const std::string& path)
    {
        // The path may descend through children with slashes, as in "CharactersObjectives/Text".
        // The object and its label must both exist, since the result is used directly.
        const auto obj = QBTools::Finder::FindSceneObject(icon->GetSceneObject(), path);
        return obj->GetComponent<Engine::TextLabel>()->Text();
    }
    static bool PartShown(const SelectorPtr& icon, const std::string& name)
    {
        return QBTools::Finder::FindSceneObject(icon->GetSceneObject(), name)->ActiveSelf();
    }

    // Maps in the order they were chosen, repeats included. Nothing empties the list during a
    // test, so each expectation covers the whole test so far.
    std::vector<EMap> m_Chosen;
    // Pairs of former and selected icon names, one for each reported move.
    std::vector<std::pair<std::string, std::string>> m_Moves;
};

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

TEST_F(MapIconsTest, AFirstTapOpensThePanelAndFliesASecondTapChoosesTheMap)
{
    StartMenu();
    const SelectorPtr icon = MapIcon(EMap::Calanques, Vector3(2, 1, 0));
    RunFrames(2);
    EXPECT_FALSE(icon->Progression()->ActiveSelf());
    // The result is dropped on purpose: it moves the log position past earlier sounds, so the
    // count below covers the tap alone.
    NewSounds();

    // TapAt runs two frames and the lift frame delivers the hit, so the flight has begun but not
    // finished when the next checks run.
    TapAt(icon->GetNode().Position());
    EXPECT_TRUE(icon->Progression()->ActiveSelf());
    EXPECT_EQ(InteractiveMapSelector::SelectedMap(), icon);
    EXPECT_TRUE(CameraController::IsMoving());
    EXPECT_FALSE(CameraController::MoveIsStoppable());
    const std::vector<std::string> clips = NewClips();
    // Fatal, because the next line indexes the first clip and an empty list has none.
    ASSERT_EQ(clips.size(), 1u) << "the icon's own sound only, no action-in-progress sound";
    EXPECT_THAT(clips[0], testing::StartsWith("MapMoveTo"));
    EXPECT_THAT(m_Moves, ElementsAre(Pair("-", "Calanques")));
    EXPECT_THAT(m_Chosen, IsEmpty());

    WaitForTheFlight();
    EXPECT_NEAR(CameraPos().x, 2, 1e-3f);
    EXPECT_NEAR(CameraPos().y, 1, 1e-3f);
    // The camera is now centred on the icon, so this tap lands mid-screen. TapAt works out the
    // pixel from the current camera, which is why the flight has to end first.
    TapAt(icon->GetNode().Position());
    EXPECT_THAT(m_Chosen, ElementsAre(EMap::Calanques));
    EXPECT_THAT(NewClips(), IsEmpty()) << "choosing is silent: the map menu plays its own sound";
    // Still the one move of the first tap: choosing reports no new move and starts no flight.
    EXPECT_EQ(m_Moves.size(), 1u);
    EXPECT_FALSE(CameraController::IsMoving());
}

TEST_F(MapIconsTest, ASelectorWithoutKeepInScreenChoosesAtTheFirstTap)
{
    StartMenu();
    // The last argument leaves out KeepInScreen, and that absence is what makes this a plain
    // selector instead of an icon.
    const SelectorPtr selector = MapIcon(EMap::Basilique, Vector3(0, 0, 0), false);
    EXPECT_FALSE(selector->IsIcon());
    EXPECT_FALSE(m_Log.Contains("is invalid")) << "a selector has no panel to look for";
    // Calling OnHit directly skips the touch and the search for the object under it, so only the
    // selector's own rule is tested.
    selector->OnHit(false);
    EXPECT_THAT(m_Chosen, ElementsAre(EMap::Basilique));
    EXPECT_THAT(m_Moves, IsEmpty());
    EXPECT_FALSE(CameraController::IsMoving());
}

TEST_F(MapIconsTest, TappingAThenBSwitchesThePanels)
{
    StartMenu();
    const SelectorPtr a = MapIcon(EMap::Calanques, Vector3(-1, 0, 0));
    const SelectorPtr b = MapIcon(EMap::Basilique, Vector3(1, 0, 0));
    a->OnHit(false);
    WaitForTheFlight();
    // The restore flag is true here and false for the first icon; the panels switch all the same.
    b->OnHit(true);
    EXPECT_FALSE(a->Progression()->ActiveSelf());
    EXPECT_TRUE(b->Progression()->ActiveSelf());
    EXPECT_EQ(InteractiveMapSelector::SelectedMap(), b);
    EXPECT_THAT(m_Moves, ElementsAre(Pair("-", "Calanques"), Pair("Calanques", "Basilique")));
    EXPECT_THAT(m_Chosen, IsEmpty());
}

TEST_F(MapIconsTest, ASecondTapOnAnIconHeldAtTheEdgeOnlyBringsTheCameraBack)
{
    StartMenu();
    const SelectorPtr icon = MapIcon(EMap::Calanques, Vector3(1, 1, 0));
    const Engine::Ptr<KeepInScreen> keep = icon->GetComponent<KeepInScreen>();
    icon->OnHit(false);
    WaitForTheFlight();
    // Puts the camera far to the right, so the icon's place at x = 1 falls outside the view. The
    // frame that follows lets KeepInScreen notice it and hold the icon at the edge.
    ASSERT_TRUE(CameraController::MoveTo(Vector3(40, 1, 0), -1, nullptr, 0));
    RunFrames(1);
    ASSERT_TRUE(keep->Constrained());
    NewSounds();

    icon->OnHit(false);
    EXPECT_THAT(m_Chosen, IsEmpty()) << "the icon was not where it belongs";
    EXPECT_TRUE(CameraController::IsMoving());
    EXPECT_THAT(NewClips(), ElementsAre(testing::StartsWith("MapMoveTo")));
    // Flying back counts as a move from the icon to itself, so both names of the second pair are
    // the same.
    EXPECT_THAT(m_Moves, ElementsAre(Pair("-", "Calanques"), Pair("Calanques", "Calanques")));
    WaitForTheFlight();
    // KeepInScreen needs one more frame with the camera at rest to release the icon. While it is
    // held, a hit only starts another flight.
    RunFrames(1);
    EXPECT_FALSE(keep->Constrained());
    icon->OnHit(false);
    EXPECT_THAT(m_Chosen, ElementsAre(EMap::Calanques));
}

TEST_F(MapIconsTest, TheSelectionDiesWithItsIcon)
{
    StartMenu();
    const SelectorPtr icon = MapIcon(EMap::Calanques, Vector3(1, 1, 0));
    icon->OnHit(false);
    ASSERT_EQ(InteractiveMapSelector::SelectedMap(), icon);
    Engine::Destroy(icon->GetSceneObject());
    // Checked twice: here before any frame has run, when the pointer must already test false, and
    // again after a frame has passed.
    EXPECT_FALSE(InteractiveMapSelector::SelectedMap()) << "false once destroyed";
    RunFrames(1);
    EXPECT_FALSE(InteractiveMapSelector::SelectedMap());
    EXPECT_THAT(InteractiveMapSelector::MapSelectors(), IsEmpty());
    // The next icon's first tap opens its own panel and reports no former icon.
    const SelectorPtr next = MapIcon(EMap::Basilique, Vector3(0, 0, 0));
    next->OnHit(false);
    EXPECT_THAT(m_Moves.back(), Pair("-", "Basilique"));
}

TEST_F(MapIconsTest, ThePanelShowsUnlockCountersOrTruncatedPercentagesAndTheBestTime)
{
    StartMenu();
    using VUDaza::ProgressionSave;
    // The save is filled before the icons are made, because their texts are read right after
    // MapIcon with no frame in between.
    ProgressionSave::SetUnlockedObjectiveCount(1);
    ProgressionSave::SetUnlockedEcoCount(1);
    ProgressionSave::SetCharacterObjectiveCount("Calanques", 1000);
    // 999 of 1000 is 99.9 %, which must read "99 %": rounding would announce a finished map too
    // early.
    ProgressionSave::SetCharacterObjectiveFound("Calanques", 999);
    ProgressionSave::SetEcoCitizenObjectiveCount("Calanques", 4);
    ProgressionSave::SetEcoCitizenObjectiveFound("Calanques", 1);
    ProgressionSave::SetMapState(EMap::Calanques, VUDaza::Const::EMapState::Replay);
    // 3725.6 seconds are 1 hour, 2 minutes and 5.6 seconds; the fraction is cut, giving 01:02:05.
    ProgressionSave::GetMap("Basilique").Set(Engine::Value(ProgressionSave::c_BestTime), Engine::Value(3725.6f));

    // Studio wants 3 characters and 1 gesture.
    const SelectorPtr locked = MapIcon(EMap::Studio, Vector3(-2, 0, 0));
    // A locked map compares the overall unlocked counts with what it asks for: 1 of 3 is too few
    // and red, 1 of 1 is enough and green.
    EXPECT_EQ(LabelText(locked, "CharactersObjectives/Text"), "<color=red>1 / 3</color>");
    EXPECT_EQ(LabelText(locked, "EcoCitizenObjectives/Text"), "<color=green>1 / 1</color>");
    EXPECT_TRUE(PartShown(locked, "Locked"));
    EXPECT_FALSE(PartShown(locked, "Play"));
    EXPECT_EQ(LabelText(locked, "Time"), "") << "no best time";
    EXPECT_FALSE(locked->Progression()->ActiveSelf());
    EXPECT_EQ(locked->FillAmount(), 0.0f);
    EXPECT_FALSE(QBTools::Finder::FindSceneObject(locked->GetSceneObject(), "Filler")
                     ->GetComponent<Engine::SpriteRenderer>()
                     ->Enabled())
        << "an empty gauge is hidden";

    const SelectorPtr open = MapIcon(EMap::Calanques, Vector3(0, 0, 0));
    EXPECT_EQ(LabelText(open, "CharactersObjectives/Text"), "99 %");
    EXPECT_EQ(LabelText(open, "EcoCitizenObjectives/Text"), "25 %");
    EXPECT_FALSE(PartShown(open, "Locked"));
    EXPECT_TRUE(PartShown(open, "Play"));
    EXPECT_NEAR(open->FillAmount(), ProgressionSave::GetMapCompletion(EMap::Calanques).z, 1e-6f);
    const auto filler =
        QBTools::Finder::FindSceneObject(open->GetSceneObject(), "Filler")->GetComponent<VUDaza::Filler>();
    // Compared exactly, since the material must receive the very value the icon reports, with no
    // further arithmetic.
    EXPECT_EQ(filler->Material()->GetFloat(VUDaza::Filler::c_AlphaTest), open->FillAmount());
    EXPECT_EQ(filler->SpriteRenderer()->Color(), Engine::Color(0, 0, 1, 1)) << "a replay takes the replay colour";

    const SelectorPtr timed = MapIcon(EMap::Basilique, Vector3(2, 0, 0));
    EXPECT_EQ(LabelText(timed, "Time"), "01:02:05") << "whole seconds, hours when needed";
    // No character count is saved for this map here, and the text must still be 0 % instead of the
    // result of a division by zero.
    EXPECT_EQ(LabelText(timed, "CharactersObjectives/Text"), "0 %");
}

TEST_F(MapIconsTest, AnIconWithoutItsPartsReportsEachAndStillChooses)
{
    StartMenu();
    const auto object = Engine::SceneObject::Create("Bare");
    // Kept inactive while it is assembled, so the selector starts with its map set and its
    // neighbours in place.
    object->SetActive(false);
    object->AddComponent<Engine::BoxCollider>();
    // This makes it an icon, which would normally open a panel first; with no panel to open, the
    // first hit has to choose.
    object->AddComponent<KeepInScreen>();
    object->AddComponent<HitableObject>()->m_OnHitAnimation = VUDaza::Const::EAnimation::None;
    const auto icon = object->AddComponent<InteractiveMapSelector>();
    icon->m_Map = EMap::Calanques;
    object->SetActive(true);
    EXPECT_TRUE(m_Log.Contains("InteractiveMapSelector.Locked is invalid"));
    EXPECT_TRUE(m_Log.Contains("InteractiveMapSelector.Progression is invalid"));
    icon->OnHit(false);
    EXPECT_THAT(m_Chosen, ElementsAre(EMap::Calanques)) << "without a panel the first tap chooses";
}

TEST_F(MapIconsTest, ATutorialIconBeatsAndSettlesBackOnceTapped)
{
    StartMenu();
    const SelectorPtr icon = MapIcon(EMap::Basilique, Vector3(0, 0, 0));
    const auto heart = icon->GetComponent<VUDaza::UI_HeartBeat>();
    ASSERT_TRUE(heart) << "a tutorial map's icon beats";
    // The beat does not scale the object itself. The icon multiplies the factor into its zoom
    // size, as the last check of this test shows, so two writers never compete for the scale.
    EXPECT_FALSE(heart->ApplyScaleOnTransform());
    // A large factor set by hand gives the way back a known start: one frame leaves 3 % of the
    // excess 0.5, so 1 + 0.015 = 1.015.
    icon->m_HeartBeatScaleFactor = 1.5f;
    icon->OnHit(false);
    EXPECT_FALSE(heart->Enabled());
    RunFrames(1);
    EXPECT_NEAR(icon->HeartBeatScaleFactor(), 1.015f, 1e-4f) << "97 % of the way back at each frame";
    WaitForTheFlight();
    RunFrames(1);
    // The excess shrinks to 3 % at each frame: three frames leave 0.0000135, just above the
    // tolerance, and a fourth brings it well below.
    EXPECT_NEAR(icon->HeartBeatScaleFactor(), 1.0f, 1e-5f);
    EXPECT_FALSE(MapIcon(EMap::Calanques, Vector3(1, 0, 0))->GetComponent<VUDaza::UI_HeartBeat>());
    // The size follows the zoom: start scale x screen ratio x (orthographic size / 10) x the sheet's factor.
    const Vector3 scale = icon->GetNode().LocalScale();
    // Start scale and screen ratio are both 1 here and so left out. An orthographic size of 5
    // would give 5 / 10 x 2 = 1 before the beat factor.
    EXPECT_NEAR(scale.x, OrthoSize() / 10 * 2 * icon->HeartBeatScaleFactor(), 1e-3f);
}

// ---- KeepInScreen

class KeepInScreenTest : public MapIconsTest
{
protected:
    Engine::Ptr<KeepInScreen> Keep(Vector3 at)
    {
        // The zero size makes MakeObject skip the box collider: these tests move the camera and
        // never tap the object.
        const auto object = MakeObject<Engine::Animator, KeepInScreen>("Kept", at, Vector3(0, 0, 0));
        return object->GetComponent<KeepInScreen>();
    }
};

TEST_F(KeepInScreenTest, TheBoundsComeFromTheSafeAreaAndTheBarAndRefreshAfterAResolutionChange)
{
    StartMenu();
    // The safe area starts 100 pixels in on a 1000-pixel width, so the left bound is 0.1 plus the
    // margin 0.025. The bar's free part sets the lower bound in the same way: 0.2 + 0.025.
    Engine::Screen::SetSafeArea(Engine::Rect(100, 0, 900, 1000));
    GameplayBar::s_Constraints() = Engine::Rect(0, 0.2f, 1, 0.8f);
    const auto keep = Keep(Vector3(0, 0, 0));
    RunFrames(1);
    // mx = ratio 1 x 0.025 x height / width.
    EXPECT_NEAR(keep->MinBound().x, 0.125f, 1e-5f);
    EXPECT_NEAR(keep->MinBound().y, 0.225f, 1e-5f);
    EXPECT_NEAR(keep->MaxBound().x, 0.975f, 1e-5f);
    EXPECT_NEAR(keep->MaxBound().y, 0.975f, 1e-5f);

    // Lets the late refreshes that follow creation run out, so the next ones can only come from
    // the resolution change.
    RunFrames(12);
    Engine::Screen::SetResolution(1250, 1000);
    Engine::Screen::SetSafeArea(Engine::Rect(0, 0, 1250, 1000));
    RunFrames(1);
    // At once: ratio 1.25 gives mx = 1.25 x 0.025 x 1000 / 1250 = 0.025.
    EXPECT_NEAR(keep->MinBound().x, 0.025f, 1e-5f);
    // Changed after the immediate refresh, so only the late one can pick it up. One frame has
    // passed since the resolution change; eight more make nine, and the tenth applies 0.1 + 0.025
    // on the left and 0.6 - 0.025 on the right.
    GameplayBar::s_Constraints() = Engine::Rect(0.1f, 0, 0.5f, 1);
    RunFrames(8);
    EXPECT_NEAR(keep->MinBound().x, 0.025f, 1e-5f) << "not yet";
    RunFrames(1);
    EXPECT_NEAR(keep->MinBound().x, 0.125f, 1e-5f) << "ten late frames after the change";
    EXPECT_NEAR(keep->MaxBound().x, 0.575f, 1e-5f);
    RunFrames(20);
    // A full-width free part would move the right bound to 0.975; it stays at 0.575 because the
    // bar's rectangle alone triggers nothing.
    GameplayBar::s_Constraints() = Engine::Rect(0, 0, 1, 1);
    RunFrames(20);
    EXPECT_NEAR(keep->MaxBound().x, 0.575f, 1e-5f) << "no refresh without a change";
}

TEST_F(KeepInScreenTest, AnIconLeavingTheBoundsIsHeldAtTheEdgeAndGoesBackWhenItsPlaceShows)
{
    StartMenu();
    const auto keep = Keep(Vector3(1, 1, 0.5f));
    const auto animator = keep->GetComponent<Engine::Animator>();
    RunFrames(12);
    EXPECT_FALSE(keep->Constrained());
    ASSERT_TRUE(CameraController::MoveTo(Vector3(30, 1, 0), -1, nullptr, 0));
    RunFrames(1);
    ASSERT_TRUE(keep->Constrained());
    EXPECT_FALSE(animator->Enabled());
    EXPECT_EQ(keep->StartWorldPos(), Vector3(1, 1, 0.5f));
    const Vector3 held = keep->GetNode().Position();
    const Vector3 viewport = MapCamera()->WorldToViewportPoint(held);
    EXPECT_NEAR(viewport.x, keep->MinBound().x, 1e-3f) << "at the left edge";
    // Only the left bound is crossed, so the height on screen stays that of the icon's real place.
    EXPECT_NEAR(viewport.y, MapCamera()->WorldToViewportPoint(Vector3(1, 1, 0.5f)).y, 1e-3f);
    EXPECT_EQ(held.z, 0.5f);
    ASSERT_TRUE(CameraController::MoveTo(Vector3(0, 0, 0), -1, nullptr, 0));
    RunFrames(1);
    EXPECT_FALSE(keep->Constrained());
    EXPECT_TRUE(animator->Enabled());
    // Exact equality is expected because the stored start position is put back, not recomputed
    // from the camera.
    EXPECT_EQ(keep->GetNode().Position(), Vector3(1, 1, 0.5f));
    // With true, a flight starts only for a held icon; with false it starts in any case. The
    // result tells whether one started.
    EXPECT_FALSE(keep->StartCameraMove(true)) << "free: no flight";
    EXPECT_TRUE(keep->StartCameraMove(false));
    EXPECT_TRUE(CameraController::IsMoving());
}

// ---- MapActivator

struct ActivatorCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    // EMap::Count stands for a group without an icon under it.
    EMap map;
    bool cheat;
    bool tutorialEnded;
    // The expected state of the group once it has been activated.
    bool active;
};

// The parameter interface is mixed in instead of TestWithParam, which would bring in a second
// testing::Test beside the one the fixture already inherits.
class MapActivatorTest : public MapIconsTest, public testing::WithParamInterface<ActivatorCase>
{
};

TEST_P(MapActivatorTest, TheGroupShowsByTheTutorialAndDeveloperRules)
{
    const ActivatorCase& c = GetParam();
    StartMenu();
    // Both rules are set before the group is activated, because the activator decides at that
    // moment and the checks follow without a frame.
    VUDaza::ProgressionSave::SetTutorialEnded(c.tutorialEnded);
    if (c.cheat) QBTools::CheatActivator::Activate();
    const auto group = Engine::SceneObject::Create("Group");
    // With the group inactive, the icon created under it cannot start before the activator has
    // decided.
    group->SetActive(false);
    if (c.map != EMap::Count)
    {
        const auto icon = Engine::SceneObject::Create("Icon", &group->GetNode());
        icon->AddComponent<InteractiveMapSelector>()->m_Map = c.map;
    }
    const auto activator = group->AddComponent<MapActivator>();
    group->SetActive(true);
    EXPECT_EQ(group->ActiveSelf(), c.active);
    // The activator takes its map from the icon below it; without one the value stays EMap::Count
    // and the missing icon is logged.
    EXPECT_EQ(activator->m_Map, c.map);
    EXPECT_EQ(m_Log.Contains("MapActivator.InteractiveMapSelector is invalid"), c.map == EMap::Count);
    EXPECT_EQ(InteractiveMapSelector::MapSelectors().size(), c.active ? 1u : 0u)
        << "a hidden group's icon never starts";
}

// Basilique is the tutorial, Mucem developer-only, Calanques a plain map.
INSTANTIATE_TEST_SUITE_P(
    Table, MapActivatorTest,
    testing::Values(ActivatorCase{"NoMap", EMap::Count, true, true, false},
                    ActivatorCase{"TutorialBeforeItsEnd", EMap::Basilique, false, false, true},
                    ActivatorCase{"TutorialAfterItsEnd", EMap::Basilique, false, true, false},
                    ActivatorCase{"TutorialInDeveloperMode", EMap::Basilique, true, false, false},
                    ActivatorCase{"MapBeforeTheTutorialEnds", EMap::Calanques, false, false, false},
                    ActivatorCase{"MapAfterTheTutorial", EMap::Calanques, false, true, true},
                    ActivatorCase{"MapInDeveloperMode", EMap::Calanques, true, false, true},
                    ActivatorCase{"DeveloperOnlyMap", EMap::Mucem, false, true, false},
                    ActivatorCase{"DeveloperOnlyMapInDeveloperMode", EMap::Mucem, true, true, true}),
    [](const testing::TestParamInfo<ActivatorCase>& info) { return std::string(info.param.name); });

// ---- the bar's map entries

class MapEntriesTest : public MapIconsTest
{
protected:
    SceneObjectPtr Maps() const { return Part(Bar()->Bar()->GetSceneObject(), "Maps"); }
    // Entries are found by the enum name of their map, not by the translated name they display.
    SceneObjectPtr Entry(EMap map) const { return Part(Maps(), Engine::EnumName(map)); }
    static std::string Text(const SceneObjectPtr& entry, const std::string& name)
    {
        return Part(entry, name)->GetComponent<Engine::TextLabel>()->Text();
    }
    static bool Shown(const SceneObjectPtr& entry, const std::string& name) { return Part(entry, name)->ActiveSelf(); }
};

TEST_F(MapEntriesTest, TheMapMenuBarListsTheIconsInLevelDesignOrder)
{
    StartMenu();
    // Loaded before the HUD is built, so the entries get these names at creation; the second load
    // further down tests the renaming.
    UseTexts({{"Map_Calanques", "Creeks"}, {"Map_Studio", "Studio"}, {"Map_VallonDesAuffes", "Little port"}});
    VUDaza::ProgressionSave::SetCharacterObjectiveCount("Calanques", 4);
    VUDaza::ProgressionSave::SetCharacterObjectiveFound("Calanques", 2);
    VUDaza::ProgressionSave::SetEcoCitizenObjectiveCount("Calanques", 2);
    VUDaza::ProgressionSave::SetEcoCitizenObjectiveFound("Calanques", 1);
    // Sheet rows: Calanques 1, Studio 3 (locked), VallonDesAuffes 4 (locked); a plain selector and a hidden icon
    // get no entry.
    MapIcon(EMap::VallonDesAuffes, Vector3(-2, 0, 0));
    const SelectorPtr calanques = MapIcon(EMap::Calanques, Vector3(0, 0, 0));
    const SelectorPtr studio = MapIcon(EMap::Studio, Vector3(2, 0, 0));
    MapIcon(EMap::Basilique, Vector3(0, 2, 0), false);
    // The icon is active first and hidden afterwards, so it is left out for being inactive, not
    // for never having started.
    MapIcon(EMap::IfCastle, Vector3(0, -2, 0))->GetSceneObject()->SetActive(false);
    // Made last, since the bar draws up its list from the icons present at this point.
    MakeHud();

    std::vector<std::string> names;
    for (const auto& child : Maps()->GetNode().Children())
        names.push_back(child->Name());
    // The icons were created in another order, VallonDesAuffes first, so this order can only come
    // from the sheet.
    EXPECT_THAT(names, ElementsAre("Calanques", "Studio", "VallonDesAuffes"));
    EXPECT_TRUE(Bar()->Bar()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Shown(Entry(EMap::Calanques), "Locked"));
    EXPECT_TRUE(Shown(Entry(EMap::Studio), "Locked"));
    EXPECT_TRUE(Shown(Entry(EMap::VallonDesAuffes), "Locked"));
    for (const EMap map : {EMap::Calanques, EMap::Studio})
        EXPECT_FALSE(Shown(Entry(map), "Play")) << "hidden until the camera goes to the icon";
    const auto filler = Part(Entry(EMap::Calanques), "Filler")->GetComponent<Engine::Image>();
    EXPECT_TRUE(filler->GetSceneObject()->ActiveSelf());
    EXPECT_GT(filler->FillAmount(), 0.0f);
    EXPECT_EQ(filler->FillAmount(), calanques->FillAmount());
    EXPECT_EQ(filler->Color(), Engine::Color(1, 0, 0, 1)) << "a first play";
    EXPECT_EQ(Part(Entry(EMap::Calanques), "Sprite")->GetComponent<Engine::Image>()->Sprite(), calanques->Sprite());
    EXPECT_EQ(Text(Entry(EMap::Calanques), "MapName"), "Creeks");
    EXPECT_EQ(Text(Entry(EMap::VallonDesAuffes), "MapName"), "Little port");

    UseTexts({{"Map_Calanques", "Calanques!"}, {"Map_Studio", "Film"}, {"Map_VallonDesAuffes", "Vallon"}});
    EXPECT_EQ(Text(Entry(EMap::Calanques), "MapName"), "Calanques!") << "a language load renames the entries";
    EXPECT_EQ(Text(Entry(EMap::Studio), "MapName"), "Film");

    // A press on an entry hits its icon: the first opens the panel and shows the entry's play mark.
    ASSERT_TRUE(PressShown(Entry(EMap::Calanques), "Sprite"));
    EXPECT_TRUE(calanques->Progression()->ActiveSelf());
    EXPECT_TRUE(Shown(Entry(EMap::Calanques), "Play"));
    WaitForTheFlight();
    ASSERT_TRUE(PressShown(Entry(EMap::Studio), "Sprite"));
    // Selecting Studio takes the mark away from the former entry.
    EXPECT_FALSE(Shown(Entry(EMap::Calanques), "Play"));
    EXPECT_FALSE(Shown(Entry(EMap::Studio), "Play")) << "a locked map shows no play mark";
    WaitForTheFlight();
    // One frame after the flight lets a held icon be released, so the next press chooses instead
    // of flying again.
    RunFrames(1);
    ASSERT_TRUE(PressShown(Entry(EMap::Studio), "Sprite"));
    EXPECT_THAT(m_Chosen, ElementsAre(EMap::Studio)) << "the map menu decides what a locked map does";
    // Three presses but two moves: the last one chose and reported none.
    EXPECT_THAT(m_Moves, ElementsAre(Pair("-", "Calanques"), Pair("Calanques", "Studio")));
}

TEST_F(MapEntriesTest, AMapWithCharactersListsThemAndNoMapEntry)
{
    StartMenu();
    MapIcon(EMap::Calanques, Vector3(0, 0, 0));
    Character("A", 0, 0, Vector3(1, 1, 0));
    MakeHud();
    // The icon exists and would have an entry, but a single character is enough to switch the bar
    // to listing characters.
    EXPECT_TRUE(Maps()->GetNode().Children().empty());
    EXPECT_EQ(Part(Bar()->Bar()->GetSceneObject(), "Basic")->GetNode().Children().size(), 1u);
}

TEST_F(MapEntriesTest, AMissingEntryPartIsReportedAndLeftOut)
{
    StartMenu();
    MapIcon(EMap::Calanques, Vector3(0, 0, 0));
    MakeHud(
        [](const SceneObjectPtr& hud)
        {
            // Renaming a part of the template makes the search by name fail, and entries built
            // from that template lack it too.
            Part(Part(hud, "MapSelectorTemplatePortrait"), "Play")->SetName("NoPlay");
            Part(Part(hud, "MapSelectorTemplatePortrait"), "MapName")->SetName("NoName");
        });
    EXPECT_TRUE(m_Log.Contains("Play is invalid"));
    EXPECT_TRUE(m_Log.Contains("MapName is invalid"));
    EXPECT_TRUE(Entry(EMap::Calanques)) << "the entry is built without them";
    // The button is pressed directly, and the entry must still reach its icon without a play mark
    // to show.
    Part(Entry(EMap::Calanques), "Sprite")->GetComponent<Engine::Button>()->Press();
    EXPECT_TRUE(InteractiveMapSelector::SelectedMap());
}

} // namespace MapTests

namespace
{

using VUDaza::Filler;

class FillerTest : public QuorvaneTest::PlayerTest
{
};

TEST_F(FillerTest, TheThresholdDrivesTheOwnMaterialAndHidesAnEmptyGauge)
{
    const auto obj = Engine::SceneObject::Create("Filler");
    const auto renderer = obj->AddComponent<Engine::SpriteRenderer>();
    // Taken before the Filler is added, because adding it gives the renderer a material of its
    // own. A threshold written to the shared one would change every sprite using it.
    const auto shared = renderer->SharedMaterial();
    const auto filler = obj->AddComponent<Filler>();
    ASSERT_TRUE(filler->Material());
    EXPECT_NE(filler->Material(), shared) << "its own instance";
    EXPECT_FALSE(renderer->Enabled()) << "empty at creation";
    struct Case
    {
        float alpha;
        bool shown;
    };
    // Shown and hidden values alternate, starting from a hidden gauge, so each step has to flip
    // the renderer and a stale state cannot pass.
    for (const Case c : {Case{0.4f, true}, Case{0.0f, false}, Case{1.0f, true}, Case{-0.5f, false}})
    {
        filler->SetAlphaTest(c.alpha);
        // The threshold is stored as given: -0.5 is not raised to 0, though it hides the gauge
        // just the same.
        EXPECT_EQ(filler->Material()->GetFloat(Filler::c_AlphaTest), c.alpha);
        EXPECT_EQ(renderer->Enabled(), c.shown) << c.alpha;
    }
    filler->SetColor(Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(renderer->Color(), Engine::Color(1, 0, 0, 1));
}

TEST_F(FillerTest, WithoutARendererEveryCallIsIgnored)
{
    const auto filler = Engine::SceneObject::Create("Bare")->AddComponent<Filler>();
    // The missing renderer is logged as soon as the component is added, before any setter is
    // called.
    EXPECT_TRUE(m_Log.Contains("Filler.SpriteRenderer is invalid"));
    filler->SetAlphaTest(0.5f);
    filler->SetColor(Engine::Color(0, 1, 0, 1));
    // No renderer means no material to copy, so the pointer stays empty even after the setters
    // have run.
    EXPECT_FALSE(filler->Material());
}

} // namespace
