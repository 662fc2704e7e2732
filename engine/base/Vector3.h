#pragma once
// Engine::Vector3: a 3D vector or point of floats, in a left-handed, Y-up space (+z is forward, +x right).
// Equality is approximate: two vectors are equal when they are closer than 1e-5. Normalising a vector shorter than
// 1e-5 gives the zero vector. Converts implicitly to and from Vector2 (dropping z / with z = 0).

#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}
    constexpr operator Vector2() const { return {x, y}; }

    // Component 0 (x), 1 (y) or 2 (z); any other index throws IndexOutOfRangeException.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
    }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 NegativeInfinity()
    {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    static float SqrMagnitude(const Vector3& v) { return v.SqrMagnitude(); }
    static float Magnitude(const Vector3& v) { return v.Magnitude(); }
    // This vector scaled to length 1, or zero when its length is at most 1e-5.
    Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }
    static Vector3 Normalize(const Vector3& v) { return v.Normalized(); }
    // Multiplies component by component.
    void Scale(const Vector3& scale)
    {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    // Unsigned angle between the two directions in degrees, in [0, 180]; 0 when either is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle from `from` to `to` in degrees, signed by the side of `axis` their cross product lies on.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // `t` is clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Turns the direction of `a` towards that of `b` by the fraction `t` (clamped to [0, 1]) of the angle between
    // them, while the length goes linearly from |a| to |b|. Falls back to Lerp when either is (nearly) zero.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t)
    {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Moves `current` towards `target` by at most `maxDistanceDelta`, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // `vector` shortened to `maxLength` when it is longer.
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    // The part of `vector` along `onNormal` (any length); zero when `onNormal` is zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // The part of `vector` in the plane through the origin with normal `planeNormal` (any length).
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    // `inDirection` mirrored on the plane whose normal is `inNormal` (a unit vector).
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    static Vector3 Min(const Vector3& a, const Vector3& b)
    {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b)
    {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Mathf::SmoothDamp for vectors: the length of the step is limited by `maxSpeed`, the target is never overshot.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // "(1.0, 2.0, 3.0)"; the format ("F1" by default) applies to each component.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    int32_t GetHashCode() const { return MathHash::Combine({x, y, z}); }

    friend Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
    friend Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float d) { return *this = *this * d; }
    Vector3& operator/=(float d) { return *this = *this / d; }
    // Approximate: true when the squared distance is below 1e-10.
    friend bool operator==(const Vector3& a, const Vector3& b)
    {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
    }
};

} // namespace Engine
