/*
 * Checks the scene managers: which scene and map they name, how a scene is reloaded and torn down,
 * and how finds, developer keys and saved progress lead to game-end and unlock events. Some tests
 * load a whole map scene, while others build a manager by hand through StartManager, so that they
 * can choose its map and canvas. Progress is written to ProgressionSave first, then a detection
 * method is called, and listeners note what was raised. Order matters in many tests, since
 * progress and announcements last from one step to the next.
 */
#include "engine/base/TypeRegistry.h"
#include "engine/resources/ResourceFile.h"
#include "engine/ui/Canvas.h"
#include "framework/core/QBLog.h"
#include "framework/util/Lehmer.h"
#include "game/app/DC_Launcher.h"
#include "game/app/QBAnalytics.h"
#include "game/data/LevelDesignTBL.h"
#include "tests/game/gameplay/MapFixture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gmock/gmock.h>

#include <vector>

namespace MapTests
{

using Engine::KeyCode;
using VUDaza::BaseSceneManager;
using VUDaza::MenuManager;
using VUDaza::ProgressionSave;
using VUDaza::Const::EEcoCitizenGesture;
using VUDaza::Const::EGameEnd;
using VUDaza::Const::EMap;
using VUDaza::Const::EMapState;

// A component of a map scene that notes, at its creation, what the scene manager says of the scene.
class SceneProbe : public Engine::Behaviour
{
public:
    // Static, so the notes outlive the probe and its scene. The starting values are the opposite
    // of what the test expects, so a probe that was never created makes it fail.
    static inline std::string s_SceneName;
    static inline EMap s_Map = EMap::Count;
    static inline bool s_SawManager = false;
    static inline bool s_SawOldCamera = true;
    void OnCreate() override
    {
        s_SceneName = BaseSceneManager::SceneName();
        s_Map = BaseSceneManager::Map();
        // An instance alone is not enough: it could belong to the scene being left, so its scene
        // must also be the probe's own.
        s_SawManager = GameManager::Instance() &&
                       GameManager::Instance()->GetSceneObject()->GetScene() == GetSceneObject()->GetScene();
        s_SawOldCamera = static_cast<bool>(CameraController::Instance());
    }
};

class GameManagerTest : public MapFixture
{
protected:
    // Scene data names components by text, so the type must be registered under this name before a
    // scene that holds it is loaded.
    GameManagerTest() { Engine::TypeRegistry::Register<SceneProbe, Engine::Behaviour>("MapTests.SceneProbe"); }

    // A game manager made by hand in the active scene, with `canvas` as its heads-up canvas template; its first frame
    // runs. The active scene's name is no map, so Map stays `map`.
    Engine::Ptr<GameManager> StartManager(EMap map, Engine::Ptr<Engine::Template> canvas = nullptr)
    {
        // The map is set before the manager exists, so that its start already finds the right one.
        BaseSceneManager::SetMap(map);
        const auto object = Engine::SceneObject::Create("GameManager");
        // The object is off while the component is added, so the canvas template is in place
        // before the manager starts working.
        object->SetActive(false);
        const auto manager = object->AddComponent<GameManager>();
        manager->m_GameCanvasTemplate = std::move(canvas);
        object->SetActive(true);
        RunFrames(1);
        return manager;
    }

