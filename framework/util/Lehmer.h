#pragma once
// Lehmer: the framework's shared seedable generator (a QBLehmer made on first use) with a stack of saved seeds.
// The sheet-row helpers and the map play draw uniform values of [0, 1) from it with Range(0.0f, 1.0f).
//
//   Lehmer::PushSeed();
//   Lehmer::SetSeed(1234);      // a reproducible run of draws
//   ...
//   Lehmer::PopStack();         // back to the draws as they were
//
// Main thread only.

#include "framework/util/QBLehmer.h"

#include <cstdint>

namespace QBTools
{

class Lehmer
{
public:
    // See QBLehmer for each form.
    static int32_t IntValue();
    static float FloatValue();
    static int32_t Range(int32_t min, int32_t max);
    static float Range(float min, float max);

    static int32_t Seed();
    // Through QBLehmer::SetSeed (0 or less is refused and logged).
    static void SetSeed(int32_t seed);

    // Saves the current seed.
    static void PushSeed();
    // Restores the last saved seed; an empty stack logs "Lehmer.PopSeed() failed - The seed stack is empty!" under
    // "Error" and keeps the seed.
    static void PopStack();
    static int StackCount();

    // The shared generator.
    static QBLehmer& Instance();

    static void ResetForTests();
};

} // namespace QBTools
