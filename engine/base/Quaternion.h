#pragma once
// Engine::Quaternion: a rotation as (x, y, z, w), in the left-handed, Y-up space of Vector3. Euler angles are degrees
// and apply about z first, then x, then y (in the parent's axes): Euler(x, y, z) = AngleAxis(y, up) *
// AngleAxis(x, right) * AngleAxis(z, forward). The product a * b rotates by b first, then by a.
// Equality treats rotations within about 0.16 degrees as equal (dot product above 0.999999); q and -q, the same
// rotation, compare unequal.

#include "engine/base/Mathf.h"
#include "engine/base/Vector3.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // All zero, as the managed default value: not the identity (use Identity()).
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Component 0 (x) to 3 (w); any other index throws IndexOutOfRangeException.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY, float newZ, float newW)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Euler angles in degrees, each in [0, 360). At x = +-90 (gimbal lock) the turn about y carries all of the
    // turn about the vertical and z is 0.
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    // The rotation about z by `z` degrees, then about x by `x`, then about y by `y`.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // The rotation by `angle` degrees about `axis` (any length); the identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // The angle in degrees, in [0, 360], and the unit axis of this rotation; the axis is (1, 0, 0) for no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // The rotation that turns +z to `forward` and +y as close to `upwards` as it can. The identity for a zero
    // forward; when `upwards` is parallel to `forward`, the shortest turn from +z to `forward`.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::Up());
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::Up()) { *this = LookRotation(view, up); }
    // The shortest rotation that turns the direction `fromDirection` to `toDirection`; the identity when either is
    // zero.
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
    void SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection)
    {
        *this = FromToRotation(fromDirection, toDirection);
    }
    // The opposite rotation (for a unit quaternion, its conjugate).
    static Quaternion Inverse(const Quaternion& rotation);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The angle in degrees between two rotations, in [0, 180]; 0 for rotations that compare equal.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; `t` is clamped to [0, 1]. The result is normalised.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t)
    {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Linear interpolation along the shorter arc, then normalised; `t` is clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t)
    {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns `from` towards `to` by at most `maxDegreesDelta`, never past it (a negative delta turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Scaled to length 1; the identity when (nearly) zero.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // "(0.0, 0.0, 0.0, 1.0)"; the format ("F1" by default) applies to each component.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    int32_t GetHashCode() const { return MathHash::Combine({x, y, z, w}); }

    // The rotation by `b`, then by `a`.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b)
    {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // `point` rotated by `rotation` (assumed of unit length).
    friend Vector3 operator*(const Quaternion& rotation, const Vector3& point) { return rotation.Rotate(point); }
    Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
    // Approximate: true when the dot product exceeds 0.999999.
    friend bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 0.999999f; }

private:
    Vector3 Rotate(const Vector3& point) const;
};

} // namespace Engine
