/*
 * Checks how a texture stores, converts, encodes, compresses and packs its pixels, using small
 * images whose expected values can be worked out by hand. Two views of one image run through the
 * tests: raw RGBA bytes, four to a pixel with the top row first, and the Color calls, whose row 0
 * is the bottom one. Encoded bytes come from the texture's own PNG encoder or from stb and return
 * through Decode or Resources::Load. Refusals show up as a false, null or empty result, and
 * several are also looked for in m_Log.
 */
#include "engine/resources/Texture2D.h"

#include "engine/base/Mathf.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <stb/stb_image_write.h>

namespace
{

using Engine::Ptr;
using Engine::Texture2D;

class Texture2DTest : public QuorvaneTest::TestEnvironment
{
};

std::string AsText(const Engine::ByteArray& bytes)
{
    // The length is passed along because PNG data holds zero bytes, and a string built from the
    // pointer alone would end at the first one.
    return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length());
}

std::vector<uint8_t> Gradient(int width, int height)
{
    // Red grows with x and green with y, so swapped axes or flipped rows change the bytes. The
    // casts wrap at 256: in an 8x8 image the last column has 7 * 40 = 280, stored as 24.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60), 90, 255});
    return rgba;
}

TEST_F(Texture2DTest, PngRoundTripKeepsEveryPixelTopRowFirst)
{
    const Texture2D texture("Gradient", 5, 3, Gradient(5, 3));
    const Engine::ByteArray png = texture.EncodeToPNG();
    // Stops the test here if the encoder gave too little, since substr(1, 3) throws on an empty
    // string. A PNG starts with an 8-byte signature whose bytes 1 to 3 spell the name.
    ASSERT_GT(png.Length(), 8u);
    EXPECT_EQ(AsText(png).substr(1, 3), "PNG");

    std::string error;
    const Ptr<Texture2D> decoded = Texture2D::Decode("Copy", AsText(png), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Name(), "Copy");
    EXPECT_EQ(decoded->Width(), 5);
    EXPECT_EQ(decoded->Height(), 3);
    // PNG is lossless, so all 5 * 3 * 4 = 60 bytes have to match, in the same row order.
    EXPECT_EQ(decoded->Pixels(), texture.Pixels());
}

TEST_F(Texture2DTest, DecodesJpegResources)
{
    const std::vector<uint8_t> rgba = Gradient(8, 8);
    std::vector<uint8_t> rgb;
    // JPEG has no alpha channel, so the fourth byte of each pixel is left out before encoding.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    std::string jpg;
    // stb may hand over the file in several pieces, so the callback appends to the string instead
    // of assigning it.
    stbi_write_jpg_to_func([](void* out, void* data, int size)
                           { static_cast<std::string*>(out)->append(static_cast<const char*>(data), size); },
                           &jpg, 8, 8, 3, rgb.data(), 95);
    QuorvaneTest::TempDir content;
    content.Write("Resources/Photos/Port.jpg", jpg);
    // The content path has to be set before the load. The resource is then asked for by its path
    // below Resources and without the extension.
    Engine::Application::SetContentPath(content.Path());

    const Ptr<Texture2D> photo = Engine::Resources::Load<Texture2D>("Photos/Port");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->Width(), 8);
    EXPECT_EQ(photo->Height(), 8);
    // Blue is 90 in the whole gradient, so its first pixel has no sharp neighbour to bleed in and
    // a tolerance of 8 is enough.
    EXPECT_NEAR(photo->Pixels()[2], 90, 8) << "lossy, but close";
    // The file carried no alpha, so the decoder has to fill it in as opaque.
    EXPECT_EQ(photo->Pixels()[3], 255);
}

