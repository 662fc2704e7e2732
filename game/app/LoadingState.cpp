/*
 * Does its whole job inside Enter: the chosen map is read once into m_MapToLoad, and both the
 * scene to load and the state to queue derive from that field. m_IsOver is raised before the next
 * state is queued, because CanMoveTo answers with it. Exit then tells the parent state, if there
 * is one, that the game is loaded.
 */
#include "game/app/LoadingState.h"

#include "engine/scene/SceneManager.h"
#include "game/app/DC_Launcher.h"

namespace VUDaza
{

using namespace Const;

LoadingState::LoadingState() : GameState(Engine::Value(EGameState::Loading)) {}

void LoadingState::Enter()
{
    GenericAppState::Enter();
    m_LogError = true;
    m_MapToLoad = ReadValue<EMap>(Engine::Value(EStateExchange::LevelToLoad), DC_Launcher::LevelToLoad());
    LoadMap();
    m_IsOver = true;
    SelectNextState();
}

void LoadingState::LoadMap()
{
    Engine::SceneManager::LoadScene(Engine::EnumName(m_MapToLoad), Engine::LoadSceneMode::Single);
}

void LoadingState::SelectNextState()
{
    const Engine::Ptr<QBTools::FSM> fsm = Fsm();
    if (!fsm) return;
    fsm->SetState(m_MapToLoad != EMap::MapMenu ? Engine::Value(EGameState::Play) : Engine::Value(EAppState::MainMenu));
}

void LoadingState::OnLoadingFadeEnded()
{
    m_IsOver = true;
    SelectNextState();
}

void LoadingState::Exit()
{
    RemoveStateRenderers();
    GenericAppState::Exit();
    const Engine::Ptr<QBTools::FSM> fsm = Fsm();
    if (const Engine::Ptr<QBTools::FSMState> parent = fsm ? fsm->Parent() : nullptr)
        parent->ReceiveData(Engine::Value(EGameMessage::GameLoaded), {});
}

} // namespace VUDaza
