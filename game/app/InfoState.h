#pragma once
// InfoState: the information screen opened from the play screen: the partners list, the message on cheating and the
// refresh of the tuning sheets. A button named exactly like a game state queues that state. Its GUI hides while a
// screen covers it.

#include "game/app/MenuState.h"

namespace VUDaza
{

class InfoState : public MenuState
{
public:
    InfoState();

    void Initialize() override;
    void Enter() override;
    void Exit() override;
    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
};

} // namespace VUDaza
