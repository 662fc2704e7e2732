/*
 * Keeps a control's pressed state and recolours its target graphic to match. Presses, releases,
 * enabling, disabling and changes through SetInteractable all end in UpdateTint, which works the
 * colour out afresh from the current flags. OnCreate takes the graphic on the same object when
 * none was set.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace Engine
{

void Selectable::SetInteractable(bool interactable)
{
    if (m_Interactable == interactable) return;
    m_Interactable = interactable;
    // Drops the press, so turning interaction back on shows the normal colour, not the pressed
    // one.
    if (!interactable) m_Pressed = false;
    UpdateTint();
}

void Selectable::SetTargetGraphic(Ptr<Graphic> graphic)
{
    // The old graphic gets white back, since later calls tint only the new one.
    if (m_TargetGraphic && m_TargetGraphic != graphic) m_TargetGraphic->SetTintColor(Color::White());
    m_TargetGraphic = std::move(graphic);
    UpdateTint();
}

void Selectable::UpdateTint()
{
    if (!m_TargetGraphic) return;
    if (!IsActiveAndEnabled())
        m_TargetGraphic->SetTintColor(Color::White());
    else if (!m_Interactable)
        m_TargetGraphic->SetTintColor(m_DisabledColor);
    else
        m_TargetGraphic->SetTintColor(m_Pressed ? m_PressedColor : m_NormalColor);
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != 0 || !IsInteractable()) return;
    m_Pressed = true;
    if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(GetSceneObject());
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button != 0) return;
    m_Pressed = false;
    UpdateTint();
}

void Selectable::OnCreate()
{
    if (!m_TargetGraphic) m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    UpdateTint();
}

void Selectable::OnDisable()
{
    m_Pressed = false;
    UpdateTint();
}

} // namespace Engine
