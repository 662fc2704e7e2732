#include "game/app/DC_Launcher.h"

#include "engine/runtime/Application.h"

namespace VUDaza
{

Const::EStartState DC_Launcher::StartState()
{
    return Inst()->m_StartState;
}

Const::EMap DC_Launcher::LevelToLoad()
{
    return Inst()->m_LevelToLoad;
}

bool DC_Launcher::CheatMagnifyingGlass()
{
    return Inst()->m_CheatMagnifyingGlass;
}

bool DC_Launcher::EasyCheat()
{
    // The switch is read first: a read always leaves a switch in the scene, in the editor too.
    const bool easyCheat = Inst()->m_EasyCheat;
    return easyCheat || Engine::Application::IsEditor();
}

bool DC_Launcher::PreventRandomInteractiveFX()
{
    return Inst()->m_PreventRandomInteractiveFX;
}

bool DC_Launcher::Airport()
{
    return Inst()->m_Airport;
}

} // namespace VUDaza
