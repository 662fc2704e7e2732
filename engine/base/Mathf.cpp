/*
 * Implements the longer scalar helpers: list minimum and maximum, interpolation, angle arithmetic,
 * damping and powers of two. Angle functions build on DeltaAngle, which wraps through Repeat, so a
 * change to Repeat's range reaches all of them and PingPong. Nothing is stored between calls;
 * SmoothDamp keeps its speed in the caller's variable.
 */
#include "engine/base/Mathf.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"

namespace Engine
{

int Mathf::ToInt(float wholeNumber)
{
    return Number::ToInt32(static_cast<double>(wholeNumber));
}

int Mathf::Abs(int value)
{
    // Negating this value would overflow int, which is undefined behaviour, so it is rejected
    // first.
    if (value == std::numeric_limits<int>::min())
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return value < 0 ? -value : value;
}

float Mathf::Log(float f, float p)
{
    return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(p)));
}

float Mathf::Min(std::span<const float> values)
{
    // Reading values[0] or taking subspan(1) of an empty span is undefined, so this check must
    // come first.
    if (values.empty()) return 0.0f;
    float m = values[0];
    for (float v : values.subspan(1))
        m = Min(m, v);
    return m;
}

int Mathf::Min(std::span<const int> values)
{
    if (values.empty()) return 0;
    int m = values[0];
    for (int v : values.subspan(1))
        m = Min(m, v);
    return m;
}

float Mathf::Max(std::span<const float> values)
{
    if (values.empty()) return 0.0f;
    float m = values[0];
    for (float v : values.subspan(1))
        m = Max(m, v);
    return m;
}

int Mathf::Max(std::span<const int> values)
{
    if (values.empty()) return 0;
    int m = values[0];
    for (int v : values.subspan(1))
        m = Max(m, v);
    return m;
}

float Mathf::LerpAngle(float a, float b, float t)
{
    // The result is not wrapped: from 350 to 10 at t = 0.5 the delta is 20 and the result 360, not
    // 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value)
{
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    // Landing exactly on the target avoids overshoot. A negative maxDelta never passes this test,
    // so the step below moves away.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float delta = DeltaAngle(current, target);
    // Returns target as given, not current + delta: 350 towards 10 gives 10 with maxDelta 30, but
    // 355 with maxDelta 5.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target)
{
    // From 10 to 350, Repeat gives 340, which becomes -20 below.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // exp(-omega * dt) by a rational approximation that stays stable for large steps.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // The speed limit works by capping the distance considered: a far target is replaced by one at
    // most maxChange away.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;

    // Landing past the target stops on it. The velocity is set to 0 directly rather than derived from the step, which
    // would be 0/0 when deltaTime is 0 and poison every later call with NaN.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::Repeat(float t, float length)
{
    // Floor makes negative input wrap upwards: -30 with length 360 gives 330. Clamp absorbs
    // rounding that would land just outside the range.
    return Clamp(t - Floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 after wrapping to 6 and gives 3 - 1 = 2, already on the way
    // back.
    return length - Abs(t - length);
}

bool Mathf::Approximately(float a, float b)
{
    // The comparison is strict, so without the Epsilon term 0 and 0 would not count as equal.
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Gamma(float value, float absmax, float gamma)
{
    const bool negative = value < 0.0f;
    const float absValue = Abs(value);
    if (absValue > absmax) return negative ? -absValue : absValue;
    const float result = Pow(absValue / absmax, gamma) * absmax;
    return negative ? -result : result;
}

bool Mathf::IsPowerOfTwo(int value)
{
    if (value <= 0) return false;
    const auto u = static_cast<uint32_t>(value);
    // Subtracting 1 flips the lowest set bit and those below: 8 & 7 is 0, but 12 & 11 is 8.
    return (u & (u - 1u)) == 0u;
}

int Mathf::NextPowerOfTwo(int value)
{
    if (value <= 0 || value > (1 << 30)) return 0;
    // Subtracting 1 first lets exact powers map to themselves. The shifts then fill every bit
    // below the highest: 5 becomes 4, then 7, and the final + 1 gives 8.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value)
{
    if (value <= 0) return 0;
    if (value >= (1 << 30)) return 1 << 30;
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    // 5 lies nearer to 4 than to 8; 6 is a tie and gives 8. An exact power equals next, so it is
    // returned unchanged.
    return value - previous < next - value ? previous : next;
}

} // namespace Engine
