#pragma once
// Engine::Mathf: single-precision scalar math of the engine. Angles in the trigonometric functions are radians; the
// angle helpers (LerpAngle, DeltaAngle, MoveTowardsAngle) work in degrees. Transcendental functions evaluate in double
// and round once to float, so results do not depend on the platform's float library.
// Every float-to-int conversion is checked: NaN gives 0, values beyond the int range clamp to it.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>

namespace Engine
{

class Mathf
{
    // Mixed int/float arguments resolve to the float overload, as implicit int-to-float conversion would.
    template <class... T>
    static constexpr bool c_MixedFloat = ((std::is_same_v<T, float> || std::is_integral_v<T>)&&...) &&
                                         (std::is_same_v<T, float> || ...) && !(std::is_same_v<T, float> && ...);

public:
    static constexpr float PI = 3.14159274f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive float (a denormal), not the machine epsilon.
    static constexpr float Epsilon = 1.401298E-45f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;

    static float Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
    static float Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
    static float Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
    static float Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
    static float Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
    static float Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
    static float Atan2(float y, float x)
    {
        return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Abs(float f) { return std::fabs(f); }
    // Throws OverflowException for the minimum int, whose absolute value does not fit.
    static int Abs(int value);
    static float Pow(float f, float p)
    {
        return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
    }
    static float Exp(float power) { return static_cast<float>(std::exp(static_cast<double>(power))); }
    static float Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
    // Logarithm of `f` in base `p`.
    static float Log(float f, float p);
    static float Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }

    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // The smallest/largest of a list; 0 for an empty list.
    static float Min(std::span<const float> values);
    static int Min(std::span<const int> values);
    static float Max(std::span<const float> values);
    static int Max(std::span<const int> values);
    static float Min(std::initializer_list<float> values) { return Min(std::span<const float>(values)); }
    static int Min(std::initializer_list<int> values) { return Min(std::span<const int>(values)); }
    static float Max(std::initializer_list<float> values) { return Max(std::span<const float>(values)); }
    static int Max(std::initializer_list<int> values) { return Max(std::span<const int>(values)); }
    template <class A, class B>
    requires c_MixedFloat<A, B>
    static float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
    template <class A, class B>
    requires c_MixedFloat<A, B>
    static float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }

    // Round to a whole number with halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
    static float Round(float f) { return std::nearbyint(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static float Floor(float f) { return std::floor(f); }
    static int RoundToInt(float f) { return ToInt(Round(f)); }
    static int CeilToInt(float f) { return ToInt(Ceil(f)); }
    static int FloorToInt(float f) { return ToInt(Floor(f)); }

    // 1 for zero and positive values, -1 for negative values (and NaN).
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Clamp(float value, float min, float max)
    {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static int Clamp(int value, int min, int max)
    {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    template <class V, class A, class B>
    requires c_MixedFloat<V, A, B>
    static float Clamp(V value, A min, B max)
    {
        return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // Interpolates from `a` to `b`; `t` is clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Lerp between angles in degrees along the shorter way around.
    static float LerpAngle(float a, float b, float t);
    // Where `value` lies between `a` and `b`, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Moves `current` towards `target` by at most `maxDelta` (a negative delta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // As MoveTowards, for angles in degrees, along the shorter way around.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // The shortest signed difference from `current` to `target` in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Hermite interpolation from `from` to `to` with zero slope at both ends; `t` is clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    // Critically damped approach of `current` to `target` over about `smoothTime` seconds, never faster than
    // `maxSpeed` (pass Infinity for no limit), for one step of `deltaTime` seconds. `currentVelocity` carries the
    // speed from call to call. Never overshoots the target.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // `t` wrapped into [0, length].
    static float Repeat(float t, float length);
    // `t` bouncing between 0 and `length`.
    static float PingPong(float t, float length);
    // True when a and b differ by less than a millionth of the larger of them (or by a few denormals near zero).
    static bool Approximately(float a, float b);
    // Applies a power curve to |value| / absmax, keeping the sign; values beyond absmax pass through.
    static float Gamma(float value, float absmax, float gamma);

    // True for 1, 2, 4, ... 2^30; false for zero and negative values.
    static bool IsPowerOfTwo(int value);
    // The smallest power of two >= value; 0 for value <= 0 and for values above 2^30 (no power of two fits).
    static int NextPowerOfTwo(int value);
    // The nearest power of two (the upper one on a tie); 0 for value <= 0; 2^30 for values above it, where the
    // upper neighbour would not fit.
    static int ClosestPowerOfTwo(int value);

private:
    static int ToInt(float wholeNumber);
};

// Hash helpers shared by the math types: +0 and -0 hash alike, as do all NaNs, since they print and compare alike.
namespace MathHash
{

inline uint32_t Bits(float f)
{
    if (f == 0.0f) return 0;
    if (std::isnan(f)) return 0x7FC00000u;
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

inline int32_t Combine(std::initializer_list<float> values)
{
    uint32_t h = 2166136261u;
    for (float v : values)
    {
        h ^= Bits(v);
        h *= 16777619u;
        h ^= h >> 15;
    }
    return static_cast<int32_t>(h);
}

} // namespace MathHash

} // namespace Engine
