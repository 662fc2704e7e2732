#pragma once
// GameplayBars: the heads-up display of a map. For now only its click hook: the component itself comes with the
// heads-up bars.

#include "engine/base/Delegate.h"

#include <string_view>

namespace VUDaza
{

class GameplayBars
{
public:
    // Called with a button's object name.
    using ButtonSoundDlg = Engine::Delegate<void(std::string_view btnName)>;

    // The click hook, called with the name of every pressed entry of the bars; none until the sound catalogue
    // installs its click (SoundPlayer::InitSoundManager).
    static ButtonSoundDlg& PlayButtonSound()
    {
        static ButtonSoundDlg hook;
        return hook;
    }
};

} // namespace VUDaza
