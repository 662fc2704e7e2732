#pragma once
// EngineExtensions, colours: per-channel blending of a base colour with a blend colour in the modes of
// EColorBlendMode (float colours, 32-bit colours and arrays of either), grey levels, brightness limiting, equality
// with or without alpha, packing into integers and colour codes in text.
//
// Blending: r, g and b take the mode's formula (Replace takes the blend channel). Alpha takes the blend alpha in
// Replace, TaintChangeDouble and TaintChange when `operateAlpha`, always the base alpha in TaintLessHalf and TaintLess,
// and the mode's formula in the other modes when `operateAlpha`; otherwise the base alpha. Byte results are the low
// 8 bits of the integer result; an integer division by zero gives 0. The float forms do not clamp.

#include "engine/base/Color.h"
#include "engine/base/Color32.h"
#include "engine/base/Ptr.h"
#include "engine/resources/Texture2D.h"
#include "framework/util/EColorBlendMode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools::EngineExtensions
{

Engine::Color32 Blend(const Engine::Color32& color, const Engine::Color32& blendColor, EColorBlendMode mode,
                      bool operateAlpha);
Engine::Color Blend(const Engine::Color& color, const Engine::Color& blendColor, EColorBlendMode mode,
                    bool operateAlpha);
// A new array of the same length, each element blended with the one blend colour.
std::vector<Engine::Color> Blend(const std::vector<Engine::Color>& colors, const Engine::Color& blendColor,
                                 EColorBlendMode mode, bool operateAlpha);
std::vector<Engine::Color32> Blend(const std::vector<Engine::Color32>& colors, const Engine::Color32& blendColor,
                                   EColorBlendMode mode, bool operateAlpha);
// A new texture of the base's size, each pixel blended (byte formulas) with the blend texture's pixel at the same
// index, or with one colour. Null for a missing texture (reported) and for textures of different sizes. The base
// texture is left unchanged.
Engine::Ptr<Engine::Texture2D> Blend(const Engine::Ptr<Engine::Texture2D>& texture,
                                     const Engine::Ptr<Engine::Texture2D>& blendTexture, EColorBlendMode mode,
                                     bool operateAlpha);
Engine::Ptr<Engine::Texture2D> Blend(const Engine::Ptr<Engine::Texture2D>& texture, const Engine::Color32& blendColor,
                                     EColorBlendMode mode, bool operateAlpha);

// 0.21 r + 0.72 g + 0.07 b in single precision, cut toward zero and limited by ApplyByte.
uint8_t Grayscale(const Engine::Color32& color);
// The value when below 256, else 255, as its low 8 bits.
uint8_t ApplyByte(int value);
inline int FastMultiplyBy255(int v)
{
    return v * 255;
}
// (v + (v >> 8) + 1) >> 8: v / 255, exact for multiples of 255.
inline int FastDivideBy255(int v)
{
    return (v + (v >> 8) + 1) >> 8;
}

// r, g and b equal, and a too when `considerAlpha`. Float colours are compared as 32-bit colours.
bool Equals(const Engine::Color32& a, const Engine::Color32& b, bool considerAlpha);
bool Equals(const Engine::Color& a, const Engine::Color& b, bool considerAlpha);
// Scales r, g and b so that their length sqrt(r^2 + g^2 + b^2) lies in [minBright, maxBright] (unit length when the
// bound is 1e-5 or less). A colour of length 1e-6 or less, or already in range, is returned unchanged; alpha stays.
Engine::Color AdjustLit(const Engine::Color& c, float minBright, float maxBright);

// r, g, b, a as four integers.
std::vector<int32_t> ToIntArray(const Engine::Color32& color);
std::vector<int32_t> ToIntArray(const Engine::Color& color);
// 0xRRGGBBAA (r in the top byte); ToColor32 is the inverse.
int32_t ToInt(const Engine::Color32& color);
int32_t ToInt(const Engine::Color& color);
// "^C" or "#" followed by r, g, b, a as two upper-case hexadecimal digits each ("#FF080080").
std::string ToCaretColorCode(const Engine::Color32& color);
std::string ToCaretColorCode(const Engine::Color& color);
std::string ToHexColorCode(const Engine::Color32& color);
std::string ToHexColorCode(const Engine::Color& color);
// "<color=#RRGGBBAA>text</color>".
std::string FormatColorTag(std::string_view text, const Engine::Color& color);
// "0" and the text when it is one character long, else the text.
std::string EnsureTwoDigits(std::string_view text);

} // namespace QBTools::EngineExtensions