    // The game-end events of `manager`, as text.
    std::vector<std::string> m_Ends;
    // Apart from noting the result, having a listener matters in itself: without one, the W key
    // does nothing.
    void ListenToEnd(const Engine::Ptr<GameManager>& manager)
    {
        manager->OnGameEnd.Add(Engine::Delegate<void(EGameEnd)>(
            this, [this](EGameEnd end) { m_Ends.push_back(std::string(Engine::EnumName(end))); }));
    }
};

// ---- ranges ----

TEST_F(GameManagerTest, RangeReadsAMinimumAndAMaximumFromAList)
{
    struct Case
    {
        const char* what;
        std::vector<float> values;
        float t, expected;
    };
    // Fewer than two elements give 0 or the only element, and bounds in the wrong order give the
    // first one. Elements after the second are ignored. Inside the range the value is linear: 1 +
    // (3 - 1) x 0.25 = 1.5.
    const Case cases[] = {
        {"empty", {}, 0.5f, 0},        {"one element", {7}, 0.5f, 7},           {"equal bounds", {2, 2}, 0.7f, 2},
        {"reversed", {3, 1}, 0.5f, 3}, {"above 1 is 1", {1, 3}, 5, 3},          {"inside", {1, 3}, 0.25f, 1.5f},
        {"ends", {-2, 2}, 1, 2},       {"more elements", {0, 10, 99}, 0.5f, 5},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GameManager::Range(c.values, c.t), c.expected) << c.what;

    // A null list also gives 0, but unlike an empty one it is logged.
    EXPECT_EQ(GameManager::Range(nullptr, 0.5f), 0.0f);
    EXPECT_TRUE(m_Log.Contains("LevelModule.Range() failed - values == null"));

    // Below 0, t comes from the shared generator: the same seed gives the same value, inside the range.
    QBTools::Lehmer::SetSeed(1234);
    const float drawn = GameManager::Range(std::vector<float>{10, 20}, -1);
    QBTools::Lehmer::SetSeed(1234);
    // The generator was seeded again just above, so this draw repeats the one made inside Range,
    // and 10 + 10 x draw maps it onto 10 to 20.
    const float expected = 10 + 10 * QBTools::Lehmer::Range(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(drawn, expected);
    EXPECT_GE(drawn, 10);
    EXPECT_LE(drawn, 20);
}

// ---- the scene it names ----

TEST_F(GameManagerTest, InstanceSceneNameAndMapDescribeTheCurrentScene)
{
    StartGame();
    int pauses = 0;
    // Added before the map is loaded on purpose: the load must drop this listener.
    BaseSceneManager::OnPause().Add(Engine::Delegate<void(bool)>(this, [&pauses](bool) { ++pauses; }));
    LoadMap("Calanques");
    const Engine::Ptr<GameManager> first = GameManager::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(BaseSceneManager::SceneName(), "Calanques");
    EXPECT_EQ(BaseSceneManager::Map(), EMap::Calanques);
    BaseSceneManager::Pause(true);
    EXPECT_EQ(pauses, 0) << "a scene manager's creation empties OnPause";
    // The pause state is set although nobody listens any more.
    EXPECT_TRUE(BaseSceneManager::IsPaused());

    LoadMap("Basilique");
    ASSERT_TRUE(GameManager::Instance());
    EXPECT_NE(GameManager::Instance().Get(), first.Get());
    // The pointer was taken while the manager lived. It turns empty when the object is destroyed,
    // so it can be tested afterwards.
    EXPECT_FALSE(first) << "the single-mode load tore the old scene down";
    EXPECT_EQ(BaseSceneManager::SceneName(), "Basilique");
    EXPECT_EQ(BaseSceneManager::Map(), EMap::Basilique);

    // Between scenes: no instance; the name and the map stay until the next scene manager.
    LoadMap("Empty");
    // The scene "Empty" brings no game manager, so nothing takes the place of the one that was
    // torn down.
    EXPECT_FALSE(GameManager::Instance());
    EXPECT_EQ(BaseSceneManager::SceneName(), "Basilique");
    EXPECT_EQ(BaseSceneManager::Map(), EMap::Basilique);
}

TEST_F(GameManagerTest, TheOtherComponentsOfTheSceneSeeItsNameAtTheirCreation)
{
    StartGame();
    LoadMap("Calanques");
    // The camera read the level row of the new map at its first frame: the start position of Calanques.
    EXPECT_EQ(CameraController::CurrentPosition(), Vector2(4, 2));
    // The scene manager comes first in the file; the old scene went before the new one was made.
    LoadMap("Studio");
    // The probe wrote these values while Studio was being created, so they show the state at that
    // moment and not the state after the load.
    EXPECT_EQ(SceneProbe::s_SceneName, "Studio");
    EXPECT_EQ(SceneProbe::s_Map, EMap::Studio);
    EXPECT_TRUE(SceneProbe::s_SawManager);
    EXPECT_FALSE(SceneProbe::s_SawOldCamera);
}

TEST_F(GameManagerTest, ATornDownSceneLeavesNoListenerBehind)
{
    StartGame();
    RunFrames(1);
    // Counted after a first frame and before the map, so that listeners of the game's core are
    // part of the base figure.
    const size_t resolutionListeners = Uninput::OnScreenResolutionChangedDetailed().Count();
    LoadMap("Calanques");
    const Engine::Ptr<GameManager> manager = GameManager::Instance();
    const Engine::Ptr<CameraController> camera = Controller();
    // Both delegates are bound while their objects live. After the teardown they serve only as
    // keys to look up a registration.
    const auto reload = QBTools::TBL::PullSuccessDlg::Bind(static_cast<BaseSceneManager*>(manager.Get()),
                                                           &BaseSceneManager::ReloadScene);
    const auto refit = QBTools::TBL::PullSuccessDlg::Bind(camera.Get(), &CameraController::OnUpdatedCamera);
    EXPECT_TRUE(QBTools::TBL::IsRegisteredOnPullSuccess(reload));
    EXPECT_TRUE(QBTools::TBL::IsRegisteredOnPullSuccess(refit));
    // The loaded map adds exactly one resolution listener, and the count must fall back to the
    // base figure when the scene goes.
    EXPECT_EQ(Uninput::OnScreenResolutionChangedDetailed().Count(), resolutionListeners + 1);

    LoadMap("Empty");
    EXPECT_FALSE(QBTools::TBL::IsRegisteredOnPullSuccess(reload));
    EXPECT_FALSE(QBTools::TBL::IsRegisteredOnPullSuccess(refit));
    EXPECT_EQ(Uninput::OnScreenResolutionChangedDetailed().Count(), resolutionListeners);
}

TEST_F(GameManagerTest, APullReloadsTheSceneOnlyWhenTheSettingsAskForIt)
{
    StartGame();
    LoadMap("Calanques");
    QuorvaneTest::LoopbackHttpServer server;
    // The two answers differ by path, so changing the server URL below selects which settings a
    // pull receives.
    server.Answer("/reload/getSheets", 200, R"({"Settings": [{"ReloadSceneOnPullData": true}]})");
    server.Answer("/keep/getSheets", 200,
                  R"({"Settings": [{"ReloadSceneOnPullData": false}],
                      "LevelDesign": [{"Map": "Calanques", "OrthoSizeBounds": [3, 10]}]})");
    ASSERT_TRUE(server.Start());

    const Engine::Ptr<GameManager> before = GameManager::Instance();
    // The URL ends in a slash because the pull appends "getSheets" to it.
    QBTools::TBL::DataAsset()->SetServerURL(server.BaseUrl() + "keep/");
    ASSERT_TRUE(QBTools::TBL::PullData());
    // A reload is not done within the call that asks for it, so frames must pass before the
    // instance is compared, here as well, where none is expected.
    RunFrames(2);
    EXPECT_EQ(GameManager::Instance().Get(), before.Get()) << "kept";
    // The camera took the map's new sizes: 16:9 limits (3 / a, 10 / a).
    EXPECT_EQ(Controller()->DefaultOrthoSize(), Vector2(3, 10));
    // On this screen the upper limit is 10 x 9 / 16 = 5.625. The camera refits without a new
    // scene.
    EXPECT_NEAR(Controller()->OrthoSize().y, 10 * 9.0f / 16, 1e-4f);

    QBTools::TBL::DataAsset()->SetServerURL(server.BaseUrl() + "reload/");
    ASSERT_TRUE(QBTools::TBL::PullData());
    RunFrames(2);
    ASSERT_TRUE(GameManager::Instance());
    // A different instance proves the reload, because the scene name is the same before and after.
    EXPECT_NE(GameManager::Instance().Get(), before.Get()) << "reloaded";
    EXPECT_EQ(BaseSceneManager::SceneName(), "Calanques");
}

TEST_F(GameManagerTest, ReloadSceneLoadsTheCurrentSceneAgainUnlessTheMapIsCount)
{
    StartGame();
    LoadMap("Calanques");
    const Engine::Ptr<GameManager> before = GameManager::Instance();
    // Count stands for no map. The scene stays loaded, so only this value holds the reload back.
    BaseSceneManager::SetMap(EMap::Count);
    GameManager::ReloadScene();
    RunFrames(2);
    EXPECT_EQ(GameManager::Instance().Get(), before.Get());

    // With a real map set again the same call goes through, which shows that the first one was
    // stopped by the map alone.
    BaseSceneManager::SetMap(EMap::Calanques);
    GameManager::ReloadScene();
    RunFrames(2);
    EXPECT_NE(GameManager::Instance().Get(), before.Get());
}

TEST_F(GameManagerTest, TheInputManagersFrameStepRunsOncePerFrameWhateverCallsIt)
{
    StartGame();
    LoadMap("Calanques");
    // Three callers in a frame: the root's manager pass, the camera controller and the scene manager.
    int steps = 0;
    Uninput::OnInputEvent().Add(Engine::Delegate<void()>(this, [&steps] { ++steps; }));
    // The touch stays down for all five frames. If each of the three callers ran the step, the
    // count would be 15 and not 5.
    Backend().TouchDown(0, Vector2(300, 300));
    RunFrames(5);
    EXPECT_EQ(steps, 5);
    Backend().TouchUp(0, Vector2(300, 300));
    RunFrames(1);
}

// ---- the heads-up canvas ----

TEST_F(GameManagerTest, TheCanvasTemplateIsReplacedByItsClone)
{
    StartGame();
    RunFrames(1);
    std::string error;
    const Engine::Ptr<Engine::Template> canvas =
        Engine::Template::Parse(Engine::ResourceFile{"GameCanvas.json", "GameCanvas",
                                                     R"([{"name": "GameCanvas", "children": [{"name": "Bar"}]}])"},
                                error);
    ASSERT_TRUE(canvas) << error;
    const Engine::Ptr<GameManager> manager = StartManager(EMap::Calanques, canvas);
    ASSERT_TRUE(manager->GameCanvas());
    // The "(Clone)" suffix tells the instance in the scene from the template it was made from.
    EXPECT_EQ(manager->GameCanvas()->Name(), "GameCanvas(Clone)");
    EXPECT_EQ(manager->GameCanvas()->GetScene(), Engine::SceneManager::GetActiveScene().Get());
    EXPECT_FALSE(m_Log.Contains("is invalid"));
}

TEST_F(GameManagerTest, WithoutACanvasTemplateTheMapRunsWithoutACanvas)
{
    StartGame();
    LoadMap("Calanques");
    // A missing template is logged and otherwise tolerated. The frames below show that the manager
    // keeps running with an empty GameCanvas.
    EXPECT_TRUE(m_Log.Contains("GameManager.GameCanvas is invalid"));
    EXPECT_FALSE(GameManager::Instance()->GameCanvas());
    RunFrames(3);
    EXPECT_TRUE(GameManager::Instance());
}

TEST_F(GameManagerTest, AMenuManagerAnnouncesItsLevelAtItsFirstFrame)
{
    StartGame();
    int created = 0;
    BaseSceneManager::OnLevelCreated().Add(Engine::Delegate<void()>(this, [&created] { ++created; }));
    const auto menu = Engine::SceneObject::Create("MenuManager")->AddComponent<MenuManager>();
    // The instance is set as soon as the component is added, a frame earlier than the level is
    // announced.
    EXPECT_EQ(MenuManager::Instance().Get(), menu.Get());
    EXPECT_EQ(created, 0) << "at the first frame, not at creation";
    // Two frames and a count of one: the announcement is not repeated.
    RunFrames(2);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(GameManager::Instance()) << "one instance per manager type";
}

// ---- developer keys ----

TEST_F(GameManagerTest, KeysGAndWWorkOnlyWhileTheDeveloperGatesAllow)
{
    StartGame();
    RunFrames(1);
    std::string error;
    // This template carries an Engine.Canvas component, since that is what the G key switches on
    // and off.
    const Engine::Ptr<Engine::Template> canvas = Engine::Template::Parse(
        Engine::ResourceFile{"GameCanvas.json", "GameCanvas",
                             R"([{"name": "GameCanvas", "components": [{"type": "Engine.Canvas"}]}])"},
        error);
    ASSERT_TRUE(canvas) << error;
    // Basilique is a tutorial map.
    const Engine::Ptr<GameManager> manager = StartManager(EMap::Basilique, canvas);
    // Taken from the clone in the scene. The template itself is not what the key changes.
    const Engine::Ptr<Engine::Canvas> bars = manager->GameCanvas()->GetComponent<Engine::Canvas>();
    ASSERT_TRUE(bars);
    ListenToEnd(manager);
    const auto press = [this](KeyCode key)
    {
        // Down in the first frame, up in the second.
        Backend().TapKey(key);
        // The second frame lets the key come up, so that the next press of the same key counts as
        // a new one.
        RunFrames(2);
    };

    // Without EasyCheat, and with both C and U held, the keys do nothing.
    Backend().PressKey(KeyCode::C);
    // Only C is held here and EasyCheat is still off. The second round has EasyCheat on but U held
    // too. The keys need EasyCheat and C, without U.
    press(KeyCode::G);
    press(KeyCode::W);
    m_Core->GetComponent<VUDaza::DC_Launcher>()->m_EasyCheat = true;
    Backend().PressKey(KeyCode::U);
    press(KeyCode::G);
    press(KeyCode::W);
    EXPECT_TRUE(bars->Enabled());
    EXPECT_TRUE(m_Ends.empty());

    // EasyCheat and C held: G hides and shows the bars, W wins, and again (the event is not emptied).
    Backend().ReleaseKey(KeyCode::U);
    press(KeyCode::G);
    EXPECT_FALSE(bars->Enabled());
    press(KeyCode::G);
    EXPECT_TRUE(bars->Enabled());
    press(KeyCode::W);
    press(KeyCode::W);
    // The list holds both presses. A find that completes the map, by contrast, empties the event
    // after the first win.
    EXPECT_THAT(m_Ends, testing::ElementsAre("Win", "Win"));
    EXPECT_TRUE(manager->LevelCompleted());
    EXPECT_TRUE(ProgressionSave::TutorialEnded());
    // W marks the level as completed and the tutorial as ended, but unlike DetectGameEnd it leaves
    // the saved map state alone.
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Basilique), EMapState::FirstPlay) << "W does not end the map";
}

