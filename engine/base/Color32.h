#pragma once
// Engine::Color32: an RGBA colour of bytes. Converts implicitly to and from Color: to bytes by clamping each channel to
// [0, 1], scaling by 255 and rounding halves to even (NaN gives 0); back by dividing by 255.

#include "engine/base/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct Color32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // Channel 0 (r) to 3 (a); any other index throws IndexOutOfRangeException.
    uint8_t& operator[](int index);
    uint8_t operator[](int index) const;

    // Each channel a + (b - a) * t, cut toward zero; `t` is clamped to [0, 1].
    static Color32 Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // As Lerp with `t` unclamped; channels that leave [0, 255] are clamped to it.
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

    // "RGBA(255, 0, 0, 255)"; a format applies to each channel.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    int32_t GetHashCode() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                                    static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(a) << 24);
    }

    friend bool operator==(const Color32& x, const Color32& y) = default;

private:
    static uint8_t ToByte(float channel);
};

} // namespace Engine
