/*
 * Scrolls by changing the content's anchored position. The pointer handlers set it straight from a
 * drag or the wheel; OnLateFrame then springs back, glides, measures the drag's speed and raises
 * the change events. The limits come from m_ViewBounds and m_ContentBounds, both in the viewport's
 * space, which UpdateBounds must refresh before CalculateOffset or NormalizedOnAxis reads them.
 * OnDrag does nothing until OnBeginDrag has recorded the start points it measures from.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiEvents.h"

#include <cmath>

namespace Engine
{

namespace
{
// Turns an overshoot into the smaller distance shown, with the same sign and bounded by viewSize.
// 100 past the end of a 200 view gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize)
{
    if (!(viewSize > 0)) return 0.0f;
    return (1.0f - 1.0f / (Mathf::Abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

bool Same(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

RectNode* ScrollView::ViewRect() const
{
    if (m_Viewport) return m_Viewport.Get();
    return Owner() ? RectNode::Of(*Owner()) : nullptr;
}

Camera* ScrollView::EventCamera() const
{
    Canvas* canvas = Owner() ? Canvas::Above(*Owner()) : nullptr;
    return canvas ? canvas->EventCamera() : nullptr;
}

void ScrollView::UpdateBounds()
{
    const RectNode* view = ViewRect();
    if (!view || !m_Content)
    {
        m_ViewBounds = m_ContentBounds = Rect();
        return;
    }
    m_ViewBounds = view->Rect();
    // The box around all four corners also covers content that is rotated or scaled against the
    // view.
    const auto corners = m_Content->WorldCorners();
    Vector3 p = view->InverseTransformPoint(corners[0]);
    float xmin = p.x, xmax = p.x, ymin = p.y, ymax = p.y;
    for (size_t i = 1; i < corners.size(); ++i)
    {
        p = view->InverseTransformPoint(corners[i]);
        xmin = Mathf::Min(xmin, p.x);
        xmax = Mathf::Max(xmax, p.x);
        ymin = Mathf::Min(ymin, p.y);
        ymax = Mathf::Max(ymax, p.y);
    }
    Rect content = Rect::MinMaxRect(xmin, ymin, xmax, ymax);
    // A content smaller than the view counts as the view's size, kept where its pivot holds it.
    const Vector2 pivot = m_Content->Pivot();
    Vector2 center = content.Center();
    Vector2 size = content.Size();
    for (int axis = 0; axis < 2; ++axis)
    {
        const float excess = m_ViewBounds.Size()[axis] - size[axis];
        if (excess > 0)
        {
            // Content from 0 to 100 with pivot 1 in a view 200 high gets centre 50 - 100 * 0.5 = 0
            // and spans -100 to 100, so its top edge stays put.
            center[axis] -= excess * (pivot[axis] - 0.5f);
            size[axis] = m_ViewBounds.Size()[axis];
        }
    }
    m_ContentBounds = Rect(center - size * 0.5f, size);
}

// The correction that would close a gap at the view's edge if the content moved by delta; zero on
// a switched-off axis. With the view 0 to 100 and content 0 to 300, delta 20 gives -20, while
// delta -250 leaves the far end at 50 and gives 50.
Vector2 ScrollView::CalculateOffset(const Vector2& delta) const
{
    Vector2 offset(0, 0);
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vector2 min = m_ContentBounds.Min();
    Vector2 max = m_ContentBounds.Max();
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(axis == 0 ? m_Horizontal : m_Vertical)) continue;
        min[axis] += delta[axis];
        max[axis] += delta[axis];
        const float maxOffset = m_ViewBounds.Max()[axis] - max[axis];
        const float minOffset = m_ViewBounds.Min()[axis] - min[axis];
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

// A switched-off axis keeps its place, and a position with a non-finite part is dropped whole. The
// bounds are refreshed after the move so that later reads in the same pass match it.
void ScrollView::SetContentAnchoredPosition(Vector2 position)
{
    if (!m_Content) return;
    const Vector2 current = m_Content->AnchoredPosition();
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (position.x == current.x && position.y == current.y) return;
    m_Content->SetAnchoredPosition(position);
    UpdateBounds();
}

float ScrollView::NormalizedOnAxis(int axis) const
{
    const float content = m_ContentBounds.Size()[axis];
    const float view = m_ViewBounds.Size()[axis];
    // Nothing is hidden here, and equal sizes would make the division below one by zero.
    if (content <= view) return m_ViewBounds.Min()[axis] > m_ContentBounds.Min()[axis] ? 1.0f : 0.0f;
    // Content from -50 to 250 in a view from 0 to 100 gives 50 / 200 = 0.25.
    return (m_ViewBounds.Min()[axis] - m_ContentBounds.Min()[axis]) / (content - view);
}

Vector2 ScrollView::NormalizedPosition()
{
    // Layout can still change rectangles, so it runs before the bounds are measured.
    Canvas::UpdateLayouts();
    UpdateBounds();
    return Vector2(NormalizedOnAxis(0), NormalizedOnAxis(1));
}

void ScrollView::SetNormalizedPosition(const Vector2& position)
{
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollView::SetNormalizedPosition(float value, int axis)
{
    if (!m_Content || !std::isfinite(value)) return;
    Canvas::UpdateLayouts();
    UpdateBounds();
    const float hidden = m_ContentBounds.Size()[axis] - m_ViewBounds.Size()[axis];
    // The inverse of NormalizedOnAxis: 0.25 with 200 units hidden puts the content's minimum 50
    // below the view's. The value is not clamped to 0..1.
    const float contentMin = m_ViewBounds.Min()[axis] - value * hidden;
    Vector2 position = m_Content->AnchoredPosition();
    const float target = position[axis] + contentMin - m_ContentBounds.Min()[axis];
    if (Mathf::Abs(position[axis] - target) > 0.01f)
    {
        position[axis] = target;
        // Written directly, so an axis switched off for scrolling can still be set from code.
        m_Content->SetAnchoredPosition(position);
        m_Velocity[axis] = 0;
        UpdateBounds();
    }
}

void ScrollView::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button != 0) return;
    // OnLateFrame blends the drag's speed into this velocity, so an old glide must not remain in
    // it.
    m_Velocity = Vector2(0, 0);
}

void ScrollView::OnBeginDrag(PointerEventData& eventData)
{
    const RectNode* view = ViewRect();
    if (eventData.button != 0 || !IsActiveAndEnabled() || !view || !m_Content) return;
    UpdateBounds();
    // From where the press began, so that the content keeps under the finger once the drag threshold is passed.
    Vector2 local;
    if (!RectNode::ScreenPointToLocalPointInRectangle(*view, eventData.pressPosition, EventCamera(), local)) return;
    m_PointerStartLocal = local;
    m_ContentStartPosition = m_Content->AnchoredPosition();
    m_Dragging = true;
}

void ScrollView::OnDrag(PointerEventData& eventData)
{
    const RectNode* view = ViewRect();
    if (!m_Dragging || eventData.button != 0 || !IsActiveAndEnabled() || !view || !m_Content) return;
    Vector2 local;
    if (!RectNode::ScreenPointToLocalPointInRectangle(*view, eventData.position, EventCamera(), local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not step by step, so movement held back at an end does
    // not shift the content against the pointer once it returns.
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocal);
    const Vector2 offset = CalculateOffset(position - m_Content->AnchoredPosition());
    // This puts overshooting content exactly at its end; Elastic then gives part of the overshoot
    // back.
    position += offset;
    if (m_MovementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], m_ViewBounds.Size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != 0) return;
    // The velocity stays, for OnLateFrame to glide on.
    m_Dragging = false;
}

void ScrollView::OnScroll(PointerEventData& eventData)
{
    if (!IsActiveAndEnabled() || !m_Content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Wheel away from the user shows what lies above: the content goes down.
    delta.y = -delta.y;
    if (m_Vertical && !m_Horizontal)
    {
        // With one axis on, the stronger wheel direction drives it: (3, -1) becomes (0, 3).
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_Horizontal && !m_Vertical)
    {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = m_Content->AnchoredPosition() + delta * m_ScrollSensitivity;
    // Elastic may pass its end here, and OnLateFrame springs it back.
    if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - m_Content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollView::UpdatePrevious()
{
    m_PreviousPosition = m_Content ? m_Content->AnchoredPosition() : Vector2(0, 0);
    m_PreviousViewBounds = m_ViewBounds;
    m_PreviousContentBounds = m_ContentBounds;
    m_HasPrevious = true;
}

void ScrollView::OnLateFrame()
{
    if (!m_Content) return;
    Canvas::UpdateLayouts();
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0, 0));
    if (!m_Dragging && dt > 0 && (offset.x != 0 || offset.y != 0 || m_Velocity.x != 0 || m_Velocity.y != 0))
    {
        Vector2 position = m_Content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            if (m_MovementType == MovementType::Elastic && offset[axis] != 0)
            {
                float speed = m_Velocity[axis];
                // SmoothDamp starts from speed and updates it, so a glide runs into the spring
                // without a jump.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   Mathf::Max(m_Elasticity, 0.0001f), Mathf::Infinity, dt);
                if (Mathf::Abs(speed) < 1) speed = 0;
                m_Velocity[axis] = speed;
            }
            else if (m_Inertia)
            {
                // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135
                // a speed of 1000 falls to 135 after one second.
                m_Velocity[axis] *= Mathf::Pow(Mathf::Clamp01(m_DecelerationRate), dt);
                // Decay by a factor only approaches zero, so slow movement is cut off.
                if (Mathf::Abs(m_Velocity[axis]) < 1) m_Velocity[axis] = 0;
                position[axis] += m_Velocity[axis] * dt;
            }
            else
                m_Velocity[axis] = 0;
        }
        if (m_MovementType == MovementType::Clamped)
            position += CalculateOffset(position - m_Content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && m_Inertia && dt > 0 && m_HasPrevious)
    {
        const Vector2 velocity = (m_Content->AnchoredPosition() - m_PreviousPosition) / dt;
        // At a dt of 0.02 this takes 20% of the difference, so one jerky frame does not decide the
        // glide.
        m_Velocity = Vector2::Lerp(m_Velocity, velocity, dt * 10);
    }
    const Vector2 position = m_Content->AnchoredPosition();
    if (!m_HasPrevious || !Same(m_ViewBounds, m_PreviousViewBounds) ||
        !Same(m_ContentBounds, m_PreviousContentBounds) || position.x != m_PreviousPosition.x ||
        position.y != m_PreviousPosition.y)
    {
        const bool first = !m_HasPrevious;
        // Stored before the handlers run, so content moved by a handler counts as a change in the
        // next pass. The first pass just records and raises nothing.
        UpdatePrevious();
        if (!first)
        {
            const Vector2 normalized(NormalizedOnAxis(0), NormalizedOnAxis(1));
            const Ptr<Object> self = Ptr<Object>::FromThis(this);
            m_OnValueChangedCalls.Invoke(*this, Value(normalized));
            InvokeLogged(m_OnValueChanged, self, normalized);
        }
    }
}

void ScrollView::OnDisable()
{
    // Without this, drag events after re-enabling would continue from the old start points.
    m_Dragging = false;
    m_Velocity = Vector2(0, 0);
}

} // namespace Engine
