// The play state on the real core scene and game machine: the map-end and map-unlock popups it fills, the opening
// camera tour, the buttons and fades that end a visit, the bin strips, and the reload of the map under it.

#include "game/gameplay/PlayState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/scene/Lifetime.h"
#include "framework/input/Uninput.h"
#include "game/app/PopUp.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayBar.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveBaseObjective.h"
#include "game/gameplay/InteractiveObjective.h"
#include "game/gameplay/TutorialInfoScript.h"
#include "tests/game/app/ScreenFixture.h"
#include "tests/game/gameplay/TargetBuilder.h"

#include <gmock/gmock.h>

namespace ScreenTests
{

using Engine::Value;
using Engine::Vector3;
using VUDaza::CameraController;
using VUDaza::GameManager;
using VUDaza::PlayState;
using VUDaza::ProgressionSave;
using VUDaza::Const::ECommonState;
using VUDaza::Const::EEcoCitizenGesture;
using VUDaza::Const::EGameEnd;
using VUDaza::Const::EGameState;
using VUDaza::Const::EMap;
using VUDaza::Const::EStateExchange;

// Boots the real game machine on sheets, screens and a scene written here. UseLevels picks the
// level rows, PlayMap drives the machine until Play is on top and fills m_Play, and the test then
// raises events or presses buttons and runs frames before it looks at GameTop, since state changes
// take effect over frames.
class PlayStateTest : public ScreenFixture
{
protected:
    // These classes keep their state in statics, which would carry handlers and instances into the
    // next test. A derived destructor runs before the base one, so the resets happen while
    // ScreenFixture is still whole.
    ~PlayStateTest() override
    {
        VUDaza::HitableObject::ResetForTests();
        VUDaza::InteractiveBaseObjective::ResetForTests();
        VUDaza::InteractiveObjective::ResetForTests();
        VUDaza::GameplayBar::ResetForTests();
        CameraController::ResetForTests();
        GameManager::ResetForTests();
    }
    void SetUp() override
    {
        // Press and ShownText look controls up by these names, so a name changed here must change
        // in the tests too.
        json end = json::array({Label("PopUpText"), Button("Validate"), Button("Close")});
        json unlock = json::array({Label("PopUpText"), Button("Close"), Rect("Maps")});
        json play = json::array({Button("PauseButton"), Button("ExitButton"), Button("ReloadButton")});
        // The Basilique scene deliberately holds a single object without a GameManager; the test
        // of a map without a scene manager depends on it. Only the texts that a test reads on
        // screen are listed, as MapEndTextId is checked by its id alone.
        Start(
            {{"Resources/UI/Common/MapEndPopUp.json", Template("MapEndPopUp", end)},
             {"Resources/UI/Common/MapUnlockPopUp.json", Template("MapUnlockPopUp", unlock)},
             {"Resources/UI/Game/Play.json", Template("Play", play)},
             {"Resources/UI/Menu/Settings.json",
              Template("Settings", json::array({Button("ResetProgression"), Button("CloseSettings")}))},
             {"Scenes/Calanques.json", CalanquesScene()},
             {"Scenes/Basilique.json", R"([{"name": "NoSceneManager"}])"},
             {"Resources/Localization/English.xml", Texts({{"YouFoundThemAll", "All found"},
                                                           {"YouFoundThemAll_Reset", "All found, all maps done"},
                                                           {"LevelUnlocked", "New maps"},
                                                           {"ResetSave", "Erase?"},
                                                           {"AirportVoucher", "Your voucher after {0} characters"}})}});
        // The default is a plain map with nothing open after it. A test may call UseLevels again
        // before PlayMap to replace the sheets.
        UseLevels(false, false);
    }
    static std::string CalanquesScene()
    {
        // The bounds run from (-40, -20) to (40, 20), so the flights in these tests, such as the
        // one to x = -6, end inside them.
        return R"([
          {"name": "GameManager", "components": [{"type": "VUDaza.GameManager"}]},
          {"name": "Main Camera", "node": {"position": [0, 0, -10]},
           "components": [{"type": "Engine.Camera", "fields": {"m_Orthographic": true, "m_OrthographicSize": 5}},
                          {"type": "VUDaza.CameraController"}]},
          {"name": "CameraBounds", "children": [
            {"name": "BottomLeft", "node": {"position": [-40, -20, 0]}, "components": [{"type": "VUDaza.CameraBound"}]},
            {"name": "TopRight", "node": {"position": [40, 20, 0]}, "components": [{"type": "VUDaza.CameraBound"}]}]}
        ])";
    }
    // Calanques (a tutorial when asked, with `tourCount` tour targets and the start flight) and, when `more`, an open
    // Basilique to play next.
    void UseLevels(bool tutorial, bool more, int tourCount = 2, json startMove = json::array({0.5, 0.4, 1.0}))
    {
        // The tour measures its first distance from StartCamPosition, here (4, 2), so the target
        // positions in the tour tests are chosen around that point. The third number of
        // StartCamMove is the start zoom; an array of one number leaves it out and with it the
        // start flight.
        json rows = json::array({{{"Map", "MapMenu"}},
                                 {{"Map", "Calanques"},
                                  {"Tutorial", tutorial},
                                  {"DisplayGestureStrips", true},
                                  {"SnifferMoveCount", tourCount},
                                  {"StartCamPosition", {4, 2, -10}},
                                  {"StartCamMove", startMove},
                                  {"OrthoSizeBounds", {2, 20}}}});
        // Every other map locked for good, but Basilique open when `more`.
        for (int i = 1; i < static_cast<int>(EMap::Count); ++i)
            if (static_cast<EMap>(i) != EMap::Calanques)
            {
                // A count of 0 opens a map at once, while 1000 characters are out of reach in a
                // test. With `more` false every row written by this loop is locked, which is how
                // the game counts as complete.
                const bool open = more && static_cast<EMap>(i) == EMap::Basilique;
                rows.push_back({{"Map", Engine::EnumName(static_cast<EMap>(i))},
                                {"UnlockCharacterCount", open ? 0 : 1000},
                                {"UnlockGestureCount", 0}});
            }
        // A random offset of 0 makes the flights repeatable, so positions can be compared. The
        // voucher count of 12 is the number that later appears in the voucher popup's text.
        UseSheets(
            json{{"LevelDesign", rows},
                 {"Camera",
                  {{{"MoveToMinTime", 1},
                    {"SnifferMoveMus", {0.5}},
                    {"SnifferRandomOffset", 0},
                    {"SnifferMoveTime", 1},
                    {"MoveToObjectiveZoomMu", 0.25}}}},
                 {"Settings", {{{"AirportVoucherUnlockCount", 12}, {"AirportVoucherUrl", "https://example.org/v"}}}}}
                .dump());
    }
    // Loads a map through Unloading and Loading, with `before` run once its scene is there: Play on top, its fade
    // running.
    void PlayMap(EMap map, const std::function<void()>& before = nullptr)
    {
        // The exchange value names the map to load, so it is written before the machine is sent
        // through Unloading and Loading.
        QBTools::FSMState::WriteValue(Value(EStateExchange::LevelToLoad), Value(map));
        GameFsm()->SetState(Value(EGameState::Unloading));
        GameFsm()->SetState(Value(EGameState::Loading));
        // Keeps `before` to a single run, as the condition in the loop holds on each later frame
        // too. The limit of 200 frames turns a load that never ends into a failed assertion
        // instead of a hang.
        bool ran = false;
        for (int i = 0; i < 200 && GameTop() != Value(EGameState::Play); ++i)
        {
            RunFrames(1);
            // The map's own scene manager, not the map menu's.
            if (!ran && before && GameManager::Instance() &&
                VUDaza::BaseSceneManager::SceneName() == Engine::EnumName(map))
            {
                // Targets made here exist before the end of the opening fade, which is when Play
                // collects them for its tour. A map without a GameManager never gets to this call.
                before();
                ran = true;
            }
        }
        // The ASSERT macros return without a value, so PlayMap has to stay void and hands the
        // state over through m_Play.
        ASSERT_EQ(GameTop(), Value(EGameState::Play));
        m_Play = GameState<PlayState>(Value(EGameState::Play));
        ASSERT_TRUE(m_Play);
    }
    // Meant to be called from PlayMap's `before`, so that the target belongs to the loaded scene.
    static Engine::Ptr<VUDaza::InteractiveObjective> Character(const std::string& name, Vector3 at)
    {
        return GameplayTests::MakeTarget<VUDaza::InteractiveObjective>(name, at);
    }
    // The tour's remaining targets by name.
    std::vector<std::string> TourLeft() const
    {
        std::vector<std::string> names;
        // A target leaves the list when its leg starts, so these are the ones not yet flown to, in
        // flight order, without the one being flown to now.
        for (const auto& objective : m_Play->m_Objectives)
            names.push_back(objective->GetSceneObject()->Name());
        return names;
    }
    // The kiosk setting is a field of the launcher component on the CoreSystems object, so it can
    // be switched between two cases without a restart.
    static void SetKiosk(bool kiosk)
    {
        QuorvaneTest::FindActiveObject("CoreSystems")->GetComponent<VUDaza::DC_Launcher>()->m_Airport = kiosk;
    }

    // Set by PlayMap; a test may use it only after that call.
    Engine::Ptr<PlayState> m_Play;
};

