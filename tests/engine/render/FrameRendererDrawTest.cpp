// What the frame renderer draws beyond the clears: world renderers, canvases, text, the GUI and debug lines, on small
// headless frames.

#include "engine/base/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlainTextLabel.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Engine;
using namespace QuorvaneTest;

namespace
{

// A plain white texture of w x h texels, or one given texel by texel.
Ptr<Texture2D> MakeTexture(int width, int height, std::vector<uint8_t> rgba = {})
{
    if (rgba.empty()) rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    return New<Texture2D>("Test", width, height, std::move(rgba));
}

class FrameRendererDrawTest : public PlayerTest
{
protected:
    // An orthographic camera showing the screen at one pixel per world unit, centred on the origin.
    Ptr<Camera> MakeCamera(const Color& background = Color(0, 0, 0, 1))
    {
        auto object = SceneObject::Create("Camera");
        object->GetNode().SetPosition(Vector3(0, 0, -10));
        auto camera = object->AddComponent<Camera>();
        camera->SetIsMain(true);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(static_cast<float>(Screen::Height()) / 2);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        return camera;
    }

    // A sprite of a white texture, `size` units (pixels) wide and high, centred at (x, y).
    static Ptr<SpriteRenderer> MakeSprite(const std::string& name, float x, float y, float size, const Color& colour,
                                          int order = 0)
    {
        auto object = SceneObject::Create(name);
        object->GetNode().SetPosition(Vector3(x, y, 0));
        auto renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprite::Create(MakeTexture(1, 1), Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), 1.0f / size));
        renderer->SetColor(colour);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    static Color32 At(const FrameImage& image, int x, int y)
    {
        const uint8_t* p =
            &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
        return Color32(p[0], p[1], p[2], p[3]);
    }

    // One letter per pixel, top row first: the palette's letter of the pixel's colour, '?' for any other.
    std::vector<std::string> Picture(const FrameImage& image) const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < image.height; ++y)
        {
            std::string row;
            for (int x = 0; x < image.width; ++x)
            {
                const Color32 p = At(image, x, y);
                char letter = '?';
                for (const auto& [key, colour] : m_Palette)
                    if (p.r == colour.r && p.g == colour.g && p.b == colour.b && p.a == 255) letter = key;
                row += letter;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Pixels of the box [x0, x1) x [y0, y1) that are not `colour`.
    static int CountOther(const FrameImage& image, int x0, int y0, int x1, int y1, Color32 colour)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const Color32 p = At(image, x, y);
                if (p.r != colour.r || p.g != colour.g || p.b != colour.b) ++count;
            }
        return count;
    }

    FrameImage Capture()
    {
        RunFrames();
        return Backend().CaptureFrame();
    }

    // A 64 x 32 white frame with a black label of size 12 whose box is 40 x 16 pixels, its top-left corner at (8, 8).
    FrameImage LabelFrame(const std::string& text)
    {
        Screen::SetResolution(64, 32);
        MakeCamera(Color(1, 1, 1, 1));
        auto canvas = Ui::MakeCanvas();
        auto box = Ui::MakeRect("Label", canvas->GetSceneObject(), Vector2(-4, 0), Vector2(40, 16));
        auto label = box->AddComponent<PlainTextLabel>();
        label->SetFontSize(12);
        label->SetColor(Color(0, 0, 0, 1));
        label->SetText(text);
        return Capture();
    }

    const std::map<char, Color32> m_Palette = {
        {'.', Color32(0, 0, 0, 255)},       {'B', Color32(0, 0, 255, 255)},
        {'R', Color32(255, 0, 0, 255)},     {'G', Color32(0, 255, 0, 255)},
        {'W', Color32(255, 255, 255, 255)}, {'g', Color32(76, 76, 76, 255)}, // red, fully grey
    };
};

