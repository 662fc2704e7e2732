/*
 * Tests texture arithmetic and camera capture on small textures whose resulting pixels can be
 * worked out by hand. Plain-coloured textures feed the canvas, blend and grey checks, and a
 * four-colour checker feeds the resize checks. A gradient scene gives nearly every pixel its own
 * colour, so a turned or shifted screenshot cannot pass. The last test follows a blend through to
 * a PNG on disk and decodes it again. Refused input is checked twice: by the unchanged or empty
 * result and by the line left in the log.
 */
#include "framework/toolkits/graphics/Tex.h"

#include "engine/io/FileSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"
#include "framework/toolkits/graphics/TextureBlender.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

using namespace QBTools;
using Engine::Color;
using Engine::Ptr;
using Engine::Texture2D;
using F = Tex::EBlendFactor;

namespace
{

class TexTest : public QuorvaneTest::PlayerTest
{
protected:
    // Builds a w x h texture with c in each pixel. The factor tests use exact values, so a plain
    // colour leaves position as the only thing a canvas or blend check can get wrong.
    static Ptr<Texture2D> Solid(int w, int h, const Color& c)
    {
        auto t = Ptr<Texture2D>(Engine::New<Texture2D>(w, h, Engine::TextureFormat::ARGB32, false));
        t->SetPixels(std::vector<Color>(static_cast<size_t>(w * h), c));
        return t;
    }

    // A w x h texture whose pixel (x, y) is (x / (w - 1), y / (h - 1), 0.5, 1), drawn by a camera pixel for pixel.
    Ptr<Engine::Camera> GradientScene(int w, int h)
    {
        // The screen size must match the texture, since the camera is meant to put one texel on
        // one screen pixel.
        Engine::Screen::SetResolution(w, h);
        m_Gradient = Ptr<Texture2D>(Engine::New<Texture2D>(w, h, Engine::TextureFormat::ARGB32, false));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m_Gradient->SetPixel(x, y, Color(x / float(w - 1), y / float(h - 1), 0.5f, 1));
        // Point filtering returns texels unmixed, which the exact colour comparisons in the
        // screenshot tests depend on.
        m_Gradient->SetFilterMode(Engine::FilterMode::Point);
        const Ptr<Engine::SceneObject> quad = Engine::Primitive::CreateQuad();
        // The quad is one unit wide before scaling, so it now covers w x h world units.
        quad->GetNode().SetLocalScale(Engine::Vector3(static_cast<float>(w), static_cast<float>(h), 1));
        auto material = Engine::Material::Create("Unlit/Texture");
        material->SetMainTexture(m_Gradient);
        quad->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        const Ptr<Engine::SceneObject> eye = Engine::SceneObject::Create("Eye");
        eye->GetNode().SetPosition(Engine::Vector3(0, 0, -10));
        Ptr<Engine::Camera> camera = eye->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height. With h = 8 it is 4, the view is 8
        // units tall and one unit equals one pixel.
        camera->SetOrthographicSize(static_cast<float>(h) / 2);
        return camera;
    }

