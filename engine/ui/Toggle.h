#pragma once
// Engine::Toggle: an on/off control: a click flips it. Its check-mark graphic shows while it is on (its alpha
// multiplier 1, else 0). A change runs the calls authored in its file, then the listeners, with the new state.

#include "engine/base/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PersistentCalls.h"
#include "engine/ui/Selectable.h"

namespace Engine
{

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    Toggle() = default;

    bool IsOn() const { return m_IsOn; }
    // Sets the state; a change raises the change event.
    void SetIsOn(bool on);
    // Sets the state without raising the event.
    void SetIsOnWithoutNotify(bool on);
    // The check mark.
    const Ptr<Engine::Graphic>& Graphic() const { return m_Graphic; }
    void SetGraphic(Ptr<Engine::Graphic> graphic);

    Event<bool>& OnValueChanged() { return m_OnValueChanged; }
    PersistentCalls& OnValueChangedCalls() { return m_OnValueChangedCalls; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    friend void RegisterUiTypes();
    void ShowGraphic();

    bool m_IsOn = true;
    Ptr<Engine::Graphic> m_Graphic;
    Event<bool> m_OnValueChanged;
    PersistentCalls m_OnValueChangedCalls;
};

} // namespace Engine
