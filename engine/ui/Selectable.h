#pragma once
// Engine::Selectable: the base of the controls (buttons, toggles, input fields): it takes presses while it is
// interactable, and tints its target graphic by its state: normal, pressed, or disabled (not interactable).
// Pressing a selectable selects its object in the event system (the previous selection is deselected).

#include "engine/base/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine
{

void RegisterUiTypes();

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler
{
public:
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return m_Interactable && IsActiveAndEnabled(); }
    // The graphic it tints; the graphic on its own object unless set.
    const Ptr<Graphic>& TargetGraphic() const { return m_TargetGraphic; }
    void SetTargetGraphic(Ptr<Graphic> graphic);
    // Held down by a pointer that pressed it.
    bool IsPressed() const { return m_Pressed; }

    const Color& NormalColor() const { return m_NormalColor; }
    void SetNormalColor(const Color& c) { m_NormalColor = c; }
    const Color& PressedColor() const { return m_PressedColor; }
    void SetPressedColor(const Color& c) { m_PressedColor = c; }
    const Color& DisabledColor() const { return m_DisabledColor; }
    void SetDisabledColor(const Color& c) { m_DisabledColor = c; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    // The event system's selection moved to another object.
    virtual void OnDeselect() {}

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Selectable() = default;
    void UpdateTint();

private:
    friend void RegisterUiTypes();
    bool m_Interactable = true;
    Ptr<Graphic> m_TargetGraphic;
    Color m_NormalColor = Color::White();
    Color m_PressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color m_DisabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    bool m_Pressed = false;
};

} // namespace Engine
