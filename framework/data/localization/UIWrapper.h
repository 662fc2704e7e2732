#pragma once
// UIWrapper: static hooks through which framework code asks the UI toolkit for things without depending on it. The
// game's installer fills them once per run; an empty hook means no toolkit answers.

#include "engine/base/Delegate.h"
#include "engine/base/Ptr.h"

#include <string>

namespace Engine
{
class SceneObject;
}

namespace QBTools::UI
{

class UIWrapper
{
public:
    // Localizes the plain text label of a scene object: the override id when it is not empty, else the label's
    // current text, is the text id.
    using LocalizeTextDlg = Engine::Delegate<void(const Engine::Ptr<Engine::SceneObject>&, const std::string&)>;

    static const LocalizeTextDlg& LocalizeText();
    static void SetLocalizeText(LocalizeTextDlg hook);

    // Tests only: empty every hook.
    static void ResetForTests();
};

} // namespace QBTools::UI
