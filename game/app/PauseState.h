#pragma once
// PauseState: a pause screen ("Game/Pause", hidden while another state stands in front). It ends on a button whose
// name contains "Play" or on the Escape key. No state machine registers it.

#include "game/app/Const.h"
#include "game/app/ProjectAppState.h"

namespace VUDaza
{

class PauseState : public ProjectAppState
{
public:
    PauseState();

    void Initialize() override;
    void Enter() override;
    void Exit() override;
    void FrontUpdate() override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
};

} // namespace VUDaza