TEST_F(FrameRendererDrawTest, SpritesDrawInSortingOrderThroughTheCameraInItsRectangle)
{
    Screen::SetResolution(8, 4);
    MakeCamera();
    // Enabled red first, but blue sorts after it and draws over it; the one sorted first is drawn farther left.
    auto red = MakeSprite("Red", -1, 0, 4, Color(1, 0, 0, 1), 0);
    MakeSprite("Blue", 1, 0, 4, Color(0, 0, 1, 1), 1);
    MakeSprite("Under everything", 0, 0, 2, Color(0, 1, 0, 1), -1);
    EXPECT_EQ(Picture(Capture()), (std::vector<std::string>{".RRBBBB.", ".RRBBBB.", ".RRBBBB.", ".RRBBBB."}));

    // A perspective camera of a culling mask without the red sprite's layer: the blue one alone, smaller with distance.
    Screen::SetResolution(8, 8);
    auto camera = Camera::Main();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90.0f); // the view is 20 units high at the sprites' distance of 10: 0.4 pixels a unit
    camera->SetCullingMask(~(1 << 3));
    red->GetSceneObject()->SetLayer(3);
    const FrameImage seen = Capture();
    EXPECT_EQ(Picture(seen)[3], "....B...");
    EXPECT_EQ(Picture(seen)[4], "....B...");
    EXPECT_EQ(CountOther(seen, 0, 0, 8, 8, Color32(0, 0, 0, 255)), 2);
}

TEST_F(FrameRendererDrawTest, ACameraWithARenderTargetDrawsIntoItAndNotOntoTheScreen)
{
    Screen::SetResolution(4, 2);
    MakeCamera(Color(0, 0, 1, 1));
    auto offscreen = MakeCamera(Color(1, 0, 0, 1));
    offscreen->SetIsMain(false);
    offscreen->SetDepth(1);
    offscreen->SetTargetTexture(Ptr<RenderTarget>(New<RenderTarget>(4, 2, 24)));
    EXPECT_EQ(Picture(Capture()), (std::vector<std::string>{"BBBB", "BBBB"}));

    // What it drew is a texture like any other: a sprite of the target on screen shows the target's red clear.
    auto shown = SceneObject::Create("Shown")->AddComponent<SpriteRenderer>();
    shown->SetSprite(Sprite::Create(offscreen->TargetTexture(), Rect(0, 0, 4, 2), Vector2(0.5f, 0.5f), 1.0f));
    shown->GetSceneObject()->GetNode().SetPosition(Vector3(-1, 0, 0));
    EXPECT_EQ(Picture(Capture()), (std::vector<std::string>{"RRRB", "RRRB"}));
}

TEST_F(FrameRendererDrawTest, ColoursBlendByAlphaAndMaterialsCutAndGrey)
{
    Screen::SetResolution(8, 2);
    MakeCamera(Color(1, 1, 1, 1));
    MakeSprite("Half blue", -3, 1, 2, Color(0, 0, 1, 0.5f)); // the top row's first two pixels

    // An alpha ramp 8 texels wide at one texel per pixel: "_AlphaTest" 0.5 cuts the four texels at or below it and
    // draws the others opaque.
    std::vector<uint8_t> ramp;
    for (const uint8_t alpha : {0, 32, 64, 96, 128, 160, 192, 255})
        ramp.insert(ramp.end(), {255, 0, 0, alpha});
    auto object = SceneObject::Create("Ramp");
    object->GetNode().SetPosition(Vector3(0, -0.5f, 0));
    auto ramped = object->AddComponent<SpriteRenderer>();
    ramped->SetSprite(Sprite::Create(MakeTexture(8, 1, ramp), Rect(0, 0, 8, 1), Vector2(0.5f, 0.5f), 1.0f));
    ramped->SetSharedMaterial(Material::Create("Sprites/AlphaTest"));
    ramped->Material()->SetFloat("_AlphaTest", 0.5f);

    const FrameImage frame = Capture();
    const Color32 blend = At(frame, 0, 0);
    EXPECT_NEAR(blend.r, 128, 1);
    EXPECT_NEAR(blend.g, 128, 1);
    EXPECT_EQ(blend.b, 255);
    EXPECT_EQ(Picture(frame)[1], "WWWWRRRR");

    // The tint's alpha counts too: at 0.6, the texels of alpha 192 and below are cut.
    ramped->SetColor(Color(1, 1, 1, 0.6f));
    EXPECT_EQ(Picture(Capture())[1], "WWWWWWWR");

    // "_GrayLevel" greys what the material draws; the level between mixes.
    ramped->SetColor(Color(1, 1, 1, 1));
    ramped->Material()->SetFloat("_AlphaTest", 0.0f);
    ramped->Material()->SetFloat("_GrayLevel", 1.0f);
    const FrameImage grey = Capture();
    EXPECT_EQ(At(grey, 7, 1), Color32(76, 76, 76, 255));
}

