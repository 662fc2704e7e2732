// The generator's own rasteriser, arithmetic and containers: coverage is exact area, holes and clips cut,
// gradients reach their end colours, and the deterministic functions agree with the C library.

#include "tools/quorvane-art/Raster.h"
#include "tools/quorvane-art/Audio.h"
#include "tools/quorvane-art/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace QuorvaneArt;

// Alpha of a pixel, 0 to 255.
int AlphaAt(const Canvas& c, int x, int y)
{
    // Pixels are stored row by row with alpha as the fourth byte: on a canvas 10 wide, (2, 3) is
    // at (3 * 10 + 2) * 4 + 3 = 131.
    return c.Rgba8()[(static_cast<size_t>(y) * c.Width() + x) * 4 + 3];
}

// Adds up the coverage in units of whole pixels, so for an opaque fill the result is the area of
// the shape.
double TotalAlpha(const Canvas& c)
{
    double sum = 0;
    const std::vector<uint8_t> px = c.Rgba8();
    for (size_t i = 3; i < px.size(); i += 4)
        sum += px[i] / 255.0;
    return sum;
}

TEST(ArtRaster, PartlyCoveredPixelsGetTheirCoveredArea)
{
    // A rectangle to fill, one pixel to look at and the alpha expected there.
    struct Case
    {
        double x0, y0, w, h;
        int px, py, alpha;
    };
    // The expected alpha is the covered share of the pixel times 255. A left edge at 2.5 leaves
    // half of column 2, 127.5; a corner at (2.5, 2.5) leaves a quarter, 63.75. The last shape ends
    // at -3 + 5.5 = 2.5, so it covers the other half. The tolerance of 1 allows for rounding.
    const Case cases[] = {
        {2.0, 2.0, 4.0, 4.0, 3, 3, 255},   // inside
        {2.5, 2.0, 4.0, 4.0, 2, 3, 128},   // half of the column
        {2.0, 2.75, 4.0, 4.0, 3, 2, 64},   // a quarter of the row
        {2.5, 2.5, 4.0, 4.0, 2, 2, 64},    // a quarter of the corner pixel
        {2.0, 2.0, 4.0, 4.0, 7, 3, 0},     // outside
        {-3.0, -3.0, 5.5, 5.5, 2, 1, 128}, // a shape that starts outside the canvas
    };
    for (const Case& k : cases)
    {
        Canvas c(10, 10);
        c.Fill(Path().Rect(k.x0, k.y0, k.w, k.h), Rgb(0xFFFFFF));
        EXPECT_NEAR(AlphaAt(c, k.px, k.py), k.alpha, 1) << k.x0 << "," << k.y0 << " at " << k.px << "," << k.py;
    }
}

TEST(ArtRaster, ACircleCoversItsAreaAndAReversedOneCutsAHole)
{
    Canvas disc(100, 100);
    disc.Fill(Path().Circle(50, 50, 30), Rgb(0xFFFFFF));
    // The area is pi * 30 * 30, about 2827, and may be off by half a percent, about 14 pixels.
    EXPECT_NEAR(TotalAlpha(disc), c_Pi * 900, c_Pi * 900 * 0.005);

    Canvas ring(100, 100);
    // The inner circle turns the other way, so the windings cancel inside it: 900 - 400 leaves pi
    // * 500. The pixel (50, 25) checked below is about 25 from the centre, between the two radii.
    ring.Fill(Path().Circle(50, 50, 30).Circle(50, 50, 20, true), Rgb(0xFFFFFF));
    EXPECT_NEAR(TotalAlpha(ring), c_Pi * 500, c_Pi * 500 * 0.01);
    EXPECT_EQ(AlphaAt(ring, 50, 50), 0);
    EXPECT_EQ(AlphaAt(ring, 50, 25), 255);

    // Two shapes turning the same way add up to one cover, not two.
    Canvas twice(100, 100);
    // Inside the small circle the winding is 2, which must count as plain cover; the total stays
    // that of the disc alone.
    twice.Fill(Path().Circle(50, 50, 30).Circle(50, 50, 20), Rgb(0xFFFFFF));
    EXPECT_NEAR(TotalAlpha(twice), TotalAlpha(disc), 1.0);
}

TEST(ArtRaster, StrokesHaveTheirWidthAndClipsLimitDrawing)
{
    Canvas line(100, 40);
    line.Stroke(Path().MoveTo(20, 20).LineTo(80, 20), StrokeStyle{6, false}, Rgb(0x000000));
    // 60 long and 6 wide. The tolerance of 2 leaves no room for caps: round ends would add about
    // 28.
    EXPECT_NEAR(TotalAlpha(line), 60 * 6, 2);

    Canvas clipped(100, 100);
    clipped.Save();
    clipped.Clip(Path().Rect(0, 0, 50, 100));
    clipped.Fill(Path().Rect(10, 10, 80, 80), Rgb(0xFFFFFF));
    clipped.Restore();
    // Lies wholly outside the clip set above, so it shows up only if Restore has lifted that clip.
    clipped.Fill(Path().Rect(90, 90, 5, 5), Rgb(0xFFFFFF));
    EXPECT_EQ(AlphaAt(clipped, 40, 50), 255);
    EXPECT_EQ(AlphaAt(clipped, 60, 50), 0);
    EXPECT_EQ(AlphaAt(clipped, 92, 92), 255) << "the clip ends with its Restore";
}

