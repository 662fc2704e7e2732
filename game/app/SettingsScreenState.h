#pragma once
// SettingsScreenState: what the two settings screens (ordinary and kiosk) share: the highlight of the performance
// level, the language buttons and marker, and the GUI reload that keeps the scroll position.

#include "engine/runtime/Application.h"
#include "game/app/Const.h"
#include "game/app/MenuState.h"

#include <array>

namespace Engine
{
class Image;
class ScrollView;
} // namespace Engine

namespace VUDaza
{

class SettingsScreenState : public MenuState
{
public:
    // Alpha of a dimmed option.
    static constexpr float c_InactiveAlpha = 0.25f;

    using MenuState::MenuState;

    void Enter() override;
    void Exit() override;

    // Lights the highlight of the saved performance level and dims the others; empty entries are skipped.
    void SetupPerf();
    // A button named exactly like an EBattery member stores and applies that level (true).
    bool SelectPerfLevel(const Engine::Ptr<Engine::Button>& button);
    // A button whose name holds the language's name loads it (saved only when it loaded) and reloads the GUI.
    bool LoadLanguage(const Engine::Ptr<Engine::Button>& button, Engine::SystemLanguage language);
    // Unloads and reloads the GUI, keeping the scroll view's position.
    void ReloadGui();

    // Highlights by EBattery value; Adaptative (0) has none.
    std::array<Engine::Ptr<Engine::Image>, 3> m_PerfLevels;
    Engine::Ptr<Engine::ScrollView> m_Scrollrect;

protected:
    // The performance highlights, the scroll view and the language marker of a freshly loaded GUI.
    void FindSharedControls();
    // "Close" ends the screen; "Credits" ends it and opens the credits with this screen as the one to return to.
    // False for any other name.
    bool CloseOrOpenCredits(std::string_view name);
};

} // namespace VUDaza
