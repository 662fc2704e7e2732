// The map menu on the shipped core scene with a fixture GUI: the map choice and what it leads to, the selector and
// its "Play" button, the rate prompt at later entries, the developer-mode marker.

#include "engine/render/Camera.h"
#include "engine/runtime/HeadlessBackend.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/Finder.h"
#include "framework/core/QBLog.h"
#include "game/app/MainMenuState.h"
#include "game/app/QBAnalytics.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayBar.h"
#include "game/gameplay/GameplayBars.h"
#include "game/gameplay/InteractiveMapSelector.h"
#include "tests/game/app/ScreenFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace ScreenTests
{

using namespace VUDaza;
using namespace VUDaza::Const;
using Engine::Value;

// Starts the menu on a small fixture GUI with marker scenes for two maps. A test then raises the
// selection event or presses a button, and reads the outcome from the two state machines, the
// LevelToLoad slot and the log.
class MapMenuTest : public ScreenFixture
{
protected:
    // Passing false leaves out the "Level" block and with it the selector's text and arrows, which
    // is how the fallback of "Play" is tested.
    void StartMenu(bool withLevel = true)
    {
        json menu = json::array({Picture("CheatActivated"), Button("Play")});
        if (withLevel)
            menu.push_back(Rect("Level", json::array(), json::array({Label("Text"), Button("Prev"), Button("Next")})));
        Start({{"Resources/UI/Menu/MainMenu.json", Template("MainMenu", menu)},
               {"Resources/UI/Common/LockedMap.json",
                Template("LockedMap", json::array({Label("PopUpText"), Button("Close")}))},
               {"Resources/UI/Common/RateGamePopUp.json",
                Template("RateGamePopUp", json::array({Label("PopUpText"), Button("Cancel")}))},
               {"Scenes/Basilique.json", R"([{"name": "BasiliqueMarker"}])"},
               {"Scenes/Calanques.json", R"([{"name": "CalanquesMarker"}])"},
               {"Resources/Localization/English.xml",
                Texts({{"ResetMap", "Start again?"}, {"LockedMap", "Locked"}, {"RateGame", "Rate?"}})}});
        // Calanques stays locked for good, the others are open.
        json rows = json::array();
        // Starts at 1, so the enum's zero value gets no row. Calanques asks for 1000 characters
        // and the others for 0, which makes it the one locked map.
        for (int i = 1; i < static_cast<int>(EMap::Count); ++i)
            rows.push_back({{"Map", Engine::EnumName(static_cast<EMap>(i))},
                            {"UnlockCharacterCount", static_cast<EMap>(i) == EMap::Calanques ? 1000 : 0},
                            {"UnlockGestureCount", 0}});
        UseSheets(json{{"LevelDesign", rows}, {"Monetization", {{{"RateGameFrequency", {1, 2}}}}}}.dump());
        m_Menu = GameState<MainMenuState>(Value(EAppState::MainMenu));
        ASSERT_TRUE(m_Menu);
        // Cleared last, so that a test does not see lines from the start-up.
        m_Log.Clear();
    }

    // Reads the slot where the menu leaves the chosen map. It is filled as soon as a choice is
    // accepted, before the fade and the loading, so it tells an accepted choice from an ignored
    // one without running frames.
    static Value LevelToLoad()
    {
        return QBTools::FSMState::ReadValueSimple(Value(EStateExchange::LevelToLoad), Value(), false);
    }
    // Looks at the app machine and matches by prefix. The locked-map pop-up is a state of the game
    // machine instead, so it does not count here.
    static bool PopUpShown() { return AppTop().ToString().starts_with("PopUp"); }
    // Runs until the game machine shows Play (a map loaded) or gives up.
    void RunUntilPlay()
    {
        // Gives up silently after 80 frames, so a caller that needs the map must check the state
        // or the marker afterwards.
        for (int i = 0; i < 80 && GameTop() != Value(EGameState::Play); ++i)
            RunFrames(1);
    }

    Engine::Ptr<MainMenuState> m_Menu;
};

TEST_F(MapMenuTest, TheMenuFadesInFromBlackAndHoldsItsSlot)
{
    StartMenu();
    EXPECT_FALSE(BlackFader::IsFading());
    const Engine::Ptr<Engine::SceneObject> fader = BlackFader::FaderObject();
    EXPECT_TRUE(!fader || !fader->ActiveSelf()) << "clear once the entry fade ended";
    EXPECT_FALSE(Shown("CheatActivated")) << "the developer mode is off";
    EXPECT_EQ(ShownText("Text"), "Basilique");
}

// The four ends a choice can have. MapChoiceTest compares each one for equality, so a case also
// fails when an outcome it did not ask for occurs.
enum class EOutcome
{
    ResetPopUp,
    LockedPopUp,
    Start,
    Nothing
};

// One row of the choice table: the map and its saved state, the two developer overrides, and what
// must follow. `name` becomes part of the test's name, so it has to be unique and alphanumeric.
struct MapChoice
{
    const char* name;
    EMap map;
    EMapState state;
    bool cheat;
    bool force;
    EOutcome outcome;
    // The feedback sound of the choice, or none.
    const char* sound;
};

class MapChoiceTest : public MapMenuTest, public testing::WithParamInterface<MapChoice>
{
};

TEST_P(MapChoiceTest, TheChoiceOpensTheRightPopUpOrStartsTheMap)
{
    const MapChoice& c = GetParam();
    StartMenu();
    // Count is no real map and has no progress to save.
    if (c.map != EMap::Count) ProgressionSave::SetMapState(c.map, c.state);
    if (c.cheat) QBTools::CheatActivator::Activate();
    if (c.force)
    {
        // Easy cheat with left shift held is the combination that opens Main::CanForceWorkflow.
        // The frame lets the key press be seen before the choice is made.
        DC_Launcher::Inst()->m_EasyCheat = true;
        Backend().PressKey(Engine::KeyCode::LeftShift);
        RunFrames(1);
    }
    m_Log.Clear();
    // Playing a clip is observed through its log line, so the type must be on before the event is
    // raised.
    QBTools::QBLog::EnableLogType("Sound", true);
    InteractiveMapSelector::OnMapSelected().Invoke(c.map);
    RunFrames(2);
    // Both clips are checked in each case, so the wrong sound fails as well as a missing one. When
    // `sound` is null the && stops before a string is built from it, and both lines must be
    // absent.
    for (const char* clip : {"MapSelected", "LockedMap"})
        EXPECT_EQ(m_Log.Contains(std::string("Play - Clip: '") + clip + "'"), c.sound && std::string(c.sound) == clip)
            << clip;
    EXPECT_EQ(PopUpShown(), c.outcome == EOutcome::ResetPopUp);
    EXPECT_EQ(GameTop() == Value(ECommonState::LockedMap), c.outcome == EOutcome::LockedPopUp);
    EXPECT_EQ(LevelToLoad() == Value(c.map), c.outcome == EOutcome::Start);
    if (c.outcome == EOutcome::Start)
    {
        RunUntilPlay();
        EXPECT_EQ(GameTop(), Value(EGameState::Play));
        // The fixture scene holds an object named after its map, such as "BasiliqueMarker".
        // Finding it proves that the chosen scene was loaded, beyond the state having changed.
        EXPECT_TRUE(QuorvaneTest::FindActiveObject(Engine::EnumName(c.map) + "Marker"));
    }
    if (c.outcome == EOutcome::Nothing)
    {
        EXPECT_TRUE(m_Log.Contains("MainMenuState.OnMapSelected() failed, incorrect Map selected: Count"));
    }
}

// An ended map asks before restarting, and forcing brings the same question to a map in FirstPlay.
// The cheat lets locked Calanques start with the normal sound, while without it the same map and
// state give the locked pop-up.
INSTANTIATE_TEST_SUITE_P(
    Choices, MapChoiceTest,
    testing::Values(
        MapChoice{"Count", EMap::Count, EMapState::FirstPlay, false, false, EOutcome::Nothing, nullptr},
        MapChoice{"EndedOnce", EMap::Basilique, EMapState::EndedOnce, false, false, EOutcome::ResetPopUp, nullptr},
        MapChoice{"EndedAgain", EMap::Basilique, EMapState::EndedAgain, false, false, EOutcome::ResetPopUp, nullptr},
        MapChoice{"Forced", EMap::Basilique, EMapState::FirstPlay, false, true, EOutcome::ResetPopUp, nullptr},
        MapChoice{"CheatOnLocked", EMap::Calanques, EMapState::FirstPlay, true, false, EOutcome::Start, "MapSelected"},
        MapChoice{"Unlocked", EMap::Basilique, EMapState::FirstPlay, false, false, EOutcome::Start, "MapSelected"},
        MapChoice{"Locked", EMap::Calanques, EMapState::FirstPlay, false, false, EOutcome::LockedPopUp, "LockedMap"}),
    [](const testing::TestParamInfo<MapChoice>& info) { return std::string(info.param.name); });

TEST_F(MapMenuTest, TheResetPopUpValidatesCancelsOrJustCloses)
{
    struct Case
    {
        const char* button;
        EMapState after;
        bool starts;
    };
    for (const Case c : {Case{"Close", EMapState::EndedOnce, false}, Case{"Cancel", EMapState::EndedOnce, true},
                         Case{"Validate", EMapState::Replay, true}})
    {
        SCOPED_TRACE(c.button);
        if (!m_Menu) StartMenu();
        ProgressionSave::SetMapState(EMap::Basilique, EMapState::EndedOnce);
        // The slot is overwritten with a value that is not Basilique, so the later comparison
        // reflects this choice and not a leftover.
        QBTools::FSMState::WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::MapMenu));
        m_Log.Clear();
        // The start of a game is checked through the analytics log line, which is written when
        // this tag is enabled.
        QBTools::QBLog::EnableLogType(QBAnalytics::c_Tag, true);
        InteractiveMapSelector::OnMapSelected().Invoke(EMap::Basilique);
        RunFrames(2);
        ASSERT_TRUE(PopUpShown());
        ASSERT_TRUE(Press(c.button));
        RunFrames(2);
        EXPECT_FALSE(PopUpShown());
        // "Close" and "Cancel" both leave the saved state at EndedOnce; what separates them is
        // whether the map starts.
        EXPECT_EQ(ProgressionSave::GetMapState(EMap::Basilique), c.after);
        EXPECT_EQ(LevelToLoad() == Value(EMap::Basilique), c.starts);
        if (c.starts)
        {
            EXPECT_TRUE(m_Log.Contains(std::string("GameStarted | Basilique |  : ") + Engine::EnumName(c.after)))
                << "the analytics report the state after the choice";
            break;
        }
    }
}