TEST(ArtRaster, GradientsRunFromTheirFirstToTheirLastColour)
{
    Canvas c(100, 10);
    c.Fill(Path().Rect(0, 0, 100, 10), Paint::Linear({0, 0}, {100, 0}, Rgb(0xFF0000), Rgb(0x0000FF)));
    const std::vector<uint8_t> px = c.Rgb8();
    // Points at the three bytes of pixel x in row 5, the middle of the canvas; it refers to px,
    // which must outlive it.
    const auto at = [&px](int x) { return &px[(5 * 100 + x) * 3]; };
    EXPECT_GE(at(0)[0], 250);
    EXPECT_LE(at(0)[2], 5);
    EXPECT_LE(at(99)[0], 5);
    EXPECT_GE(at(99)[2], 250);
    // Pixel 50 has its centre at 50.5, where a linear blend leaves 49.5 percent of the red, about
    // 126.
    EXPECT_NEAR(at(50)[0], 127, 3);
}

TEST(ArtMath, TheDeterministicFunctionsAgreeWithTheLibrary)
{
    // The range covers about twelve full turns, so the reduction of large and negative angles is
    // tested as well.
    for (double x = -40.0; x <= 40.0; x += 0.37)
    {
        EXPECT_NEAR(Sin(x), std::sin(x), 1e-13) << x;
        EXPECT_NEAR(Cos(x), std::cos(x), 1e-13) << x;
        // Exp is compared as a ratio: its values run from e^-20 to e^20, and no single absolute
        // tolerance would suit both ends.
        EXPECT_NEAR(Exp(x * 0.5) / std::exp(x * 0.5), 1.0, 1e-13) << x;
        EXPECT_NEAR(Tanh(x * 0.1), std::tanh(x * 0.1), 1e-13) << x;
    }
    for (const double x : {1e-9, 0.01, 0.5, 0.7071, 1.0, 2.0, 10.0, 440.0, 1e6})
        EXPECT_NEAR(Log(x), std::log(x), 1e-13 * std::max(1.0, std::fabs(std::log(x)))) << x;
    // Here Log departs from the library on purpose of the test: std::log gives minus infinity for
    // 0 and NaN for -1, while Log must give 0 for both.
    EXPECT_EQ(Log(0.0), 0.0);
    EXPECT_EQ(Log(-1.0), 0.0);
    EXPECT_EQ(Exp(-1000.0), 0.0);
}

TEST(ArtAudio, WavHeaderAndFixedOggSerial)
{
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 0};
    const std::string wav = EncodeWav(samples, 1, 44100);
    // A 44-byte header and six samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // Sample 3 starts at byte 44 + 3 * 2. Its value 0x7FFF is stored low byte first, FF and then
    // 7F.
    EXPECT_EQ(static_cast<unsigned char>(wav[44 + 6]), 0xFF); // 32767, little-endian
    EXPECT_EQ(static_cast<unsigned char>(wav[44 + 7]), 0x7F);

    // A quarter of a second, 11025 samples.
    std::vector<int16_t> tone(44100 / 4);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(8000 * Sin(c_TwoPi * 440.0 * i / 44100));
    const std::string a = EncodeOggVorbis(tone, 1, 44100, 0.4f), b = EncodeOggVorbis(tone, 1, 44100, 0.4f);
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(a, b) << "the same samples give the same bytes";
    EXPECT_EQ(a.substr(0, 4), "OggS");
    // The stream serial number sits at bytes 14 to 17 of every page.
    const uint32_t serial = static_cast<uint32_t>(static_cast<unsigned char>(a[14])) |
                            static_cast<uint32_t>(static_cast<unsigned char>(a[15])) << 8 |
                            static_cast<uint32_t>(static_cast<unsigned char>(a[16])) << 16 |
                            static_cast<uint32_t>(static_cast<unsigned char>(a[17])) << 24;
    EXPECT_EQ(serial, 0x51A7E5EDu);
    EXPECT_TRUE(EncodeOggVorbis(tone, 1, 1, 0.4f).empty()) << "a rate the encoder refuses gives no bytes";
    // Zero channels are refused in the same way, with an empty string and no exception.
    EXPECT_TRUE(EncodeOggVorbis(tone, 0, 44100, 0.4f).empty());
}

} // namespace
