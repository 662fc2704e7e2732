/*
 * Gates gestures by testing the live touches against the configured rectangle, where a single
 * touch outside refuses them all, and calls the reset that derived components override when the
 * active flag changes.
 */
#include "game/gameplay/InputComp.h"

#include "framework/input/Uninput.h"

namespace VUDaza
{

void InputComp::ConfigureInputZone(float x, float y, float width, float height)
{
    m_InputZone = Engine::Rect(x, y, width, height);
}

bool InputComp::IsUninputInZone(bool atLeastOneBegan) const
{
    using QBTools::Uninput;
    const int count = Uninput::TouchCount();
    const Uninput::TouchTable& touches = Uninput::Touches();
    const float xMax = m_InputZone.x + m_InputZone.width;
    const float yMax = m_InputZone.y + m_InputZone.height;
    bool began = false;
    for (int i = 0; i < count; ++i)
    {
        const Uninput::STouch& touch = touches[static_cast<size_t>(i)];
        const Engine::Vector2& p = touch.RelativePosition;
        // With the default zone a touch at x 0.0 passes and one at x 1.0 fails.
        if (p.x < m_InputZone.x || p.x >= xMax || p.y < m_InputZone.y || p.y >= yMax) return false;
        // Kept once set, so one new finger is enough while older ones are held.
        began = began || touch.Phase == Uninput::EPhase::Began;
    }
    return !atLeastOneBegan || began;
}

void InputComp::OnSetQBActive(QBTools::QBObject& affectedObject)
{
    QBObject::OnSetQBActive(affectedObject);
    ResetAccumulator();
}

} // namespace VUDaza
