/*
 * Static access to the switches of the one DC_Editor instance that Inst() returns.
 */
#include "game/app/DC_Editor.h"

#include "engine/runtime/Application.h"

namespace VUDaza
{

bool DC_Editor::ClearConsoleLogs()
{
    return Inst()->m_ClearConsoleLogs;
}

void DC_Editor::SetClearConsoleLogs(bool clear)
{
    Inst()->m_ClearConsoleLogs = clear;
}

bool DC_Editor::SimulateSmartPhone()
{
    return Inst()->m_SimulateSmartPhone;
}

bool DC_Editor::SkipMusic()
{
    // Read ahead of the editor test, so that Inst() also runs in a player build and leaves a
    // switch in the scene.
    const bool skip = Inst()->m_SkipMusic;
    return skip && Engine::Application::IsEditor();
}

bool DC_Editor::SkipAmbience()
{
    const bool skip = Inst()->m_SkipAmbience;
    return skip && Engine::Application::IsEditor();
}

} // namespace VUDaza
