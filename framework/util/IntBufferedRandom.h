#pragma once
// IntBufferedRandom: a random bag of integers with range fills (see BufferedRandom.h).

#include "framework/util/BufferedRandom.h"

namespace QBTools
{

class IntBufferedRandom : public BufferedRandom<int>
{
public:
    // AddValue(v, occurenceCount) for every v of [min, max).
    void AddValueRange(int min, int max, int occurenceCount = 1);
    // Every v of [min, max) with an occurrence count shaped like a bell whose top (maxOccurenceCount) sits at the
    // relative position gaussianCenter (clamped to [0.1, 0.9]); the ends get 1. Fewer than two values: one each.
    void AddGaussianValueRange(int min, int max, int maxOccurenceCount = 100, float gaussianCenter = 0.5f);
};

} // namespace QBTools
