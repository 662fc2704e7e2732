#pragma once
// SettingsState: the ordinary settings screen, pushed above the map menu or the play screen: the sound switch, the
// performance level, the language, the progression and main-save resets (each behind a confirmation popup), the
// credits and the refresh of the tuning sheets. "Close" returns to the screen below.

#include "game/app/SettingsScreenState.h"

namespace VUDaza
{

class SettingsState : public SettingsScreenState
{
public:
    SettingsState();

    void OnGuiLoaded(const std::string& name) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;

    // Shows "SoundOn" while the master volume is above 0.1, "SoundOff" otherwise.
    void SetSound();
    // SelectPerfLevel under this screen's name.
    bool SelectVsync(const Engine::Ptr<Engine::Button>& button) { return SelectPerfLevel(button); }

    Engine::Ptr<Engine::Button> m_SoundOn;
    Engine::Ptr<Engine::Button> m_SoundOff;
};

} // namespace VUDaza
