#pragma once
// GameState: the base of the game machine's states of map play and loading: the GUI path "Game/", a GUI hidden in
// the background, an "Error" line once per visit for a state that stays on top more than 20 seconds, and leaving as
// soon as Unloading is asked for. The game machine's slots not built yet hold a bare GameState with their reference.

#include "game/app/ProjectAppState.h"

namespace VUDaza
{

class GameState : public ProjectAppState
{
public:
    static constexpr float c_LockedStateSeconds = 20.0f;

    explicit GameState(const Engine::Value& reference);

    void Initialize() override;
    void Enter() override;
    void Exit() override;
    void AskForExit(const Engine::Ptr<QBTools::FSMState>& nextState) override;
    void FrontUpdate() override;
    void PreloadGui() override;

    // Disarms the long-run warning for this visit.
    void SkipLockedStateDetection() { m_LogError = false; }
    void DetectLockedState();

protected:
    bool m_LogError = false;
};

} // namespace VUDaza
