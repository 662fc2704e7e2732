#pragma once
// Engine::Vector2: a 2D vector or point of floats. Equality is approximate: two vectors are equal when they are closer
// than 1e-5. Normalising a vector shorter than 1e-5 gives the zero vector.

#include "engine/base/Mathf.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Component 0 (x) or 1 (y); any other index throws IndexOutOfRangeException.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY)
    {
        x = newX;
        y = newY;
    }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 NegativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    static float SqrMagnitude(const Vector2& v) { return v.SqrMagnitude(); }
    // This vector scaled to length 1, or zero when its length is at most 1e-5.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }
    // Multiplies component by component.
    void Scale(const Vector2& scale)
    {
        x *= scale.x;
        y *= scale.y;
    }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // Unsigned angle between the two directions in degrees, in [0, 180]; 0 when either is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle from `from` to `to` in degrees, positive counter-clockwise, in [-180, 180].
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // `t` is clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Moves `current` towards `target` by at most `maxDistanceDelta`, never past it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // `vector` shortened to `maxLength` when it is longer.
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    // `inDirection` mirrored on the line whose normal is `inNormal` (a unit vector).
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // `inDirection` turned 90 degrees counter-clockwise.
    static Vector2 Perpendicular(const Vector2& inDirection) { return {-inDirection.y, inDirection.x}; }
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // Mathf::SmoothDamp for vectors: the length of the step is limited by `maxSpeed`, the target is never overshot.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // "(1.0, 2.0)"; the format ("F1" by default) applies to each component.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    int32_t GetHashCode() const { return MathHash::Combine({x, y}); }

    friend Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    friend Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    friend Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    friend Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    Vector2& operator*=(float d) { return *this = *this * d; }
    Vector2& operator/=(float d) { return *this = *this / d; }
    // Approximate: true when the squared distance is below 1e-10.
    friend bool operator==(const Vector2& a, const Vector2& b)
    {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        return dx * dx + dy * dy < 9.99999944e-11f;
    }
};

} // namespace Engine
