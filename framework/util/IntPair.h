#pragma once
// IntPair: the pair of two 32-bit integers (the screen resolution, message coordinates), with a direct integer
// equality and an addition. Hash and text form are those of Pair<int, int>.

#include "engine/base/Ptr.h"
#include "framework/util/Pair.h"

#include <cstdint>

namespace QBTools
{

class IntPair : public Pair<int32_t, int32_t>
{
public:
    IntPair() = default;
    IntPair(int32_t a, int32_t b) : Pair(a, b) {}
    IntPair(const IntPair& other) : Pair(other) {}

    using Pair::Equals;
    bool Equals(const Pair<int32_t, int32_t>* other) const override
    {
        return other != nullptr && m_A == other->A() && m_B == other->B();
    }

    // A new pair of the member sums, wrapping in 32 bits.
    friend Engine::Ptr<IntPair> operator+(const IntPair& p1, const IntPair& p2)
    {
        const auto add = [](int32_t x, int32_t y)
        { return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y)); };
        return Engine::Ptr<IntPair>(Engine::New<IntPair>(add(p1.A(), p2.A()), add(p1.B(), p2.B())));
    }
};

} // namespace QBTools
