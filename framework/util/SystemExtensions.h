#pragma once
// SystemExtensions: list functions (sorted insertion, shuffle, queue and stack removal, conversions), range tests,
// number conversions that clamp and warn, a byte-sum checksum, and date-times as seconds or milliseconds since the
// Unix epoch in local time. The hash-table reads of the namespace are in SystemExtensionsReads.h (included below).

#include "engine/base/ArrayList.h"
#include "engine/base/Exception.h"
#include "engine/base/Value.h"
#include "engine/runtime/Random.h"
#include "framework/util/DateTime.h"

#include <cstdint>
#include <list>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

namespace QBTools::SystemExtensions
{

// --- Lists ---

// Inserts `item` into a list sorted ascending by T's operator<: after an equal last element, before an equal first
// one, and in between before whichever equal element the binary search meets.
template <class T>
void AddSorted(std::vector<T>& list, T item)
{
    const auto compare = [](const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); };
    if (list.empty() || compare(list.back(), item) <= 0)
    {
        list.push_back(std::move(item));
        return;
    }
    if (compare(list.front(), item) >= 0)
    {
        list.insert(list.begin(), std::move(item));
        return;
    }
    // The runtime's binary search: the index of a hit, else the index of the first greater element.
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(list.size()) - 1;
    while (lo <= hi)
    {
        const std::ptrdiff_t mid = lo + ((hi - lo) >> 1);
        const int order = compare(list[static_cast<size_t>(mid)], item);
        if (order == 0)
        {
            lo = mid;
            break;
        }
        if (order < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    list.insert(list.begin() + lo, std::move(item));
}

// Shuffles in place with the engine's shared random source: count - 1 draws, none for 0 or 1 element.
template <class T>
void Randomize(std::vector<T>& list)
{
    auto n = static_cast<int32_t>(list.size());
    while (n > 1)
    {
        const int32_t k = Engine::Random::Range(0, n);
        --n;
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
}

namespace detail
{
[[noreturn]] void ThrowEmpty(const char* operation);
} // namespace detail

// Removes and returns the first element. An empty list throws InvalidOperationException.
template <class T>
T Dequeue(std::vector<T>& list)
{
    if (list.empty()) detail::ThrowEmpty("Dequeue");
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
}
template <class T>
T Dequeue(std::list<T>& list)
{
    if (list.empty()) detail::ThrowEmpty("Dequeue");
    T first = std::move(list.front());
    list.pop_front();
    return first;
}
// Removes and returns the last element. An empty list throws InvalidOperationException.
template <class T>
T Pop(std::vector<T>& list)
{
    if (list.empty()) detail::ThrowEmpty("Pop");
    T last = std::move(list.back());
    list.pop_back();
    return last;
}
template <class T>
T Pop(std::list<T>& list)
{
    if (list.empty()) detail::ThrowEmpty("Pop");
    T last = std::move(list.back());
    list.pop_back();
    return last;
}

// A new map from each index to the element at it.
template <class T>
std::map<int32_t, T> ToDictionary(const std::vector<T>& list)
{
    std::map<int32_t, T> map;
    for (size_t i = 0; i < list.size(); ++i)
        map.emplace(static_cast<int32_t>(i), list[i]);
    return map;
}

// A new list of the same length and order, each element unboxed as a T (InvalidCastException for another type).
template <class T>
std::vector<T> ToList(const Engine::ArrayList& list)
{
    std::vector<T> typed;
    typed.reserve(list.Count());
    for (const Engine::Value& item : list)
        typed.push_back(item.As<T>());
    return typed;
}

// True when `reference` holds a T equal to `v` (an enumeration of another type with the same number is not).
template <class T>
bool EqualsEnum(const Engine::Value& reference, T v)
{
    return reference.Is<T>() && reference.As<T>() == v;
}

// True when the collection exists and 0 <= index < its count.
template <class C>
bool IsInRange(const C& collection, int32_t index)
{
    if constexpr (requires { collection.IsNull(); })
    {
        if (collection.IsNull()) return false;
    }
    size_t count;
    if constexpr (requires { collection.Count(); })
        count = static_cast<size_t>(collection.Count());
    else if constexpr (requires { collection.Length(); })
        count = static_cast<size_t>(collection.Length());
    else
        count = std::size(collection);
    return index >= 0 && static_cast<size_t>(index) < count;
}
template <class C>
bool IsInRange(const C* collection, int32_t index)
{
    return collection != nullptr && IsInRange(*collection, index);
}

// --- Numbers ---

bool IsBetween(float value, float min, float max);
bool IsBetween(double value, double min, double max);
bool IsBetween(float value, float min, float max, bool exclusive);
bool IsBetween(double value, double min, double max, bool exclusive);
bool IsBetween(float value, float min, float max, bool minExclusive, bool maxExclusive);
bool IsBetween(double value, double min, double max, bool minExclusive, bool maxExclusive);
// |a - b| <= precision.
bool MoreOrLessEquals(float a, float b, float precision);
bool MoreOrLessEquals(double a, double b, double precision);

// The fixed-point integer of `value` with `decimals` digits (0 to 9): value x 10^decimals rounded once, ties to the
// even integer ((2.5, 0) -> 2, (0.29, 2) -> 29). A negative count counts as 0; NaN gives 0 and results beyond the int
// range clamp to it.
int32_t ToInt(float value, int32_t decimals);
// value / 10^decimals in single precision; decimals of 0 or less divide by 1.
float ToFloat(int32_t value, int32_t decimals);
// Clamped to 0..255; out-of-range values log "byte underflow - " or "byte overflow - " and the value under "Warning".
uint8_t ToByte(int32_t value);
uint8_t ToByte(int16_t value);
// Clamped to -32768..32767 with the warnings "short underflow - " and "short overflow - ".
int16_t ToShort(int32_t value);
bool ToBool(int32_t value);
bool ToBool(uint8_t value);
int32_t ToInt(bool value);
uint8_t ToByte(bool value);
// The bytes of the list's tagged binary form (typed), each 0..255, summed in wrapping 32-bit arithmetic; 0 for a
// null list.
int32_t Checksum(const Engine::ArrayList& list);

// --- Date-times ---

// 1970-01-01 00:00:00 UTC as a local reading, computed once at the first use from the device's time zone.
const DateTime& DateOrigine();
// (dateTime - origin) in seconds or milliseconds, with fractions.
double TotalSeconds(const DateTime& dateTime);
double TotalSeconds(const DateTime& dateTime, const DateTime& origin);
double TotalMilliseconds(const DateTime& dateTime);
double TotalMilliseconds(const DateTime& dateTime, const DateTime& origin);
// origin + the amount rounded to whole milliseconds, halves away from zero. NaN counts as 0; a result outside the
// date range logs an "Error" line and is clamped to the range.
DateTime ToDateTimeFromSeconds(double seconds);
DateTime ToDateTimeFromSeconds(double seconds, const DateTime& origin);
DateTime ToDateTimeFromMilliseconds(double milliseconds);
DateTime ToDateTimeFromMilliseconds(double milliseconds, const DateTime& origin);

} // namespace QBTools::SystemExtensions

#include "framework/util/SystemExtensionsReads.h"
