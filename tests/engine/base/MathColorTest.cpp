/*
 * Fixes the numeric contract of float colours and their byte form: arithmetic, interpolation, HSV,
 * conversion, text, indexing and hashing. Float comparisons mostly go through the tolerant
 * operator== and so sit inside EXPECT_TRUE, while single channels use EXPECT_EQ to demand exact
 * values. The table tests run one loop over input and expected output and stream the input, so a
 * failure names its row. Channels above 1 are legal in the float form and saturate on conversion
 * to bytes.
 */
#include "engine/base/Color.h"
#include "engine/base/Color32.h"
#include "engine/base/Exception.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(Color, ConstructionAndNamedColours)
{
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color().a, 0.0f);
    EXPECT_TRUE(Color::Grey() == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Clear() == Color(0, 0, 0, 0));
    // Yellow is not (1, 1, 0): in bytes its green is 235 and its blue is 4.
    EXPECT_TRUE(Color32(Color::Yellow()) == Color32(255, 235, 4, 255));
    EXPECT_TRUE(Color32(Color::Magenta()) == Color32(255, 0, 255, 255));
}

TEST(Color, ArithmeticCoversAlpha)
{
    const Color a(0.5f, 0.25f, 1, 0.5f);
    EXPECT_TRUE(a * 2.0f == Color(1, 0.5f, 2, 1));
    EXPECT_TRUE(2.0f * a == a * 2.0f);
    EXPECT_TRUE(a / 2.0f == Color(0.25f, 0.125f, 0.5f, 0.25f));
    EXPECT_TRUE(a * Color(0, 1, 0.5f, 0.5f) == Color(0, 0.25f, 0.5f, 0.25f));
    EXPECT_TRUE(a + a - a == a);
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 0.25f) == Color(0.25f, 0.25f, 0.25f, 1));
    // t = 5 is clamped to 1, so the end colour comes back, alpha included.
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::Clear(), 5.0f) == Color::Clear());
    EXPECT_TRUE(Color::LerpUnclamped(Color::Black(), Color(1, 0, 0, 1), 2.0f) == Color(2, 0, 0, 1));
    // A difference of 0.000005 still counts as equal and 0.00002 does not, so operator== has a
    // tolerance between the two.
    EXPECT_TRUE(Color(1, 0, 0) == Color(1.000005f, 0, 0));
    EXPECT_FALSE(Color(1, 0, 0) == Color(1.00002f, 0, 0));
}

TEST(Color, GrayscaleAndMaxComponent)
{
    EXPECT_FLOAT_EQ(Color(1, 1, 1).Grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color(1, 0, 0).Grayscale(), 0.299f);
    EXPECT_FLOAT_EQ(Color(0.2f, 0.4f, 0.6f).Grayscale(), 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f);
    // Alpha is 5 here and must not take part in the maximum.
    EXPECT_EQ(Color(0.2f, 0.9f, 0.6f, 5).MaxColorComponent(), 0.9f);
}

