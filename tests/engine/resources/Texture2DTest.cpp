#include "engine/resources/Texture2D.h"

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
    return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length());
}

std::vector<uint8_t> Gradient(int width, int height)
{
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
    ASSERT_GT(png.Length(), 8u);
    EXPECT_EQ(AsText(png).substr(1, 3), "PNG");

    std::string error;
    const Ptr<Texture2D> decoded = Texture2D::Decode("Copy", AsText(png), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Name(), "Copy");
    EXPECT_EQ(decoded->Width(), 5);
    EXPECT_EQ(decoded->Height(), 3);
    EXPECT_EQ(decoded->Pixels(), texture.Pixels());
}

TEST_F(Texture2DTest, DecodesJpegResources)
{
    const std::vector<uint8_t> rgba = Gradient(8, 8);
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    std::string jpg;
    stbi_write_jpg_to_func([](void* out, void* data, int size)
                           { static_cast<std::string*>(out)->append(static_cast<const char*>(data), size); },
                           &jpg, 8, 8, 3, rgb.data(), 95);
    QuorvaneTest::TempDir content;
    content.Write("Resources/Photos/Port.jpg", jpg);
    Engine::Application::SetContentPath(content.Path());

    const Ptr<Texture2D> photo = Engine::Resources::Load<Texture2D>("Photos/Port");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->Width(), 8);
    EXPECT_EQ(photo->Height(), 8);
    EXPECT_NEAR(photo->Pixels()[2], 90, 8) << "lossy, but close";
    EXPECT_EQ(photo->Pixels()[3], 255);
}

TEST_F(Texture2DTest, RefusesBytesThatAreNoReadableImage)
{
    const std::string png = AsText(Texture2D::EncodePNG(4, 4, Gradient(4, 4)));
    std::string wide = png;
    // IHDR width (bytes 16 to 19, big-endian) set to 100000.
    wide[16] = 0;
    wide[17] = 0x01;
    wide[18] = static_cast<char>(0x86);
    wide[19] = static_cast<char>(0xA0);
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"empty", "", "no image bytes"},
        {"text", "not an image at all", "not a PNG or JPEG image"},
        {"cut", png.substr(0, 40), "broken image"},
        {"huge", wide, "larger than 8192x8192"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Texture2D::Decode("X", c.bytes, error));
        EXPECT_THAT(error, testing::HasSubstr(c.why));
    }

    QuorvaneTest::TempDir content;
    content.Write("Resources/Broken.png", "garbage");
    Engine::Application::SetContentPath(content.Path());
    EXPECT_FALSE(Engine::Resources::Load<Texture2D>("Broken"));
    ASSERT_EQ(m_Log.Errors().size(), 1u);
    EXPECT_THAT(m_Log.Errors()[0], testing::HasSubstr("Broken.png"));
}

TEST_F(Texture2DTest, PixelSizesAreChecked)
{
    Texture2D texture(2, 2);
    EXPECT_EQ(texture.Pixels(), std::vector<uint8_t>(16, 0)) << "transparent black";
    EXPECT_FALSE(texture.SetPixels(std::vector<uint8_t>(12, 7)));
    EXPECT_TRUE(texture.SetPixels(std::vector<uint8_t>(16, 7)));
    EXPECT_EQ(texture.Pixels()[0], 7);
    EXPECT_EQ(Texture2D::EncodePNG(2, 2, std::vector<uint8_t>(3, 0)).Length(), 0u);
    EXPECT_EQ(Texture2D(0, 5).EncodeToPNG().Length(), 0u);
}

} // namespace
