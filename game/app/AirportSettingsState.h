#pragma once
// AirportSettingsState: the settings screen of the kiosk launch mode, where nothing is saved: the performance level,
// the language, the credits, the refresh of the tuning sheets, and a reset that reloads the kiosk map from its start.
// A button named exactly like a game state queues that state.

#include "game/app/SettingsScreenState.h"

namespace VUDaza
{

class AirportSettingsState : public SettingsScreenState
{
public:
    AirportSettingsState();

    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
};

} // namespace VUDaza
