#pragma once
// The engine's shared random source: seedable and injectable (tests install a scripted source).

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <cstdint>
#include <functional>

namespace Engine
{

class Random
{
public:
    // Reseeds the built-in generator (xorshift128).
    static void InitState(uint32_t seed);
    // [min, maxExclusive) for integers; min when maxExclusive <= min. Floats: [min, max] inclusive.
    static int32_t Range(int32_t min, int32_t maxExclusive);
    static float Range(float min, float max);
    // [0, 1] inclusive.
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();

    // Replaces the source of raw 32-bit numbers; an empty function restores the built-in generator.
    static void SetSource(std::function<uint32_t()> source);
    static void ResetForTests();
};

} // namespace Engine