TEST_F(MapMenuTest, ASecondChoiceDuringTheFadeDoesNothing)
{
    StartMenu();
    InteractiveMapSelector::OnMapSelected().Invoke(EMap::Basilique);
    // No frame has run yet: accepting the first choice starts the fade within the event itself,
    // which is what blocks the second one.
    EXPECT_TRUE(BlackFader::IsFading());
    InteractiveMapSelector::OnMapSelected().Invoke(EMap::Airport);
    EXPECT_EQ(LevelToLoad(), Value(EMap::Basilique));
    RunUntilPlay();
    EXPECT_EQ(GameTop(), Value(EGameState::Play));
    // A second accepted choice would leave another state waiting in the queue after Play is
    // reached.
    EXPECT_EQ(GameFsm()->NextStatesCount(), 0);
}

TEST_F(MapMenuTest, PlayStartsTheSelectorsMapAndIgnoresIconsDuringItsFade)
{
    StartMenu();
    // The selector begins at Basilique, so two steps forward and one back end one map further, at
    // Calanques. This exercises both arrows and lands on the locked map.
    ASSERT_TRUE(Press("Next"));
    ASSERT_TRUE(Press("Next"));
    ASSERT_TRUE(Press("Prev"));
    EXPECT_EQ(ShownText("Text"), "Calanques");
    ASSERT_TRUE(Press("Play"));
    EXPECT_EQ(LevelToLoad(), Value(EMap::Calanques)) << "the selector does not check locks";
    // An icon choice arriving after "Play" must not replace the map already in the slot.
    InteractiveMapSelector::OnMapSelected().Invoke(EMap::Basilique);
    EXPECT_EQ(LevelToLoad(), Value(EMap::Calanques));
    RunUntilPlay();
    EXPECT_TRUE(QuorvaneTest::FindActiveObject("CalanquesMarker"));
    EXPECT_EQ(GameFsm()->NextStatesCount(), 0) << "no second Loading";
}

