/*
 * Draws numbers from one process-wide xorshift state, or from an installed source in its place.
 * The integer, float and vector draws all come down to RandomState::Next, so a seed or a scripted
 * source fixes the sequence, and a draw by one caller moves it on for the others. The vector draws
 * retry until a point fits, so the count of raw numbers they take varies.
 */
#include "engine/runtime/Random.h"

#include <cmath>

namespace Engine
{

namespace
{
struct RandomState
{
    uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
    std::function<uint32_t()> source;

    void Seed(uint32_t seed)
    {
        // Spread the seed over the four words (the multiplier is the one of the classic MT seeding).
        x = seed;
        y = x * 1812433253u + 1;
        z = y * 1812433253u + 1;
        w = z * 1812433253u + 1;
        // A xorshift state of four zeros would yield zeros for ever.
        if ((x | y | z | w) == 0)
            w = 1;
    }
    uint32_t Next()
    {
        // The four words stand still while a source is installed, and the built-in sequence goes
        // on from there once it is removed.
        if (source)
            return source();
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

RandomState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static RandomState* state = []
    {
        auto* s = new RandomState();
        s->Seed(0x5EED1234u);
        return s;
    }();
    return *state;
}
} // namespace

void Random::InitState(uint32_t seed) { State().Seed(seed); }

int32_t Random::Range(int32_t min, int32_t maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    // Widened to 64 bits because the span can reach 4294967295, too much for int32_t. Range(3, 6)
    // with a raw 10 has span 3 and returns 3 + 10 % 3 = 4.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(State().Next() % span));
}

float Random::Value()
{
    // 23 bits over [0, 1] inclusive.
    return static_cast<float>(State().Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 Random::InsideUnitSphere()
{
    while (true)
    {
        // Points of the cube outside the sphere are thrown away, which keeps the rest evenly
        // spread; about 52% are kept. A scripted source has to reach a point inside: one stuck at
        // 0 gives (-1, -1, -1) each time and the loop does not end.
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f)
            return p;
    }
}

Vector3 Random::OnUnitSphere()
{
    while (true)
    {
        const Vector3 p = InsideUnitSphere();
        const float m = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Too close to the centre, the division would magnify rounding or divide by 0, so another
        // point is drawn.
        if (m > 1e-4f)
            return Vector3(p.x / m, p.y / m, p.z / m);
    }
}

Vector2 Random::InsideUnitCircle()
{
    while (true)
    {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f)
            return p;
    }
}

void Random::SetSource(std::function<uint32_t()> source) { State().source = std::move(source); }

void Random::ResetForTests()
{
    State().source = nullptr;
    State().Seed(0x5EED1234u);
}

} // namespace Engine
