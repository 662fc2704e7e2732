#pragma once
// Deterministic scalar math for the generator: only IEEE additions, multiplications, divisions and square roots,
// so every machine and every optimisation level gives the same bits (the C library's sin and exp may differ).

#include <cmath>
#include <cstdint>

namespace QuorvaneArt
{

inline constexpr double c_Pi = 3.14159265358979323846;
inline constexpr double c_TwoPi = 6.28318530717958647692;

// Sine of x radians, accurate to about 1e-15 over |x| < 1e6.
double Sin(double x);
// Cosine of x radians.
double Cos(double x);
// e to the power x; 0 below -700, clamped above 700.
double Exp(double x);
// Natural logarithm of x > 0 (0 for x <= 0).
double Log(double x);
// Hyperbolic tangent, for soft clipping.
double Tanh(double x);
// 2 to the power x (x may be fractional): note pitches.
double Exp2(double x);

inline double Clamp(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
inline double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}
inline double Smooth(double t)
{
    t = Clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Largest integer not above v, as an int; v is expected within the int range.
inline int FloorInt(double v)
{
    const int i = static_cast<int>(v);
    return (static_cast<double>(i) > v) ? i - 1 : i;
}
inline int CeilInt(double v)
{
    const int i = static_cast<int>(v);
    return (static_cast<double>(i) < v) ? i + 1 : i;
}

// A small fast generator (SplitMix64): every picture and sound seeds its own from the set's seed and its path,
// so the files do not depend on the order in which they are made.
class Rng
{
public:
    explicit Rng(uint64_t seed) : m_State(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform integer in [lo, hi].
    int Int(int lo, int hi)
    {
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
        return static_cast<int>(lo + static_cast<int64_t>(Next() % span));
    }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t m_State;
};

// FNV-1a of a text, to seed a file's generator from its path.
uint64_t HashText(const char* text);

} // namespace QuorvaneArt
