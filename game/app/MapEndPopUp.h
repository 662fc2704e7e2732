#pragma once
// MapEndPopUp: the popup of the game state machine at the end of a map. While maps are left to play it shows the
// first four available ones with their completion gauges ("Filler"), and a press on one chooses it; once the whole
// game is complete it shows "Actors", and any of its buttons queues the credits (not in kiosk mode). Sent straight
// from play it is pushed over the play state; otherwise it replaces the top state.

#include "game/app/PopUp.h"
#include "game/app/PopUpMaps.h"
#include "game/app/SelectMapAction.h"

namespace VUDaza
{

class MapEndPopUp : public PopUp
{
public:
    MapEndPopUp();

    void ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args) override;
    void Enter() override;
    void Exit() override;
    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
    void OnPopUpButton(Const::EPopUpButton button) override;

    // Called with the map chosen in the popup; may be empty.
    SelectMapAction::Callback m_OnSelectMap;
    // Set when the GUI loads, cleared by the button that queues the credits.
    bool m_GameComplete = false;

private:
    PopUpMaps m_Maps;
};

} // namespace VUDaza
