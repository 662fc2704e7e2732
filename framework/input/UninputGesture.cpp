// Uninput's gesture recogniser: a small state machine over the final touch table that tells taps (single, double,
// triple), long taps, four swipe directions and pinches, on scaled time. Every fired gesture frees the machine, which
// waits for all fingers to lift, so one contact fires at most one swipe, long tap or pinch.

#include "framework/input/Uninput.h"

#include "engine/base/Number.h"
#include "engine/runtime/Time.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace QBTools
{

namespace
{

// Squared pixel distances kept as integers: cut toward zero; an infinite or NaN one becomes the smallest 32-bit
// integer, as the recogniser's thresholds expect.
int32_t SquaredDistanceToInt(float squared)
{
    if (!std::isfinite(squared)) return std::numeric_limits<int32_t>::min();
    return Engine::Number::ToInt32(static_cast<double>(squared));
}

float SquaredDistance(const Engine::Vector2& a, const Engine::Vector2& b)
{
    return (a - b).SqrMagnitude();
}

// The pinch ratio over a base of 0 is infinite (or NaN for 0 over 0), as the float division gives, computed
// without dividing by zero.
float Ratio(float value, int32_t base)
{
    if (base != 0) return value / static_cast<float>(base);
    if (value > 0) return std::numeric_limits<float>::infinity();
    if (value < 0) return -std::numeric_limits<float>::infinity();
    return std::numeric_limits<float>::quiet_NaN();
}

} // namespace

void Uninput::UpdateGesture()
{
    if (!m_UseGest) return;
    m_FiredGesture = EFiringGesture::None;
    m_GestureInfo = EGestureInfos::None;
    DetectGesture();
    FakeComputerGesture();
    if (m_FiredGesture != EFiringGesture::None) OnGestureRecognized().Invoke(m_FiredGesture, Engine::Value());
}

void Uninput::DetectGesture()
{
    const int n = m_TouchCount;
    const Engine::Vector2& p0 = m_FinalTouches[0].Position;
    const Engine::Vector2& p1 = m_FinalTouches[1].Position;
    switch (m_GestureState)
    {
    case EGestureStates::Freeing:
        if (n == 0) m_GestureState = EGestureStates::Waiting;
        break;
    case EGestureStates::Waiting:
        // The Init states are processed in the next frame step.
        if (n == 1)
            m_GestureState = EGestureStates::InitSingle;
        else if (n == 2)
            m_GestureState = EGestureStates::InitDouble;
        else if (n == 0)
            UpdateWaiting();
        break;
    case EGestureStates::InitSingle:
        InitGestureWithOneFinger(p0);
        break;
    case EGestureStates::TrackingSingle:
        UpdateGestureWithOneFinger(p0);
        break;
    case EGestureStates::InitDouble:
        InitGestureWithTwoFingers(p0, p1);
        break;
    case EGestureStates::TrackingDouble:
        UpdateGestureWithTwoFingers(p0, p1);
        break;
    case EGestureStates::Analysing:
        break;
    }
}

void Uninput::InitGestureWithOneFinger(const Engine::Vector2& p0)
{
    const float now = Engine::Time::TimeSinceStart();
    if (now - m_LastTap < m_MultipleTimeDelay)
    {
        // A repeat counts only close to where the last tracked touch started; the radius grows with the tolerance.
        const float f =
            m_ContinuousFingerTolerance > 10 ? m_ContinuousFingerTolerance * 0.5f : m_ContinuousFingerTolerance;
        if (SquaredDistance(p0, m_Finger0StartPos) < f * static_cast<float>(m_DBTapDistTrigger)) ++m_TapCount;
    }
    else
        m_TapCount = 1;
    if (m_LongTapTrackOn) m_GestureInfo = EGestureInfos::LongTapEnd;
    m_Finger0StartPos = p0;
    m_TouchDelay = 0;
    m_GestureState = EGestureStates::TrackingSingle;
    m_LastTap = now;
}

void Uninput::UpdateGestureWithOneFinger(const Engine::Vector2& p0)
{
    const int n = m_TouchCount;
    if (n == 0 || n == 2)
    {
        m_GestureInfo = EGestureInfos::LongTapEnd;
        m_GestureState = n == 0 ? EGestureStates::Waiting : EGestureStates::InitDouble;
        return;
    }
    if (n != 1) return;
    const int32_t d = SquaredDistanceToInt(SquaredDistance(p0, m_Finger0StartPos));
    if (d > m_MaxDistTrigger)
    {
        if (m_LongTapTrackOn) m_GestureInfo = EGestureInfos::LongTapEnd;
        const Engine::Vector2 move = p0 - m_Finger0StartPos;
        const float length = move.Magnitude();
        const Engine::Vector2 direction = length > 0.00001f ? move / length : Engine::Vector2::Zero();
        // A later test overwrites an earlier one; a diagonal fires nothing.
        if (direction.x < -0.8f)
            FireGesture(EFiringGesture::LeftMove);
        else if (direction.x > 0.8f)
            FireGesture(EFiringGesture::RightMove);
        if (direction.y > 0.8f)
            FireGesture(EFiringGesture::UpMove);
        else if (direction.y < -0.8f)
            FireGesture(EFiringGesture::DownMove);
    }
    else if (d < m_MinDistTrigger)
    {
        m_TouchDelay += Engine::Time::DeltaTime();
        if (m_TouchDelay >= m_LongTouchMinDelay) m_GestureInfo = EGestureInfos::LongTapStart;
        if (m_TouchDelay >= m_LongTouchDelay)
        {
            FireGesture(EFiringGesture::LongTap);
            m_GestureInfo = EGestureInfos::LongTapEnd;
        }
        m_LongTouchInfoValue = (Engine::Time::TimeSinceStart() - m_LastTap - m_LongTouchMinDelay) /
                               (m_LongTouchDelay - m_LongTouchMinDelay);
    }
    else if (m_LongTapTrackOn)
        m_GestureInfo = EGestureInfos::LongTapEnd;
}

void Uninput::InitGestureWithTwoFingers(const Engine::Vector2& p0, const Engine::Vector2& p1)
{
    m_Finger0StartPos = p0;
    m_FingersBaseDist = SquaredDistanceToInt(SquaredDistance(p0, p1));
    m_GestureState = EGestureStates::TrackingDouble;
    m_GestureInfo = EGestureInfos::PinchStart;
}

void Uninput::UpdateGestureWithTwoFingers(const Engine::Vector2& p0, const Engine::Vector2& p1)
{
    if (m_TouchCount != 2)
    {
        m_GestureState = EGestureStates::Waiting;
        m_GestureInfo = EGestureInfos::PinchEnd;
        return;
    }
    const float d = SquaredDistance(p0, p1);
    const float base = static_cast<float>(m_FingersBaseDist);
    m_PinchValue = Ratio(d, m_FingersBaseDist);
    if (d > 1.5f * base)
        FireGesture(EFiringGesture::PinchOut);
    else if (d < 0.75f * base)
        FireGesture(EFiringGesture::PinchIn);
}

void Uninput::UpdateWaiting()
{
    if (m_TapCount <= 0 || Engine::Time::TimeSinceStart() - m_LastTap <= m_MultipleTimeDelay) return;
    // A fourth quick tap fires nothing.
    if (m_TapCount == 1)
        FireGesture(EFiringGesture::SingleTap);
    else if (m_TapCount == 2)
        FireGesture(EFiringGesture::DoubleTap);
    else if (m_TapCount == 3)
        FireGesture(EFiringGesture::TripleTap);
    m_TapCount = 0;
}

void Uninput::FakeComputerGesture()
{
    // Debug keys on every platform: O pinches out, I pinches in.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::O)) FireGesture(EFiringGesture::PinchOut);
    if (Engine::Input::GetKeyDown(Engine::KeyCode::I))
    {
        FireGesture(EFiringGesture::PinchIn);
        m_GestureState = EGestureStates::Freeing;
    }
    else if (m_FiredGesture != EFiringGesture::None)
        m_GestureState = EGestureStates::Freeing;
    if (m_GestureInfo == EGestureInfos::LongTapEnd)
    {
        m_LongTapTrackOn = false;
        m_TouchDelay = 0;
    }
    else if (m_GestureInfo == EGestureInfos::LongTapStart)
        m_LongTapTrackOn = true;
}

void Uninput::FireGesture(EFiringGesture gesture)
{
    m_FiredGesture = gesture;
    m_TapCount = 0;
}

// ---- static properties ----

Uninput::EFiringGesture Uninput::Gesture()
{
    return Instance()->m_FiredGesture;
}
void Uninput::SetGesture(EFiringGesture gesture)
{
    Instance()->m_FiredGesture = gesture;
}
Uninput::EGestureInfos Uninput::GestureInfo()
{
    return Instance()->m_GestureInfo;
}
void Uninput::SetGestureInfo(EGestureInfos info)
{
    Instance()->m_GestureInfo = info;
}
float Uninput::LongTouchInfoValue()
{
    return Instance()->m_LongTouchInfoValue;
}
void Uninput::SetLongTouchInfoValue(float value)
{
    Instance()->m_LongTouchInfoValue = value;
}
float Uninput::PinchValue()
{
    return Instance()->m_PinchValue;
}
void Uninput::SetPinchValue(float value)
{
    Instance()->m_PinchValue = value;
}

void Uninput::ResetContext()
{
    const Engine::Ptr<Uninput> input = Instance();
    input->m_LastTap = Engine::Time::TimeSinceStart() - 2 * input->m_MultipleTimeDelay;
}

} // namespace QBTools