TEST_F(GameManagerTest, KeyWWithoutAListenerDoesNothing)
{
    StartGame();
    // The gates are open here, so what stops W is the missing listener.
    m_Core->GetComponent<VUDaza::DC_Launcher>()->m_EasyCheat = true;
    const Engine::Ptr<GameManager> manager = StartManager(EMap::Basilique);
    Backend().PressKey(KeyCode::C);
    Backend().TapKey(KeyCode::W);
    // This manager has no canvas, so G finds nothing to switch and must pass without effect.
    Backend().TapKey(KeyCode::G);
    RunFrames(2);
    EXPECT_FALSE(manager->LevelCompleted());
    EXPECT_FALSE(ProgressionSave::TutorialEnded());
}

// ---- the detections of a find ----

TEST_F(GameManagerTest, TheFindOfTheLastBaseObjectiveEndsTheMapOnce)
{
    StartGame();
    // The analytics lines reach the log only while their tag is enabled, so this comes before the
    // finds.
    QBTools::QBLog::EnableLogType(VUDaza::QBAnalytics::c_Tag, true);
    // Basilique is a tutorial map in its first play.
    const Engine::Ptr<GameManager> manager = StartManager(EMap::Basilique);
    ListenToEnd(manager);
    // The arguments are the objectives found and their total. With 2 of 3 the map goes on.
    manager->DetectGameEnd(2, 3);
    EXPECT_FALSE(manager->LevelCompleted());
    EXPECT_TRUE(m_Ends.empty());

    manager->DetectGameEnd(3, 3);
    EXPECT_TRUE(manager->LevelCompleted());
    EXPECT_THAT(m_Ends, testing::ElementsAre("Win"));
    // Completing a first play moves the saved state from FirstPlay to EndedOnce. A replay takes
    // another path, from Replay to EndedAgain.
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Basilique), EMapState::EndedOnce);
    EXPECT_TRUE(ProgressionSave::TutorialEnded());
    EXPECT_TRUE(m_Log.Contains("QBAnalytics - TutorialComplete"));
    EXPECT_TRUE(m_Log.Contains("Custom | GameEnded | Basilique |  : EndedOnce"));

    // The event was emptied: later finds raise nothing.
    manager->DetectGameEnd(3, 3);
    // The second call has the same arguments as the one that won, so only the emptied event keeps
    // the count at one.
    EXPECT_EQ(m_Ends.size(), 1u);
    EXPECT_TRUE(manager->OnGameEnd.IsEmpty());
}

