/*
 * Loads and unloads a settings GUI along with its state, dims the options that are not in force,
 * and turns button names into saved settings. FindSharedControls runs on a loaded GUI and fills
 * m_PerfLevels and m_Scrollrect, which SetupPerf and ReloadGui then rely on. The button methods
 * return false for a name that is not theirs, so a derived screen can try them one after another.
 * A new performance level just recolours the highlights, while a language button rebuilds the
 * whole GUI.
 */
#include "game/app/SettingsScreenState.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "framework/core/Finder.h"
#include "framework/data/localization/Localization.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/data/MainSave.h"

namespace VUDaza
{

using namespace Const;

void SettingsScreenState::Enter()
{
    MenuState::Enter();
    LoadGui();
}

void SettingsScreenState::Exit()
{
    MenuState::Exit();
    UnloadGui();
}

void SettingsScreenState::FindSharedControls()
{
    // Emptied first, so that no image of an earlier GUI stays in the array.
    m_PerfLevels = {};
    FindComponent(m_PerfLevels[static_cast<size_t>(EBattery::LowPerf)], Engine::EnumName(EBattery::LowPerf));
    FindComponent(m_PerfLevels[static_cast<size_t>(EBattery::HighPerf)], Engine::EnumName(EBattery::HighPerf));
    SetupPerf();
    m_Scrollrect = nullptr;
    FindComponent(m_Scrollrect, "Scroll View");

    const std::string language = QBTools::Localization::GetLanguage();
    Engine::Ptr<Engine::SceneObject> container;
    if (!FindSceneObject(container, "LanguageContainer")) return;
    // The matching image keeps the colour it was loaded with and nothing is brightened here, so
    // moving the marker takes a freshly loaded GUI.
    for (const Engine::Ptr<Engine::Image>& image : container->GetComponentsInChildren<Engine::Image>())
        if (image->GetSceneObject()->Name().find(language) == std::string::npos)
            image->SetColor(Engine::Color(1, 1, 1, c_InactiveAlpha));
}

void SettingsScreenState::SetupPerf()
{
    const EBattery saved = MainSave::Battery();
    for (size_t i = 0; i < m_PerfLevels.size(); ++i)
        if (m_PerfLevels[i])
            m_PerfLevels[i]->SetColor(
                Engine::Color(1, 1, 1, static_cast<int>(i) == static_cast<int>(saved) ? 1.0f : c_InactiveAlpha));
}

bool SettingsScreenState::SelectPerfLevel(const Engine::Ptr<Engine::Button>& button)
{
    EBattery level = EBattery::Adaptative;
    if (!ParseMemberName(button->GetSceneObject()->Name(), level)) return false;
    // Stored before SetupPerf, which reads the level back from the save to choose the highlight.
    MainSave::SetBattery(level);
    AdaptativePerfComp::SetupPerfs(true);
    SetupPerf();
    return true;
}

bool SettingsScreenState::LoadLanguage(const Engine::Ptr<Engine::Button>& button, Engine::SystemLanguage language)
{
    if (button->GetSceneObject()->Name().find(Engine::EnumName(language)) == std::string::npos) return false;
    if (QBTools::Localization::LoadLanguage(language)) MainSave::SetLanguage(language);
    // Reloads even when the language did not load; the button still counts as handled.
    ReloadGui();
    return true;
}

void SettingsScreenState::ReloadGui()
{
    // Read before UnloadGui, while the old scroll view is still there.
    const Engine::Vector2 position = m_Scrollrect ? m_Scrollrect->NormalizedPosition() : Engine::Vector2(0, 0);
    UnloadGui();
    m_Scrollrect = nullptr;
    LoadGui();
    if (m_Scrollrect) m_Scrollrect->SetNormalizedPosition(position);
}

bool SettingsScreenState::CloseOrOpenCredits(std::string_view name)
{
    // "Close" wins over "Credits": a name holding both ends the screen without opening the
    // credits.
    const bool close = name.find("Close") != std::string_view::npos;
    if (!close && name.find("Credits") == std::string_view::npos) return false;
    m_IsOver = true;
    if (close) return true;
    WriteValue(Engine::Value(EStateExchange::PreCreditsState), m_Reference);
    if (const Engine::Ptr<QBTools::FSM> fsm = Fsm()) fsm->SetState(Engine::Value(EAppState::Credits));
    return true;
}

} // namespace VUDaza
