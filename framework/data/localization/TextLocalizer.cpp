/*
 * Hands the object and override id to the UIWrapper hook; with no hook set, nothing is localized.
 */
#include "framework/data/localization/TextLocalizer.h"

#include "framework/data/localization/UIWrapper.h"

namespace QBTools::UI
{

void TextLocalizer::OnEnable()
{
    QBBehaviour::OnEnable();
    if (const auto& hook = UIWrapper::LocalizeText()) hook(GetSceneObject(), m_OverridenTextId);
    SetEnabled(false);
}

} // namespace QBTools::UI