TEST_F(Texture2DTest, RefusesBytesThatAreNoReadableImage)
{
    const std::string png = AsText(Texture2D::EncodePNG(4, 4, Gradient(4, 4)));
    std::string wide = png;
    // IHDR width (bytes 16 to 19, big-endian) set to 100000.
    wide[16] = 0;
    // 0x000186A0 is 1 * 65536 + 134 * 256 + 160 = 100000, far over the limit of 8192, while the
    // pixel data still belongs to a 4x4 image.
    wide[17] = 0x01;
    wide[18] = static_cast<char>(0x86);
    wide[19] = static_cast<char>(0xA0);
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* why;
    };
    // The rows run from no bytes at all to a well-formed start with bad contents. The cut at 40
    // bytes keeps the signature (8) and the whole IHDR chunk (25), so the data is recognised as
    // PNG and fails only after that.
    const Case cases[] = {
        {"empty", "", "no image bytes"},
        {"text", "not an image at all", "not a PNG or JPEG image"},
        {"cut", png.substr(0, 40), "broken image"},
        {"huge", wide, "larger than 8192x8192"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(Texture2D::Decode("X", c.bytes, error));
        EXPECT_THAT(error, testing::HasSubstr(c.why));
    }

    QuorvaneTest::TempDir content;
    content.Write("Resources/Broken.png", "garbage");
    Engine::Application::SetContentPath(content.Path());
    EXPECT_FALSE(Engine::Resources::Load<Texture2D>("Broken"));
    // The log was not cleared after the loop, so a count of one also shows that Decode itself
    // reported through its error string and logged no error.
    ASSERT_EQ(m_Log.Errors().size(), 1u);
    EXPECT_THAT(m_Log.Errors()[0], testing::HasSubstr("Broken.png"));
}

TEST_F(Texture2DTest, PixelSizesAreChecked)
{
    Texture2D texture(2, 2);
    EXPECT_EQ(texture.Pixels(), std::vector<uint8_t>(16, 0)) << "transparent black";
    // A 2x2 texture takes exactly 2 * 2 * 4 = 16 bytes; 12 would be enough for three pixels only.
    EXPECT_FALSE(texture.SetPixels(std::vector<uint8_t>(12, 7)));
    EXPECT_TRUE(texture.SetPixels(std::vector<uint8_t>(16, 7)));
    EXPECT_EQ(texture.Pixels()[0], 7);
    // Bytes that do not match the size, or a side of 0, give an empty array instead of a PNG.
    EXPECT_EQ(Texture2D::EncodePNG(2, 2, std::vector<uint8_t>(3, 0)).Length(), 0u);
    EXPECT_EQ(Texture2D(0, 5).EncodeToPNG().Length(), 0u);
}

} // namespace

namespace
{

using Engine::Color;
using Engine::Rect;
using Engine::TextureFormat;

TEST_F(Texture2DTest, ColourPixelsCountRowsFromTheBottomAndRoundHalvesToEven)
{
    Texture2D texture(3, 2, TextureFormat::ARGB32, false);
    texture.SetPixel(0, 0, Color(1, 0, 0, 1));
    texture.SetPixel(2, 1, Color(0.5f, 0.0f, 2.0f, -1.0f));
    // With rows flipped for storage, (3, 0) and (0, -1) would both map to byte 24, just past the
    // 24 bytes of a 3x2 image, so writes have to be dropped where reads clamp.
    texture.SetPixel(3, 0, Color::White()); // outside: ignored
    texture.SetPixel(0, -1, Color::White());
    // Bottom-left is the first pixel of the last stored row.
    EXPECT_EQ(texture.Pixels()[3 * 4 * 1 + 0], 255);
    // The top row is stored first, so (2, 1) starts at byte 2 * 4 = 8.
    const uint8_t* topRight = texture.Pixels().data() + 2 * 4;
    EXPECT_EQ(topRight[0], 128) << "127.5 rounds to even 128";
    EXPECT_EQ(topRight[2], 255) << "clamped";
    EXPECT_EQ(topRight[3], 0) << "clamped";
    EXPECT_EQ(texture.GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(texture.GetPixel(-5, -5), Color(1, 0, 0, 1)) << "reads clamp to the edge";
    const std::vector<Color> all = texture.GetPixels();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], Color(1, 0, 0, 1));
    // The block covers columns 2 and 3 of an image 3 wide. It is refused as a whole, not cut down
    // to the column that exists.
    EXPECT_TRUE(texture.GetPixels(2, 1, 2, 1).empty());
    EXPECT_TRUE(m_Log.Contains("leaves the image"));
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(5)));

    Texture2D opaque(1, 1, TextureFormat::RGB24, false);
    opaque.SetPixel(0, 0, Color(0, 0, 0, 0));
    EXPECT_EQ(opaque.GetPixel(0, 0).a, 1.0f) << "RGB24 keeps alpha opaque";

    // One past the limit gives an empty texture and a log line; the constructor does not shrink
    // the size to fit.
    Texture2D huge(Texture2D::c_MaxSize + 1, 4, TextureFormat::ARGB32, false);
    EXPECT_EQ(huge.Width(), 0);
    EXPECT_TRUE(m_Log.Contains("is larger than 8192x8192"));
}

