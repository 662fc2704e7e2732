#include "engine/base/Quaternion.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"

namespace Engine
{

namespace
{

// Below this |cos x| the y and z turns are no longer separable from float data; snapping x to +-90 costs less.
constexpr float c_GimbalCosine = 4e-4f;

float PositiveDegrees(float radians)
{
    float degrees = radians * Mathf::Rad2Deg;
    if (degrees < 0.0f) degrees += 360.0f;
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees + 0.0f; // -0 becomes +0
}

// The quaternion of the rotation whose matrix has the columns `right`, `up`, `forward` (an orthonormal basis).
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward)
{
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    // Divide by the largest of 4w^2, 4x^2, 4y^2, 4z^2 to keep the result accurate.
    Quaternion q;
    if (trace > 0.0f)
    {
        const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        const float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        const float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        const float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// A unit vector at right angles to the unit vector `v`.
Vector3 AnyPerpendicular(const Vector3& v)
{
    const Vector3 helper = Mathf::Abs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
    return Vector3::Cross(v, helper).Normalized();
}

} // namespace

float& Quaternion::operator[](int index)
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
        throw IndexOutOfRangeException("Invalid Quaternion index!");
    }
}

float Quaternion::operator[](int index) const
{
    return const_cast<Quaternion&>(*this)[index];
}

Vector3 Quaternion::EulerAngles() const
{
    const float n = Dot(*this, *this);
    if (n == 0.0f) return Vector3::Zero();
    // The entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from; dividing by n makes them
    // right for a quaternion that drifted off unit length.
    const float s = 2.0f / n;
    const float m00 = 1.0f - s * (y * y + z * z);
    const float m02 = s * (x * z + w * y);
    const float m10 = s * (x * y + w * z);
    const float m11 = 1.0f - s * (x * x + z * z);
    const float m12 = s * (y * z - w * x);
    const float m20 = s * (x * z - w * y);
    const float m22 = 1.0f - s * (x * x + y * y);

    // m12 = -sin(ex); (m10, m11) = cos(ex) * (sin(ez), cos(ez)); (m02, m22) = cos(ex) * (sin(ey), cos(ey)).
    const float cosX = Mathf::Sqrt(m10 * m10 + m11 * m11);
    const float ex = Mathf::Atan2(-m12, cosX);
    float ey;
    float ez;
    if (cosX > c_GimbalCosine)
    {
        ey = Mathf::Atan2(m02, m22);
        ez = Mathf::Atan2(m10, m11);
    }
    else
    {
        // Only y - z (x = 90) or y + z (x = -90) is defined; both give (m00, m20) = (cos, -sin) of it.
        ey = Mathf::Atan2(-m20, m00);
        ez = 0.0f;
    }
    return {PositiveDegrees(ex), PositiveDegrees(ey), PositiveDegrees(ez)};
}

Quaternion Quaternion::Euler(float x, float y, float z)
{
    const float halfX = x * Mathf::Deg2Rad * 0.5f;
    const float halfY = y * Mathf::Deg2Rad * 0.5f;
    const float halfZ = z * Mathf::Deg2Rad * 0.5f;
    const float sx = Mathf::Sin(halfX), cx = Mathf::Cos(halfX);
    const float sy = Mathf::Sin(halfY), cy = Mathf::Cos(halfY);
    const float sz = Mathf::Sin(halfZ), cz = Mathf::Cos(halfZ);
    // (0, sy, 0, cy) * (sx, 0, 0, cx) * (0, 0, sz, cz), expanded.
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis)
{
    const float mag = axis.Magnitude();
    if (!(mag > 0.0f)) return Identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = Mathf::Sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const
{
    // atan2 of the vector and scalar parts is accurate at every angle and needs no normalisation first.
    const float s = Mathf::Sqrt(x * x + y * y + z * z);
    if (!(s > 0.0f))
    {
        angle = 0.0f;
        axis = Vector3::Right();
        return;
    }
    angle = 2.0f * Mathf::Atan2(s, w) * Mathf::Rad2Deg;
    axis = {x / s, y / s, z / s};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards)
{
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    const Vector3 right = Vector3::Cross(upwards.Normalized(), f).Normalized();
    if (right.SqrMagnitude() == 0.0f) return FromToRotation(Vector3::Forward(), f);
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection)
{
    const Vector3 from = fromDirection.Normalized();
    const Vector3 to = toDirection.Normalized();
    if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) return Identity();
    const float cosine = Vector3::Dot(from, to);
    if (cosine < -0.999999f)
    {
        // Opposite: half a turn about any axis at right angles to `from`.
        const Vector3 axis = AnyPerpendicular(from);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // The half-way quaternion: (sin(a) * axis, 1 + cos(a)) has the half angle a / 2.
    const Vector3 c = Vector3::Cross(from, to);
    return Normalize({c.x, c.y, c.z, 1.0f + cosine});
}

Quaternion Quaternion::Inverse(const Quaternion& rotation)
{
    const float n = Dot(rotation, rotation);
    if (n == 0.0f) return rotation;
    return {-rotation.x / n, -rotation.y / n, -rotation.z / n, rotation.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    const float cosine = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    if (cosine > 0.999999f) return 0.0f;
    return Mathf::Acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    float cosine = Dot(a, b);
    Quaternion end = b;
    if (cosine < 0.0f)
    {
        cosine = -cosine;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float weightA = 1.0f - t;
    float weightB = t;
    // Close rotations: sin(angle) is too small to divide by, and the arc is straight to float precision.
    if (cosine < 0.9995f)
    {
        const float angle = Mathf::Acos(cosine);
        const float sinAngle = Mathf::Sin(angle);
        weightA = Mathf::Sin((1.0f - t) * angle) / sinAngle;
        weightB = Mathf::Sin(t * angle) / sinAngle;
    }
    return Normalize({a.x * weightA + end.x * weightB, a.y * weightA + end.y * weightB, a.z * weightA + end.z * weightB,
                      a.w * weightA + end.w * weightB});
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float weightA = 1.0f - t;
    const float weightB = t * sign;
    return Normalize({a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q)
{
    const float mag = Mathf::Sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return Identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Vector3 Quaternion::Rotate(const Vector3& p) const
{
    // The rotation matrix of this quaternion applied to `p`.
    const float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
    const float xx = x * x2, yy = y * y2, zz = z * z2;
    const float xy = x * y2, xz = x * z2, yz = y * z2;
    const float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

std::string Quaternion::ToString() const
{
    return ToString("F1");
}

std::string Quaternion::ToString(std::string_view format) const
{
    if (format.empty()) format = "F1";
    return "(" + Number::Format(x, format) + ", " + Number::Format(y, format) + ", " + Number::Format(z, format) +
           ", " + Number::Format(w, format) + ")";
}

} // namespace Engine
