/*
 * Looks up the button once at creation, so that ActivateButton() can switch that component alone
 * and leave its object active.
 */
#include "game/app/ButtonActivator.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

void ButtonActivator::OnCreate()
{
    SetEnabled(false);
    m_Button = GetComponent<Engine::Button>();
    QBTools::EngineExtensions::IsValid(m_Button, "TutorialButton.Button");
}

void ButtonActivator::ActivateButton(bool b)
{
    if (m_Button) m_Button->SetEnabled(b);
}

} // namespace VUDaza
