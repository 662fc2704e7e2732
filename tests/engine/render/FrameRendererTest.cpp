/*
 * Checks what cameras leave in a captured frame by turning its pixels into letters and comparing
 * whole pictures. MakeCamera sets up the cameras, the image comes either from the backend's
 * CaptureFrame or from a FrameRenderer driven by hand, and Picture converts its bytes to text
 * rows. When a FrameRenderer is driven by hand, BeginFrame must come before DrawCamera, because it
 * sizes the image and blackens it. The scene file case runs the same check on a camera built from
 * JSON and adds the errors for malformed rectangles.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/base/Color32.h"
#include "engine/render/Camera.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class FrameRendererTest : public QuorvaneTest::PlayerTest
{
protected:
    static Ptr<Camera> MakeCamera(const std::string& name, float depth, const Rect& rect, CameraClearFlags flags,
                                  const Color& colour)
    {
        // The component exists before its depth is set, so drawing order has to follow the depth a
        // camera has when the frame is drawn, not the one it started with.
        auto camera = SceneObject::Create(name)->AddComponent<Camera>();
        camera->SetDepth(depth);
        camera->SetRect(rect);
        camera->SetClearFlags(flags);
        camera->SetBackgroundColor(colour);
        return camera;
    }

    // The frame as one letter per pixel, top row first: the letter of `palette` whose colour the pixel has, '?' for
    // any other colour or a pixel that is not opaque.
    static std::vector<std::string> Picture(const FrameImage& image, const std::map<char, Color32>& palette)
    {
        std::vector<std::string> rows;
        for (int y = 0; y < image.height; ++y)
        {
            std::string row;
            for (int x = 0; x < image.width; ++x)
            {
                // Four bytes per pixel, rows stored one after another: with a width of 8, the
                // pixel at x = 1, y = 2 starts at byte (2 * 8 + 1) * 4 = 68. The casts make the
                // whole product size_t instead of int.
                const uint8_t* p =
                    &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                                4];
                char letter = '?';
                // Alpha is compared with 255 and not with the palette entry, so a pixel with the
                // right colour but partial alpha stays '?'.
                for (const auto& [key, colour] : palette)
                    if (p[0] == colour.r && p[1] == colour.g && p[2] == colour.b && p[3] == 255) letter = key;
                row += letter;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // '.' is the black of a pixel that no camera coloured. The components are only 0 or 255, which
    // colour values of 0 and 1 reach exactly, so the bytes can be compared without a tolerance.
    const std::map<char, Color32> m_Palette = {{'.', Color32(0, 0, 0, 255)},
                                               {'B', Color32(0, 0, 255, 255)},
                                               {'R', Color32(255, 0, 0, 255)},
                                               {'G', Color32(0, 255, 0, 255)},
                                               {'W', Color32(255, 255, 255, 255)}};
};

TEST_F(FrameRendererTest, HeadlessCapturesShowEachCameraClearInDepthOrderInItsRectangle)
{
    Screen::SetResolution(8, 4);
    // Enabled in an order unlike their depths; rectangles count from the bottom-left corner.
    MakeCamera("Right half", 1, Rect(0.5f, 0, 0.5f, 1), CameraClearFlags::SolidColor, Color(1, 0, 0, 1));
    // The background's alpha of 0.25 must not reach the frame: Picture accepts opaque pixels only,
    // and 'B' is expected here.
    MakeCamera("Everything", 0, Rect(0, 0, 1, 1), CameraClearFlags::Skybox, Color(0, 0, 1, 0.25f));
    // This camera and the next cover the whole screen after the red one, yet no green may appear
    // beyond the later bottom-left block, since neither of their flags clears colour.
    MakeCamera("Depth only", 2, Rect(0, 0, 1, 1), CameraClearFlags::Depth, Color(0, 1, 0, 1));
    MakeCamera("Nothing", 2, Rect(0, 0, 1, 1), CameraClearFlags::Nothing, Color(0, 1, 0, 1));
    MakeCamera("Bottom left", 3, Rect(0, 0, 0.25f, 0.5f), CameraClearFlags::SolidColor, Color(0, 1, 0, 1));
    // On 8 x 4 pixels this spans x from 6 to 10 and y from 3 to 5. Clipped to the screen, two
    // pixels of the top row remain.
    MakeCamera("Past the top right", 4, Rect(0.75f, 0.75f, 0.5f, 0.5f), CameraClearFlags::SolidColor,
               Color(1, 1, 1, 1));
    // Empty and inverted rectangles draw nothing. Their depth of 5 puts them after the others, so
    // a wrong clear would show as white.
    MakeCamera("No width", 5, Rect(0.5f, 0, 0, 1), CameraClearFlags::SolidColor, Color(1, 1, 1, 1));
    MakeCamera("Negative height", 5, Rect(0, 1, 1, -1), CameraClearFlags::SolidColor, Color(1, 1, 1, 1));
    auto disabled = MakeCamera("Disabled", 6, Rect(0, 0, 1, 1), CameraClearFlags::SolidColor, Color(1, 1, 1, 1));
    disabled->SetEnabled(false);
    RunFrames();

    const std::vector<std::string> expected = {
        "BBBBRRWW",
        "BBBBRRRR",
        "GGBBRRRR",
        "GGBBRRRR",
    };
    EXPECT_EQ(Picture(Backend().CaptureFrame(), m_Palette), expected);
}

TEST_F(FrameRendererTest, EdgesRoundToThePixelSoNeighboursShareNone)
{
    Screen::SetResolution(10, 1);
    // The shared edges lie at 10 / 3 = 3.33 and 20 / 3 = 6.67 and round to 3 and 7, which gives
    // widths of 3, 4 and 3. Rounding each edge, not each width, leaves neither a gap nor an
    // overlap.
    MakeCamera("Left third", 0, Rect(0, 0, 1.0f / 3, 1), CameraClearFlags::SolidColor, Color(1, 0, 0, 1));
    MakeCamera("Middle third", 0, Rect(1.0f / 3, 0, 1.0f / 3, 1), CameraClearFlags::SolidColor, Color(0, 1, 0, 1));
    MakeCamera("Last third", 0, Rect(2.0f / 3, 0, 1.0f / 3, 1), CameraClearFlags::SolidColor, Color(0, 0, 1, 1));
    EXPECT_EQ(Picture(Backend().CaptureFrame(), m_Palette), std::vector<std::string>{"RRRGGGGBBB"});
}

TEST_F(FrameRendererTest, NoCameraIsABlackFrameOfTheScreenSize)
{
    Screen::SetResolution(3, 2);
    const FrameImage image = Backend().CaptureFrame();
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(Picture(image, m_Palette), (std::vector<std::string>{"...", "..."}));
}

TEST_F(FrameRendererTest, AFrameStartsBlackAtAnySizeAndKeepsOnlyWhatItsCamerasDraw)
{
    Screen::SetResolution(4, 2);
    auto camera = MakeCamera("Left", 0, Rect(0, 0, 0.5f, 1), CameraClearFlags::SolidColor, Color(1, 1, 1, 1));
    FrameRenderer renderer;
    renderer.BeginFrame(4, 2);
    // Only the camera passed here is drawn; the right half keeps the black from BeginFrame.
    renderer.DrawCamera(*camera);
    EXPECT_EQ(Picture(renderer.Image(), m_Palette), (std::vector<std::string>{"WW..", "WW.."}));
    // A smaller frame after a bigger one: the old pixels are gone.
    Screen::SetResolution(2, 1);
    renderer.BeginFrame(2, 1);
    EXPECT_EQ(Picture(renderer.Image(), m_Palette), std::vector<std::string>{".."});
    // Sizes below 1 are raised to 1 in both directions, so the image has at least one pixel.
    renderer.BeginFrame(0, -3);
    EXPECT_EQ(renderer.Image().width, 1);
    EXPECT_EQ(renderer.Image().height, 1);
}

TEST_F(FrameRendererTest, SceneFilesSetTheCamerasFields)
{
    Screen::SetResolution(4, 2);
    // Wraps the given fields in a scene with one object and one camera, so each case states only
    // the fields it is about.
    const auto scene = [](const std::string& fields) {
        return R"([{ "name": "Camera", "components": [ { "type": "Engine.Camera", "fields": { )" + fields +
               R"( } } ] }])";
    };
    std::string error;
    auto description =
        SceneFile::Parse(scene(R"("m_IsMain": true, "m_Orthographic": true, "m_OrthographicSize": 3, "m_Depth": 2,
                 "m_ClearFlags": "SolidColor", "m_BackgroundColor": [1, 0, 0], "m_Rect": [0.5, 0, 0.5, 1])"),
                         "Cameras.json", error);
    ASSERT_TRUE(description) << error;
    auto built = SceneFile::Instantiate(*description, World::Get().ActiveScene().Get(), nullptr, error);
    ASSERT_EQ(built.size(), 1u) << error;
    auto camera = built[0]->GetComponent<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_EQ(camera->OrthographicSize(), 3.0f);
    EXPECT_EQ(camera->Depth(), 2.0f);
    EXPECT_EQ(camera->Rect(), Rect(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(Picture(Backend().CaptureFrame(), m_Palette), (std::vector<std::string>{"..RR", "..RR"}));

    // Three numbers, a string among the numbers, and a number in place of an array: a rectangle
    // takes exactly four numbers, in the order x, y, width, height.
    for (const char* bad : {R"("m_Rect": [0, 0, 1])", R"("m_Rect": [0, 0, 1, "wide"])", R"("m_Rect": 1)"})
    {
        SCOPED_TRACE(bad);
        // Cleared for each case, or the message of the case before could satisfy the search for
        // the field's path.
        error.clear();
        auto refused = SceneFile::Parse(scene(bad), "Cameras.json", error);
        std::vector<Ptr<SceneObject>> objects;
        // Either step may refuse the scene. What counts is that no object results and that the
        // error names the field.
        if (refused) objects = SceneFile::Instantiate(*refused, nullptr, nullptr, error);
        EXPECT_TRUE(objects.empty());
        EXPECT_NE(error.find("/fields/m_Rect"), std::string::npos) << error;
    }
}

} // namespace
