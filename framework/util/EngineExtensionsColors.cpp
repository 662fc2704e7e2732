/*
 * Blends colours channel by channel, in integer arithmetic for Color32 and in floating point for
 * Color, and converts colours to integers and text. Each single-colour Blend screens the mode,
 * works out the grey of both colours once, then sends each channel through BlendByte or BlendFloat
 * and settles alpha by its own rules. The array forms loop over the single-colour forms, and both
 * texture forms go through BlendPixels and so use the byte formulas. The Color overloads for
 * packing, codes and equality convert to Color32 first, so the two kinds agree. No state is kept
 * between calls.
 */
#include "framework/util/EngineExtensionsColors.h"

#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools::EngineExtensions
{

using Engine::Color;
using Engine::Color32;
using Engine::Mathf;

namespace
{
bool IsKnownMode(EColorBlendMode mode)
{
    // The range test relies on Replace and Exclusion being the lowest and highest values with no
    // gap between them. A mode added after Exclusion is treated as unknown until this bound moves.
    const auto value = static_cast<int>(mode);
    return value >= static_cast<int>(EColorBlendMode::Replace) && value <= static_cast<int>(EColorBlendMode::Exclusion);
}

// Modes whose alpha is the blend colour's (with operateAlpha) rather than a formula.
bool TakesBlendAlpha(EColorBlendMode mode)
{
    return mode == EColorBlendMode::Replace || mode == EColorBlendMode::TaintChangeDouble ||
           mode == EColorBlendMode::TaintChange;
}

// Modes that always keep the base alpha.
bool KeepsBaseAlpha(EColorBlendMode mode)
{
    return mode == EColorBlendMode::TaintLessHalf || mode == EColorBlendMode::TaintLess;
}

// Integer division, truncating toward zero; a zero divisor gives 0.
int Div(int a, int b)
{
    return b == 0 ? 0 : a / b;
}

uint8_t Low8(int v)
{
    // The cast to unsigned makes the mask well defined for negative values too: -56 gives 200, and
    // 300 gives 44. Results that must stop at 255 have to pass through ApplyByte before they get
    // here.
    return static_cast<uint8_t>(static_cast<unsigned>(v) & 0xFFu);
}

// One channel with the byte formulas: x the base channel, y the blend channel, greys of the two colours.
int BlendByte(int x, int y, EColorBlendMode mode, int greyBase, int greyBlend)
{
    // D scales a product of two channels back to the byte range, and C caps a result at 255. C has
    // no lower limit, so a negative value wraps to its low 8 bits.
    const auto D = FastDivideBy255;
    const auto C = [](int v) { return static_cast<int>(ApplyByte(v)); };
    // lo looks at the base channel and hi at the blend channel, so the two gates are not opposites
    // of each other. Overlay uses 1 - lo for its second half instead of hi.
    const int lo = x < 128 ? 1 : 0;
    const int hi = y >= 128 ? 1 : 0;
    switch (mode)
    {
    case EColorBlendMode::Replace:
        return y;
    case EColorBlendMode::TaintChangeDouble:
        // The doubling can pass 255, hence the cap: y 200 with greyBase 200 gives 80000, D makes
        // it 313 and C returns 255. With y 100 the result is 156.
        return C(D(y * 2 * greyBase));
    case EColorBlendMode::TaintLessHalf:
        // A blend grey of 0 gives 0 through Div. With x 100 and greyBlend 100, 25500 / 200 gives
        // 127.
        return C(Div(x * 255, 2 * greyBlend));
    case EColorBlendMode::TaintChange:
        return D(y * greyBase);
    case EColorBlendMode::TaintLess:
        return C(Div(x * 255, greyBlend));
    case EColorBlendMode::Darken:
        return x < y ? x : y;
    case EColorBlendMode::Multiply:
        return D(x * y);
    case EColorBlendMode::Divide:
        return C(Div(x * 255, y));
    case EColorBlendMode::ColorBurn:
        return 255 - Div((255 - x) * 255, y < 2 ? y : 2);
    case EColorBlendMode::LinearBurn:
        return x + y - 255;
    case EColorBlendMode::Lighten:
        return x > y ? x : y;
    case EColorBlendMode::Screen:
        // Multiplies the distances from white and inverts the result: x 200 and y 100 give 55 *
        // 155 = 8525, D makes it 33, and the channel becomes 222.
        return 255 - D((255 - x) * (255 - y));
    case EColorBlendMode::ColorDodge:
        return D(x * (255 - y));
    case EColorBlendMode::LinearDodge:
        return C(x + y);
    case EColorBlendMode::Overlay:
        // Dark base channels are multiplied, light ones screened: with y 200, x 100 gives D(40000)
        // = 156 and x 200 gives 255 - D(109 * 55) = 232. At x 255 the factor is -1, D rounds the
        // negative product down to -1 and the sum is 256, so the cap is needed.
        return C(lo * D(2 * x * y) + (1 - lo) * (255 - D((509 - 2 * x) * (255 - y))));
    case EColorBlendMode::SoftLight:
        return C(lo * D(x * (y + 127)) + hi * (255 - D((382 - y) * (255 - x))));
    case EColorBlendMode::HardLight:
        // The second term has the form of Overlay's with the channels exchanged, so here y 255
        // makes the factor -1 and can push the sum to 256 before the cap.
        return C(lo * D(2 * x * y) + hi * (255 - D((509 - 2 * y) * (255 - x))));
    case EColorBlendMode::VividLight:
        // Both quotients are computed whatever the gates say. At y 127 the second divisor is 0, so
        // Div is needed here in place of a plain division.
        return C(lo * Div(x * 255, 255 - 2 * y) + hi * (255 - Div((255 - x) * 255, 2 * y - 254)));
    case EColorBlendMode::LinearLight:
        return C(lo * (x + 2 * y - 255) + hi * (x + 2 * y - 254));
    case EColorBlendMode::PinLight:
    {
        const int twiceY = 2 * y;
        return C(lo * (x < twiceY ? x : twiceY) + hi * (x > twiceY - 254 ? x : twiceY - 254));
    }
    case EColorBlendMode::Difference:
        return x > y ? x - y : y - x;
    case EColorBlendMode::Exclusion:
        // Both channels are measured from 127, so a base of 127 stays 127 for any blend value.
        // With x 255 and y 0 the product is -32512, D gives -128 and the result is 255.
        return 127 - D((y - 127) * (2 * x - 254));
    }
    // Both Blend callers turn away unknown modes first; this return covers a value that matches no
    // case.
    return x;
}

// One channel with the float formulas. Both terms of a gated formula are always evaluated, so a term that is
// infinite or NaN spreads to the result even when its gate is 0.
float BlendFloat(float x, float y, EColorBlendMode mode, float greyBase, float greyBlend)
{
    // The gates mirror those of BlendByte: lo tests the base channel, hi the blend channel, with
    // 0.5 itself on the low side of both.
    const float lo = x <= 0.5f ? 1.0f : 0.0f;
    const float hi = y > 0.5f ? 1.0f : 0.0f;
    switch (mode)
    {
    case EColorBlendMode::Replace:
        return y;
    case EColorBlendMode::TaintChangeDouble:
        return y * 2.0f * greyBase;
    case EColorBlendMode::TaintLessHalf:
        // There is no counterpart to Div here: a blend grey of 0 gives infinity, or NaN when x is
        // 0 as well.
        return x / (2.0f * greyBlend);
    case EColorBlendMode::TaintChange:
        return y * greyBase;
    case EColorBlendMode::TaintLess:
        return x / greyBlend;
    case EColorBlendMode::Darken:
        return Mathf::Min(x, y);
    case EColorBlendMode::Multiply:
        return x * y;
    case EColorBlendMode::Divide:
        return x / y;
    case EColorBlendMode::ColorBurn:
        return 1.0f - (1.0f - x) / Mathf::Min(y, 0.01f);
    case EColorBlendMode::LinearBurn:
        return x + y - 1.0f;
    case EColorBlendMode::Lighten:
        return Mathf::Max(x, y);
    case EColorBlendMode::Screen:
        return 1.0f - (1.0f - x) * (1.0f - y);
    case EColorBlendMode::ColorDodge:
        return x * (1.0f - y);
    case EColorBlendMode::LinearDodge:
        return x + y;
    case EColorBlendMode::Overlay:
        // With y 0.8, a base of 0.25 gives 2 * 0.25 * 0.8 = 0.4, and a base of 0.75 gives 1 - 0.5
        // * 0.2 = 0.9.
        return lo * 2.0f * x * y + (1.0f - lo) * (1.0f - (2.0f - 2.0f * x) * (1.0f - y));
    case EColorBlendMode::SoftLight:
        return lo * x * (y + 0.5f) + hi * (1.0f - (1.0f - x) * (1.5f - y));
    case EColorBlendMode::HardLight:
        return lo * 2.0f * x * y + hi * (1.0f - (1.0f - x) * (2.0f - 2.0f * y));
    case EColorBlendMode::VividLight:
        return lo * x / (1.0f - 2.0f * y) + hi * (1.0f - (1.0f - x) / (2.0f * y - 1.0f));
    case EColorBlendMode::LinearLight:
        return (lo + hi) * (x + 2.0f * y - 1.0f);
    case EColorBlendMode::PinLight:
        return lo * Mathf::Min(x, 2.0f * y) + hi * Mathf::Max(x, 2.0f * y - 1.0f);
    case EColorBlendMode::Difference:
        return Mathf::Abs(x - y);
    case EColorBlendMode::Exclusion:
        // Equal to x + y - 2xy: 1 with 0 gives 1, 1 with 1 gives 0, and a channel of 0.5 gives 0.5
        // whatever the other is.
        return 0.5f - 2.0f * (x - 0.5f) * (y - 0.5f);
    }
    return x;
}

Color32 PixelAt(const std::vector<uint8_t>& rgba, size_t pixel)
{
    // Pixels are four bytes each in the order r, g, b, a. The index is not checked, so the caller
    // must keep it below size / 4.
    return {rgba[pixel * 4], rgba[pixel * 4 + 1], rgba[pixel * 4 + 2], rgba[pixel * 4 + 3]};
}

// Blends every pixel of `texture` with the colour `blendOf` gives for its index.
template <class BlendOf>
Engine::Ptr<Engine::Texture2D> BlendPixels(const Engine::Texture2D& texture, BlendOf blendOf, EColorBlendMode mode,
                                           bool operateAlpha)
{
    const std::vector<uint8_t>& pixels = texture.Pixels();
    // Results go to a separate buffer and then to a new texture, which leaves the source pixels as
    // they were. blendOf is called once for each pixel index and must accept every index of this
    // texture.
    std::vector<uint8_t> blended(pixels.size());
    for (size_t i = 0; i < pixels.size() / 4; ++i)
    {
        const Color32 c = Blend(PixelAt(pixels, i), blendOf(i), mode, operateAlpha);
        blended[i * 4] = c.r;
        blended[i * 4 + 1] = c.g;
        blended[i * 4 + 2] = c.b;
        blended[i * 4 + 3] = c.a;
    }
    auto result = Engine::Ptr<Engine::Texture2D>(Engine::New<Engine::Texture2D>(texture.Width(), texture.Height()));
    result->SetPixels(blended);
    return result;
}

std::string HexChannels(const Color32& color)
{
    std::string text;
    // The order r, g, b, a is part of the colour code. The "X" format gives no leading zero, so
    // each channel is padded: 255, 128, 0, 128 becomes "FF800080".
    for (const uint8_t channel : {color.r, color.g, color.b, color.a})
        text += EnsureTwoDigits(Engine::Number::Format(static_cast<int32_t>(channel), "X"));
    return text;
}
} // namespace

Color32 Blend(const Color32& color, const Color32& blendColor, EColorBlendMode mode, bool operateAlpha)
{
    if (!IsKnownMode(mode)) return color;
    // The greys come from r, g and b of the whole colour, so they must be known before any single
    // channel is blended.
    const int greyBase = Grayscale(color);
    const int greyBlend = Grayscale(blendColor);
    const auto channel = [&](uint8_t x, uint8_t y) { return Low8(BlendByte(x, y, mode, greyBase, greyBlend)); };
    uint8_t alpha = color.a;
    // The four modes that use the greys are all settled by these two tests, so alpha never goes
    // through a grey formula. A new mode has to be placed in one of the two helpers if its alpha
    // should not follow its channel formula.
    if (TakesBlendAlpha(mode))
        alpha = operateAlpha ? blendColor.a : color.a;
    else if (!KeepsBaseAlpha(mode) && operateAlpha)
        alpha = channel(color.a, blendColor.a);
    return {channel(color.r, blendColor.r), channel(color.g, blendColor.g), channel(color.b, blendColor.b), alpha};
}

Color Blend(const Color& color, const Color& blendColor, EColorBlendMode mode, bool operateAlpha)
{
    if (!IsKnownMode(mode)) return color;
    const float greyBase = color.Grayscale();
    const float greyBlend = blendColor.Grayscale();
    const auto channel = [&](float x, float y) { return BlendFloat(x, y, mode, greyBase, greyBlend); };
    // Same alpha rules as the Color32 form; the two must change together.
    float alpha = color.a;
    if (TakesBlendAlpha(mode))
        alpha = operateAlpha ? blendColor.a : color.a;
    else if (!KeepsBaseAlpha(mode) && operateAlpha)
        alpha = channel(color.a, blendColor.a);
    return {channel(color.r, blendColor.r), channel(color.g, blendColor.g), channel(color.b, blendColor.b), alpha};
}

std::vector<Color> Blend(const std::vector<Color>& colors, const Color& blendColor, EColorBlendMode mode,
                         bool operateAlpha)
{
    std::vector<Color> blended;
    blended.reserve(colors.size());
    for (const Color& color : colors)
        blended.push_back(Blend(color, blendColor, mode, operateAlpha));
    return blended;
}

std::vector<Color32> Blend(const std::vector<Color32>& colors, const Color32& blendColor, EColorBlendMode mode,
                           bool operateAlpha)
{
    std::vector<Color32> blended;
    blended.reserve(colors.size());
    for (const Color32& color : colors)
        blended.push_back(Blend(color, blendColor, mode, operateAlpha));
    return blended;
}

Engine::Ptr<Engine::Texture2D> Blend(const Engine::Ptr<Engine::Texture2D>& texture,
                                     const Engine::Ptr<Engine::Texture2D>& blendTexture, EColorBlendMode mode,
                                     bool operateAlpha)
{
    // The || stops at the first invalid texture, so only one of them is reported per call.
    if (!IsValid(texture, "EngineExtensions.Blend.texture") ||
        !IsValid(blendTexture, "EngineExtensions.Blend.blendTexture"))
        return nullptr;
    // Differing sizes give null without a log line. Equal width and height let one pixel index
    // serve both textures in the lambda below.
    if (texture->Width() != blendTexture->Width() || texture->Height() != blendTexture->Height()) return nullptr;
    const std::vector<uint8_t>& blendPixels = blendTexture->Pixels();
    return BlendPixels(
        *texture, [&](size_t i) { return PixelAt(blendPixels, i); }, mode, operateAlpha);
}

Engine::Ptr<Engine::Texture2D> Blend(const Engine::Ptr<Engine::Texture2D>& texture, const Color32& blendColor,
                                     EColorBlendMode mode, bool operateAlpha)
{
    if (!IsValid(texture, "EngineExtensions.Blend.texture")) return nullptr;
    return BlendPixels(
        *texture, [&](size_t) { return blendColor; }, mode, operateAlpha);
}

uint8_t Grayscale(const Color32& color)
{
    // The weights add up to 1. For 100, 200, 50 the sum is 21 + 144 + 3.5 = 168.5, which the cast
    // cuts to 168.
    const float grey =
        0.21f * static_cast<float>(color.r) + 0.72f * static_cast<float>(color.g) + 0.07f * static_cast<float>(color.b);
    return ApplyByte(static_cast<int>(grey));
}

uint8_t ApplyByte(int value)
{
    // Only the upper side is limited: 300 gives 255, while -1 wraps to 255 through Low8.
    return Low8(value < 256 ? value : 255);
}

bool Equals(const Color32& a, const Color32& b, bool considerAlpha)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && (!considerAlpha || a.a == b.a);
}

