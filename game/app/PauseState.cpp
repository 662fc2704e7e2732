/*
 * Runs a pause screen that loads its GUI on entry, unloads it on exit and ends by raising
 * m_IsOver, from a key in FrontUpdate or from a button press.
 */
#include "game/app/PauseState.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace VUDaza
{

PauseState::PauseState() : ProjectAppState(Engine::Value(Const::ECommonState::Pause)) {}

void PauseState::Initialize()
{
    GenericAppState::Initialize();
    m_BackgroundBehaviour = EBackBehaviour::Hidden;
    m_GuiPath = "Game/";
}

void PauseState::Enter()
{
    GenericAppState::Enter();
    LoadGui();
}

void PauseState::Exit()
{
    GenericAppState::Exit();
    UnloadGui();
}

void PauseState::FrontUpdate()
{
    ProjectAppState::FrontUpdate();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) m_IsOver = true;
}

bool PauseState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (ProjectAppState::OnUIButton(button)) return true;
    // The match is case-sensitive, so "PlayButton" ends the pause, while "replay" gives false and
    // the press counts as unhandled.
    if (button->GetSceneObject()->Name().find("Play") == std::string::npos) return false;
    m_IsOver = true;
    return true;
}

} // namespace VUDaza
