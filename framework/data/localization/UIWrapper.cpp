/*
 * Keeps five callbacks in one process-wide struct that static accessors read and replace. A setter
 * moves the given delegate in over the earlier one, so one hook of a kind is active at a time. A
 * getter returns a reference to the stored delegate without calling it, so testing for an empty
 * hook is left to the caller.
 */
#include "framework/data/localization/UIWrapper.h"

namespace QBTools::UI
{

namespace
{

struct Hooks
{
    UIWrapper::IsPointerOverUiDlg isPointerOverUi;
    UIWrapper::IsPointerOverUiWithParamDlg isPointerOverUiWithParam;
    UIWrapper::LocalizeTextDlg localizeText;
    UIWrapper::GetVerticalLayoutGroupContainerDlg getVerticalLayoutGroupContainer;
    UIWrapper::CurrentEventSystemIsNullDlg currentEventSystemIsNull;
};

Hooks& State()
{
    // Built on the first call, so a hook can be set even while other static objects are still
    // being initialized.
    static Hooks hooks;
    return hooks;
}

} // namespace

const UIWrapper::LocalizeTextDlg& UIWrapper::LocalizeText()
{
    return State().localizeText;
}
void UIWrapper::SetLocalizeText(LocalizeTextDlg hook)
{
    State().localizeText = std::move(hook);
}
const UIWrapper::GetVerticalLayoutGroupContainerDlg& UIWrapper::GetVerticalLayoutGroupContainer()
{
    return State().getVerticalLayoutGroupContainer;
}
void UIWrapper::SetGetVerticalLayoutGroupContainer(GetVerticalLayoutGroupContainerDlg hook)
{
    State().getVerticalLayoutGroupContainer = std::move(hook);
}
const UIWrapper::IsPointerOverUiDlg& UIWrapper::IsPointerOverUi()
{
    return State().isPointerOverUi;
}
void UIWrapper::SetIsPointerOverUi(IsPointerOverUiDlg hook)
{
    State().isPointerOverUi = std::move(hook);
}
const UIWrapper::IsPointerOverUiWithParamDlg& UIWrapper::IsPointerOverUiWithParam()
{
    return State().isPointerOverUiWithParam;
}
void UIWrapper::SetIsPointerOverUiWithParam(IsPointerOverUiWithParamDlg hook)
{
    State().isPointerOverUiWithParam = std::move(hook);
}
const UIWrapper::CurrentEventSystemIsNullDlg& UIWrapper::CurrentEventSystemIsNull()
{
    return State().currentEventSystemIsNull;
}
void UIWrapper::SetCurrentEventSystemIsNull(CurrentEventSystemIsNullDlg hook)
{
    State().currentEventSystemIsNull = std::move(hook);
}
void UIWrapper::ResetForTests()
{
    // Assigns in place: references handed out earlier stay bound and now see an empty delegate.
    State() = Hooks{};
}

} // namespace QBTools::UI
