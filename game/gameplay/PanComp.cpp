/*
 * Turns the touch table into start, step and end calls for a drag, with m_Panning and the last
 * position carried from frame to frame. KeyboardPan stands apart from that state and just fills in
 * a vector for its caller.
 */
#include "game/gameplay/PanComp.h"

#include "engine/input/Input.h"
#include "framework/input/Uninput.h"

namespace VUDaza
{

void PanComp::FrameUpdate()
{
    using QBTools::Uninput;
    InputComp::FrameUpdate();
    if (Uninput::TouchCount() == 1 && Uninput::AreTouchesValid())
    {
        const Uninput::STouch& touch = Uninput::Touches()[0];
        // A touch that has just begun during a drag is a new finger; it goes through the zone test
        // and starts afresh instead of stepping from the old finger's position.
        if (m_Panning && touch.Phase != Uninput::EPhase::Began)
        {
            Pan(m_TouchOri, touch.RelativePosition);
            m_TouchOri = touch.RelativePosition;
        }
        else if (IsUninputInZone(false))
        {
            m_Panning = true;
            m_TouchOri = touch.RelativePosition;
            StartPanning(Engine::Vector3(m_TouchOri.x, m_TouchOri.y, 0.0f));
        }
    }
    else if (m_Panning)
    {
        // Cleared before the call, so an EndPanning override already sees Panning() as false.
        m_Panning = false;
        m_TouchOri = Engine::Vector2();
        EndPanning();
    }
}

void PanComp::OnSetQBActive(QBTools::QBObject& affectedObject)
{
    InputComp::OnSetQBActive(affectedObject);
    // The notification can concern another object; only this component's own activation resets the
    // drag.
    if (&affectedObject == this && QBActive())
    {
        m_Panning = false;
        m_TouchOri = Engine::Vector2();
    }
}

void PanComp::KeyboardPan(float speed, Engine::Vector2& pan)
{
    using Engine::Input;
    using Engine::KeyCode;
    // With both arrows held, left wins over right, and below down wins over up.
    if (Input::GetKey(KeyCode::LeftArrow))
        pan.x = speed;
    else if (Input::GetKey(KeyCode::RightArrow))
        pan.x = -speed;
    if (Input::GetKey(KeyCode::DownArrow))
        pan.y = speed;
    else if (Input::GetKey(KeyCode::UpArrow))
        pan.y = -speed;
}

} // namespace VUDaza
