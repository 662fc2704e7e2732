// The whole-game scripts played in the desktop window: the desktop backend on an X server of the test's own, its
// fingers sent through SDL's own event queue (as a touchscreen's), screenshots of what the window shows. Each may not
// be blank and shows its map picture's colours and the heads-up bar's. The first game (map menu, Basilique,
// Calanques) on the shipped content, and the kiosk on the fixture airport, which also runs before the maps ship.
//
// Set QUORVANE_TEST_SHOTS to a folder to keep the two screenshots for a look.

#include "tests/app/quorvane/QuorvaneRun.h"
#include "tests/app/quorvane/XvfbServer.h"
#include "tests/support/ContentOverlay.h"
#include "tests/support/GameDriver.h"
#include "tests/support/KioskContent.h"
#include "tests/support/PlayThrough.h"
#include "tests/support/TestEnvironment.h"

#include "engine/io/FileSystem.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/SdlBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

using namespace QuorvaneTest;

namespace
{

// Fingers as a touchscreen gives them to SDL: normalised positions, y down.
class SdlTouches : public TouchInput
{
public:
    void Down(int finger, const Engine::Vector2& p) override { Push(SDL_FINGERDOWN, finger, p); }
    void Move(int finger, const Engine::Vector2& p) override { Push(SDL_FINGERMOTION, finger, p); }
    void Up(int finger, const Engine::Vector2& p) override { Push(SDL_FINGERUP, finger, p); }

    int m_Width = 1;
    int m_Height = 1;

private:
    void Push(uint32_t type, int finger, const Engine::Vector2& p) const
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = p.x / static_cast<float>(m_Width - 1);
        event.tfinger.y = 1.0f - p.y / static_cast<float>(m_Height - 1);
        event.tfinger.pressure = 1.0f;
        SDL_PushEvent(&event);
    }
};

// Colours at 3 bits per channel: close shades fall together, a picture's palette is a few dozen entries.
uint32_t Bin(uint8_t r, uint8_t g, uint8_t b)
{
    return (r >> 5u) << 6u | (g >> 5u) << 3u | (b >> 5u);
}

// The bins that cover at least `share` of the picture's opaque pixels.
std::set<uint32_t> Palette(const Picture& picture, double share)
{
    std::map<uint32_t, int> counts;
    int opaque = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        if (picture.rgba[i + 3] > 200)
        {
            ++counts[Bin(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2])];
            ++opaque;
        }
    std::set<uint32_t> palette;
    for (const auto& [bin, count] : counts)
        if (count >= share * opaque) palette.insert(bin);
    return palette;
}

// Share of the shot's pixels whose colour is in `palette`.
double ShareIn(const Picture& shot, const std::set<uint32_t>& palette)
{
    int in = 0;
    for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4)
        in += palette.contains(Bin(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2])) ? 1 : 0;
    return shot.rgba.empty() ? 0.0 : static_cast<double>(in) / static_cast<double>(shot.rgba.size() / 4);
}

int DistinctColours(const Picture& shot)
{
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4)
        colours.insert(Bin(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]));
    return static_cast<int>(colours.size());
}

class QuorvaneDesktopPlayTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_X.Display().empty()) << "Xvfb did not start: " << m_X.Errors();
        // The window goes to our X server, drawn by SDL's software renderer (see QuorvaneWindowTest).
        ::setenv("DISPLAY", m_X.Display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::SdlBackend::Options options;
        options.width = c_Width;
        options.height = c_Height;
        options.touch = true;
        std::string error;
        std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Open(options, error);
        ASSERT_TRUE(backend) << error;
        m_Backend = backend.get();
        m_Touches.m_Width = c_Width;
        m_Touches.m_Height = c_Height;
        m_Player = std::make_unique<Engine::Player>(std::move(backend));
        m_Driver = std::make_unique<GameDriver>(*m_Player, m_Touches);
    }
    void TearDown() override
    {
        m_Driver.reset();
        if (m_Player)
        {
            if (!m_Player->HasQuit()) m_Player->Quit();
            m_Player->Shutdown();
            m_Player.reset();
        }
    }

    // What the window shows now, as PNG under the data folder (and in QUORVANE_TEST_SHOTS when set), read back.
    Picture Shoot(const std::string& name)
    {
        const Engine::FrameImage frame = m_Backend->CaptureFrame();
        const Engine::ByteArray png = Engine::Texture2D::EncodePNG(frame.width, frame.height, frame.rgba);
        const std::string_view bytes(reinterpret_cast<const char*>(png.Data()), png.Length());
        const std::string path = m_DataDir.File(name + ".png");
        EXPECT_TRUE(Engine::FileSystem::WriteFileAtomic(path, bytes)) << path;
        if (const char* keep = std::getenv("QUORVANE_TEST_SHOTS"))
        {
            Engine::FileSystem::CreateDirectories(keep);
            Engine::FileSystem::WriteFileAtomic(Engine::FileSystem::Join(keep, name + ".png"), bytes);
        }
        return ReadPng(path);
    }

    // Not blank, `map`'s picture's colours over half the shot, and the bar's own colours on some of it.
    static void ExpectMapAndBar(const Picture& shot, const std::string& map)
    {
        ASSERT_EQ(shot.width, c_Width);
        ASSERT_EQ(shot.height, c_Height);
        EXPECT_GT(DistinctColours(shot), 20) << "not blank";
        const std::set<uint32_t> palette =
            Palette(ReadPng(SourceContentPath() + "/Resources/Art/Maps/" + map + ".png"), 0.005);
        EXPECT_GT(ShareIn(shot, palette), 0.5) << "the colours of " << map << "'s picture";
        std::set<uint32_t> barOnly;
        for (const uint32_t bin : Palette(ReadPng(SourceContentPath() + "/Resources/Art/UI/Panels/Bar.png"), 0.05))
            if (!palette.contains(bin)) barOnly.insert(bin);
        EXPECT_FALSE(barOnly.empty());
        EXPECT_GT(ShareIn(shot, barOnly), 0.002) << "the heads-up bar";
    }

    static constexpr int c_Width = 480;
    static constexpr int c_Height = 270;

    XvfbServer m_X;
    SdlTouches m_Touches;
    Engine::SdlBackend* m_Backend = nullptr;
    std::unique_ptr<Engine::Player> m_Player;
    std::unique_ptr<GameDriver> m_Driver;
};

TEST_F(QuorvaneDesktopPlayTest, TheFirstGamePlaysInTheWindowWhichShowsTheMapMenuAndTheMapInPlay)
{
    for (const char* scene : {"Scenes/Basilique.json", "Scenes/Calanques.json"})
        if (!Engine::FileSystem::Exists(SourceContentPath() + "/" + scene)) GTEST_SKIP() << "no shipped " << scene;
    if (Engine::FileSystem::ReadFile(SourceContentPath() + "/Scenes/MapMenu.json")
            .value_or("")
            .find("VUDaza.InteractiveMapSelector") == std::string::npos)
        GTEST_SKIP() << "no map icons in the shipped map menu yet";
    std::map<std::string, Picture> shots;
    FirstGame game;
    const bool played = PlayFirstGame(
        *m_Driver, game, [&](std::string_view moment) { shots[std::string(moment)] = Shoot(std::string(moment)); });
    RecordProperty("frames", m_Driver->Frames());
    ASSERT_TRUE(played) << m_Driver->Error();
    EXPECT_FALSE(game.calanques.endText.empty());
    for (const auto& [moment, map] : {std::pair<std::string, std::string>{"MapMenu", "MapMenu"}, {"Play", "Basilique"}})
    {
        SCOPED_TRACE(moment);
        ASSERT_TRUE(shots.contains(moment));
        ExpectMapAndBar(shots.at(moment), map);
    }
}

TEST_F(QuorvaneDesktopPlayTest, TheKioskPlaysTheFixtureAirportInTheWindow)
{
    const QuorvaneTest::ContentOverlay overlay(
        SourceContentPath(),
        {{"Scenes/CoreSystems.json",
          KioskCoreSystems(
              Engine::FileSystem::ReadFile(SourceContentPath() + "/Scenes/CoreSystems.json").value_or(""))},
         {"Scenes/Airport.json", FixtureAirport()},
         {"Resources/UI/Common/MapEndPopUp.json", FixtureMapEndPopUp()}});
    Engine::Application::SetContentPath(overlay.Path());
    ASSERT_TRUE(m_Driver->Boot()) << m_Driver->Error();
    ASSERT_TRUE(m_Driver->WaitForGameState("Play") && m_Driver->WaitUntilSettled()) << m_Driver->Error();
    ExpectMapAndBar(Shoot("KioskPlay"), "Airport");
    MapPlay play;
    ASSERT_TRUE(PlayToEnd(*m_Driver, play)) << m_Driver->Error();
    RecordProperty("frames", m_Driver->Frames());
    EXPECT_EQ(play.finds, 3);
    EXPECT_GE(m_Driver->Pans(), 2) << "the fingers' drags moved the map";
}

} // namespace
