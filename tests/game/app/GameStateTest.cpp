// The game state machine on the shipped core scene: unloading waits for its fade, the long-run warning, and leaving
// when unloading is asked for.

#include "engine/scene/SceneManager.h"
#include "framework/core/FSM.h"
#include "game/app/BlackFader.h"
#include "game/app/Const.h"
#include "game/app/GameAppState.h"
#include "game/app/GameState.h"
#include "game/app/Main.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using namespace VUDaza;
using namespace VUDaza::Const;
using QBTools::FSM;
using QBTools::FSMState;

class GameStateTest : public QuorvaneTest::PlayerTest
{
protected:
    GameStateTest()
    {
        Engine::SceneManager::LoadScene("CoreSystems");
        RunFrames(3);
        // The core scene starts black; clear it so that unloading has a fade to run.
        BlackFader::FadeOut({}, 0.5f);
        RunFrames(40);
    }
    ~GameStateTest() override { Main::ResetForTests(); }

    static Engine::Ptr<FSM> GameFsm() { return GameAppState::ActiveInstance()->GetGameFsm(0); }
    static Engine::Value Top() { return GameFsm()->TopStateReference(); }
    // Replaces the map menu, which ends itself as it does before a map, by the play state, a GameState.
    void EnterPlay()
    {
        GameFsm()->TopState()->EndState();
        GameFsm()->SetState(Engine::Value(EGameState::Play));
        RunFrames(2);
        ASSERT_EQ(Top(), Engine::Value(EGameState::Play));
        m_Log.Clear();
    }
};

TEST_F(GameStateTest, AChangeQueuedBehindUnloadingWaitsForTheEndOfItsFade)
{
    ASSERT_EQ(Top(), Engine::Value(EAppState::MainMenu));
    FSMState::WriteValue(Engine::Value(EStateExchange::LevelToLoad), Engine::Value(EMap::MapMenu));
    GameFsm()->SetState(Engine::Value(EGameState::Unloading));
    GameFsm()->SetState(Engine::Value(EGameState::Loading));
    RunFrames(2);
    EXPECT_EQ(Top(), Engine::Value(EGameState::Unloading)) << "the map menu left at once";
    EXPECT_TRUE(BlackFader::IsFading());
    int frames = 0;
    while (Top() == Engine::Value(EGameState::Unloading) && frames < 100)
    {
        RunFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 31) << "0.5 s of 1/64 s frames";
    EXPECT_LE(frames, 34);
    // Loading entered in that processing, asked for the map and left; the map menu follows.
    EXPECT_TRUE(GameFsm()->IsNextState(Engine::Value(EAppState::MainMenu)));
    RunFrames(1);
    EXPECT_EQ(Top(), Engine::Value(EAppState::MainMenu));
}

TEST_F(GameStateTest, AStateOnTopForMoreThanTwentySecondsIsReportedOncePerVisit)
{
    // A bare game state in a slot of its own, in place of the map menu.
    GameFsm()->RegisterState(Engine::Ptr<FSMState>(Engine::New<GameState>(Engine::Value("Probe"))));
    GameFsm()->TopState()->EndState();
    GameFsm()->SetState(Engine::Value("Probe"));
    RunFrames(2);
    ASSERT_EQ(Top(), Engine::Value("Probe"));
    m_Log.Clear();
    const std::string line = "A state is running for more that 20 seconds: VUDaza.GameState";
    RunFrames(20 * 4 - 8, 0.25f);
    EXPECT_EQ(m_Log.Count(line), 0);
    RunFrames(12, 0.25f);
    EXPECT_EQ(m_Log.Count(line), 1);
    RunFrames(100, 0.25f);
    EXPECT_EQ(m_Log.Count(line), 1);
}

TEST_F(GameStateTest, ThePlayStateIsNeverReportedForItsLength)
{
    EnterPlay();
    RunFrames(200, 0.25f);
    EXPECT_EQ(m_Log.Count("A state is running for more that 20 seconds: VUDaza.PlayState"), 0);
}

TEST_F(GameStateTest, AGameStateLeavesWhenUnloadingIsAskedForAndKeepsItsAnswerOtherwise)
{
    // Asked for another state, the play state keeps its own answer (it accepts).
    EnterPlay();
    const Engine::Ptr<FSMState> play = GameFsm()->TopState();
    play->AskForExit(GameFsm()->GetState(Engine::Value(EGameState::Info)));
    EXPECT_FALSE(play->IsOver());
    play->AskForExit(GameFsm()->GetState(Engine::Value(EGameState::Unloading)));
    EXPECT_TRUE(play->IsOver());
}

TEST_F(GameStateTest, BackToMenuEndsTheGameMachineAndTheGameStartsAgainOnTheMapMenu)
{
    EnterPlay();
    const Engine::Ptr<GameAppState> first = GameAppState::ActiveInstance();
    first->BackToMenu();
    for (int i = 0; i < 120 && GameAppState::ActiveInstance() == first; ++i)
        RunFrames(1);
    EXPECT_FALSE(first->Active()) << "the game state left once its machine was over";
    for (int i = 0; i < 10 && !GameAppState::ActiveInstance(); ++i)
        RunFrames(1);
    ASSERT_TRUE(GameAppState::ActiveInstance());
    RunFrames(2);
    EXPECT_EQ(Top(), Engine::Value(EAppState::MainMenu));
    EXPECT_EQ(Main::ApplicationFsm()->TopStateReference(), Engine::Value(EAppState::Game));
}

} // namespace
