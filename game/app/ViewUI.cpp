/*
 * Switches two groups of objects in opposition, once at the first frame from m_ToggleOnAtStart and
 * then at each accepted toggle event.
 */
#include "game/app/ViewUI.h"

#include "engine/ui/Toggle.h"

namespace VUDaza
{

void ViewUI::FindComponents()
{
    FindComponent(m_Toggle, "Toggle");
}

void ViewUI::OnFirstFrame()
{
    BaseUI::OnFirstFrame();
    // The groups are set directly, so their start state holds even for a view without a toggle.
    Toggle(m_ToggleOnAtStart);
    if (m_Toggle) m_Toggle->SetIsOn(m_ToggleOnAtStart);
}

void ViewUI::Toggle(bool on)
{
    ActivateArray(on, m_ToActivateOnToggle);
    ActivateArray(!on, m_ComplementaryList);
}

bool ViewUI::OnUIToggle(const Engine::Ptr<Engine::Toggle>& toggle, bool on)
{
    (void)on;
    // The match is on part of the name: "SoundToggle" is accepted too, and other names are
    // reported as not handled.
    if (toggle->GetSceneObject()->Name().find("Toggle") == std::string::npos) return false;
    Toggle(toggle->IsOn());
    return true;
}

void ViewUI::ActivateArray(bool active, const std::vector<Engine::Ptr<Engine::SceneObject>>& objects)
{
    for (const Engine::Ptr<Engine::SceneObject>& obj : objects)
        if (obj) obj->SetActive(active);
}

} // namespace VUDaza
