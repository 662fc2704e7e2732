/*
 * Feeds three sources into Pinch as ratios around 1: two fingers, the keypad and the wheel. Only
 * the finger pinch has state, the last squared distance, and each step divides the new distance by
 * it. The sources are handled one after the other, so one frame can produce several steps.
 */
#include "game/gameplay/PinchComp.h"

#include "engine/input/Input.h"
#include "framework/input/Uninput.h"
#include "framework/util/Matht.h"
#include "game/data/CameraTBL.h"

namespace VUDaza
{

void PinchComp::FrameUpdate()
{
    InputComp::FrameUpdate();
    UpdateTouchPinch();
    const Engine::Ptr<CameraTBL> camera = CameraTBL::Instance();
    const float keyboardSpeed = camera ? camera->KeyboardPinchSpeed : 0.0f;
    // With a speed of 0.02, plus gives 1.02 and minus 0.98; without the camera sheet both give 1.
    // Plus wins when both keys are held.
    if (Engine::Input::GetKey(Engine::KeyCode::KeypadPlus))
        Pinch(keyboardSpeed + 1.0f);
    else if (Engine::Input::GetKey(Engine::KeyCode::KeypadMinus))
        Pinch(1.0f - keyboardSpeed);
    const float roll = QBTools::Uninput::Roll();
    // A roll of 0.1 at a speed of 2 gives 1.2, and a roll of -0.1 gives 0.8.
    if (roll != 0.0f) Pinch(roll * (camera ? camera->MouseRollPinchSpeed : 0.0f) + 1.0f);
}

void PinchComp::UpdateTouchPinch()
{
    using QBTools::Uninput;
    if (Uninput::TouchCount() == 2 && Uninput::AreTouchesValid())
    {
        const Uninput::TouchTable& touches = Uninput::Touches();
        const Engine::Vector2& a = touches[0].RelativePosition;
        const Engine::Vector2& b = touches[1].RelativePosition;
        const float distance =
            QBTools::Matht::SquareDistXY(Engine::Vector3(a.x, a.y, 0.0f), Engine::Vector3(b.x, b.y, 0.0f));
        if (m_Pinching)
        {
            // Fingers on the same point leave a distance of 0, which cannot be divided by.
            if (m_TouchDistance != 0.0f) Pinch(distance / m_TouchDistance);
            // Stored even after a zero distance, so a pinch from coincident fingers goes on at the next step.
            m_TouchDistance = distance;
        }
        else if (IsUninputInZone(true))
        {
            // The first frame only records the distance, as there is no earlier one to compare
            // with; steps begin in the next frame.
            m_Pinching = true;
            m_TouchDistance = distance;
        }
    }
    else if (m_Pinching)
    {
        m_Pinching = false;
        m_TouchDistance = 0;
    }
}

void PinchComp::ResetAccumulator()
{
    // If two fingers are still down, the next frame must pass the zone test again and records a
    // new starting distance.
    m_Pinching = false;
    m_TouchDistance = 0;
}

} // namespace VUDaza
