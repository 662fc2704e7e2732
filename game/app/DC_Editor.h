#pragma once
// DC_Editor: the developer switches of the authoring editor. Outside the editor the skip switches answer false,
// whatever the scene says. A read with no switch in the scene adds one with these defaults.

#include "framework/core/DebugComponent.h"

namespace VUDaza
{

class DC_Editor : public QBTools::DebugComponent<DC_Editor>
{
public:
    bool m_ClearConsoleLogs = false;
    bool m_SimulateSmartPhone = false;
    bool m_SkipMusic = true;
    bool m_SkipAmbience = true;

    // Clear the editor console at start; no effect in a player build.
    static bool ClearConsoleLogs();
    static void SetClearConsoleLogs(bool clear);
    static bool SimulateSmartPhone();
    // The music player of the second audio engine starts no music: only in the editor, with the field set.
    static bool SkipMusic();
    // The same for ambiences.
    static bool SkipAmbience();
};

} // namespace VUDaza
