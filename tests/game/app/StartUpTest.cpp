// The game's start-up from the launch scene, frame by frame, on the shipped content.

#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/FSM.h"
#include "framework/core/FSMState.h"
#include "framework/data/files/IO.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/app/Const.h"
#include "game/app/DC_Launcher.h"
#include "game/app/GameAppState.h"
#include "game/app/LoadingState.h"
#include "game/app/Main.h"
#include "game/app/QBAds.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

using namespace VUDaza;
using namespace VUDaza::Const;

class StartUpTest : public QuorvaneTest::PlayerTest
{
protected:
    ~StartUpTest() override { Main::ResetForTests(); }

    // Runs frames from the launch scene until the game state has entered (at most `limit` frames).
    bool RunUntilTheGameEnters(int limit = 10)
    {
        for (int i = 0; i < limit && !GameAppState::ActiveInstance(); ++i)
            RunFrames(1);
        return static_cast<bool>(GameAppState::ActiveInstance());
    }

    static Engine::Ptr<QBTools::FSM> GameFsm() { return GameAppState::ActiveInstance()->GetGameFsm(0); }
    static Engine::Value GameTop() { return GameFsm()->TopStateReference(); }
    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->Name(); }
};

TEST_F(StartUpTest, TheLaunchSceneReachesTheMapMenuInTheFrameAfterTheGameEntered)
{
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Launch"));
    ASSERT_TRUE(RunUntilTheGameEnters());

    // The game state's first frame: its machine is built, Loading entered, asked for the default map and, being
    // over, left, with the map menu queued.
    const Engine::Ptr<QBTools::FSM> application = Main::ApplicationFsm();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->TopStateReference(), Engine::Value(EAppState::Game));
    EXPECT_EQ(GameFsm()->States().Count(), 15);
    // The root's first frame added the ads facade, then the adaptive frame rate.
    const std::vector<Engine::Ptr<QBTools::QBObject>>& services =
        QBTools::MobileMain::Instance()->ComponentContainer()->QBComponents();
    const auto ads =
        std::find_if(services.begin(), services.end(), [](const auto& c) { return c.template As<QBAds>(); });
    const auto perf = std::find_if(services.begin(), services.end(),
                                   [](const auto& c) { return c.template As<AdaptativePerfComp>(); });
    ASSERT_NE(ads, services.end());
    ASSERT_NE(perf, services.end());
    EXPECT_LT(ads, perf);
    const Engine::Ptr<LoadingState> loading =
        GameAppState::ActiveInstance()->GetGameFsmState<LoadingState>(Engine::Value(EGameState::Loading), 0);
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->MapToLoad(), EMap::MapMenu);
    EXPECT_TRUE(Engine::SceneManager::HasPending()) << "the map menu loads at the start of the next frame";
    EXPECT_TRUE(GameFsm()->IsNextState(Engine::Value(EAppState::MainMenu)));
    EXPECT_EQ(QBTools::FSMState::ExchangeTable().Get(Engine::Value(EStateExchange::LevelToLoad)),
              Engine::Value(EMap::MapMenu))
        << "the launcher's level is stored under the key";

    RunFrames(1);
    EXPECT_EQ(GameTop(), Engine::Value(EAppState::MainMenu));
    EXPECT_EQ(ActiveScene(), "MapMenu");
    EXPECT_EQ(GameAppState::ActiveInstance()->LoadedGames(), 0) << "one game machine: the count comes back to 0";
    // The shipped content holds no map-menu GUI: the menu reports it and runs on.
    EXPECT_THAT(m_Log.Errors(), testing::Each(testing::HasSubstr("VUDaza.MainMenuState.MainMenu is invalid")));
}

TEST_F(StartUpTest, AMapLevelLoadsItsSceneAndPlayFollows)
{
    // The shipped content with a map scene of its own.
    QuorvaneTest::TempDir content;
    const std::string source = QuorvaneTest::SourceContentPath();
    std::filesystem::create_directory_symlink(source + "/Resources", content.File("Resources"));
    for (const char* scene : {"Launch", "CoreSystems"})
    {
        std::ifstream in(source + "/Scenes/" + scene + ".json");
        content.Write(std::string("Scenes/") + scene + ".json", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    content.Write("Scenes/Calanques.json", R"([{ "name": "Cove" }])");
    Engine::Application::SetContentPath(content.Path());
    QBTools::FSMState::WriteValue(Engine::Value(EStateExchange::LevelToLoad), Engine::Value(EMap::Calanques));
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Launch"));
    ASSERT_TRUE(RunUntilTheGameEnters());
    RunFrames(1);
    EXPECT_EQ(GameTop(), Engine::Value(EGameState::Play));
    EXPECT_EQ(ActiveScene(), "Calanques");
}

// The controllers file written at start-up on a platform: its key count and its "3-Controller" value.
class ControllersFileTest : public StartUpTest, public testing::WithParamInterface<Engine::RuntimePlatform>
{
};

TEST_P(ControllersFileTest, IsWrittenAtStartUpWithItsKeys)
{
    Engine::Application::SetPlatform(GetParam());
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Launch"));
    ASSERT_TRUE(RunUntilTheGameEnters());
    std::ifstream file(m_DataDir.File("Saves/Controllers.json"));
    ASSERT_TRUE(file) << "written at start-up";
    const nlohmann::json controllers = nlohmann::json::parse(file);
    EXPECT_EQ(controllers.size(), 465u);
    EXPECT_EQ(controllers["3-Controller"]["Value"], GetParam() == Engine::RuntimePlatform::Android ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, ControllersFileTest,
                         testing::Values(Engine::RuntimePlatform::LinuxPlayer, Engine::RuntimePlatform::Android));

} // namespace
