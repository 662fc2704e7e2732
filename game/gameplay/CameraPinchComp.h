#pragma once
// CameraPinchComp: the map camera's zoom signal. A pinch step of ratio r becomes (r - 1) x 10, scaled on a smartphone
// by the camera sheet's SmartphonePinchSpeed; positive values zoom in. Every frame in which the value's magnitude
// exceeds 0.01, OnPinch is raised with it and the value then decays towards zero by clamp01(10 x frame time).
//
// The camera controller adds one to its component container and listens to OnPinch.

#include "engine/base/Event.h"
#include "game/gameplay/PinchComp.h"

namespace VUDaza
{

class CameraPinchComp : public PinchComp
{
public:
    static constexpr float c_PinchSpeed = 10.0f;
    static constexpr float c_SmoothFactor = 10.0f;
    // Magnitude at or below which nothing is raised.
    static constexpr float c_MinPinch = 0.01f;

    // The zoom of a frame. Emptied at shutdown.
    Engine::Event<float> OnPinch;

    // The zoom in force (decaying after the last step).
    float Accumulator() const { return m_Accumulator; }

    void Shutdown() override;
    // The pinch steps, then OnPinch and the decay.
    void FrameUpdate() override;
    void ResetAccumulator() override;
    void Pinch(float value) override;

private:
    float m_Accumulator = 0;
};

} // namespace VUDaza
