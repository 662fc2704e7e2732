#pragma once
// Rand: a small multiply-with-carry generator with two seeds of its own, apart from every other random source.
// Main thread only.

#include <cstdint>

namespace QBTools
{

class Rand
{
public:
    static constexpr uint32_t c_InitialSeedA = 521288629;
    static constexpr uint32_t c_InitialSeedB = 362436069;

    static void SetSeed(uint32_t seedA, uint32_t seedB);
    static void GetSeed(uint32_t& seedA, uint32_t& seedB);

    // Advances both seeds and answers a float of [0, 1] (1 only where the float rounding reaches it).
    static float GetRandomNumber();
    // (upperBound - lowerBound) x GetRandomNumber() + lowerBound.
    static float GetRandomNumber(float lowerBound, float upperBound);
    // The float form on the two bounds, rounded down.
    static int32_t GetRandomNumber(int32_t lowerBound, int32_t upperBound);

    static void ResetForTests();
};

} // namespace QBTools