TEST(Color, HsvRoundTrip)
{
    // For (0.2, 0.6, 0.4) green leads and the spread is 0.4, so hue = (2 + (0.4 - 0.2) / 0.4) / 6
    // = 5/12, and saturation = 0.4 / 0.6 = 2/3. Greys have no hue and report 0.
    const struct
    {
        Color rgb;
        float h, s, v;
    } cases[] = {
        {{1, 0, 0}, 0, 1, 1},
        {{0, 1, 0}, 1.0f / 3, 1, 1},
        {{0, 0, 1}, 2.0f / 3, 1, 1},
        {{1, 0, 1}, 5.0f / 6, 1, 1},
        {{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f},
        {{0.2f, 0.6f, 0.4f}, 5.0f / 12, 2.0f / 3, 0.6f},
        {{0.3f, 0.3f, 0.3f}, 0, 0, 0.3f},
        {{0, 0, 0}, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        // The start value -1 lies outside the results, so an output left unwritten fails the row.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f) << c.rgb.ToString();
        EXPECT_NEAR(s, c.s, 1e-6f) << c.rgb.ToString();
        EXPECT_NEAR(v, c.v, 1e-6f) << c.rgb.ToString();
        EXPECT_TRUE(Color::HSVToRGB(h, s, v) == c.rgb)
            << c.rgb.ToString() << " " << Color::HSVToRGB(h, s, v).ToString();
    }
    // Hue wraps; a value above 1 is kept unless hdr is off.
    EXPECT_TRUE(Color::HSVToRGB(1.0f, 1, 1) == Color::Red());
    EXPECT_TRUE(Color::HSVToRGB(-1.0f / 6, 1, 1) == Color::Magenta());
    // In float, 1 - 1e-9 rounds to exactly 1, so wrapping a tiny negative hue can land on the
    // excluded end of the range and must still mean red.
    EXPECT_TRUE(Color::HSVToRGB(-1e-9f, 1, 1) == Color::Red());
    EXPECT_TRUE(Color::HSVToRGB(0, 1, 2) == Color(2, 0, 0));
    EXPECT_TRUE(Color::HSVToRGB(0, 1, 2, false) == Color::Red());
    const Color bad = Color::HSVToRGB(kNaN, 1, 1);
    EXPECT_EQ(bad.a, 1.0f);
}

TEST(Color32, FromColorRoundsHalvesToEven)
{
    // The float product 0.3f * 255 lands on exactly 76.5 and goes to the even 76; in double it
    // would sit slightly above the half and give 77. Values outside 0 to 1 saturate, and NaN
    // becomes 0.
    const struct
    {
        float channel;
        uint8_t byte;
    } cases[] = {
        {0.5f, 128}, // 127.5
        {0.3f, 76},  // 76.5
        {0.7f, 178}, // 178.5
        {0.1f, 26},  // 25.5
        {0.9f, 230}, // 229.5
        {0.2f, 51},
        {1.0f, 255},
        {0.0f, 0},
        {-0.5f, 0},
        {3.0f, 255},
        {kNaN, 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const auto& c : cases)
    {
        const Color32 converted = Color(c.channel, 0, 0, c.channel);
        EXPECT_EQ(converted.r, c.byte) << c.channel;
        EXPECT_EQ(converted.a, c.byte) << c.channel;
    }
}

TEST(Color32, ToColorAndLerp)
{
    const Color back = Color32(255, 51, 0, 128);
    EXPECT_EQ(back.r, 1.0f);
    EXPECT_EQ(back.g, 0.2f);
    EXPECT_EQ(back.b, 0.0f);
    EXPECT_EQ(back.a, 128 / 255.0f);
    // Channels are cut toward zero: 127.5 -> 127.
    EXPECT_TRUE(Color32::Lerp({0, 0, 0, 0}, {255, 255, 10, 255}, 0.5f) == Color32(127, 127, 5, 127));
    EXPECT_TRUE(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 4.0f) == Color32(255, 255, 255, 255));
    // Red reaches 100 + 2 * 100 = 300 and saturates at 255; green reaches 200 - 2 * 100 = 0.
    EXPECT_TRUE(Color32::LerpUnclamped({100, 200, 0, 0}, {200, 100, 0, 0}, 2.0f) == Color32(255, 0, 0, 0));
    EXPECT_TRUE(Color32::LerpUnclamped({100, 200, 0, 0}, {200, 100, 0, 0}, kNaN) == Color32(0, 0, 0, 0));
}

TEST(Color, TextAndIndex)
{
    EXPECT_EQ(Color::Red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(Color(0.25f, 0.5f, 0.75f, 1).ToString("F1"), "RGBA(0.3, 0.5, 0.8, 1.0)");
    EXPECT_EQ(Color32(255, 0, 0, 255).ToString(), "RGBA(255, 0, 0, 255)");
    EXPECT_EQ(Color32(1, 2, 3, 4).ToString("D3"), "RGBA(001, 002, 003, 004)");
    Color c;
    c[3] = 0.5f;
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_THROW(c[4], IndexOutOfRangeException);
    Color32 c32;
    EXPECT_THROW(c32[-1], IndexOutOfRangeException);
    // 0.0f and -0.0f compare equal, so they must hash alike although their bits differ.
    EXPECT_EQ(Color(0, -0.0f, 0, 1).GetHashCode(), Color(-0.0f, 0, 0, 1).GetHashCode());
}
