#pragma once
// LoadingState: loads the scene of the map stored under the exchange key LevelToLoad (default: DC_Launcher's
// LevelToLoad, stored when missing) and queues Play for a map or MainMenu for the map menu; it leaves at the next
// processing of the game machine. No GUI.

#include "game/app/Const.h"
#include "game/app/GameState.h"

namespace VUDaza
{

class LoadingState : public GameState
{
public:
    LoadingState();

    void Enter() override;
    void Exit() override;
    bool CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState) override
    {
        (void)nextState;
        return m_IsOver;
    }

    void LoadMap();
    void SelectNextState();
    void OnLoadingFadeEnded();

    Const::EMap MapToLoad() const { return m_MapToLoad; }

private:
    Const::EMap m_MapToLoad = Const::EMap::Count;
};

} // namespace VUDaza
