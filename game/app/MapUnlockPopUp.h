#pragma once
// MapUnlockPopUp: the popup of the game state machine that announces newly unlocked maps: the first four of the list
// show, in list order, and a press on one of them chooses it. The play state sends it "UnlockedMaps" with [list of
// EMap], "OnSelectMap" with [SelectMapAction or empty], button actions, then "Info".

#include "game/app/PopUp.h"
#include "game/app/PopUpMaps.h"
#include "game/app/SelectMapAction.h"

#include <vector>

namespace VUDaza
{

class MapUnlockPopUp : public PopUp
{
public:
    MapUnlockPopUp();

    void ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args) override;
    void Enter() override;
    void Exit() override;
    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;

    std::vector<Const::EMap> m_UnlockedMaps;
    // Called with the map chosen in the popup; may be empty.
    SelectMapAction::Callback m_OnSelectMap;

private:
    PopUpMaps m_Maps;
};

} // namespace VUDaza
