#include "framework/data/localization/UIWrapper.h"

namespace QBTools::UI
{

namespace
{

struct Hooks
{
    UIWrapper::LocalizeTextDlg localizeText;
};

Hooks& State()
{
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
void UIWrapper::ResetForTests()
{
    State() = Hooks{};
}

} // namespace QBTools::UI
