/*
 * Checks the colour helpers of EngineExtensions: blends of byte colours, float colours and
 * textures, then grey levels, byte arithmetic, brightness limits, and conversion to text or packed
 * integers. The blend tests call one name, EE::Blend, and the argument types pick the overload.
 * Byte and float blends have separate tables because their results differ: a byte result has to
 * fit in 8 bits, while a float result may leave the 0 to 1 range. Comparisons are exact, so a
 * change in rounding or in the order of float operations can fail them.
 */
#include "framework/util/EngineExtensions.h"

#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace QBTools;
using Engine::Color;
using Engine::Color32;
namespace EE = QBTools::EngineExtensions;

namespace
{

class EngineExtensionsColorsTest : public QuorvaneTest::TestEnvironment
{
};

// A grey base (x, x, x, 200) blended with a grey (y, y, y, 100), alpha operated.
TEST_F(EngineExtensionsColorsTest, ByteBlendsTakeTheLow8BitsAndNeverDivideByZero)
{
    // x is the grey of the base and y that of the blend colour. The alphas are fixed at 200 and
    // 100, so the expected alpha depends on the mode alone.
    struct Case
    {
        EColorBlendMode mode;
        uint8_t x, y;
        uint8_t rgb, alpha;
    };
    using M = EColorBlendMode;
    // Multiply gives 128 * 128 / 255 = 64 and alpha 200 * 100 / 255 = 78. LinearBurn gives 100 +
    // 100 - 255 = -55, whose low 8 bits are 201. LinearDodge is capped instead: 200 + 100 = 300
    // becomes 255, where the low bits would be 44. Screen alpha is 255 - 55 * 155 / 255 = 222.
    const Case cases[] = {
        {M::Replace, 10, 20, 20, 100},      {M::Multiply, 255, 255, 255, 78},     {M::Multiply, 128, 128, 64, 78},
        {M::Screen, 0, 0, 0, 222},          {M::LinearBurn, 100, 100, 201, 45},   {M::LinearBurn, 200, 100, 45, 45},
        {M::Exclusion, 255, 255, 255, 143}, {M::Divide, 100, 0, 0, 255},          {M::TaintLess, 90, 0, 0, 200},
        {M::TaintLessHalf, 90, 0, 0, 200},  {M::ColorBurn, 50, 0, 255, 155},      {M::ColorBurn, 50, 1, 204, 155},
        {M::VividLight, 10, 127, 255, 0},   {M::VividLight, 200, 127, 0, 0},      {M::SoftLight, 200, 50, 0, 0},
        {M::Difference, 10, 250, 240, 100}, {M::LinearDodge, 200, 100, 255, 255}, {M::TaintChange, 128, 128, 64, 100},
        {M::Darken, 7, 9, 7, 100},          {M::Lighten, 7, 9, 9, 200},
    };
    for (const Case& c : cases)
    {
        const Color32 blended = EE::Blend(Color32(c.x, c.x, c.x, 200), Color32(c.y, c.y, c.y, 100), c.mode, true);
        // The unary plus promotes uint8_t to int, so a failure prints a number and not a
        // character.
        EXPECT_EQ(+blended.r, +c.rgb) << Engine::EnumName(c.mode) << " " << +c.x << " " << +c.y;
        EXPECT_EQ(+blended.b, +c.rgb) << Engine::EnumName(c.mode);
        EXPECT_EQ(+blended.a, +c.alpha) << Engine::EnumName(c.mode);
    }
    // Without operateAlpha every mode keeps the base alpha; an unknown mode changes nothing.
    EXPECT_EQ(EE::Blend(Color32(1, 2, 3, 200), Color32(9, 9, 9, 100), EColorBlendMode::Replace, false),
              Color32(9, 9, 9, 200));
    // The cast makes a mode value outside the table above; even with operateAlpha the base must
    // come back whole, alpha included.
    EXPECT_EQ(EE::Blend(Color32(1, 2, 3, 4), Color32(9, 9, 9, 9), static_cast<EColorBlendMode>(99), true),
              Color32(1, 2, 3, 4));
    // The vector overload blends each element with the one colour and returns as many: 128 * 128 /
    // 255 = 64, with alpha kept at 255.
    const std::vector<Color32> many = EE::Blend(std::vector<Color32>(3, Color32(128, 128, 128, 255)),
                                                Color32(128, 128, 128, 255), EColorBlendMode::Multiply, false);
    EXPECT_THAT(many, testing::Each(Color32(64, 64, 64, 255)));
}

TEST_F(EngineExtensionsColorsTest, TexturesBlendPixelByPixel)
{
    using Engine::Texture2D;
    // Fills every byte with v, four bytes per pixel, so alpha has the same value as the colour
    // channels.
    const auto solid = [](int w, int h, uint8_t v)
    { return Engine::Ptr<Texture2D>(Engine::New<Texture2D>("t", w, h, std::vector<uint8_t>(size_t(w * h * 4), v))); };
    const auto base = solid(4, 4, 128);
    const auto blended = EE::Blend(base, solid(4, 4, 128), EColorBlendMode::Multiply, true);
    ASSERT_TRUE(blended);
    EXPECT_EQ(blended->Width(), 4);
    EXPECT_THAT(blended->Pixels(), testing::Each(uint8_t{64})); // all 16 pixels, alpha too
    EXPECT_THAT(base->Pixels(), testing::Each(uint8_t{128}));   // the base is left unchanged
    // Textures of different sizes (4x4 and 4x3) give an empty pointer, not a partial blend.
    EXPECT_FALSE(EE::Blend(base, solid(4, 3, 128), EColorBlendMode::Multiply, true));
    const auto tinted = EE::Blend(base, Color32(255, 0, 0, 0), EColorBlendMode::Replace, false);
    ASSERT_TRUE(tinted);
    // The first pixel shows the byte order r, g, b, a. Its alpha stays at the base's 128 although
    // the tint has alpha 0, because operateAlpha is false.
    EXPECT_THAT(std::vector<uint8_t>(tinted->Pixels().begin(), tinted->Pixels().begin() + 4),
                testing::ElementsAre(255, 0, 0, 128));
    EXPECT_FALSE(EE::Blend(Engine::Ptr<Texture2D>(), Color32(), EColorBlendMode::Replace, false));
}

TEST_F(EngineExtensionsColorsTest, FloatBlendsInSinglePrecision)
{
    struct Case
    {
        EColorBlendMode mode;
        float x, y;
        float expected;
    };
    using M = EColorBlendMode;
    // Results are not clamped: 0.4f + 0.4f - 1 stays negative and carries its single precision
    // error. Overlay has a row with base 0.5 and one above it: 2 * 0.5 * 0.5 = 0.5, and 1 - 2 *
    // 0.25 * 0.5 = 0.75.
    const Case cases[] = {
        {M::LinearBurn, 0.4f, 0.4f, -0.19999998807907104f},
        {M::Exclusion, 1.0f, 1.0f, 0.0f},
        {M::SoftLight, 0.8f, 0.3f, 0.0f},
        {M::SoftLight, 0.3f, 0.8f, 0.8999999761581421f},
        {M::ColorBurn, 0.25f, 0.5f, -74.0f},
        {M::Overlay, 0.5f, 0.5f, 0.5f},
        {M::Overlay, 0.75f, 0.5f, 0.75f},
        {M::HardLight, 0.25f, 0.75f, 1.0f},
        {M::PinLight, 0.25f, 0.75f, 0.75f},
        {M::LinearLight, 0.75f, 0.25f, 0.0f},
        {M::Screen, 0.5f, 0.5f, 0.75f},
    };
    for (const Case& c : cases)
    {
        const Color blended = EE::Blend(Color(c.x, c.x, c.x, 0.5f), Color(c.y, c.y, c.y, 0.25f), c.mode, false);
        EXPECT_EQ(blended.g, c.expected) << Engine::EnumName(c.mode) << " " << c.x << " " << c.y;
        EXPECT_EQ(blended.a, 0.5f);
    }
    // Both gated terms are evaluated: an infinite term with a zero gate still spreads NaN.
    const Color vivid =
        EE::Blend(Color(0.25f, 0.25f, 0.25f, 1.0f), Color(0.5f, 0.5f, 0.5f, 1.0f), EColorBlendMode::VividLight, false);
    EXPECT_TRUE(std::isnan(vivid.r));
    // TaintChange takes the blend alpha with operateAlpha; Multiply applies its formula.
    EXPECT_EQ(EE::Blend(Color(1, 1, 1, 0.5f), Color(1, 1, 1, 0.25f), EColorBlendMode::TaintChange, true).a, 0.25f);
    // 0.5 * 0.25 = 0.125.
    EXPECT_EQ(EE::Blend(Color(1, 1, 1, 0.5f), Color(1, 1, 1, 0.25f), EColorBlendMode::Multiply, true).a, 0.125f);
}

TEST_F(EngineExtensionsColorsTest, GreyLevelsBytesAndBrightness)
{
    EXPECT_EQ(EE::Grayscale(Color32(255, 255, 255, 255)), 255); // 255.000015 in single precision
    // Only green is set, so 72 out of 100 shows its weight in the grey level.
    EXPECT_EQ(EE::Grayscale(Color32(0, 100, 0, 0)), 72);
    EXPECT_EQ(EE::ApplyByte(300), 255);
    // Too large a value is capped, but a negative one wraps: -5 + 256 = 251.
    EXPECT_EQ(EE::ApplyByte(-5), 251);
    EXPECT_EQ(EE::FastDivideBy255(255 * 77), 77);
    // Negative input must keep its sign through the division.
    EXPECT_EQ(EE::FastDivideBy255(-255), -1);

    // The colour is treated as a vector. Its length, 0.1 * sqrt(3) = 0.173, is below the 1.0 asked
    // for, so it is stretched to length 1 and each channel becomes 1 / sqrt(3). Alpha takes no
    // part.
    const Color adjusted = EE::AdjustLit({0.1f, 0.1f, 0.1f, 0.5f}, 1.0f, std::numeric_limits<float>::infinity());
    EXPECT_EQ(adjusted.r, 0.5773502588272095f);
    EXPECT_EQ(adjusted.a, 0.5f);
    // Here 0.173 lies between 0.000001 and 1, so nothing is scaled.
    const Color unchanged = EE::AdjustLit({0.1f, 0.1f, 0.1f, 0.5f}, 0.000001f, 1.0f);
    EXPECT_EQ(unchanged.r, 0.1f);
    // Black has length 0 and no direction to stretch; it must stay 0 rather than turn into NaN.
    EXPECT_EQ(EE::AdjustLit({0, 0, 0, 1}, 1.0f, 2.0f).r, 0.0f);
    const Color capped = EE::AdjustLit({3.0f, 4.0f, 0.0f, 1.0f}, 0.0f, 0.000001f); // bound too small: unit length
    EXPECT_EQ(capped.r, 0.6f);
    EXPECT_EQ(capped.g, 0.8f);
}

TEST_F(EngineExtensionsColorsTest, EqualityPackingAndCodes)
{
    // Floats are compared as bytes: 0.5 * 255 = 127.5 and 0.501 * 255 = 127.755 round to the same
    // value.
    EXPECT_TRUE(EE::Equals(Color(0.5f, 0.2f, 0.2f, 1.0f), Color(0.501f, 0.2f, 0.2f, 1.0f), true)); // both 128
    EXPECT_FALSE(EE::Equals(Color32(1, 2, 3, 4), Color32(1, 2, 3, 5), true));
    EXPECT_TRUE(EE::Equals(Color32(1, 2, 3, 4), Color32(1, 2, 3, 5), false));

    // Four different channels expose a swapped order, and 8 needs a leading zero in hex.
    const Color32 color(255, 8, 0, 128);
    EXPECT_EQ(EE::ToHexColorCode(color), "#FF080080");
    EXPECT_EQ(EE::ToCaretColorCode(color), "^CFF080080");
    // Red sits in the top byte, so the signed result is negative here; the cast allows comparison
    // with the unsigned literal.
    EXPECT_EQ(static_cast<uint32_t>(EE::ToInt(color)), 0xFF080080u);
    EXPECT_EQ(EE::ToColor32(EE::ToInt(color)), color);
    EXPECT_THAT(EE::ToIntArray(color), testing::ElementsAre(255, 8, 0, 128));
    EXPECT_EQ(EE::FormatColorTag("hi", Color(1.0f, 0.0f, 0.0f, 1.0f)), "<color=#FF0000FF>hi</color>");
    EXPECT_EQ(EE::EnsureTwoDigits("7"), "07");
    EXPECT_EQ(EE::EnsureTwoDigits("\xC3\xA9"), "0\xC3\xA9"); // one character, two bytes
    EXPECT_EQ(EE::EnsureTwoDigits("AB"), "AB");

    const Color unpacked = EE::ToColor(static_cast<int32_t>(0xFF000080u));
    EXPECT_EQ(unpacked.r, 1.0f);
    EXPECT_EQ(unpacked.g, 0.0f);
    EXPECT_EQ(unpacked.a, 128.0f / 255.0f);
}

} // namespace