TEST_F(PlayStateTest, TheMapEndTextNamesTutorialKioskAndGameComplete)
{
    // No map is loaded in this test. Naming the current map is enough for MapEndTextId to find the
    // Calanques row, which UseLevels rewrites for each case.
    VUDaza::BaseSceneManager::SetMap(EMap::Calanques);
    struct Case
    {
        bool tutorial, kiosk, more;
        const char* id;
    };
    // The kiosk outranks the completed game: the last case has no other map open and still gives
    // _Airport, not _Reset. The tutorial part comes before either suffix, as in _Tutorial_Reset
    // and _Tutorial_Airport.
    for (const Case& c :
         {Case{false, false, true, "YouFoundThemAll"}, Case{false, false, false, "YouFoundThemAll_Reset"},
          Case{true, false, false, "YouFoundThemAll_Tutorial_Reset"},
          Case{true, true, true, "YouFoundThemAll_Tutorial_Airport"},
          Case{false, true, false, "YouFoundThemAll_Airport"}})
    {
        UseLevels(c.tutorial, c.more);
        SetKiosk(c.kiosk);
        EXPECT_EQ(PlayState::MapEndTextId(), c.id);
    }
}

TEST_F(PlayStateTest, TheMapsEndOpensTheEndPopUpOnceWhoseValidateGoesBackAndTheTimerStops)
{
    // With Basilique open the game is not complete, so the popup shows "All found" and not the
    // reset text.
    UseLevels(false, true);
    PlayMap(EMap::Calanques);
    RunFrames(40);
    EXPECT_TRUE(ProgressionSave::s_IsPlaying()) << "timed from the end of the fade";

    GameManager::Instance()->OnGameEnd.Invoke(EGameEnd::Win);
    // Checked before another frame runs: the timer stops inside the event itself and does not wait
    // for the popup.
    EXPECT_FALSE(ProgressionSave::s_IsPlaying());
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(ECommonState::MapEnd));
    EXPECT_EQ(ShownText("PopUpText"), "All found");
    ASSERT_TRUE(Press("Validate"));
    RunFrames(2);
    EXPECT_TRUE(m_Play->IsOver());
    // EMap::Count is the fallback for a value that was never written, so it can't be mistaken for
    // a real destination.
    EXPECT_EQ(QBTools::FSMState::ReadValue<EMap>(Value(EStateExchange::LevelToLoad), EMap::Count), EMap::MapMenu);
    for (int i = 0; i < 200 && GameTop() != Value(VUDaza::Const::EAppState::MainMenu); ++i)
        RunFrames(1);
    EXPECT_EQ(GameTop(), Value(VUDaza::Const::EAppState::MainMenu));

    // Once over, an end opens nothing but still stops the timer.
    ProgressionSave::s_IsPlaying() = true;
    // Play is no longer on top, so the handler is called directly. The flag is raised by hand
    // first to give the call something to stop.
    m_Play->OnGameEnded(EGameEnd::Win);
    EXPECT_FALSE(ProgressionSave::s_IsPlaying());
}