TEST_F(MapMenuTest, PlayWithoutTheSelectorLoadsTheFirstMap)
{
    StartMenu(false);
    ASSERT_TRUE(Press("Play"));
    EXPECT_EQ(LevelToLoad(), Value(EMap::Basilique));
}

// Needs no scene, as the selector is plain data. Eleven names fill indices 0 to 10, so going back
// from 0 gives 10 and going forward from 10 gives 0. TextCount is set by hand next to Texts, and
// the two must agree for Selection() to stay within the list.
TEST(MenuSelectorTest, TheArrowsWrapOverTheTextCount)
{
    MenuState::CSelector selector;
    for (int i = 1; i <= 11; ++i)
        selector.Texts.push_back(Engine::EnumName(static_cast<EMap>(i)));
    selector.TextCount = 11;
    selector.GoToPrev();
    EXPECT_EQ(selector.CurrentSelection, 10);
    EXPECT_EQ(selector.Selection(), "VallonDesAuffes");
    selector.GoToNext();
    EXPECT_EQ(selector.CurrentSelection, 0);
    EXPECT_EQ(selector.Selection(), "Basilique");
}

TEST_F(MapMenuTest, TheRatePromptNeverComesAtTheFirstEntryAfterTheTutorial)
{
    StartMenu();
    ProgressionSave::SetTutorialEnded(true);
    // Leaves the menu and comes back through Loading, with the map menu as the level to load. It
    // waits at most 40 frames for the menu to return, then runs three more so that a prompt has
    // time to open.
    const auto reenter = [this]
    {
        QBTools::FSMState::WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::MapMenu));
        GameFsm()->SetState(Value(EGameState::Loading));
        m_Menu->EndState();
        RunFrames(1);
        for (int i = 0; i < 40 && GameTop() != Value(EAppState::MainMenu); ++i)
            RunFrames(1);
        RunFrames(3);
    };
    reenter();
    // The entry made by StartMenu came before the tutorial was marked as ended and is not in this
    // count.
    EXPECT_EQ(MainMenuState::s_EnterCount(), 1);
    EXPECT_NE(AppTop(), Value(ECommonState::RateGame));
    EXPECT_EQ(MainSave::Rate(), 0) << "the counter does not move at the first entry";
    reenter();
    // The second counted entry moves the rate counter from 0 to 1, the first value of the
    // RateGameFrequency sheet {1, 2}, and the prompt opens.
    EXPECT_EQ(MainSave::Rate(), 1);
    EXPECT_EQ(AppTop(), Value(ECommonState::RateGame));
}

