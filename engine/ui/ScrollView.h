#pragma once
// Engine::ScrollView: shows a part of a larger content rectangle through a viewport and moves the content by drags
// and the wheel.
//
// Positions: the normalized position runs from 0 (content at its left or bottom end) to 1 (right or top end) on each
// axis; a content no larger than the viewport reads 0 or 1 and does not scroll. Movement: Unrestricted lets the
// content go anywhere, Elastic lets it go past its ends by a rubber band and springs back (Elasticity seconds),
// Clamped stops it at its ends. With inertia a released drag glides on, slowing by DecelerationRate per second.
// A drag starts once a press moved past the event system's threshold, also when it began over a button of the
// content: the button is released without a click. Movement runs in the late pass on unscaled time; a frame in
// which the position moved raises the value-changed event with the normalized position.

#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PersistentCalls.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine
{

class Camera;
class RectNode;
void RegisterUiTypes();

class ScrollView : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    QB_NESTED_ENUM(MovementType, int, Unrestricted = 0, Elastic = 1, Clamped = 2)

    ScrollView() = default;

    const Ptr<RectNode>& Content() const { return m_Content; }
    void SetContent(Ptr<RectNode> content) { m_Content = std::move(content); }
    // The viewport; the scroll view's own rectangle unless set.
    const Ptr<RectNode>& Viewport() const { return m_Viewport; }
    void SetViewport(Ptr<RectNode> viewport) { m_Viewport = std::move(viewport); }
    bool Horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    bool Vertical() const { return m_Vertical; }
    void SetVertical(bool on) { m_Vertical = on; }
    MovementType Movement() const { return m_MovementType; }
    void SetMovement(MovementType type) { m_MovementType = type; }
    float Elasticity() const { return m_Elasticity; }
    void SetElasticity(float seconds) { m_Elasticity = seconds; }
    bool Inertia() const { return m_Inertia; }
    void SetInertia(bool on) { m_Inertia = on; }
    float DecelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float rate) { m_DecelerationRate = rate; }
    // Content units per wheel notch.
    float ScrollSensitivity() const { return m_ScrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { m_ScrollSensitivity = sensitivity; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(const Vector2& position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    // Content units per second of the glide.
    const Vector2& Velocity() const { return m_Velocity; }
    void SetVelocity(const Vector2& velocity) { m_Velocity = velocity; }
    void StopMovement() { m_Velocity = Vector2(0, 0); }
    bool IsDragging() const { return m_Dragging; }

    Event<const Vector2&>& OnValueChanged() { return m_OnValueChanged; }
    PersistentCalls& OnValueChangedCalls() { return m_OnValueChangedCalls; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    friend void RegisterUiTypes();
    RectNode* ViewRect() const;
    Camera* EventCamera() const;
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedOnAxis(int axis) const;
    void UpdatePrevious();

    Ptr<RectNode> m_Content;
    Ptr<RectNode> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;
    Event<const Vector2&> m_OnValueChanged;
    PersistentCalls m_OnValueChangedCalls;

    Vector2 m_Velocity;
    bool m_Dragging = false;
    Vector2 m_PointerStartLocal;
    Vector2 m_ContentStartPosition;
    // In the viewport's space.
    Rect m_ViewBounds;
    Rect m_ContentBounds;
    Rect m_PreviousViewBounds;
    Rect m_PreviousContentBounds;
    Vector2 m_PreviousPosition;
    bool m_HasPrevious = false;
};

} // namespace Engine