TEST_F(PlayStateTest, TheTourFliesNearestFirstTiesToTheFirstAndATouchEndsIt)
{
    // Three tour targets for four characters, so that one has to be left out.
    UseLevels(false, false, 3);
    PlayMap(EMap::Calanques,
            []
            {
                // The creation order differs from the flight order: C is made third and flown to
                // first. From the start position A and B are both 3 away; only measuring again
                // from C, the last stop, tells them apart. D is 13 away.
                Character("A", Vector3(7, 2, 0));
                Character("B", Vector3(1, 2, 0));
                Character("C", Vector3(4.5f, 2, 0));
                Character("D", Vector3(-9, 2, 0));
            });
    EXPECT_TRUE(TourLeft().empty()) << "the targets are taken at the end of the fade";
    // Long enough for the fade to end and the first leg to start, but not for that leg to finish;
    // C has therefore left the list while the camera still moves.
    RunFrames(34);
    // From the start position (4, 2): C at 0.5 first, then A (2.5 from C) before B (3.5); D is past the count.
    EXPECT_THAT(TourLeft(), testing::ElementsAre("A", "B"));
    EXPECT_TRUE(CameraController::IsMoving());
    // Carries the camera past the end of C's leg and into A's, which takes A off the list.
    RunFrames(70);
    EXPECT_THAT(TourLeft(), testing::ElementsAre("B"));
    // A pan ends the tour; the camera stays where it was stopped.
    CameraController::Instance()->OnPan(Engine::Vector2(0, 0));
    // Clearing this flag is what keeps the tour from starting its next leg; stopping the current
    // flight alone would not.
    EXPECT_FALSE(m_Play->m_CanMoveCam);
    EXPECT_FALSE(CameraController::IsMoving());
    const Engine::Vector2 stopped = CameraController::CurrentPosition();
    // More frames than the change from C to A needed, so a tour that still ran would have moved
    // the camera or taken B by now.
    RunFrames(100);
    EXPECT_EQ(CameraController::CurrentPosition(), stopped);
    EXPECT_THAT(TourLeft(), testing::ElementsAre("B"));
}