TEST_F(MapMenuTest, TheDeveloperModeShowsTheMarkerAndReloadsTheMapMenu)
{
    StartMenu();
    QBTools::CheatActivator::Activate();
    // The marker must appear at once, so this is checked before a frame runs; the reload needs the
    // frames that follow.
    EXPECT_TRUE(Shown("CheatActivated"));
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EAppState::MainMenu)) << "the scene reloads under the menu";
}

TEST_F(MapMenuTest, TheBarsSettingsButtonOpensTheSettingsAboveTheMenu)
{
    StartMenu();
    GameplayBar::OnSettingsButton().Invoke();
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EAppState::Settings));
    EXPECT_EQ(GameFsm()->StateStackCount(), 2) << "the map menu stays below";
}

TEST_F(MapMenuTest, TheBarsAndTheFlightRestWhileAScreenCoversTheMenu)
{
    StartMenu();
    const Engine::Ptr<Engine::SceneObject> hud = Engine::SceneObject::Create("HUD");
    const Engine::Ptr<GameplayBars> bars = hud->AddComponent<GameplayBars>();
    RunFrames(1);
    // The flight has to be still under way when the settings open, otherwise an unchanged position
    // would prove nothing about pausing.
    ASSERT_TRUE(CameraController::MoveTo(Engine::Vector3(1, 1, 0), -1, nullptr, 5));
    GameplayBar::OnSettingsButton().Invoke();
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(EAppState::Settings));
    EXPECT_FALSE(bars->Enabled());
    const Engine::Vector2 frozen = CameraController::CurrentPosition();
    RunFrames(10);
    EXPECT_EQ(CameraController::CurrentPosition(), frozen) << "the flight is paused";
    // Still moving while the position stands still: the flight is held, not cancelled.
    EXPECT_TRUE(CameraController::IsMoving());
    GameFsm()->GetState(Value(EAppState::Settings))->EndState();
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(EAppState::MainMenu));
    EXPECT_TRUE(bars->Enabled());
    // The settings have just closed, so extra frames are needed for the camera to leave the frozen
    // position.
    RunFrames(2);
    EXPECT_NE(CameraController::CurrentPosition(), frozen) << "and goes on";
}

