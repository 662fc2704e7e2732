/*
 * Implements the longer 2D vector operations: component access by index, normalising, angles,
 * stepping or smoothing towards a target, and text output. They build on the inline length, dot
 * product and operators of the struct. Divisions by a length are guarded first, so a zero vector
 * does not turn into NaN. Only SmoothDamp carries state between calls, in the velocity that the
 * caller keeps and passes back.
 */
#include "engine/base/Vector2.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"

namespace Engine
{

float& Vector2::operator[](int index)
{
    switch (index)
    {
    case 0:
        return x;
    case 1:
        return y;
    default:
        throw IndexOutOfRangeException("Invalid Vector2 index!");
    }
}

float Vector2::operator[](int index) const
{
    return const_cast<Vector2&>(*this)[index];
}

Vector2 Vector2::Normalized() const
{
    const float mag = Magnitude();
    // Written as "greater than" so that a NaN length also ends in the zero vector.
    if (mag > 1e-5f) return *this / mag;
    return Zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b)
{
    return (a - b).Magnitude();
}

float Vector2::Angle(const Vector2& from, const Vector2& to)
{
    const float denominator = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient of parallel vectors just past 1, where the arc cosine is
    // undefined.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to)
{
    // The sign comes from the 2D cross product: (1, 0) to (0, 1) gives 1 and +90, the reverse
    // gives -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta)
{
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test protects the division below. The sign test is needed because squaring hides a
    // negative step, which moves away from the target.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    const float distance = Mathf::Sqrt(sqrDistance);
    return {current.x + toTarget.x / distance * maxDistanceDelta, current.y + toTarget.y / distance * maxDistanceDelta};
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength)
{
    const float sqrMagnitude = vector.SqrMagnitude();
    if (!(sqrMagnitude > maxLength * maxLength)) return vector;
    const float mag = Mathf::Sqrt(sqrMagnitude);
    return {vector.x / mag * maxLength, vector.y / mag * maxLength};
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal)
{
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector2 limitedTarget = current - change;

    // Must be computed before the next line overwrites the velocity, as the output needs the old
    // one.
    const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = limitedTarget + (change + temp) * decay;

    // Past the target: stop on it (velocity 0 directly; the step-derived 0/deltaTime is NaN when deltaTime is 0).
    if (Dot(target - current, output - target) > 0.0f)
    {
        output = target;
        currentVelocity = Zero();
    }
    return output;
}

std::string Vector2::ToString() const
{
    return ToString("F1");
}

std::string Vector2::ToString(std::string_view format) const
{
    if (format.empty()) format = "F1";
    return "(" + Number::Format(x, format) + ", " + Number::Format(y, format) + ")";
}

} // namespace Engine