    // Kept after the scene is built so that the tests can compare a shot with its source texel by
    // texel.
    Ptr<Texture2D> m_Gradient;
};

TEST_F(TexTest, ProcessColorMultipliesByEachFactor)
{
    const Color in(0.5f, 0.6f, 0.8f, 1.0f);
    const Color src(0.2f, 0.4f, 0.5f, 0.4f);
    const Color dst(0.25f, 0.5f, 0.75f, 0.8f);
    // Expected products for in, src and dst above. The inverse rows use 1 - src or 1 - dst, such
    // as 1 - 0.2 = 0.8 for red. The saturate row uses min(src alpha, 1 - dst alpha) = min(0.4,
    // 0.2) = 0.2 on the colours and 1 on alpha, so red is 0.5 * 0.2 = 0.1. The last row shows that
    // a value outside the enum leaves the colour unchanged.
    const std::vector<std::pair<F, Color>> table = {
        {F::Zero, Color(0, 0, 0, 0)},
        {F::One, in},
        {F::SrcColor, in * src},
        {F::InvSrcColor, in * Color(0.8f, 0.6f, 0.5f, 0.6f)},
        {F::SrcAlpha, in * 0.4f},
        {F::InvSrcAlpha, in * 0.6f},
        {F::DestAlpha, in * 0.8f},
        {F::InvDestAlpha, in * (1 - 0.8f)},
        {F::DestColor, in * dst},
        {F::InvDestColor, in * Color(0.75f, 0.5f, 0.25f, 1 - 0.8f)},
        {F::SrcAlphaSat, Color(0.5f * (1 - 0.8f), 0.6f * (1 - 0.8f), 0.8f * (1 - 0.8f), 1.0f)},
        {static_cast<F>(42), in},
    };
    for (const auto& [factor, expected] : table)
    {
        // Alpha is compared with the same loop as the colours, because a factor applies to all
        // four channels.
        const Color c = Tex::ProcessColor(in, src, dst, factor);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(c[k], expected[k], 1e-6f) << Engine::EnumName(factor) << " channel " << k;
    }
    // With white as input the result is the factor itself, and a destination alpha of 1 turns into
    // 0.
    const Color inverted =
        Tex::ProcessColor(Color(1, 1, 1, 1), Color(0.2f, 0.2f, 0.2f, 1), Color(0.25f, 0.5f, 0.75f, 1), F::InvDestColor);
    EXPECT_EQ(inverted, Color(0.75f, 0.5f, 0.25f, 0));
}

TEST_F(TexTest, CanvasesCentreTheTextureAndCutWhatLeavesThem)
{
    const auto three = Solid(3, 3, Color::Red());
    // The offset is (4 - 3) / 2 = 0 in whole numbers, so the odd pixel of padding falls on the
    // right and at the top. Index 3 is pixel (3, 0) and index 15 is (3, 3), both outside the 3 x 3
    // red block.
    const auto four = Tex::GetPixels(three, 4, 4);
    EXPECT_EQ(four[0], Color::Red()) << "starts at (0, 0)";
    EXPECT_EQ(four[3], Tex::s_Padding);
    EXPECT_EQ(four[15], Tex::s_Padding);
    // Here the offset is (5 - 3) / 2 = 1, so red covers 1 to 3 on both axes and the corners stay
    // padding.
    const auto five = Tex::GetPixels(three, 5, 5);
    EXPECT_EQ(five[0], Tex::s_Padding);
    EXPECT_EQ(five[1 * 5 + 1], Color::Red()) << "starts at (1, 1)";
    EXPECT_EQ(five[3 * 5 + 3], Color::Red());
    EXPECT_EQ(five[4 * 5 + 4], Tex::s_Padding);
    // A texture larger than its canvas is cut, never written outside.
    const auto cut = Tex::GetPixels(Solid(5, 5, Color::Blue()), 3, 3);
    ASSERT_EQ(cut.size(), 9u);
    for (const Color& c : cut)
        EXPECT_EQ(c, Color::Blue());
    // A null texture still yields a full canvas, made of padding alone.
    for (const Color& c : Tex::GetPixels(nullptr, 2, 2))
        EXPECT_EQ(c, Tex::s_Padding);
}

TEST_F(TexTest, BlendsDrawTheSourceOverTheDestination)
{
    // The result takes the larger size, here that of the source. Opaque red hides the blue square
    // centred beneath it.
    const auto redOverBlue = Tex::BlendTextures(Solid(4, 4, Color::Red()), Solid(2, 2, Color::Blue()));
    ASSERT_EQ(redOverBlue->Width(), 4);
    for (const Color& c : redOverBlue->GetPixels())
        EXPECT_EQ(c, Color::Red());

    // The 2 x 2 source is centred on 4 x 4 at offset 1, so red covers (1, 1) to (2, 2) and blue
    // shows around it.
    const auto small = Tex::BlendTextures(Solid(2, 2, Color::Red()), Solid(4, 4, Color::Blue()));
    EXPECT_EQ(small->GetPixel(0, 0), Color::Blue()) << "the padding's alpha is 0";
    EXPECT_EQ(small->GetPixel(1, 1), Color::Red());
    EXPECT_EQ(small->GetPixel(2, 2), Color::Red());
    EXPECT_EQ(small->GetPixel(3, 2), Color::Blue());

    const auto blue = Solid(2, 2, Color::Blue());
    // These compare pointers: with one texture missing the other is handed back as it is, not a
    // copy.
    EXPECT_EQ(Tex::BlendTextures(nullptr, blue), blue) << "the second texture itself";
    EXPECT_EQ(Tex::BlendTextures(blue, nullptr), blue);

    // The conversion works in place. Pure red becomes its luminance weight 0.2125 while alpha
    // keeps its value; the tolerance allows for rounding to steps of 1 / 255.
    const auto grey = Solid(1, 1, Color(1, 0, 0, 0.5f));
    Tex::ConvertToGreyScale(grey);
    EXPECT_NEAR(grey->GetPixel(0, 0).r, 0.2125f, 0.003f);
    EXPECT_NEAR(grey->GetPixel(0, 0).a, 0.5f, 0.003f);
}

TEST_F(TexTest, ResizesSampleWithoutOrWithInterpolation)
{
    // Resize replaces the pointer it is given, so a second handle is needed to tell whether the
    // texture was exchanged.
    auto same = Solid(2, 2, Color::Red());
    const auto before = same;
    Tex::Resize(same, 2, 2, Tex::EInterpolation::Bilineare);
    EXPECT_EQ(same, before) << "the same size keeps the same texture";

    auto checker = Ptr<Texture2D>(Engine::New<Texture2D>(2, 2, Engine::TextureFormat::ARGB32, false));
    checker->SetPixels(std::vector<Color>{Color::Red(), Color::Green(), Color::Blue(), Color::White()});
    // A copy of the handle is resized, which leaves checker at 2 x 2 as the reference for the
    // later cases.
    auto blocky = checker;
    Tex::Resize(blocky, 4, 4, Tex::EInterpolation::None);
    ASSERT_EQ(blocky->Width(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(blocky->GetPixel(x, y), checker->GetPixel(x / 2, y / 2)) << x << "," << y;

    auto smooth = checker;
    // This overload multiplies both sides, so a factor of 2 gives 4 x 4. Target pixel x samples
    // the source at x * 2 / 4.
    Tex::Resize(smooth, 2.0f, Tex::EInterpolation::Bilineare);
    // (1, 0) samples x = 0.5 between red and green.
    EXPECT_NEAR(smooth->GetPixel(1, 0).r, 0.5f, 0.003f);
    EXPECT_NEAR(smooth->GetPixel(1, 0).g, 0.5f, 0.003f);
    // The sample lies at (0.5, 0.5), where the four texels weigh 0.25 each. Blue and white both
    // have blue = 1, giving 0.5.
    EXPECT_NEAR(smooth->GetPixel(1, 1).b, 0.5f, 0.003f) << "a quarter of each: blue and white";
    auto diagonal = checker;
    Tex::Resize(diagonal, 4, 4, Tex::EInterpolation::Lineare);
    // "Lineare" blends red at (0, 0) towards white at the diagonal (1, 1) by the horizontal fraction.
    EXPECT_EQ(diagonal->GetPixel(1, 0).r, 1.0f);
    EXPECT_NEAR(diagonal->GetPixel(1, 0).g, 0.5f, 0.003f);
    EXPECT_NEAR(diagonal->GetPixel(1, 0).b, 0.5f, 0.003f);

    auto kept = checker;
    // Three refusals that must leave the handle alone: a width of 0, a factor that shrinks 2
    // pixels to 0.2, and a width one above the maximum.
    Tex::Resize(kept, 0, 4, Tex::EInterpolation::None);
    Tex::Resize(kept, 0.1f, Tex::EInterpolation::None);
    Tex::Resize(kept, Texture2D::c_MaxSize + 1, 4, Tex::EInterpolation::None);
    EXPECT_EQ(kept, checker);
    EXPECT_TRUE(m_Log.Contains("Tex.Resize - 0x4 lies outside 1 to 8192 pixels"));
    EXPECT_TRUE(m_Log.Contains("Tex.Resize - 8193x4"));
}

TEST_F(TexTest, AScreenshotReadsTheRenderedGradientTurnedToTheOrientation)
{
    // Unequal sides make a swapped width and height visible.
    const int w = 16;
    const int h = 8;
    const Ptr<Engine::Camera> camera = GradientScene(w, h);
    // A second camera has to exist so that the capture's effect on other cameras can be checked
    // afterwards.
    const Ptr<Engine::Camera> other = Engine::SceneObject::Create("Other")->AddComponent<Engine::Camera>();
    struct Case
    {
        Engine::DeviceOrientation orientation;
        int width;
        int height;
        // Where source pixel (i, j) lands.
        std::pair<int, int> (*to)(int i, int j, int w, int h);
    };
    // For the 16 x 8 source, pixel (0, 0) lands at (0, 0) in portrait, (15, 7) upside down, (0,
    // 15) in landscape left and (7, 0) in landscape right. Both landscape shots are 8 x 16.
    const std::vector<Case> cases = {
        {Engine::DeviceOrientation::Portrait, w, h, [](int i, int j, int, int) { return std::pair(i, j); }},
        {Engine::DeviceOrientation::PortraitUpsideDown, w, h,
         [](int i, int j, int w, int h) { return std::pair(w - 1 - i, h - 1 - j); }},
        {Engine::DeviceOrientation::LandscapeLeft, h, w,
         [](int i, int j, int w, int) { return std::pair(j, w - 1 - i); }},
        {Engine::DeviceOrientation::LandscapeRight, h, w,
         [](int i, int j, int, int h) { return std::pair(h - 1 - j, i); }},
    };
    for (const Case& c : cases)
    {
        const Ptr<Texture2D> shot = Tex::Screenshot(camera, c.orientation);
        ASSERT_EQ(shot->Width(), c.width) << Engine::EnumName(c.orientation);
        ASSERT_EQ(shot->Height(), c.height);
        // The shot has no alpha channel; the gradient's alpha of 1 lets its pixels still compare
        // equal.
        EXPECT_EQ(shot->Format(), Engine::TextureFormat::RGB24);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
            {
                const auto [x, y] = c.to(i, j, w, h);
                ASSERT_EQ(shot->GetPixel(x, y), m_Gradient->GetPixel(i, j)) << Engine::EnumName(c.orientation);
            }
    }
    EXPECT_TRUE(other->Enabled()) << "the other cameras are enabled again";
    EXPECT_TRUE(camera->Enabled());
    // The capture must leave no render target behind, or later drawing would go there instead of
    // the screen.
    EXPECT_FALSE(camera->TargetTexture());
    EXPECT_FALSE(Engine::RenderTarget::Active());
}

TEST_F(TexTest, ALandscapeLeftScreenshotOfAWideScreenStandsUp)
{
    const Ptr<Engine::Camera> camera = GradientScene(1280, 720);
    const Ptr<Texture2D> shot = Tex::Screenshot(camera, Engine::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(shot->Width(), 720);
    EXPECT_EQ(shot->Height(), 1280);
    // From the landscape left rule (j, w - 1 - i): source (1279, 0) goes to (0, 0), and (0, 719)
    // goes to (719, 1279).
    EXPECT_EQ(shot->GetPixel(0, 0), m_Gradient->GetPixel(1279, 0));
    EXPECT_EQ(shot->GetPixel(719, 1279), m_Gradient->GetPixel(0, 719));
}

TEST_F(TexTest, TheBlenderNeedsBothTexturesAndSavesAWholePng)
{
    TextureBlender blender;
    EXPECT_FALSE(blender.BlendTextures(nullptr, Solid(1, 1, Color::Red())));
    EXPECT_TRUE(m_Log.Contains("TextureBlender.BlendTextures - the first texture is missing"));
    // The refused blend produced no output, so saving has nothing to write and fails as well.
    EXPECT_FALSE(blender.SaveFile(m_DataDir.Path(), "out.png"));
    EXPECT_TRUE(m_Log.Contains("TextureBlender.SaveFile - OutputTexture is still null"));

    // A zero destination factor removes the blue texture, leaving the source multiplied by its own
    // alpha.
    blender.SetDstFactor(F::Zero);
    // The source is one row high on a canvas of two, so its offset is (2 - 1) / 2 = 0 and it fills
    // the bottom row.
    ASSERT_TRUE(blender.BlendAndSaveTextures(Solid(2, 1, Color(1, 0, 0, 0.5f)), Solid(2, 2, Color::Blue()),
                                             m_DataDir.File("Blends"), "out.png"));
    const std::string bytes = Engine::FileSystem::ReadFile(m_DataDir.File("Blends/out.png")).value_or("");
    int w = 0;
    int h = 0;
    int n = 0;
    // Four channels are requested, so a pixel takes 4 bytes whatever the file holds. The decoder
    // returns the top row first, while texture rows count from the bottom.
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &n, 4);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // Bottom row (the last in the file): red at half alpha, times its alpha.
    const stbi_uc* bottom = rgba + 1 * 2 * 4;
    // An alpha of 0.5 is stored as 128. Red becomes 255 * 128 / 255 = 128 and alpha 128 * 128 /
    // 255, about 64.
    EXPECT_EQ(bottom[0], 128);
    EXPECT_EQ(bottom[2], 0);
    EXPECT_EQ(bottom[3], 64);
    // Top row: the padding, whose alpha of 0 leaves nothing.
    EXPECT_EQ(rgba[3], 0);
    stbi_image_free(rgba);

    // A plain file stands where the folder should be, so no file can be created beneath it and the
    // write must fail.
    const std::string blocker = m_DataDir.Write("file", "x");
    EXPECT_FALSE(blender.SaveFile(blocker, "out.png"));
    EXPECT_TRUE(m_Log.Contains("TextureBlender.SaveFile - cannot write '" + blocker + "/out.png'"));
}

} // namespace
