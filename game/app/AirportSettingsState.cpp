/*
 * Passes a button press down a chain of tests in which the first match ends the search: the base
 * class, credits, reset, sheet refresh, performance level and language. A name that none of them
 * claims is tried last as a game state. The shared controls are looked up after the base class has
 * handled the loaded GUI and before EndGuiLoaded.
 */
#include "game/app/AirportSettingsState.h"

#include "engine/ui/Button.h"
#include "framework/data/sheets/TBL.h"

namespace VUDaza
{

using namespace Const;
using QBTools::FSM;

AirportSettingsState::AirportSettingsState() : SettingsScreenState(Engine::Value(EAppState::AirportSettings)) {}

void AirportSettingsState::OnGuiLoaded(const std::string& name)
{
    SettingsScreenState::OnGuiLoaded(name);
    FindSharedControls();
    EndGuiLoaded();
}

bool AirportSettingsState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (SettingsScreenState::OnUIButton(button)) return true;
    const std::string& name = button->GetSceneObject()->Name();
    // Matches any part of the name, so a button with a prefix or suffix around the keyword still
    // triggers the action.
    const auto has = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
    const Engine::Ptr<FSM> fsm = Fsm();
    if (CloseOrOpenCredits(name)) return true;
    if (has("ResetProgression"))
    {
        // Written before the states are requested, so the map choice is already in place when
        // Loading is queued.
        WriteValue(Engine::Value(EStateExchange::LevelToLoad), Engine::Value(EMap::Airport));
        if (fsm)
        {
            fsm->SetState(Engine::Value(EGameState::Unloading));
            fsm->SetState(Engine::Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
        }
        m_IsOver = true;
        return true;
    }
    if (has("PullData"))
    {
        QBTools::TBL::PullData();
        return true;
    }
    if (SelectPerfLevel(button) || LoadLanguage(button, Engine::SystemLanguage::French) ||
        LoadLanguage(button, Engine::SystemLanguage::English))
        return true;
    // Loading is only a starting value; it is used only if the name parses.
    EGameState state = EGameState::Loading;
    if (fsm && ParseMemberName(name, state)) fsm->SetState(Engine::Value(state));
    return false;
}

} // namespace VUDaza
