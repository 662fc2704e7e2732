/*
 * Each pinch replaces the held zoom value, and the frame update sends it out and shrinks it.
 */
#include "game/gameplay/CameraPinchComp.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "game/app/Main.h"
#include "game/data/CameraTBL.h"

namespace VUDaza
{

void CameraPinchComp::Shutdown()
{
    PinchComp::Shutdown();
    OnPinch.Clear();
}

void CameraPinchComp::FrameUpdate()
{
    PinchComp::FrameUpdate();
    if (Engine::Mathf::Abs(m_Accumulator) <= c_MinPinch) return;
    OnPinch.Invoke(m_Accumulator);
    // At 0.02 s a frame keeps 1 - 0.2 = 0.8 of the value; the clamp stops frames over 0.1 s from
    // flipping its sign.
    m_Accumulator *= 1.0f - Engine::Mathf::Clamp01(Engine::Time::DeltaTime() * c_SmoothFactor);
}

void CameraPinchComp::ResetAccumulator()
{
    PinchComp::ResetAccumulator();
    m_Accumulator = 0;
}

void CameraPinchComp::Pinch(float value)
{
    if (!Main::IsSmartPhone())
    {
        m_Accumulator = (value - 1.0f) * c_PinchSpeed;
        return;
    }
    const Engine::Ptr<CameraTBL> camera = CameraTBL::Instance();
    // Without the camera sheet the factor is 0, so a pinch clears the zoom.
    m_Accumulator = (value - 1.0f) * (camera ? camera->SmartphonePinchSpeed : 0.0f) * c_PinchSpeed;
}

} // namespace VUDaza
