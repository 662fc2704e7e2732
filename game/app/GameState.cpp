/*
 * Gives game states a common lifecycle: entering arms a one-shot long-run warning that each front
 * update checks, and a request for Unloading marks the state as over.
 */
#include "game/app/GameState.h"

#include "game/app/Const.h"

namespace VUDaza
{

GameState::GameState(const Engine::Value& reference) : ProjectAppState(reference)
{
    m_GuiPath = "Game/";
}

void GameState::Initialize()
{
    ProjectAppState::Initialize();
    m_BackgroundBehaviour = EBackBehaviour::Hidden;
}

void GameState::Enter()
{
    GenericAppState::Enter();
    m_LogError = true;
}

void GameState::Exit()
{
    RemoveStateRenderers();
    GenericAppState::Exit();
}

void GameState::AskForExit(const Engine::Ptr<QBTools::FSMState>& nextState)
{
    ProjectAppState::AskForExit(nextState);
    if (nextState && nextState->Reference() == Engine::Value(Const::EGameState::Unloading)) m_IsOver = true;
}

void GameState::FrontUpdate()
{
    ProjectAppState::FrontUpdate();
    DetectLockedState();
}

void GameState::DetectLockedState()
{
    // At exactly 20 seconds nothing is logged yet; the flag is dropped before logging, so later
    // frames return here.
    if (!m_LogError || !(m_StateTime > c_LockedStateSeconds)) return;
    m_LogError = false;
    QBTools::QBLog::LogRed("Error", "A state is running for more that 20 seconds: " + GetFullTypeName());
}

void GameState::PreloadGui()
{
    // The exchange data comes first, because building the GUI already runs OnGuiLoaded, which may
    // need it.
    LoadDataFromExchangeTable();
    ProjectAppState::PreloadGui();
}

} // namespace VUDaza
