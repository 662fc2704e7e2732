#pragma once
// UIWrapper: static hooks through which framework code asks the UI toolkit for things without depending on it. The
// game's installer fills them once per run; an empty hook means no toolkit answers.

#include "engine/base/Delegate.h"
#include "engine/base/Ptr.h"

#include <string>

namespace Engine
{
class Node;
class SceneObject;
} // namespace Engine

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

    // The node of the first vertical layout group on a scene object or below it; none when there is none.
    using GetVerticalLayoutGroupContainerDlg =
        Engine::Delegate<Engine::Ptr<Engine::Node>(const Engine::Ptr<Engine::SceneObject>&)>;

    static const GetVerticalLayoutGroupContainerDlg& GetVerticalLayoutGroupContainer();
    static void SetGetVerticalLayoutGroupContainer(GetVerticalLayoutGroupContainerDlg hook);

    // The current event system reports the mouse pointer over a control.
    using IsPointerOverUiDlg = Engine::Delegate<bool()>;
    // The same for one pointer: the input manager passes a touch's finger id.
    using IsPointerOverUiWithParamDlg = Engine::Delegate<bool(int pointerId)>;
    // The UI toolkit has no current event system (nothing can lie over a control).
    using CurrentEventSystemIsNullDlg = Engine::Delegate<bool()>;

    // Empty until the installer fills them; the input manager logs an "Error" line each frame it finds one empty.
    // The returned reference stays valid until the hook is set again.
    static const IsPointerOverUiDlg& IsPointerOverUi();
    static void SetIsPointerOverUi(IsPointerOverUiDlg hook);
    static const IsPointerOverUiWithParamDlg& IsPointerOverUiWithParam();
    static void SetIsPointerOverUiWithParam(IsPointerOverUiWithParamDlg hook);
    static const CurrentEventSystemIsNullDlg& CurrentEventSystemIsNull();
    static void SetCurrentEventSystemIsNull(CurrentEventSystemIsNullDlg hook);

    // Tests only: empty every hook.
    static void ResetForTests();
};

} // namespace QBTools::UI
