#pragma once
// Engine::Button: a control that runs its click event when a pointer presses and releases it (a drag that begins
// over it takes the press over and does not click). The calls authored in its file run first, then the listeners
// added in code, in the order they were added; a listener that throws is logged and the others still run.

#include "engine/base/Event.h"
#include "engine/ui/PersistentCalls.h"
#include "engine/ui/Selectable.h"

namespace Engine
{

class Button : public Selectable, public IPointerClickHandler
{
public:
    Button() = default;

    // Listeners added in code (Add, Remove).
    Event<>& OnClick() { return m_OnClick; }
    // The calls authored in the file.
    const PersistentCalls& OnClickCalls() const { return m_OnClickCalls; }
    PersistentCalls& OnClickCalls() { return m_OnClickCalls; }

    // Clicks the button as a pointer would: nothing unless it is interactable.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend void RegisterUiTypes();
    Event<> m_OnClick;
    PersistentCalls m_OnClickCalls;
};

} // namespace Engine
