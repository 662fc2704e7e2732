#pragma once
// SlideGesture: a one-finger tracker that follows the finger sample by sample: each frame it reports the finger's
// movement since the previous sample (Move, or StationaryMove for less than 0.01 pixel), and Leave in the frame the
// finger lifts. Gesture() is None in a frame with nothing to report.

#include "framework/input/GestureBaseComponent.h"

namespace QBTools
{

class SlideGesture : public GestureBaseComponent
{
public:
    QB_NESTED_ENUM(ESlideGesture, int, None = 0, Move = 1, StationaryMove = 2, Leave = 3)

    // Gesture() back to None, then the tracking step.
    void FrameUpdate() override;

    // The reference position: the finger's position at its last sample, in pixels.
    const Engine::Vector2& LastPostion() const { return m_LastPosition; }
    // The movement of the last sample in pixels.
    const Engine::Vector2& Direction() const { return m_SlideDirection; }
    ESlideGesture Gesture() const { return m_Gesture; }

protected:
    // Every sample is a step, so the reference follows the finger.
    bool OnUpdateTouch(const Engine::Vector2& direction) override;
    void OnLeaveTouch(const Engine::Vector2& position) override;

    Engine::Vector2 m_SlideDirection;
    ESlideGesture m_Gesture = ESlideGesture::None;
};

} // namespace QBTools
