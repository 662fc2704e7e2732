/*
 * Implements the longer 3D vector operations: indexing, angles, spherical interpolation,
 * projection, stepping and smoothing towards a target, and text output. The methods share no
 * stored state; SmoothDamp alone writes to an argument, the velocity its caller hands back on the
 * next call. Directions are compared through dot and cross products, and inputs too short to have
 * a direction take an early return.
 */
#include "engine/base/Vector3.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"

namespace Engine
{

float& Vector3::operator[](int index)
{
    switch (index)
    {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        throw IndexOutOfRangeException("Invalid Vector3 index!");
    }
}

float Vector3::operator[](int index) const
{
    return const_cast<Vector3&>(*this)[index];
}

Vector3 Vector3::Normalized() const
{
    const float mag = Magnitude();
    if (mag > 1e-5f) return *this / mag;
    return Zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b)
{
    return (a - b).Magnitude();
}

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    // One square root of the product replaces two separate ones. The test below catches a zero
    // vector before it becomes a divisor.
    const float denominator = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    // Only the side matters, not the length of `axis`. Forward to Right about Up gives +90, Right
    // to Forward gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Splits both vectors into length and unit direction, rotates the direction of `a` by `t` times
// the angle, then applies the interpolated length. For (2, 0, 0) and (0, 4, 0) at t = 0.5 the turn
// is 45 degrees and the length 3, giving about (2.12, 2.12, 0). A `t` outside [0, 1] carries on
// past either end.
Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t)
{
    const float magnitudeA = a.Magnitude();
    const float magnitudeB = b.Magnitude();
    if (magnitudeA <= 1e-5f || magnitudeB <= 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 from = a / magnitudeA;
    const Vector3 to = b / magnitudeB;
    const float angle = Mathf::Acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Nearly the same direction leaves no usable rotation axis, and a straight line is then as
    // good as the arc.
    if (angle < 1e-5f) return LerpUnclamped(a, b, t);

    Vector3 axis = Cross(from, to);
    // Small angles have already returned, so a cross product this short means the angle is close
    // to 180 degrees.
    if (axis.SqrMagnitude() < 1e-12f)
    {
        // Opposite directions: any axis at right angles to `from` is a shortest way round.
        const Vector3 helper = Mathf::Abs(from.x) < 0.9f ? Right() : Up();
        // The helper is Up when `from` lies mostly along x, since crossing it with Right would
        // then give almost nothing.
        axis = Cross(from, helper);
    }
    axis.Normalize();
    // Rodrigues' rotation of `from` about `axis`; the axis term vanishes as the axis is at right angles to `from`.
    const float turned = angle * t;
    const Vector3 direction = from * Mathf::Cos(turned) + Cross(axis, from) * Mathf::Sin(turned);
    return direction * (magnitudeA + (magnitudeB - magnitudeA) * t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // Comparing squares avoids the root when the target is within reach. From the origin to (0, 3,
    // 4) with a step of 1, 25 > 1, so the result is (0, 0.6, 0.8).
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    const float distance = Mathf::Sqrt(sqrDistance);
    return {current.x + toTarget.x / distance * maxDistanceDelta, current.y + toTarget.y / distance * maxDistanceDelta,
            current.z + toTarget.z / distance * maxDistanceDelta};
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength)
{
    const float sqrMagnitude = vector.SqrMagnitude();
    // The negated test returns the vector as it is for NaN too, and a zero vector never reaches
    // the division.
    if (!(sqrMagnitude > maxLength * maxLength)) return vector;
    const float mag = Mathf::Sqrt(sqrMagnitude);
    return {vector.x / mag * maxLength, vector.y / mag * maxLength, vector.z / mag * maxLength};
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal)
{
    const float sqrMagnitude = Dot(onNormal, onNormal);
    if (sqrMagnitude < Mathf::Epsilon) return Zero();
    const float dot = Dot(vector, onNormal);
    // Dividing by the squared length cancels the length of `onNormal`: (3, 4, 0) on (0, 2, 0)
    // gives y = 2 * 8 / 4 = 4.
    return {onNormal.x * dot / sqrMagnitude, onNormal.y * dot / sqrMagnitude, onNormal.z * dot / sqrMagnitude};
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal)
{
    const float sqrMagnitude = Dot(planeNormal, planeNormal);
    // Without a usable normal nothing is removed, so this result and that of Project still add up
    // to `vector`.
    if (sqrMagnitude < Mathf::Epsilon) return vector;
    const float dot = Dot(vector, planeNormal);
    return {vector.x - planeNormal.x * dot / sqrMagnitude, vector.y - planeNormal.y * dot / sqrMagnitude,
            vector.z - planeNormal.z * dot / sqrMagnitude};
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal)
{
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
            factor * inNormal.z + inDirection.z};
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Limits the distance the spring acts on, and so the speed. With current 0, target 10,
    // maxSpeed 2 and smoothTime 1 along x, the change is -2 and the limited target 2. Starting at
    // rest with deltaTime 0.5, the output is about 0.53 and the velocity about 1.47.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 limitedTarget = current - change;

    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;

    // Past the target: stop on it (velocity 0 directly; the step-derived 0/deltaTime is NaN when deltaTime is 0).
    if (Dot(target - current, output - target) > 0.0f)
    {
        output = target;
        currentVelocity = Zero();
    }
    return output;
}

std::string Vector3::ToString() const
{
    return ToString("F1");
}

std::string Vector3::ToString(std::string_view format) const
{
    if (format.empty()) format = "F1";
    return "(" + Number::Format(x, format) + ", " + Number::Format(y, format) + ", " + Number::Format(z, format) + ")";
}

} // namespace Engine
