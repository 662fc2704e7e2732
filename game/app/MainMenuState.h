#pragma once
// MainMenuState: the map menu, shown while the map-menu scene is loaded. It fades in from black, flies the camera to
// the map menu's opening view, may ask for a rating, and turns a map chosen on an icon into a reset offer (an ended
// map), the locked-map popup (a locked map) or a fade to black followed by the loading of that map. The selector
// "Level" with its "Play" button starts a map from the GUI too.

#include "game/app/Const.h"
#include "game/app/MenuState.h"

namespace VUDaza
{

class MainMenuState : public MenuState
{
public:
    MainMenuState();

    void Enter() override;
    void Exit() override;
    void FrontToBack() override;
    void BackToFront() override;
    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
    // The marker, then the map-menu scene reloads so that its icons follow the developer mode.
    void OnCheatActivated() override;

    // Handler of InteractiveMapSelector::OnMapSelected.
    void OnMapSelected(Const::EMap map);
    // Plays the selection sound and fades to black; the map loads at the end of the fade. Further choices are
    // ignored from here on.
    void SelectMap(Const::EMap map);
    // Opens the settings above the map menu.
    void OnSettingsButton();

    // Map-menu entries since the tutorial ended, over the whole run.
    static int& s_EnterCount();

    CSelector m_LevelSelector;

private:
    Engine::Delegate<void(Const::EMap)> MapSelectedHandler();
    Engine::Delegate<void()> SettingsHandler();
};

} // namespace VUDaza
