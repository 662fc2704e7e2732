/*
 * Follows one finger by scanning the frame's touch records and routing each by phase: a beginning
 * finger goes through OnBegan to OnEnterTouch, a sample through OnSample to OnUpdateTouch and
 * SetLastPosition, a departure to OnLeaveTouch. m_FingerId ties these steps together, since a
 * record of another finger has an effect only when it begins. m_Valid gates the whole scan and
 * comes back on a frame without touches, or when the base OnEnterTouch runs.
 */
#include "framework/input/GestureBaseComponent.h"

#include <algorithm>

namespace QBTools
{

namespace
{

bool Between(float value, float bound, float extent)
{
    // The extent may be negative, so the two ends are ordered first: bound 0.8 with extent -0.3
    // accepts 0.5 to 0.8.
    const float other = bound + extent;
    return value >= std::min(bound, other) && value <= std::max(bound, other);
}

} // namespace

void GestureBaseComponent::FrameUpdate()
{
    UninputComponent::FrameUpdate();
    const int count = Uninput::TouchCount();
    if (count == 0)
    {
        // No finger down: an invalid tracker starts afresh (without a leave).
        if (!m_Valid)
        {
            m_Valid = true;
            m_FingerId = -1;
        }
        return;
    }
    if (!m_Valid) return;

    const Uninput::TouchTable& touches = Uninput::Touches();
    for (int i = 0; i < count && i < Uninput::c_MaxTouchCount; ++i)
    {
        const Uninput::STouch& touch = touches[static_cast<size_t>(i)];
        // Compared anew for each record, because an earlier record of the same pass may have
        // taken, replaced or released the finger.
        const bool tracked = touch.FingerID == m_FingerId;
        switch (touch.Phase)
        {
        case Uninput::EPhase::Began:
            OnBegan(touch);
            break;
        case Uninput::EPhase::Stationary:
        case Uninput::EPhase::Moved:
            if (tracked) OnSample(touch);
            break;
        case Uninput::EPhase::Leave:
            if (tracked) OnLeaveTouch(GetConstraintRelativePos(touch.RelativePosition));
            break;
        case Uninput::EPhase::Invalid:
            if (tracked) m_Valid = false;
            break;
        default:
            break;
        }
    }
}

void GestureBaseComponent::OnBegan(const Uninput::STouch& touch)
{
    // The zone test comes first, so a finger beginning outside can neither be taken nor set off
    // the second-touch behaviour.
    if (!FitsConstraintZone(touch.RelativePosition)) return;
    if (m_FingerId != -1)
    {
        if (m_SecondTouchBehaviour == ESecondTouchBehaviour::None) return;
        if (m_SecondTouchBehaviour == ESecondTouchBehaviour::Invalidate)
        {
            // The remaining records of the frame are still visited.
            m_Valid = false;
            return;
        }
    }
    OnEnterTouch(touch);
}

void GestureBaseComponent::OnSample(const Uninput::STouch& touch)
{
    if (m_ConstraintTouchUpdate && !FitsConstraintZone(touch.RelativePosition)) return;
    const Engine::Vector2 direction = touch.Position - m_LastPosition;
    // While the hook returns false the reference stays put and the distance adds up: from a
    // reference at x 100, samples at 104 and 109 give 4, then 9.
    if (OnUpdateTouch(direction))
    {
        m_Moved = true;
        m_Stationary = true;
        SetLastPosition(touch, direction);
    }
}

bool GestureBaseComponent::FitsConstraintZone(const Engine::Vector2& relativePosition) const
{
    return Between(relativePosition.x, m_ConstraintZone.x, m_ConstraintZone.width) &&
           Between(relativePosition.y, m_ConstraintZone.y, m_ConstraintZone.height);
}

Engine::Vector2 GestureBaseComponent::GetConstraintRelativePos(const Engine::Vector2& relativePosition) const
{
    // A zone starting at 0.5 with size 0.25 maps 0.625 to 0.5; the size test avoids a division by
    // zero.
    const auto axis = [](float value, float min, float size) { return size != 0 ? (value - min) / size : 0.0f; };
    return Engine::Vector2(axis(relativePosition.x, m_ConstraintZone.x, m_ConstraintZone.width),
                           axis(relativePosition.y, m_ConstraintZone.y, m_ConstraintZone.height));
}

void GestureBaseComponent::OnEnterTouch(const Uninput::STouch& touch)
{
    // Must run before the new finger is stored, because the base OnLeaveTouch sets m_FingerId to
    // -1.
    if (m_FingerId != -1) OnLeaveTouch(Engine::Vector2());
    m_Valid = true;
    m_Moved = false;
    m_Stationary = false;
    m_LastPosition = touch.Position;
    m_FingerId = touch.FingerID;
}

bool GestureBaseComponent::OnUpdateTouch(const Engine::Vector2& direction)
{
    (void)direction;
    return false;
}

void GestureBaseComponent::SetLastPosition(const Uninput::STouch& touch, const Engine::Vector2& direction)
{
    (void)direction;
    m_LastPosition = touch.Position;
}

void GestureBaseComponent::OnLeaveTouch(const Engine::Vector2& position)
{
    m_FingerId = -1;
    m_LastGesturePos = position;
}

} // namespace QBTools