// ---- the shipped map-menu scene

class ShippedMapMenuTest : public ScreenFixture
{
protected:
    // The icon list is static and would outlast this fixture's scene.
    ~ShippedMapMenuTest() override { InteractiveMapSelector::ResetForTests(); }

    // A mouse click at the screen pixel where the map camera shows `world`.
    void ClickAt(const Engine::Vector3& world)
    {
        // The pixel is computed from the camera's present view, so a click made while the camera
        // moves could miss. Press and release fall in separate frames, so the input code sees a
        // full click.
        const Engine::Vector3 pixel = CameraController::Camera()->WorldToScreenPoint(world);
        Backend().MouseMove(Engine::Vector2(pixel.x, pixel.y));
        Backend().MouseDown(0);
        RunFrames(1);
        Backend().MouseUp(0);
        RunFrames(1);
    }
    static Engine::Ptr<InteractiveMapSelector> Icon(EMap map)
    {
        // Skips null entries in the list and returns null when the map has no icon, which the
        // caller has to check.
        for (const auto& selector : InteractiveMapSelector::MapSelectors())
            if (selector && selector->Map() == map) return selector;
        return nullptr;
    }
    static Value LevelToLoad()
    {
        return QBTools::FSMState::ReadValueSimple(Value(EStateExchange::LevelToLoad), Value(), false);
    }
    static bool IconLines(const QuorvaneTest::LogCapture& log)
    {
        // Looks for a line holding both " is invalid" and the name of one of the icon components,
        // so unrelated invalid-reference lines do not count.
        for (const auto& line : log.Lines())
            if (line.text.find(" is invalid") != std::string::npos)
                for (const char* part :
                     {"InteractiveMapSelector", "KeepInScreen", "MapActivator", "Filler", "InteractiveSprite"})
                    if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ShippedMapMenuTest, TwoTapsOnTheTutorialIconLoadTheTutorialMap)
{
    Start({});
    // The icons are rebuilt with the log listening.
    m_Log.Clear();
    GameManager::ReloadScene();
    RunFrames(3);
    ASSERT_EQ(GameTop(), Value(EAppState::MainMenu));
    EXPECT_FALSE(IconLines(m_Log));
    const Engine::Ptr<Engine::SceneObject> groups = QBTools::Finder::FindInScene("MapIcons");
    ASSERT_TRUE(groups);
    // The scene carries a group for all eleven maps, while the selector list checked further down
    // holds one entry. The locked maps are thus present as groups without a listed icon.
    EXPECT_EQ(groups->GetNode().Children().size(), 11u) << "one group per playable map";
    for (int map = static_cast<int>(EMap::Basilique); map < static_cast<int>(EMap::Count); ++map)
        EXPECT_TRUE(QBTools::Finder::FindSceneObject(groups, "Group_" + Engine::EnumName(static_cast<EMap>(map))))
            << Engine::EnumName(static_cast<EMap>(map));
    // Before the tutorial's end only its map shows.
    ASSERT_EQ(InteractiveMapSelector::MapSelectors().size(), 1u);
    const Engine::Ptr<InteractiveMapSelector> icon = Icon(EMap::Basilique);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->IsIcon());
    // The heads-up bar lists the shown icon.
    const Engine::Ptr<GameplayBars>& bars = GameplayBars::s_Instance();
    ASSERT_TRUE(bars && bars->CurrentBar() && bars->CurrentBar()->Bar());
    const Engine::Ptr<Engine::SceneObject> entries =
        QBTools::Finder::FindSceneObject(bars->CurrentBar()->Bar()->GetSceneObject(), "Maps");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->GetNode().Children().size(), 1u);
    EXPECT_EQ(entries->GetNode().Children()[0]->Name(), "Basilique");
    QBTools::QBLog::EnableLogType("Sound", true);

    ClickAt(icon->GetNode().Position());
    // The wait is bounded, and the assertion after it turns a panel that never opens into a
    // failure instead of a hang.
    for (int i = 0; i < 120 && !icon->Progression()->ActiveSelf(); ++i)
        RunFrames(1);
    ASSERT_TRUE(icon->Progression()->ActiveSelf()) << "the first tap opens the panel";
    // The closing quote is left out on purpose of the match: a clip name that begins with
    // MapMoveTo is enough.
    EXPECT_TRUE(m_Log.Contains("Play - Clip: 'MapMoveTo"));
    // The first tap sends the camera moving. The second click is aimed through that camera, so it
    // waits until the view is at rest.
    for (int i = 0; i < 300 && CameraController::IsMoving(); ++i)
        RunFrames(1);
    RunFrames(2);

    ClickAt(icon->GetNode().Position());
    for (int i = 0; i < 120 && LevelToLoad() != Value(EMap::Basilique); ++i)
        RunFrames(1);
    EXPECT_EQ(LevelToLoad(), Value(EMap::Basilique));
    EXPECT_TRUE(m_Log.Contains("Play - Clip: 'MapSelected'"));
    bool loading = false;
    for (int i = 0; i < 60 && !loading; ++i)
    {
        RunFrames(1);
        // Loading may be caught on top of the stack or still first in the queue, and either
        // counts. The queue's size is tested first, so entry 0 is read only when it exists.
        loading =
            GameTop() == Value(EGameState::Loading) ||
            (GameFsm()->NextStatesCount() > 0 && GameFsm()->GetNextState(0)->Reference() == Value(EGameState::Loading));
    }
    EXPECT_TRUE(loading) << "the fade's end queues Loading";
    // The log has not been cleared since before the reload, so this covers the icons through both
    // taps and the start of loading.
    EXPECT_FALSE(IconLines(m_Log));
}

} // namespace ScreenTests