TEST_F(Texture2DTest, CopyPixelsFromClipsAtTheEdgesAndKeepsRgbOpaque)
{
    Texture2D source(2, 2, TextureFormat::ARGB32, false);
    // Colours are listed from the bottom row up: red and green are row 0, blue and white row 1.
    source.SetPixels(std::vector<Color>{Color(1, 0, 0, 0.5f), Color::Green(), Color::Blue(), Color::White()});
    Texture2D target(3, 3, TextureFormat::RGB24, false);
    ASSERT_TRUE(target.CopyPixelsFrom(source, 2, -1));
    // Only source column 0 of row 1 lands inside, at (2, 0).
    EXPECT_EQ(target.GetPixel(2, 0), Color::Blue());
    EXPECT_EQ(target.GetPixel(1, 0), Color(0, 0, 0, 1));
    // Now the whole source fits: its (0, 0) lands on (0, 1) and its (1, 1) on (1, 2).
    ASSERT_TRUE(target.CopyPixelsFrom(source, 0, 1));
    EXPECT_EQ(target.GetPixel(0, 1), Color(1, 0, 0, 1)) << "RGB24 keeps alpha opaque";
    EXPECT_EQ(target.GetPixel(1, 2), Color::White());
    EXPECT_TRUE(target.CopyPixelsFrom(source, -5, 0)) << "wholly outside: nothing to copy";
    // Offsets this large would overflow 32 bits if multiplied by four for a byte index before
    // being clipped.
    EXPECT_TRUE(target.CopyPixelsFrom(source, 2147483000, 2147483000));
}

TEST_F(Texture2DTest, ApplyCountsVersionsAndCanEndPixelAccess)
{
    Texture2D texture(2, 2, TextureFormat::ARGB32, false);
    const uint32_t first = texture.Version();
    texture.Apply();
    texture.Apply();
    // Compared with the first reading, because a new texture's version need not be 0.
    EXPECT_EQ(texture.Version(), first + 2);
    // The second argument ends pixel access: from here on a read gives an empty list and a log
    // line.
    texture.Apply(false, true);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_TRUE(texture.GetPixels().empty());
    EXPECT_TRUE(m_Log.Contains("is not readable"));
}

TEST_F(Texture2DTest, DxtKeepsTheLossyRoundTrip)
{
    // Neither side is a multiple of four, so blocks at the edges are only partly filled. Red and
    // green run in opposite directions to put a block's colours on one line, and alpha alternates
    // between two values.
    Texture2D texture(6, 5, TextureFormat::ARGB32, false);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            texture.SetPixel(x, y, Color(x / 5.0f, 1.0f - x / 5.0f, 0.3f, (x + y) % 2 ? 1.0f : 0.5f));
    // Read back before compressing, so rounding to 8 bits is already in these values and the
    // differences below come from the compression alone.
    const std::vector<Color> before = texture.GetPixels();
    texture.Compress(false);
    EXPECT_EQ(texture.Format(), TextureFormat::DXT5);
    const std::vector<Color> after = texture.GetPixels();
    ASSERT_EQ(after.size(), before.size());
    bool changed = false;
    // Red in the first block is 0, 0.2, 0.4 and 0.6. Four palette colours along that line lie 0.2
    // apart, so a tolerance of 0.1 is half a step.
    for (size_t i = 0; i < after.size(); ++i)
    {
        changed = changed || !(after[i] == before[i]);
        // Colours along one line in each block come back within a palette step; the alpha steps are finer.
        EXPECT_NEAR(after[i].r, before[i].r, 0.1f);
        EXPECT_NEAR(after[i].g, before[i].g, 0.1f);
        EXPECT_NEAR(after[i].a, before[i].a, 0.05f);
    }
    EXPECT_TRUE(changed) << "a gradient does not survive block compression exactly";

    Texture2D rgb(4, 4, TextureFormat::RGB24, false);
    rgb.SetPixel(1, 1, Color(0.2f, 0.4f, 0.6f, 1));
    rgb.Compress(true);
    // The source format decides the result: ARGB32 became DXT5, which stores alpha, and RGB24
    // becomes DXT1.
    EXPECT_EQ(rgb.Format(), TextureFormat::DXT1);
    EXPECT_EQ(rgb.GetPixel(1, 1).a, 1.0f);
    // A flat block compresses without loss.
    Texture2D flat(4, 4, TextureFormat::DXT1, false);
    // Pure red is exact in the 5:6:5 colours of a DXT1 block, so the value read back can be
    // compared for equality.
    flat.SetPixels(std::vector<Color>(16, Color(1, 0, 0, 1)));
    flat.Apply();
    EXPECT_EQ(flat.GetPixel(3, 3), Color(1, 0, 0, 1));
}

