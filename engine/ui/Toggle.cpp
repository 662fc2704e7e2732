/*
 * Keeps an on/off state and shows it through the alpha of the check-mark graphic. A left click
 * goes through SetIsOn, which ignores an unchanged value.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvents.h"

namespace Engine
{

void Toggle::ShowGraphic()
{
    if (m_Graphic) m_Graphic->SetAlphaMultiplier(m_IsOn ? 1.0f : 0.0f);
}

void Toggle::SetGraphic(Ptr<Engine::Graphic> graphic)
{
    m_Graphic = std::move(graphic);
    ShowGraphic();
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_IsOn = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on)
{
    if (m_IsOn == on) return;
    // State and graphic change before the calls run, so a listener reads the new state, and
    // setting the same value again from one ends at the check above.
    SetIsOnWithoutNotify(on);
    const Ptr<Object> self = Ptr<Object>::FromThis(this);
    m_OnValueChangedCalls.Invoke(*this, Value(on));
    InvokeLogged(m_OnValueChanged, self, on);
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != 0 || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    ShowGraphic();
}

} // namespace Engine
