#include "framework/input/SlideGesture.h"

namespace QBTools
{

void SlideGesture::FrameUpdate()
{
    m_Gesture = ESlideGesture::None;
    GestureBaseComponent::FrameUpdate();
}

bool SlideGesture::OnUpdateTouch(const Engine::Vector2& direction)
{
    m_SlideDirection = direction;
    m_Gesture = direction.SqrMagnitude() > 0.0001f ? ESlideGesture::Move : ESlideGesture::StationaryMove;
    return true;
}

void SlideGesture::OnLeaveTouch(const Engine::Vector2& position)
{
    m_LastGesturePos = position;
    m_FingerId = -1;
    m_Gesture = ESlideGesture::Leave;
}

} // namespace QBTools