TEST_F(FrameRendererDrawTest, MeshesMapTheirTextureByUvFromTheBottomLeftAndParticlesFaceTheCamera)
{
    Screen::SetResolution(4, 4);
    MakeCamera();
    auto object = SceneObject::Create("Quad");
    auto mesh = New<Mesh>("Quad");
    mesh->SetVertices({Vector3(-2, -2, 0), Vector3(-2, 0, 0), Vector3(0, 0, 0), Vector3(0, -2, 0)});
    mesh->SetUv({Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto renderer = object->AddComponent<MeshRenderer>();
    // Texels top row first: red green / blue white.
    renderer->Material()->SetMainTexture(
        MakeTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));

    auto particles = SceneObject::Create("Particles");
    particles->GetNode().SetPosition(Vector3(1, 1, 0));
    auto system = particles->AddComponent<ParticleSystem>();
    system->SetPlayOnAwake(false);
    system->SetShapeRadius(0);
    system->SetStartSpeed(0);
    system->SetStartSize(2);
    system->SetStartColor(Color(0, 1, 0, 1));
    system->SetEndColor(Color(0, 1, 0, 1));
    system->Emit(1);

    EXPECT_EQ(Picture(Backend().CaptureFrame()), (std::vector<std::string>{"..GG", "..GG", "RG..", "BW.."}));
}

TEST_F(FrameRendererDrawTest, CanvasImagesClipAtTheirMaskGreyOnTheInactiveLayerAndFill)
{
    Screen::SetResolution(8, 8);
    MakeCamera();
    auto canvas = Ui::MakeCanvas();
    auto root = canvas->GetSceneObject();
    // The mask covers the left half; the green image under it the whole screen.
    auto mask = Ui::MakeRect("Mask", root, Vector2(-2, 0), Vector2(4, 8));
    mask->AddComponent<RectMask>();
    Ui::MakeImage("Green", mask, Vector2(2, 0), Vector2(8, 8))->SetColor(Color(0, 1, 0, 1));
    // A red image on the inactive layer, on the top-right quarter; a blue one with a grey level of 0 below it.
    auto inactive = Ui::MakeImage("Inactive", root, Vector2(2, 2), Vector2(4, 4));
    inactive->SetColor(Color(1, 0, 0, 1));
    inactive->GetSceneObject()->SetLayer(Graphic::c_InactiveLayer);
    auto grayable = Ui::MakeImage("Grayable", root, Vector2(2, -2), Vector2(4, 4));
    grayable->SetColor(Color(0, 0, 1, 1));
    grayable->SetMaterial(Material::Create("UI/Grayable"));
    EXPECT_EQ(Picture(Capture()), (std::vector<std::string>{"GGGGgggg", "GGGGgggg", "GGGGgggg", "GGGGgggg", "GGGGBBBB",
                                                            "GGGGBBBB", "GGGGBBBB", "GGGGBBBB"}));
}

TEST_F(FrameRendererDrawTest, CameraCanvasesDrawWithTheirCameraAndOverlaysOverEveryCamera)
{
    Screen::SetResolution(8, 4);
    auto left = MakeCamera();
    auto right = SceneObject::Create("Right camera")->AddComponent<Camera>();
    right->SetRect(Rect(0.5f, 0, 0.5f, 1));
    right->SetDepth(1);
    right->SetClearFlags(CameraClearFlags::SolidColor);
    right->SetBackgroundColor(Color(1, 1, 1, 1));
    // Seen through the first camera, so the second one's clear covers its right half.
    auto cameraCanvas = Ui::MakeCanvas("Camera canvas");
    cameraCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    cameraCanvas->SetWorldCamera(left);
    Ui::MakeImage("Green", cameraCanvas->GetSceneObject(), Vector2(0, 0), Vector2(8, 4))->SetColor(Color(0, 1, 0, 1));
    // Over every camera, though it sorts before the camera canvas.
    auto overlay = Ui::MakeCanvas("Overlay", -5);
    Ui::MakeImage("Blue", overlay->GetSceneObject(), Vector2(3, 0), Vector2(2, 4))->SetColor(Color(0, 0, 1, 1));
    EXPECT_EQ(Picture(Capture()), (std::vector<std::string>{"GGGGWWBB", "GGGGWWBB", "GGGGWWBB", "GGGGWWBB"}));
}

TEST_F(FrameRendererDrawTest, FilledImagesDrawTheirFilledPartOnly)
{
    Screen::SetResolution(8, 8);
    MakeCamera();
    auto canvas = Ui::MakeCanvas();
    auto image = Ui::MakeImage("Filled", canvas->GetSceneObject(), Vector2(0, 0), Vector2(8, 8));
    image->SetType(ImageType::Filled);
    struct Case
    {
        FillMethod method;
        int origin;
        float amount;
        int topLeft, topRight, bottomLeft, bottomRight; // filled pixels of each 4 x 4 quarter
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, 16, 0, 16, 0}, {FillMethod::Horizontal, 1, 0.25f, 0, 8, 0, 8},
        {FillMethod::Vertical, 0, 0.5f, 0, 0, 16, 16},   {FillMethod::Vertical, 1, 0.75f, 16, 16, 8, 8},
        {FillMethod::Radial360, 2, 0.25f, 0, 16, 0, 0},  {FillMethod::Radial360, 2, 0.75f, 0, 16, 16, 16},
        {FillMethod::Radial180, 0, 0.5f, 16, 0, 16, 0},  {FillMethod::Radial90, 0, 1.0f, 16, 16, 16, 16},
        {FillMethod::Horizontal, 0, 0.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EnumName(c.method)) + " " + std::to_string(c.origin) + " " + std::to_string(c.amount));
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        const FrameImage frame = Capture();
        const Color32 black(0, 0, 0, 255);
        EXPECT_EQ(CountOther(frame, 0, 0, 4, 4, black), c.topLeft);
        EXPECT_EQ(CountOther(frame, 4, 0, 8, 4, black), c.topRight);
        EXPECT_EQ(CountOther(frame, 0, 4, 4, 8, black), c.bottomLeft);
        EXPECT_EQ(CountOther(frame, 4, 4, 8, 8, black), c.bottomRight);
    }
}

