#pragma once
// QBLehmer: a Lehmer generator (seed = seed x 48271 mod 2147483647, the product taken in 64 bits). Each step's result
// is the new seed, so from a seed in [1, 2147483646] the results stay in that range. Lehmer.h holds the shared one.

#include "framework/core/QBObject.h"

#include <cstdint>

namespace QBTools
{

class QBLehmer : public QBObject
{
public:
    static constexpr uint32_t c_MultipliantTerm = 48271;
    static constexpr uint32_t c_Mod = 2147483647;

    // Seeded from the engine's float random range [1, 2^31].
    QBLehmer();

    // Advances and answers the new seed.
    int32_t IntValue();
    // Advances and answers the new seed x 2^-31 as a float: [0, 1], exactly 1 from 2147483584 up (float rounding).
    float FloatValue();
    // min when min >= max; otherwise advances and answers min + new seed mod (max - min).
    int32_t Range(int32_t min, int32_t max);
    // min when min >= max; otherwise advances and answers a uniform value of [min, max): for (0, 1), FloatValue mod 1.
    float Range(float min, float max);

    int32_t Seed() const { return static_cast<int32_t>(m_Seed); }
    // Refuses a seed that would make the generator answer 0 for ever (0 or less, or the modulus itself) with the
    // "Error" line "Lehmer.Seed failed - 0 is a forbidden seed value!"; the seed is kept then.
    void SetSeed(int32_t seed);
    uint32_t SeedAsUint() const { return m_Seed; }
    // Any value, unchecked.
    void SetSeedAsUint(uint32_t seed) { m_Seed = seed; }

    // One step from `seed`: (seed x 48271) mod 2147483647.
    static uint32_t Next(uint32_t seed) { return static_cast<uint32_t>(uint64_t{seed} * c_MultipliantTerm % c_Mod); }
    // The forms on a fresh step result.
    static float ToFloat(uint32_t value);
    static float ToUnitRange(uint32_t value, float min, float max);

private:
    uint32_t m_Seed = 1;
};

} // namespace QBTools