Ptr<Texture2D> Filled(std::string name, int w, int h, Color c)
{
    auto t = Ptr<Texture2D>(Engine::New<Texture2D>(w, h, TextureFormat::ARGB32, false));
    t->SetName(std::move(name));
    // SetPixels wants one colour for each pixel, so the list is sized from the same w and h as the
    // texture.
    t->SetPixels(std::vector<Color>(static_cast<size_t>(w * h), c));
    return t;
}

TEST_F(Texture2DTest, PackTexturesGivesOneNormalisedRectangleEachInOrder)
{
    // The null sits in the middle on purpose: its slot has to stay, or the rectangle of "c" would
    // move to index 2.
    const std::vector<Ptr<Texture2D>> inputs = {Filled("a", 30, 10, Color::Red()), Filled("b", 8, 20, Color::Green()),
                                                nullptr, Filled("c", 16, 16, Color::Blue())};
    Texture2D atlas(1, 1);
    const std::vector<Rect> rects = atlas.PackTextures(inputs, 2, 64);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[2].width, 0.0f) << "a missing texture gets an empty rectangle";
    EXPECT_LE(atlas.Width(), 64);
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 48 & 47 is 32.
    EXPECT_EQ(atlas.Width() & (atlas.Width() - 1), 0) << "power-of-two sides";
    for (size_t i : {size_t{0}, size_t{1}, size_t{3}})
    {
        const Rect r = rects[i];
        // Rectangles are fractions of the atlas, so multiplying by its size has to give back the
        // input's size in pixels, unscaled.
        EXPECT_FLOAT_EQ(r.width * atlas.Width(), static_cast<float>(inputs[i]->Width()));
        EXPECT_FLOAT_EQ(r.height * atlas.Height(), static_cast<float>(inputs[i]->Height()));
        // Every pixel inside the rectangle is the input's colour.
        const int x0 = Engine::Mathf::RoundToInt(r.x * atlas.Width());
        // Rounded because the product may fall just below the whole number, and cutting it off
        // would read one pixel too low.
        const int y0 = Engine::Mathf::RoundToInt(r.y * atlas.Height());
        for (int y = 0; y < inputs[i]->Height(); ++y)
            for (int x = 0; x < inputs[i]->Width(); ++x)
                ASSERT_EQ(atlas.GetPixel(x0 + x, y0 + y), inputs[i]->GetPixel(x, y));
    }
    for (size_t i : {size_t{0}, size_t{1}, size_t{3}})
        for (size_t j : {size_t{0}, size_t{1}, size_t{3}})
            if (i < j)
            {
                EXPECT_FALSE(rects[i].Overlaps(rects[j]));
            }

    // The first input is 30 wide and cannot fit in 16, whatever the layout.
    Texture2D small(1, 1);
    EXPECT_TRUE(small.PackTextures(inputs, 0, 16).empty());
    EXPECT_TRUE(m_Log.Contains("do not fit in 16x16"));
    EXPECT_EQ(small.Width(), 1) << "left as it was";
}

} // namespace