TEST_F(PlayStateTest, EqualDistancesGoToTheFirstTargetAndARefusedFlightEndsTheTour)
{
    UseLevels(false, false, 2);
    PlayMap(EMap::Calanques,
            []
            {
                // Both targets are 2 away from the start at x = 4, one on each side, so only their
                // order of creation decides.
                Character("A", Vector3(6, 2, 0));
                Character("B", Vector3(2, 2, 0));
            });
    RunFrames(34);
    EXPECT_THAT(TourLeft(), testing::ElementsAre("B")) << "A first";
    // A stop as a tap makes it.
    CameraController::StopMove();
    // Stopping the flight from outside ends the whole tour and not just the current leg, so B is
    // never started.
    EXPECT_FALSE(m_Play->m_CanMoveCam);
    RunFrames(100);
    EXPECT_THAT(TourLeft(), testing::ElementsAre("B"));

    // A flight that runs when a leg starts refuses it: the tour ends there.
    m_Play->m_CanMoveCam = true;
    // The last argument asks for a flight that can't be stopped. It has to be running already when
    // the next leg starts, and x = -5 lies well away from B at x = 2, so the final position tells
    // which flight was made.
    ASSERT_TRUE(CameraController::MoveTo(Vector3(-5, 0, 0), -1.0f, nullptr, 1.0f, false));
    m_Play->StartSnifferCamMoves();
    // B is gone from the list although its flight was refused; the tour does not keep it for
    // another try.
    EXPECT_TRUE(TourLeft().empty());
    RunFrames(100);
    EXPECT_NEAR(CameraController::CurrentPosition().x, -5.0f, 0.01f) << "B's leg never flew";
}

TEST_F(PlayStateTest, WithoutTargetsTheStartFlightRunsOnlyWithAStartZoom)
{
    UseLevels(false, false, 2);
    // No `before` means no characters, so the tour is empty and the level's own start flight takes
    // its place.
    PlayMap(EMap::Calanques);
    RunFrames(34);
    EXPECT_TRUE(CameraController::IsMoving()) << "the level's start flight";

    UseLevels(false, false, 2, json::array({0.5}));
    // Ends the first visit's flight, so that the last check speaks only of the second visit.
    CameraController::StopMove();
    PlayMap(EMap::Calanques);
    RunFrames(34);
    EXPECT_FALSE(CameraController::IsMoving()) << "no start zoom, no flight";
}

