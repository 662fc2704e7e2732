#pragma once
// EnumBufferedRandom<V>: an integer bag whose draws are read as members of the enumeration V.

#include "framework/util/IntBufferedRandom.h"

#include <type_traits>

namespace QBTools
{

template <class V>
class EnumBufferedRandom : public IntBufferedRandom
{
    static_assert(std::is_enum_v<V>);

public:
    void AddValue(V value, int occurrenceCount = 1, bool addToCurrentCycle = false)
    {
        IntBufferedRandom::AddValue(static_cast<int>(value), occurrenceCount, addToCurrentCycle);
    }
    using IntBufferedRandom::AddValue;

    V DrawEnum() { return static_cast<V>(DrawValue()); }
};

} // namespace QBTools
