/*
 * Connects the controls of the ordinary settings screen to the sound manager, the saves and the
 * shared settings methods. OnGuiLoaded finds the controls and brings them in line with the current
 * state; OnUIButton then matches the pressed button's name against one action after another and
 * stops at the first that accepts it. The volume itself is the sound switch's state, so nothing
 * here stores an on or off flag.
 */
#include "game/app/SettingsState.h"

#include "engine/ui/Button.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/sheets/TBL.h"
#include "game/app/Main.h"
#include "game/data/MainSave.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/GameManager.h"
#include "game/sound/SoundPlayer.h"

namespace VUDaza
{

using namespace Const;

namespace
{
// Used for both the display and the switch, so they agree: at volume 0.05 "SoundOff" shows and a
// press sets 1.
constexpr float c_SoundOnThreshold = 0.1f;

float MasterVolume()
{
    const Engine::Ptr<SoundPlayer::SoundManager>& manager = SoundPlayer::s_SoundManager();
    // Without a manager the volume reads as 0, which shows the sound as off.
    return manager ? manager->MasterVolume() : 0.0f;
}

// A reset behind the "ResetSave" confirmation; the current scene reloads after it.
void AskReset(void (*reset)())
{
    Main::PopUp(QBTools::Localization::GetLocalizedText(std::string_view("ResetSave")),
                [reset]()
                {
                    // The reset comes before the reload, so the scene starts again from the reset
                    // data.
                    reset();
                    GameManager::ReloadScene();
                },
                {}, Main::DoNothing(), {});
}
} // namespace

SettingsState::SettingsState() : SettingsScreenState(Engine::Value(EAppState::Settings)) {}

void SettingsState::OnGuiLoaded(const std::string& name)
{
    SettingsScreenState::OnGuiLoaded(name);
    m_SoundOff = nullptr;
    m_SoundOn = nullptr;
    FindComponent(m_SoundOff, "SoundOff", false);
    FindComponent(m_SoundOn, "SoundOn", false);
    // Needs both sound buttons, so it follows their search.
    SetSound();
    FindSharedControls();
    EndGuiLoaded();
}

void SettingsState::SetSound()
{
    const bool on = MasterVolume() > c_SoundOnThreshold;
    if (m_SoundOn) m_SoundOn->GetSceneObject()->SetActive(on);
    if (m_SoundOff) m_SoundOff->GetSceneObject()->SetActive(!on);
}

bool SettingsState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (SettingsScreenState::OnUIButton(button)) return true;
    const std::string& name = button->GetSceneObject()->Name();
    // Names match by part and the order of the tests decides: "SoundOn" and "SoundOff" both reach
    // the first branch.
    const auto has = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
    if (has("Sound"))
    {
        if (const Engine::Ptr<SoundPlayer::SoundManager>& manager = SoundPlayer::s_SoundManager())
            manager->SetMasterVolume(manager->MasterVolume() > c_SoundOnThreshold ? 0.0f : 1.0f);
        SetSound();
        return true;
    }
    if (CloseOrOpenCredits(name)) return true;
    if (has("ResetProgression"))
    {
        AskReset(&ProgressionSave::ResetSave);
        return true;
    }
    if (has("ResetMainSave"))
    {
        AskReset(&MainSave::ResetSave);
        return true;
    }
    if (has("PullData"))
    {
        QBTools::TBL::PullData();
        return true;
    }
    // The chain stops at the first success, so a name holding "French" never gets to the English
    // test.
    return SelectVsync(button) || LoadLanguage(button, Engine::SystemLanguage::French) ||
           LoadLanguage(button, Engine::SystemLanguage::English);
}

} // namespace VUDaza