TEST_F(PlayStateTest, HomeTwiceDuringItsFadeChangesTheMapOnceAndExitLeavesNoHandler)
{
    UseLevels(false, false);
    PlayMap(EMap::Calanques);
    RunFrames(40);
    QBTools::Uninput::SetUseRemoteTestDevice(true);
    // This finger stays down on purpose. It is still held when Play leaves, which must turn its
    // touch invalid so that a later lift does not count as a tap in the next state.
    Backend().TouchDown(0, Engine::Vector2(500, 500));
    RunFrames(1);
    VUDaza::GameplayBar::OnHomeButton().Invoke();
    RunFrames(5);
    // The first press only starts the fade. The second comes while it runs and ends it within the
    // call, so IsOver holds before another frame has passed.
    VUDaza::GameplayBar::OnHomeButton().Invoke();
    EXPECT_TRUE(m_Play->IsOver()) << "the second press ends the fade at once";
    EXPECT_EQ(QBTools::FSMState::ReadValue<EMap>(Value(EStateExchange::LevelToLoad), EMap::Count), EMap::MapMenu);
    for (int i = 0; i < 200 && GameTop() == Value(EGameState::Play); ++i)
        RunFrames(1);
    // Play has left: the finger still down makes no tap.
    const QBTools::Uninput::EPhase phase = QBTools::Uninput::Touches()[0].Phase;
    // Either invalid phase will do, as it depends on the frame in which the touch is looked at.
    EXPECT_TRUE(phase == QBTools::Uninput::EPhase::Invalid || phase == QBTools::Uninput::EPhase::InvalidLeave)
        << Engine::EnumName(phase);
    for (int i = 0; i < 200 && GameTop() != Value(VUDaza::Const::EAppState::MainMenu); ++i)
        RunFrames(1);
    ASSERT_EQ(GameTop(), Value(VUDaza::Const::EAppState::MainMenu)) << "one map change";
    // These events are static and outlive the visit. A handler left behind would answer beside the
    // new one on the next visit to Play.
    EXPECT_TRUE(VUDaza::GameplayBar::OnHomeButton().IsEmpty());
    EXPECT_TRUE(VUDaza::GameplayBar::OnInfoButton().IsEmpty());
    EXPECT_TRUE(GameManager::OnUnlockMaps().IsEmpty());
    EXPECT_TRUE(GameManager::OnGestureComplete().IsEmpty());
    EXPECT_TRUE(VUDaza::TutorialInfoScript::OnTutorialInfoButton().IsEmpty());
}

TEST_F(PlayStateTest, AMoveToUnloadingMarksPlayOverAndIsRefusedForNow)
{
    PlayMap(EMap::Calanques);
    // Asking is not free of effects: the call refuses the move and marks Play over in the same
    // step. The machine has to ask again later to get through.
    EXPECT_FALSE(m_Play->CanMoveTo(GameFsm()->GetState(Value(EGameState::Unloading))));
    EXPECT_TRUE(m_Play->IsOver());
}

TEST_F(PlayStateTest, EachBinStripShowsOncePerSaveAndOtherKindsOpenNone)
{
    PlayMap(EMap::Calanques);
    RunFrames(40);
    // A gesture that has no bin strip leaves Play on top, which shows that the event alone does
    // not open a state.
    GameManager::OnGestureComplete().Invoke(EEcoCitizenGesture::Bike);
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EGameState::Play));
    GameManager::OnGestureComplete().Invoke(EEcoCitizenGesture::GreenBin);
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EGameState::GreenBin));
    // Ends the strip the way the state itself would, which brings Play back on top before the same
    // gesture is raised again.
    GameFsm()->GetState(Value(EGameState::GreenBin))->EndState();
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(EGameState::Play));
    GameManager::OnGestureComplete().Invoke(EEcoCitizenGesture::GreenBin);
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EGameState::Play)) << "shown once per save";
}

TEST_F(PlayStateTest, AReloadUnderPlayMovesTheEndSubscriptionAndTheEndOpensOnce)
{
    PlayMap(EMap::Calanques, [] { Character("A", Vector3(30, 2, 0)); });
    RunFrames(40);
    // Kept only to compare addresses and never dereferenced, since the reload destroys this
    // manager.
    const GameManager* former = GameManager::Instance().Get();
    GameManager::ReloadScene();
    // The reload takes some frames. The loop waits for a different instance, not merely for any,
    // because the former one stays in place at first.
    for (int i = 0; i < 20 && GameManager::Instance().Get() == former; ++i)
        RunFrames(1);
    ASSERT_TRUE(GameManager::Instance());
    ASSERT_NE(GameManager::Instance().Get(), former);
    RunFrames(2);
    EXPECT_TRUE(m_Play->m_Objectives.empty()) << "the former scene's targets are dropped";
    // Exactly one handler: none would leave the map without an end popup, and two would handle the
    // end twice. The count is read on the new manager, as the former one's event went with its
    // scene.
    EXPECT_EQ(GameManager::Instance()->OnGameEnd.Count(), 1u);
    GameManager::Instance()->OnGameEnd.Invoke(EGameEnd::Win);
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(ECommonState::MapEnd));
}

