#pragma once
// GenericAppState: the base of the application's states. For now only its click hook: the state class itself comes
// with the application flow.

#include "engine/base/Delegate.h"

#include <string_view>

namespace VUDaza
{

class GenericAppState
{
public:
    // Called with a button's object name.
    using ButtonSoundDlg = Engine::Delegate<void(std::string_view btnName)>;

    // The click hook, called with the name of every pressed button of a screen; none until the sound catalogue
    // installs its click (SoundPlayer::InitSoundManager).
    static ButtonSoundDlg& PlayButtonSound()
    {
        static ButtonSoundDlg hook;
        return hook;
    }
};

} // namespace VUDaza