bool Equals(const Color& a, const Color& b, bool considerAlpha)
{
    // Differences too small to change a converted channel count as equal.
    return Equals(Color32(a), Color32(b), considerAlpha);
}

Color AdjustLit(const Color& c, float minBright, float maxBright)
{
    const float length = Mathf::Sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
    // Near-black has no usable direction to scale along and would mean dividing by almost 0.
    // Written as a negated test, it also returns a colour whose length is NaN.
    if (!(length > 0.000001f)) return c;
    float bound;
    // The lower bound is tested first, so it wins if minBright is above maxBright.
    if (length < minBright)
        bound = minBright;
    else if (length > maxBright)
        bound = maxBright;
    else
        return c;
    // Dividing by length / bound brings the length to the bound: (3, 4, 0) with maxBright 2.5 has
    // length 5 and divisor 2, which gives (1.5, 2, 0).
    const float divisor = bound > 0.00001f ? length / bound : length;
    return {c.r / divisor, c.g / divisor, c.b / divisor, c.a};
}

std::vector<int32_t> ToIntArray(const Color32& color)
{
    return {color.r, color.g, color.b, color.a};
}
std::vector<int32_t> ToIntArray(const Color& color)
{
    return ToIntArray(Color32(color));
}

int32_t ToInt(const Color32& color)
{
    // The channels are widened to uint32_t before the shift because a red of 128 or more would not
    // fit a signed int at bit 24. Such colours come out negative: 255, 0, 0, 255 gives -16776961.
    return static_cast<int32_t>(static_cast<uint32_t>(color.r) << 24 | static_cast<uint32_t>(color.g) << 16 |
                                static_cast<uint32_t>(color.b) << 8 | static_cast<uint32_t>(color.a));
}

int32_t ToInt(const Color& color)
{
    return ToInt(Color32(color));
}

std::string ToCaretColorCode(const Color32& color)
{
    return "^C" + HexChannels(color);
}
std::string ToCaretColorCode(const Color& color)
{
    return ToCaretColorCode(Color32(color));
}
std::string ToHexColorCode(const Color32& color)
{
    return "#" + HexChannels(color);
}
std::string ToHexColorCode(const Color& color)
{
    return ToHexColorCode(Color32(color));
}

std::string FormatColorTag(std::string_view text, const Color& color)
{
    // The text goes in as it is, with no escaping of tags it may contain.
    return "<color=" + ToHexColorCode(color) + ">" + std::string(text) + "</color>";
}

std::string EnsureTwoDigits(std::string_view text)
{
    // The length is taken from Utf16Length, not from the byte count. An empty text stays empty and
    // gets no zero.
    if (Engine::Text::Utf16Length(text) == 1) return "0" + std::string(text);
    return std::string(text);
}

} // namespace QBTools::EngineExtensions
