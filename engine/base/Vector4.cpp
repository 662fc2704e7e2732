/*
 * Implements the longer operations of the four-component vector: indexing, normalising, stepping
 * towards a target, projection and text output. All four components count alike, so w adds to
 * every length and distance here and is not treated as a homogeneous coordinate.
 */
#include "engine/base/Vector4.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"

namespace Engine
{

float& Vector4::operator[](int index)
{
    switch (index)
    {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        return w;
    default:
        throw IndexOutOfRangeException("Invalid Vector4 index!");
    }
}

float Vector4::operator[](int index) const
{
    // The cast lets reads share the switch and its exception with the writable overload; nothing
    // is modified.
    return const_cast<Vector4&>(*this)[index];
}

Vector4 Vector4::Normalized() const
{
    const float mag = Magnitude();
    if (mag > 1e-5f) return *this / mag;
    return Zero();
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta)
{
    const Vector4 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // Also returns early for equal points, whose distance of 0 would be a divisor below. From zero
    // to (2, 2, 2, 2) the distance is 4, so a step of 1 adds 0.5 to each component.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    const float distance = Mathf::Sqrt(sqrDistance);
    return {current.x + toTarget.x / distance * maxDistanceDelta, current.y + toTarget.y / distance * maxDistanceDelta,
            current.z + toTarget.z / distance * maxDistanceDelta, current.w + toTarget.w / distance * maxDistanceDelta};
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b)
{
    const float sqrMagnitude = Dot(b, b);
    if (sqrMagnitude < Mathf::Epsilon) return Zero();
    return b * (Dot(a, b) / sqrMagnitude);
}

std::string Vector4::ToString() const
{
    return ToString("F1");
}

std::string Vector4::ToString(std::string_view format) const
{
    if (format.empty()) format = "F1";
    return "(" + Number::Format(x, format) + ", " + Number::Format(y, format) + ", " + Number::Format(z, format) +
           ", " + Number::Format(w, format) + ")";
}

} // namespace Engine
