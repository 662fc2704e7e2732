/*
 * Steps two 16-bit multiply-with-carry generators held in one static seed pair and joins their
 * outputs into 32 bits; the bounded forms scale that same draw.
 */
#include "framework/util/Rand.h"

#include "engine/base/Number.h"

#include <cmath>

namespace QBTools
{

namespace
{
struct RandSeeds
{
    uint32_t a = Rand::c_InitialSeedA;
    uint32_t b = Rand::c_InitialSeedB;
};

RandSeeds& Seeds()
{
    static RandSeeds seeds;
    return seeds;
}
} // namespace

void Rand::SetSeed(uint32_t seedA, uint32_t seedB)
{
    Seeds() = RandSeeds{seedA, seedB};
}

void Rand::GetSeed(uint32_t& seedA, uint32_t& seedB)
{
    seedA = Seeds().a;
    seedB = Seeds().b;
}

float Rand::GetRandomNumber()
{
    RandSeeds& s = Seeds();
    // The low half of each seed is the current value, the high half the carry added to the next
    // product.
    s.a = 36969u * (s.a & 0xFFFFu) + (s.a >> 16);
    s.b = 18000u * (s.b & 0xFFFFu) + (s.b >> 16);
    const uint32_t r = (s.a << 16) + s.b;
    return static_cast<float>(r) * (1.0f / 4294967296.0f);
}

float Rand::GetRandomNumber(float lowerBound, float upperBound)
{
    return (upperBound - lowerBound) * GetRandomNumber() + lowerBound;
}

int32_t Rand::GetRandomNumber(int32_t lowerBound, int32_t upperBound)
{
    // Rounding goes down for negatives too: with bounds -3 and 3, a draw of 0.4 gives -0.6, then
    // -1.
    const float value = GetRandomNumber(static_cast<float>(lowerBound), static_cast<float>(upperBound));
    return Engine::Number::ToInt32(std::floor(static_cast<double>(value)));
}

void Rand::ResetForTests()
{
    Seeds() = RandSeeds{};
}

} // namespace QBTools
