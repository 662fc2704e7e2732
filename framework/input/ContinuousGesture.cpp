/*
 * Turns a finger's distance from a moving reference point into step gestures, and the time it was
 * held into taps. FrameUpdate clears the gesture before the base's tracking step runs, so what the
 * touch methods set during that step is still there to read afterwards. They share m_Move as the
 * step length, and RotateDir puts a direction into the turned axes before it is compared.
 */
#include "framework/input/ContinuousGesture.h"

#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "framework/util/EngineExtensionsNodes.h"

namespace QBTools
{

namespace
{

float MoveFromHeight(int subdivision)
{
    // Zero is answered before the division. Elsewhere the fraction is dropped, so a height of 1080
    // in 7 parts gives 154.
    if (subdivision == 0) return 0;
    const int height = Engine::Screen::Height();
    if (subdivision == -1) return static_cast<float>(-height);
    return static_cast<float>(height / subdivision);
}

} // namespace

void ContinuousGesture::Initialize()
{
    GestureBaseComponent::Initialize();
    if (const Engine::Ptr<Uninput> input = GetUninput()) m_Move = input->ScreenDpi() * 0.25f;
}

void ContinuousGesture::FrameUpdate()
{
    m_Gesture = EContinuousGesture::None;
    if (m_ComputeMoveFromHeight) m_Move = MoveFromHeight(m_HeightSubdivision);
    GestureBaseComponent::FrameUpdate();
}

void ContinuousGesture::SetMoveGesture(EContinuousGesture gesture)
{
    m_Gesture = gesture;
    m_FirstMove = false;
}

void ContinuousGesture::ComputeMoveFromHeightSubdivision(int count)
{
    m_Move = MoveFromHeight(count);
}

Engine::Vector2 ContinuousGesture::RotateDir(const Engine::Vector2& direction) const
{
    const float length = direction.Magnitude();
    if (length <= 0.0001f) return direction;
    return EngineExtensions::RotateDeg(direction / length, -m_Rotation) * length;
}

Engine::Vector3 ContinuousGesture::RotatePos(const Engine::Vector3& position, const Engine::Vector3& centre) const
{
    const Engine::Vector2 turned = RotateDir(Engine::Vector2(position.x - centre.x, position.y - centre.y));
    return Engine::Vector3(centre.x + turned.x, centre.y + turned.y, centre.z);
}

void ContinuousGesture::OnEnterTouch(const Uninput::STouch& touch)
{
    GestureBaseComponent::OnEnterTouch(touch);
    m_Timer = 0;
    m_FirstMove = true;
}

bool ContinuousGesture::OnUpdateTouch(const Engine::Vector2& direction)
{
    const float step = (m_FirstMove ? m_FirstMoveCoef : 1.0f) * m_Move;
    const Engine::Vector2 v = RotateDir(direction);
    m_Timer += Engine::Time::DeltaTime();
    EContinuousGesture move = EContinuousGesture::None;
    // Sideways is tested first, so a diagonal past the step in both axes counts as right or left.
    if (v.x > step)
        move = EContinuousGesture::RightMove;
    else if (v.x < -step)
        move = EContinuousGesture::LeftMove;
    else if (v.y > step)
        move = EContinuousGesture::UpMove;
    else if (v.y < -step)
        move = EContinuousGesture::DownMove;
    if (move != EContinuousGesture::None)
    {
        m_Gesture = move;
        m_FirstMove = false;
        return true;
    }
    if (m_Stationary)
    {
        m_Gesture = EContinuousGesture::StationaryMove;
        m_Stationary = false;
        return false;
    }
    // Depends on the order of EContinuousGesture's values: those after StationaryMove give true
    // here.
    return m_Gesture > EContinuousGesture::StationaryMove;
}

void ContinuousGesture::SetLastPosition(const Uninput::STouch& touch, const Engine::Vector2& direction)
{
    (void)direction;
    const Engine::Vector2 toward = touch.Position - m_LastPosition;
    const float distance = toward.Magnitude();
    // Moves a full step even after a shortened first one. With a step of 25 and the finger held 60
    // away, the reference goes to 25, then 50, and the last 10 are too short for another.
    if (distance >= 0.00001f) m_LastPosition += toward / distance * m_Move;
}

void ContinuousGesture::OnLeaveTouch(const Engine::Vector2& position)
{
    // Each limit belongs to the longer class: 0.28 s is already a MediumTap.
    if (!m_Moved)
        m_Gesture = m_Timer < c_MediumTapTime ? EContinuousGesture::ShortTap
                    : m_Timer < c_LongTapTime ? EContinuousGesture::MediumTap
                                              : EContinuousGesture::LongTap;
    m_FingerId = -1;
    const Engine::Vector2 centre(0.5f, 0.5f);
    m_LastGesturePos = centre + RotateDir(position - centre);
}

} // namespace QBTools
