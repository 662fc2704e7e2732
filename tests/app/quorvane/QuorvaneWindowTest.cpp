// quorvane in a window on an X server of the test's own, beside the same scene headless.
//
// SDL's software renderer presents the frames: Mesa's software OpenGL, which SDL would pick otherwise, keeps blocks
// that it frees only as it is unloaded, where no leak suppression can name it.

#include "tests/app/quorvane/QuorvaneRun.h"
#include "tests/app/quorvane/XvfbServer.h"
#include "tests/support/TempDir.h"

#include "engine/io/FileSystem.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace QuorvaneTest;
using namespace std::chrono_literals;

namespace
{

constexpr const char* c_Title = "Quorvane";
// The clear colours of content/Scenes/WindowTest.json: the main camera's over the screen, the corner camera's over
// the top-right quarter.
constexpr uint32_t c_Background = 0x336699FF;
constexpr uint32_t c_Corner = 0xFFCC00FF;

class QuorvaneWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_X.Display().empty()) << "Xvfb did not start: " << m_X.Errors(); }

    ChildProcess::Environment Window() const
    {
        return {{"DISPLAY", m_X.Display()},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"SDL_VIDEODRIVER", std::nullopt},
                {"SDL_RENDER_DRIVER", "software"},
                {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
                {"SDL_AUDIODRIVER", "dummy"},
                {"QUORVANE_DATA_DIR", std::nullopt}};
    }
    std::vector<std::string> Arguments(const std::string& backend, const std::string& screenshot,
                                       std::vector<std::string> more = {}) const
    {
        std::vector<std::string> argv = {
            QuorvaneExecutable(), backend, "--scene",    "WindowTest",       "--width",      "320",
            "--height",           "240",   "--data-dir", m_Dir.File("data"), "--screenshot", screenshot};
        argv.insert(argv.end(), more.begin(), more.end());
        return argv;
    }

    // The window test scene at any even size, its UI in pixels from the bottom-left corner, its world scaled with
    // the height: the corner camera's quarter, the red sprite, the half-transparent blue over the white, the black
    // label inside its box, the green image cut at its mask, and the main camera's clear colour around them.
    static void ExpectScene(const Picture& picture, int width, int height)
    {
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        const auto channels = [&picture](int x, int y)
        {
            const uint32_t p = picture.At(x, y);
            return std::array<int, 3>{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
                                      static_cast<int>((p >> 8) & 0xFF)};
        };
        int wrongCorner = 0;
        for (int y = 0; y < height / 2; ++y)
            for (int x = width / 2; x < width; ++x)
                if (picture.At(x, y) != c_Corner) ++wrongCorner;
        EXPECT_EQ(wrongCorner, 0);

        // The label's box: x 20 to 140, 190 to 220 up from the bottom. Dark glyph pixels inside, none in a band of
        // 10 pixels around it, which is the clear colour.
        const int boxTop = height - 220, boxBottom = height - 190;
        int dark = 0, aroundWrong = 0;
        for (int y = boxTop - 10; y < boxBottom + 10; ++y)
            for (int x = 10; x < 150; ++x)
            {
                const bool inside = x >= 20 && x < 140 && y >= boxTop && y < boxBottom;
                const auto [r, g, b] = channels(x, y);
                if (inside && r + g + b < 150) ++dark;
                if (!inside && picture.At(x, y) != c_Background) ++aroundWrong;
            }
        EXPECT_GT(dark, 40);
        EXPECT_EQ(aroundWrong, 0);

        // The red sprite's centre: world (-4, -2) at a tenth of the height per unit.
        const auto [r, g, b] = channels(width / 2 - 4 * height / 10, height / 2 + 2 * height / 10);
        EXPECT_GT(r, 200);
        EXPECT_LT(g, 40);
        EXPECT_LT(b, 40);

        // Half-transparent blue over white, within a tolerance; white beside it.
        const auto [br, bg, bb] = channels(180, height - 50);
        EXPECT_NEAR(br, 128, 3);
        EXPECT_NEAR(bg, 128, 3);
        EXPECT_EQ(bb, 255);
        EXPECT_EQ(picture.At(155, height - 25), 0xFFFFFFFFu);

        // Green inside the mask (x 230 to 290), none past it.
        EXPECT_EQ(picture.At(275, height - 50), 0x00FF00FFu);
        int pastMask = 0;
        for (int y = height - 80; y < height - 20; ++y)
            for (int x = 290; x < 320; ++x)
                if (picture.At(x, y) != c_Background) ++pastMask;
        EXPECT_EQ(pastMask, 0);

        for (const auto& [x, y] : {std::pair{2, height - 2}, std::pair{width - 2, height - 2},
                                   std::pair{150, height - 100}, std::pair{2, height / 2 - 1}})
            EXPECT_EQ(picture.At(x, y), c_Background) << x << ", " << y;
    }

    XvfbServer m_X;
    TempDir m_Dir;
};

TEST_F(QuorvaneWindowTest, TheWindowShowsWhatTheSameSceneShowsHeadless)
{
    ChildProcess window(Arguments("--window", m_Dir.File("window.png"), {"--frames", "5"}), Window());
    ASSERT_TRUE(window.Started());
    EXPECT_EQ(window.Wait(60s), 0) << window.Errors();
    EXPECT_NE(window.Output().find("Screen resolution changed from -1x-1 to 320x240"), std::string::npos)
        << window.Output();
    const Picture shown = ReadPng(m_Dir.File("window.png"));
    ExpectScene(shown, 320, 240);

    ChildProcess headless(Arguments("--headless", m_Dir.File("headless.png"), {"--frames", "5"}));
    ASSERT_TRUE(headless.Started());
    EXPECT_EQ(headless.Wait(60s), 0) << headless.Errors();
    EXPECT_EQ(ReadPng(m_Dir.File("headless.png")).rgba, shown.rgba);
}

TEST_F(QuorvaneWindowTest, AResizedWindowResizesTheScreenAndClosingItQuits)
{
    // No frame count: the run lasts until the window closes.
    ChildProcess window(Arguments("--window", m_Dir.File("last.png")), Window());
    ASSERT_TRUE(window.Started());
    ASSERT_TRUE(window.WaitForLine("Screen resolution changed from -1x-1 to 320x240", 60s))
        << window.Output() << window.Errors();

    ASSERT_TRUE(m_X.ResizeWindow(c_Title, 400, 300));
    ASSERT_TRUE(window.WaitForLine("Screen resolution changed from 320x240 to 400x300", 60s))
        << window.Output() << window.Errors();

    // The root's screenshot key writes what the window shows, into the data folder.
    ASSERT_TRUE(m_X.TapKey(c_Title, XK_F12));
    const std::string data = m_Dir.File("data");
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::vector<std::string> shots;
    while (shots.empty() && std::chrono::steady_clock::now() < deadline)
    {
        for (const std::string& name : Engine::FileSystem::ListDirectory(data))
            if (name.size() > 4 && name.ends_with("_WindowTest_000.png")) shots.push_back(name);
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(shots.size(), 1u);

    ASSERT_TRUE(m_X.CloseWindow(c_Title));
    EXPECT_EQ(window.Wait(60s), 0) << window.Errors();
    EXPECT_NE(window.Output().find("Application root quit after"), std::string::npos) << window.Output();
    ExpectScene(ReadPng(m_Dir.File("last.png")), 400, 300);
    ExpectScene(ReadPng(Engine::FileSystem::Join(data, shots[0])), 400, 300);
}

} // namespace