TEST_F(PlayStateTest, ASettingsResetDuringPlayStillEndsTheMapWithItsPopUp)
{
    PlayMap(EMap::Calanques, [] { Character("A", Vector3(30, 2, 0)); });
    RunFrames(40);
    const GameManager* former = GameManager::Instance().Get();
    // Pushed on the stack, so Play stays underneath and has to notice a reload while it is not on
    // top.
    GameFsm()->SetState(Value(VUDaza::Const::EAppState::Settings), QBTools::FSM::EQueue::Push,
                        QBTools::FSM::EStack::Push);
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(VUDaza::Const::EAppState::Settings));
    ASSERT_TRUE(Press("ResetProgression"));
    RunFrames(2);
    ASSERT_TRUE(Press("Validate")) << "the reset is asked first";
    // The map is reloaded while Settings is still open; the screen is closed only after the new
    // manager is there.
    for (int i = 0; i < 20 && GameManager::Instance().Get() == former; ++i)
        RunFrames(1);
    ASSERT_TRUE(GameManager::Instance());
    ASSERT_NE(GameManager::Instance().Get(), former) << "the reset reloads the map";
    ASSERT_TRUE(Press("CloseSettings"));
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(EGameState::Play));
    // Play must have moved its subscription although it was covered during the reload.
    EXPECT_EQ(GameManager::Instance()->OnGameEnd.Count(), 1u);
    GameManager::Instance()->OnGameEnd.Invoke(EGameEnd::Win);
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(ECommonState::MapEnd)) << "the end popup opens for the reloaded map";
}

TEST_F(PlayStateTest, WithoutASceneManagerPlayLogsAndFollowsNothing)
{
    // No `before` is given, as it would wait for a GameManager that this scene does not have.
    PlayMap(EMap::Basilique);
    EXPECT_TRUE(m_Log.Contains("no scene manager"));
    // Runs past the end of the fade, where the timer and the tour would start, to show that Play
    // stays up without a manager.
    RunFrames(40);
    EXPECT_EQ(GameTop(), Value(EGameState::Play));
}

TEST_F(PlayStateTest, TheUnlockAndVoucherPopUpsAndTheirTexts)
{
    PlayMap(EMap::Calanques);
    RunFrames(40);
    GameManager::OnUnlockMaps().Invoke({});
    RunFrames(2);
    EXPECT_EQ(GameTop(), Value(EGameState::Play)) << "an empty list opens nothing";
    GameManager::OnUnlockMaps().Invoke({EMap::Basilique});
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(ECommonState::MapUnlock));
    EXPECT_EQ(ShownText("PopUpText"), "New maps");
    ASSERT_TRUE(Press("Close"));
    RunFrames(2);

    VUDaza::GameplayBar::OnAirportVoucherButton().Invoke();
    RunFrames(2);
    EXPECT_EQ(ShownText("PopUpText"), "Your voucher after 12 characters");

    // Doubled braces stand for literal ones, so "{{0}}" comes out as "{0}", while each plain {0}
    // takes the argument.
    EXPECT_EQ(PlayState::FormatArgument0("{{0}} is {0}, {0}", "7"), "{0} is 7, 7");
    // Emptied so that the message found below can only come from the next call.
    m_Log.Clear();
    // {1} has no argument, so the whole text comes back untouched; even the {0} that could be
    // filled stays as it is. A lone brace is treated the same way.
    EXPECT_EQ(PlayState::FormatArgument0("After {0} and {1}", "7"), "After {0} and {1}") << "shown unformatted";
    EXPECT_TRUE(m_Log.Contains("does not fit one argument"));
    EXPECT_EQ(PlayState::FormatArgument0("Open { brace", "7"), "Open { brace");
}

} // namespace ScreenTests

