#pragma once
// DC_Launcher: the developer switch of the launch mode, authored on the "CoreSystems" object.

#include "framework/core/DebugComponent.h"

namespace VUDaza
{

class DC_Launcher : public QBTools::DebugComponent<DC_Launcher>
{
public:
    // Kiosk launch mode: no save file is created, strips always play and the tuning rules open everything they gate.
    bool m_Airport = false;

    // The switch's m_Airport (a missing switch is added with its defaults, so false).
    static bool Airport();
};

} // namespace VUDaza
