/*
 * Follows a screenshot from its file name to the written PNG on a headless screen.
 * MobileMain::CaptureScreenshot builds the name from the date, the base name and a counter, stores
 * the next counter value and queues the picture. The file appears after a frame has been rendered
 * or when the player quits, so a test must do one of these between the capture and the check of
 * the file. The remaining tests cover names that are refused and the key that takes a shot.
 */
#include "framework/core/MobileMain.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/ScreenCapture.h"
#include "framework/data/localization/UIWrapper.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <stb/stb_image.h>

#include <ctime>

namespace
{

using Engine::Ptr;
using Engine::SceneObject;
using QBTools::MobileMain;

// "<year>_<month>_<day>_" of today.
std::string DatePrefix()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The usual result has 11
    // characters, such as "2001_02_03_" for the third of February 2001.
    std::snprintf(text, sizeof text, "%04d_%02d_%02d_", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

class MobileMainScreenshotTest : public QuorvaneTest::PlayerTest
{
protected:
    MobileMainScreenshotTest()
    {
        // A small size with unequal sides: the PNG test expects 64 by 40 and would notice if width
        // and height were swapped.
        Engine::Screen::SetResolution(64, 40);
        // No UI here: the input manager finds no event system and looks for no control.
        QBTools::UI::UIWrapper::SetCurrentEventSystemIsNull([] { return true; });
    }

    // The object stays inactive while the component is added, so the base name is set before the
    // root is created. Creation reads the counter stored under that name, and a name set later
    // would come too late for it.
    Ptr<MobileMain> MakeRoot(const std::string& baseName)
    {
        const Ptr<SceneObject> holder = SceneObject::Create("CoreSystems");
        holder->SetActive(false);
        const Ptr<MobileMain> root = holder->AddComponent<MobileMain>();
        root->m_ScreenshotBaseName = baseName;
        holder->SetActive(true);
        return root;
    }

    std::string DataFile(const std::string& name) const { return m_DataDir.Path() + "/" + name; }
};

TEST_F(MobileMainScreenshotTest, NamesCarryTheDateTheNameAndTheCounter)
{
    // Must come before MakeRoot, because the counter is read from the preferences while the root
    // is being created.
    Engine::Prefs::SetInt("Shot", 4);
    const Ptr<MobileMain> root = MakeRoot("Shot");
    EXPECT_EQ(root->m_ScreenshotIdx, 4) << "the counter continues from the preference store";

    struct Case
    {
        std::string baseName;
        int index;
        std::string name; // after the date
    };
    // The counter is padded to at least three digits and not cut above that: 4 gives "004", 12
    // gives "012" and 1234 stays "1234". The last row expects the product name in place of the
    // base name.
    const Case cases[] = {
        {"Shot", 4, "Shot_004.png"},
        {"Shot", 12, "Shot_012.png"},
        {"Big", 1234, "Big_1234.png"},
        {"", 0, Engine::Application::ProductName() + "_000.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        root->m_ScreenshotBaseName = c.baseName;
        root->m_ScreenshotIdx = c.index;
        // The prefix is taken before and again after the capture, and either may match, so a run
        // that passes midnight between the two does not fail.
        const std::string before = DatePrefix();
        const std::string name = MobileMain::CaptureScreenshot();
        EXPECT_THAT(name, testing::AnyOf(before + c.name, DatePrefix() + c.name));
        EXPECT_EQ(root->m_ScreenshotIdx, c.index + 1);
        EXPECT_EQ(Engine::Prefs::GetInt(c.baseName, -1), c.index + 1) << "stored under the base name";
    }
    // One capture for each of the four rows is still waiting, since no frame has run in this test.
    EXPECT_EQ(Engine::ScreenCapture::PendingCount(), 4u);
}

TEST_F(MobileMainScreenshotTest, TheCaptureIsAPngOfTheScreenWrittenAtTheEndOfTheFrame)
{
    MakeRoot("Harbour");
    const std::string name = MobileMain::CaptureScreenshot();
    int laterHook = 0;
    // Added after the capture was requested, so the capture's own work at the end of the frame
    // could disturb it. It refers to a local by reference and therefore has to be removed before
    // the test ends.
    const int hook = Engine::FrameHooks::Add(Engine::FramePhase::AfterRender, [&] { ++laterHook; });
    EXPECT_FALSE(Engine::FileSystem::IsFile(DataFile(name))) << "not before the frame is rendered";

    RunFrames(1);
    EXPECT_EQ(laterHook, 1) << "the capture's hook leaves the others running";
    Engine::FrameHooks::Remove(hook);
    const auto png = Engine::FileSystem::ReadFile(DataFile(name));
    // Stops the test here if the file is absent, because the next lines read through `png`.
    ASSERT_TRUE(png);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so pixels[3] is the alpha
    // of the first pixel. `channels` receives the count in the file itself.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png->data()),
                                            static_cast<int>(png->size()), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[3], 255) << "the headless frame is opaque black";
    stbi_image_free(pixels);
    EXPECT_EQ(Engine::ScreenCapture::PendingCount(), 0u);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(MobileMainScreenshotTest, CapturesStillQueuedAtQuitAreWritten)
{
    MakeRoot("Last");
    // The frame runs before the capture and none follows it, so the file can only come from the
    // work done in Quit.
    RunFrames(1);
    const std::string name = MobileMain::CaptureScreenshot();
    m_Player->Quit();
    EXPECT_TRUE(Engine::FileSystem::IsFile(DataFile(name)));
}

TEST_F(MobileMainScreenshotTest, CapturesStayInsideThePersistentDataFolder)
{
    // The third name is absolute. The last one goes down one folder and up two, so it ends outside
    // although it does not begin with "..".
    for (const char* name : {"", "../escape.png", "/tmp/escape.png", "a/../../escape.png"})
    {
        SCOPED_TRACE(name);
        // Emptied for each name, so the message found below cannot be left over from the name
        // before.
        m_Log.Clear();
        EXPECT_FALSE(Engine::ScreenCapture::CaptureScreenshot(name));
        EXPECT_TRUE(m_Log.Contains("is not a file name inside the persistent data folder"));
    }
    EXPECT_TRUE(Engine::ScreenCapture::CaptureScreenshot("Shots/Day/One.png"));
    RunFrames(1);
    EXPECT_TRUE(Engine::FileSystem::IsFile(DataFile("Shots/Day/One.png"))) << "folders are made";
    // This test did not call MakeRoot, so the static call has no root to take a base name or
    // counter from and returns an empty name.
    EXPECT_TRUE(MobileMain::CaptureScreenshot().empty()) << "no root";
}

} // namespace

namespace
{

TEST_F(MobileMainScreenshotTest, TheScreenshotKeyTakesOneShotPerPress)
{
    const Ptr<MobileMain> root = MakeRoot("Key");
    RunFrames(1);
    // The counter is compared relative to this value, so the test does not depend on where it
    // starts.
    const int first = root->m_ScreenshotIdx;
    Backend().PressKey(Engine::KeyCode::F12);
    RunFrames(3); // held for three frames: one shot
    Backend().ReleaseKey(Engine::KeyCode::F12);
    RunFrames(1);
    EXPECT_EQ(root->m_ScreenshotIdx, first + 1);
    Backend().TapKey(Engine::KeyCode::F12); // down and up between two frames still counts
    RunFrames(1);
    EXPECT_EQ(root->m_ScreenshotIdx, first + 2);
    // With no key assigned, the same tap that has just taken a shot leaves the counter at first +
    // 2.
    root->m_TakeScreenKey = Engine::KeyCode::None;
    Backend().TapKey(Engine::KeyCode::F12);
    RunFrames(1);
    EXPECT_EQ(root->m_ScreenshotIdx, first + 2);
}

} // namespace