TEST_F(GameManagerTest, AReplayEndsAgainAndAnOrdinaryMapLeavesTheTutorialFlag)
{
    StartGame();
    // Saved before the manager starts, so that it finds the map already in replay.
    ProgressionSave::SetMapState(EMap::Calanques, EMapState::Replay);
    const Engine::Ptr<GameManager> manager = StartManager(EMap::Calanques);
    ListenToEnd(manager);
    manager->DetectGameEnd(1, 1);
    EXPECT_THAT(m_Ends, testing::ElementsAre("Win"));
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::EndedAgain);
    // Calanques is no tutorial map, so winning on it must not set the flag.
    EXPECT_FALSE(ProgressionSave::TutorialEnded());
}

TEST_F(GameManagerTest, FirstPlayFindsUnlockTheMapsWhoseThresholdACounterReachesExactly)
{
    StartGame();
    // Studio opens at 3 characters and 1 gesture, VallonDesAuffes at 5 characters.
    const Engine::Ptr<GameManager> manager = StartManager(EMap::Calanques);
    // One inner list per raised event, so a test can tell two maps in one event from two separate
    // events.
    std::vector<std::vector<EMap>> unlocks;
    GameManager::OnUnlockMaps().Add(Engine::Delegate<void(std::vector<EMap>)>(this, [&unlocks](std::vector<EMap> maps)
                                                                              { unlocks.push_back(std::move(maps)); }));
    struct Step
    {
        int characters, gestures;
        std::vector<EMap> unlocked;
    };
    // The steps build on each other, because an announced map stays announced. In the third,
    // gestures still stand exactly on Studio's threshold, yet only VallonDesAuffes is reported.
    const Step steps[] = {
        {3, 0, {}},                      // the gesture is missing
        {4, 1, {EMap::Studio}},          // gestures exactly on the threshold, characters above it
        {5, 1, {EMap::VallonDesAuffes}}, // Studio is announced already
        {6, 2, {}},
    };
    for (const Step& step : steps)
    {
        // The counters are set before the call, as DetectGameEnd compares the saved totals with
        // the thresholds.
        ProgressionSave::SetUnlockedObjectiveCount(step.characters);
        ProgressionSave::SetUnlockedEcoCount(step.gestures);
        unlocks.clear();
        // 0 of 10 never completes the map, so this call reaches the unlock check and raises no
        // win.
        manager->DetectGameEnd(0, 10);
        if (step.unlocked.empty())
            EXPECT_TRUE(unlocks.empty()) << step.characters;
        else
            EXPECT_THAT(unlocks, testing::ElementsAre(step.unlocked)) << step.characters;
        for (const EMap map : step.unlocked)
            EXPECT_TRUE(ProgressionSave::IsLevelUnlocked(map)) << Engine::EnumName(map);
    }
}

