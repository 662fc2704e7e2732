#pragma once
// The few bytes of a key or a short text, copied and tested without a call into the C library: overlapping loads and
// stores of the widest size that fits, never outside the bytes given.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace QBTools
{

inline void SmallCopy(void* to, const void* from, size_t count)
{
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    if (count > 16)
    {
        std::memcpy(d, s, count);
        return;
    }
    if (count >= 8)
    {
        uint64_t head, tail;
        std::memcpy(&head, s, 8);
        std::memcpy(&tail, s + count - 8, 8);
        std::memcpy(d, &head, 8);
        std::memcpy(d + count - 8, &tail, 8);
    }
    else if (count >= 4)
    {
        uint32_t head, tail;
        std::memcpy(&head, s, 4);
        std::memcpy(&tail, s + count - 4, 4);
        std::memcpy(d, &head, 4);
        std::memcpy(d + count - 4, &tail, 4);
    }
    else if (count > 0)
    {
        const unsigned char first = s[0], middle = s[count / 2], last = s[count - 1];
        d[0] = first;
        d[count / 2] = middle;
        d[count - 1] = last;
    }
}

// Whether no byte of [p, p + count) is above 0x7F.
inline bool AllAscii(const void* bytes, size_t count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    if (count >= 8)
    {
        uint64_t any = 0, word;
        for (size_t i = 0; i + 8 <= count; i += 8)
        {
            std::memcpy(&word, p + i, 8);
            any |= word;
        }
        std::memcpy(&word, p + count - 8, 8);
        return ((any | word) & kHigh) == 0;
    }
    if (count >= 4)
    {
        uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + count - 4, 4);
        return ((head | tail) & 0x80808080u) == 0;
    }
    unsigned char any = 0;
    for (size_t i = 0; i < count; ++i)
        any |= p[i];
    return any < 0x80;
}

} // namespace QBTools
