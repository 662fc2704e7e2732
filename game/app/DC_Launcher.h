#pragma once
// DC_Launcher: the developer switches of the launch: the start state, the first map, the developer keys and the
// kiosk mode. Authored on the "CoreSystems" object; a read with no switch in the scene adds one with these defaults.

#include "framework/core/DebugComponent.h"
#include "game/app/Const.h"

namespace VUDaza
{

class DC_Launcher : public QBTools::DebugComponent<DC_Launcher>
{
public:
    Const::EStartState m_StartState = Const::EStartState::Game;
    Const::EMap m_LevelToLoad = Const::EMap::MapMenu;
    bool m_CheatMagnifyingGlass = false;
    bool m_EasyCheat = false;
    bool m_PreventRandomInteractiveFX = false;
    // Kiosk launch mode: no save file is created, no ads, no end-of-game credits, a changed heads-up bar and play.
    bool m_Airport = false;

    // The state the application starts in; any other than Game starts nothing.
    static Const::EStartState StartState();
    // The map loaded when the state exchange table names none (the map menu by default).
    static Const::EMap LevelToLoad();
    // Shows the clue panel's developer magnifying glass.
    static bool CheatMagnifyingGlass();
    // Allows the developer keys (the root's gates); always true in the authoring editor.
    static bool EasyCheat();
    // Keeps the random finder effect from following the developer mode.
    static bool PreventRandomInteractiveFX();
    static bool Airport();
};

} // namespace VUDaza
