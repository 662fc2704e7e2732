/*
 * Shows a menu screen whose GUI is loaded on entry and destroyed on exit, and acts on buttons by
 * parts of their object names. MenuState gets each press first, then the fixed words are tried in
 * order, and last the name is read as a game state to change to.
 */
#include "game/app/InfoState.h"

#include "engine/ui/Button.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/sheets/TBL.h"
#include "game/app/Main.h"

namespace VUDaza
{

using namespace Const;

InfoState::InfoState() : MenuState(Engine::Value(EGameState::Info)) {}

void InfoState::Initialize()
{
    MenuState::Initialize();
    m_BackgroundBehaviour = EBackBehaviour::Hidden;
}

void InfoState::Enter()
{
    MenuState::Enter();
    LoadGui();
}

void InfoState::Exit()
{
    MenuState::Exit();
    UnloadGui();
}

void InfoState::OnGuiLoaded(const std::string& name)
{
    MenuState::OnGuiLoaded(name);
    EndGuiLoaded();
}

bool InfoState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (MenuState::OnUIButton(button)) return true;
    const std::string& name = button->GetSceneObject()->Name();
    const auto has = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
    const Engine::Ptr<QBTools::FSM> fsm = Fsm();
    if (has("Close"))
    {
        m_IsOver = true;
        return true;
    }
    if (has("Partners"))
    {
        // Both values are written before SetState, so they are in place however soon Credits
        // starts.
        WriteValue(Engine::Value(EStateExchange::PreCreditsState), m_Reference);
        WriteValue(Engine::Value(EStateExchange::CreditsPartnersOnly), Engine::Value(true));
        if (fsm) fsm->SetState(Engine::Value(EAppState::Credits));
        m_IsOver = true;
        return true;
    }
    if (has("Cheating"))
    {
        Main::PopUp(QBTools::Localization::GetLocalizedText(std::string_view("CheatingIsNotPlaying")),
                    Main::DoNothing(), {}, {}, {}, {}, "CheatingIsNotPlayingPopUp");
        return true;
    }
    if (has("PullData"))
    {
        QBTools::TBL::PullData();
        return true;
    }
    EGameState state = EGameState::Loading;
    // Only a name that parses as an EGameState member changes the state; the result is false
    // either way.
    if (fsm && ParseMemberName(name, state)) fsm->SetState(Engine::Value(state));
    return false;
}

} // namespace VUDaza