namespace ScreenTests
{

TEST_F(PlayStateTest, DeveloperKeysFlyToTheNextTargetHitEveryTargetAndShowTheUnlockPopUp)
{
    using Engine::KeyCode;
    // Filled inside the callback and read at the end of the test, so they are declared outside and
    // captured by reference.
    Engine::Ptr<VUDaza::InteractiveObjective> a, b;
    // No tour targets and no start zoom keep the camera still after the fade; otherwise the check
    // that N alone moves nothing would see the opening flight.
    UseLevels(false, false, 0, json::array({0.5}));
    PlayMap(EMap::Calanques,
            [&]
            {
                a = Character("A", Vector3(-6, 1, 0));
                b = Character("B", Vector3(6, 1, 0));
            });
    RunFrames(40);
    // Set before the first key, so that the missing C is the only reason why N does nothing.
    VUDaza::DC_Launcher::Inst()->m_EasyCheat = true;
    // Without C held nothing happens.
    Backend().PressKey(KeyCode::N);
    RunFrames(2);
    Backend().ReleaseKey(KeyCode::N);
    RunFrames(1);
    EXPECT_FALSE(CameraController::IsMoving());

    Backend().PressKey(KeyCode::C);
    Backend().PressKey(KeyCode::N);
    RunFrames(1);
    // Released after one frame, so N counts as a single press and the camera goes to A without
    // moving on to B.
    Backend().ReleaseKey(KeyCode::N);
    RunFrames(20);
    EXPECT_NEAR(CameraController::CurrentPosition().x, -6.0f, 0.01f) << "the first unfound objective";
    Backend().ReleaseKey(KeyCode::C);
    Backend().PressKey(KeyCode::U);
    Backend().PressKey(KeyCode::K);
    RunFrames(3);
    EXPECT_EQ(GameTop(), Value(ECommonState::MapUnlock));
    // The popup is only displayed: Mucem needs 1000 characters in this sheet and remains locked.
    EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(EMap::Mucem)) << "the save is unchanged";
    Backend().ReleaseKey(KeyCode::K);
    Backend().ReleaseKey(KeyCode::U);
    // The unlock popup lies over Play and must be closed before Play's own keys are tried again.
    ASSERT_TRUE(Press("Close"));
    RunFrames(2);
    ASSERT_EQ(GameTop(), Value(EGameState::Play));

    // H hits every tap target: the last find ends the map.
    Backend().PressKey(KeyCode::C);
    Backend().PressKey(KeyCode::H);
    RunFrames(1);
    Backend().ReleaseKey(KeyCode::H);
    RunFrames(1);
    EXPECT_TRUE(a->Found && b->Found);
    RunFrames(2);
    // Nobody raises OnGameEnd here; the end comes from the game itself once both characters are
    // found.
    EXPECT_EQ(GameTop(), Value(ECommonState::MapEnd));
}

} // namespace ScreenTests

namespace ScreenTests
{

TEST_F(PlayStateTest, PlaysButtonsPauseNothingAndReloadTheSameMap)
{
    PlayMap(EMap::Calanques);
    RunFrames(40);
    ASSERT_TRUE(Press("PauseButton"));
    RunFrames(3);
    EXPECT_EQ(GameTop(), Value(EGameState::Play)) << "no state is registered under Pause";
    EXPECT_FALSE(m_Play->IsOver());

    const GameManager* former = GameManager::Instance().Get();
    ASSERT_TRUE(Press("ReloadButton"));
    // Pressing only starts the fade, and Play is not over until the fade has run out.
    EXPECT_FALSE(m_Play->IsOver()) << "at the end of the fade";
    // Both conditions are needed. Play is still on top while the fade runs, so waiting for Play
    // alone would stop at once, and a new manager alone may appear before Play has returned.
    for (int i = 0; i < 300 && (GameTop() != Value(EGameState::Play) || GameManager::Instance().Get() == former); ++i)
        RunFrames(1);
    ASSERT_EQ(GameTop(), Value(EGameState::Play));
    EXPECT_NE(GameManager::Instance().Get(), former);
    EXPECT_EQ(VUDaza::BaseSceneManager::Map(), EMap::Calanques) << "the same map again";
    // IsOver is cleared on entering, so the mark left by the former visit does not block the new
    // one.
    EXPECT_FALSE(m_Play->IsOver()) << "a new visit";
}

} // namespace ScreenTests