TEST_F(GameManagerTest, FindsOnAReplayedMapOrOnTheCompletingFindNeverUnlock)
{
    StartGame();
    // These are exactly Studio's thresholds, so an ordinary find on a first play would unlock it.
    // The cases below differ from that in one point each.
    ProgressionSave::SetUnlockedObjectiveCount(3);
    ProgressionSave::SetUnlockedEcoCount(1);
    std::vector<std::vector<EMap>> unlocks;
    GameManager::OnUnlockMaps().Add(Engine::Delegate<void(std::vector<EMap>)>(this, [&unlocks](std::vector<EMap> maps)
                                                                              { unlocks.push_back(std::move(maps)); }));

    ProgressionSave::SetMapState(EMap::Calanques, EMapState::Replay);
    const Engine::Ptr<GameManager> manager = StartManager(EMap::Calanques);
    manager->DetectGameEnd(0, 10);
    EXPECT_TRUE(unlocks.empty()) << "replay";
    // The state is put back to FirstPlay, so that in the second case only the completing find can
    // be what prevents the unlock.
    ProgressionSave::SetMapState(EMap::Calanques, EMapState::FirstPlay);
    manager->DetectGameEnd(10, 10);
    EXPECT_TRUE(unlocks.empty()) << "the find that completes the map";
    // The announcement is not marked as made either, so Studio can still be announced by a later
    // find.
    EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Studio));
}