TEST_F(FrameRendererDrawTest, LabelsDrawTheirGlyphsInTheirBoxInTheTagsColours)
{
    const FrameImage frame = LabelFrame("<color=#FF0000>HH</color>HH");

    int dark = 0, red = 0, outside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const Color32 p = At(frame, x, y);
            const bool inside = x >= 8 && x < 48 && y >= 8 && y < 24;
            if (p.r == 255 && p.g == 255 && p.b == 255) continue;
            if (!inside) ++outside;
            if (p.r < 60 && p.g < 60) ++dark;
            if (p.r > 200 && p.g < 60) ++red;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(dark, 20);
    EXPECT_GT(red, 20);
    // The red glyphs come first: none right of where the third glyph starts (two advances of about 9 pixels).
    int redRight = 0;
    for (int y = 8; y < 24; ++y)
        for (int x = 26; x < 48; ++x)
            if (At(frame, x, y).r > 200 && At(frame, x, y).g < 60) ++redRight;
    EXPECT_EQ(redRight, 0);
}

TEST_F(FrameRendererDrawTest, WithoutTheFontFileGlyphsAreBoxesInTheirLabel)
{
    TempDir noFonts;
    Font::SetSearchFolders({noFonts.Path()});
    LogCapture log;
    const FrameImage frame = LabelFrame("HH HH");
    const Color32 white(255, 255, 255, 255);
    EXPECT_EQ(CountOther(frame, 0, 0, 64, 32, white), CountOther(frame, 8, 8, 48, 24, white));
    EXPECT_GT(CountOther(frame, 8, 8, 48, 24, white), 40);
    EXPECT_TRUE(log.Contains("DejaVuSans.ttf (package fonts-dejavu-core) was not found"));
}

