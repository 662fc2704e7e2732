/*
 * Each enabling calls the localisation hook, if one is set, then switches the component off.
 */
#include "framework/data/TextLocalizer.h"

#include "framework/data/UIWrapper.h"

namespace QBTools::UI
{

void TextLocalizer::OnEnable()
{
    QBBehaviour::OnEnable();
    if (const auto& hook = UIWrapper::LocalizeText()) hook(GetSceneObject(), m_OverridenTextId);
    SetEnabled(false);
}

} // namespace QBTools::UI
