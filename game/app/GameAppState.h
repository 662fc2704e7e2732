#pragma once
// GameAppState: the application state that carries the game. On entry it builds the game state machine "Game"
// (default change: queue Push, stack Replace, exit DoNothing) with its fifteen states, pushes it as its sub machine,
// queues Loading, makes the named root "Game" and loads the GUI "Game/Game". It never lets a Replace or Clear of the
// application machine displace it, and leaves only once every game machine is over.

#include "game/app/Const.h"
#include "game/app/ProjectAppState.h"

#include <vector>

namespace VUDaza
{

class GameAppState : public ProjectAppState
{
public:
    GameAppState();

    // The entered instance; none otherwise.
    static Engine::Ptr<GameAppState>& ActiveInstance();

    void ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args) override;
    void Enter() override;
    void Exit() override;
    bool CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState) override
    {
        (void)nextState;
        return false;
    }
    bool IsOver() override;
    void BackgroundUpdate() override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;

    // The game state machine at that index; none out of range.
    Engine::Ptr<QBTools::FSM> GetGameFsm(int index) const;
    // The state of that reference in that game machine when it is a T; none otherwise.
    template <class T>
    Engine::Ptr<T> GetGameFsmState(const Engine::Value& reference, int index) const
    {
        const Engine::Ptr<QBTools::FSM> fsm = GetGameFsm(index);
        return fsm ? fsm->GetState(reference).template As<T>() : nullptr;
    }
    // Every game machine that is not over gets Unloading queued (queue Clear, stack Clear); a state other than
    // Count is written under the exchange key AppState.
    void BackToMenu(Const::EAppState state, bool disconnect = false);
    void BackToMenu() { BackToMenu(Const::EAppState::Count); }
    // Queues the EAppState stored under `key` (default stored when missing) on the application machine, or Game when
    // that machine has no such state (the menus are game states); false for Count. With `reset`, Count is written
    // back.
    bool ReadAppState(Const::EStateExchange key, Const::EAppState defaultValue, bool reset);

    int LoadedGames() const { return m_LoadedGames; }

private:
    void BuildGameFsm();

    std::vector<Engine::Ptr<QBTools::FSM>> m_GameFsms;
    int m_LoadedGames = 0;
    int m_EndedGames = 0;
    int m_TerminatedGames = 0;
};

} // namespace VUDaza
