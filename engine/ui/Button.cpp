#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvents.h"

namespace Engine
{

void Button::Press()
{
    if (!IsInteractable()) return;
    // A listener may destroy the button: keep it alive to the end of the calls.
    const Ptr<Object> self = Ptr<Object>::FromThis(this);
    m_OnClickCalls.Invoke(*this, Value());
    InvokeLogged(m_OnClick, self);
}

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != 0) return;
    Press();
}

} // namespace Engine