TEST_F(GameManagerTest, TheAirportVoucherUnlocksOnceOnTheAirportOnly)
{
    StartGame();
    int vouchers = 0;
    GameManager::OnUnlockAirportVoucher().Add(Engine::Delegate<void()>(this, [&vouchers] { ++vouchers; }));
    // The threshold is 2 characters found on the airport map.
    const Engine::Ptr<GameManager> manager = StartManager(EMap::Airport);
    // One below the threshold, to show that nothing is raised early.
    ProgressionSave::SetCharacterObjectiveFound("Airport", 1);
    manager->DetectAirportVoucherUnlock();
    EXPECT_EQ(vouchers, 0);
    ProgressionSave::SetCharacterObjectiveFound("Airport", 2);
    manager->DetectAirportVoucherUnlock();
    EXPECT_EQ(vouchers, 1);
    ProgressionSave::SetCharacterObjectiveFound("Airport", 3);
    // The count is now above the threshold and the voucher is already unlocked, so a further find
    // stays quiet.
    manager->DetectAirportVoucherUnlock();
    EXPECT_EQ(vouchers, 1) << "once";

    // Another map never raises it; on a new airport visit an unlocked voucher stays quiet.
    Engine::DestroyImmediate(manager->GetSceneObject());
    // The old manager is destroyed at once and not at the end of the frame, so the new one can
    // become the instance.
    StartManager(EMap::Calanques)->DetectAirportVoucherUnlock();
    Engine::DestroyImmediate(GameManager::Instance()->GetSceneObject());
    StartManager(EMap::Airport)->DetectAirportVoucherUnlock();
    // The saved count for the airport is still 3 here, so it is the earlier unlock that keeps the
    // new manager quiet.
    EXPECT_EQ(vouchers, 1);
}

} // namespace MapTests