class GuiPanel : public Behaviour
{
public:
    void OnImmediateGui() override { Gui::Box(Rect(2, 2, 12, 6), ""); }
};

class LinePainter : public Behaviour
{
public:
    void OnDebugDraw() override { DebugDraw::Line(Vector3(-8, 0, 0), Vector3(8, 0, 0), Color(0, 1, 0, 1)); }
};

TEST_F(FrameRendererDrawTest, TheGuiAndTheDebugLinesDrawOverEveryCanvas)
{
    Screen::SetResolution(16, 16);
    MakeCamera();
    auto canvas = Ui::MakeCanvas();
    Ui::MakeImage("Over the screen", canvas->GetSceneObject(), Vector2(0, 0), Vector2(16, 16))
        ->SetColor(Color(0, 0, 1, 1));
    SceneObject::Create("Panel")->AddComponent<GuiPanel>();
    SceneObject::Create("Lines")->AddComponent<LinePainter>();

    // Debug drawing off: the canvas and the GUI box, no line.
    const FrameImage off = Capture();
    EXPECT_NE(At(off, 5, 4), Color32(0, 0, 255, 255)); // inside the box: the box's colour over the blue
    EXPECT_EQ(At(off, 5, 12), Color32(0, 0, 255, 255));
    EXPECT_EQ(CountOther(off, 0, 8, 16, 9, Color32(0, 0, 255, 255)), 0);

    // On: the line through the main camera, across row 8 (world y 0), over the canvas.
    DebugDraw::SetEnabled(true);
    const FrameImage on = Capture();
    EXPECT_EQ(At(on, 3, 8), Color32(0, 255, 0, 255));
    EXPECT_EQ(CountOther(on, 0, 8, 16, 9, Color32(0, 255, 0, 255)), 0);
    EXPECT_EQ(CountOther(on, 0, 9, 16, 16, Color32(0, 0, 255, 255)), 0);
}

TEST_F(FrameRendererDrawTest, AStableSceneRasterisesItsGlyphsOnce)
{
    Screen::SetResolution(32, 16);
    MakeCamera();
    auto canvas = Ui::MakeCanvas();
    auto box = Ui::MakeRect("Label", canvas->GetSceneObject(), Vector2(0, 0), Vector2(32, 16));
    box->AddComponent<PlainTextLabel>()->SetText("abcabc");
    FrameRenderer renderer;
    renderer.RenderScreen();
    const uint64_t first = renderer.RasterisedGlyphs();
    EXPECT_EQ(first, 3u);
    const std::vector<uint8_t> pixels = renderer.Image().rgba;
    renderer.RenderScreen();
    EXPECT_EQ(renderer.RasterisedGlyphs(), first);
    EXPECT_EQ(renderer.Image().rgba, pixels);
}

} // namespace
