#pragma once
// UnloadingState: fades the screen to black over 0.5 s before the next load, and is over once the fade ended; a
// change queued behind it waits for that. No GUI.

#include "game/app/GameState.h"

namespace VUDaza
{

class UnloadingState : public GameState
{
public:
    static constexpr float c_FadeSeconds = 0.5f;

    UnloadingState();

    void Enter() override;
    bool CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState) override
    {
        (void)nextState;
        return false;
    }
    void OnPlayFadeEnded() { m_IsOver = true; }
};

} // namespace VUDaza
