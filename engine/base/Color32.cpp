/*
 * Converts, indexes, blends and prints a colour of four bytes. The two ways into a byte differ:
 * ToByte rounds a float channel, while LerpChannel cuts the blended value, so a blend of Color32
 * values can differ by one from a blend done in Color.
 */
#include "engine/base/Color32.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"

namespace Engine
{

namespace
{

uint8_t LerpChannel(uint8_t from, uint8_t to, float t)
{
    // The byte difference is taken as int and may be negative: 200 to 100 at t 0.25 gives 200 - 25
    // = 175.
    const float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
    // Clamped before narrowing, because an unclamped t can leave the byte range and 300 would wrap
    // to 44.
    return static_cast<uint8_t>(Mathf::Clamp(Number::ToInt32(static_cast<double>(value)), 0, 255));
}

} // namespace

// Clamping first keeps the product within 0 to 255; 0.5 gives 127.5, which rounds to 128.
uint8_t Color32::ToByte(float channel)
{
    // RoundToInt maps NaN (which Clamp01 lets through) to 0.
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

uint8_t& Color32::operator[](int index)
{
    switch (index)
    {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    case 3:
        return a;
    default:
        throw IndexOutOfRangeException("Invalid Color32 index(" + Number::ToString(static_cast<int32_t>(index)) + ")!");
    }
}

uint8_t Color32::operator[](int index) const
{
    return const_cast<Color32&>(*this)[index];
}

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t)
{
    return {LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t), LerpChannel(a.a, b.a, t)};
}

std::string Color32::ToString() const
{
    return ToString("");
}

std::string Color32::ToString(std::string_view format) const
{
    const auto channel = [format](uint8_t v) { return Number::Format(static_cast<uint32_t>(v), format); };
    return "RGBA(" + channel(r) + ", " + channel(g) + ", " + channel(b) + ", " + channel(a) + ")";
}

} // namespace Engine
