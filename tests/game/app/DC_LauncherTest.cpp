/*
 * Checks the kiosk switch in two situations: with no scene to supply it, and authored in a
 * "CoreSystems" scene beside the two saves. The switch is read through static calls, and a read
 * that finds no component adds one with its defaults and logs that it was missing.
 */
#include "game/app/DC_Launcher.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/Finder.h"
#include "game/data/MainSave.h"
#include "game/data/ProgressionSave.h"
#include "tests/support/TestEnvironment.h"

namespace
{

using VUDaza::DC_Launcher;

class DC_LauncherTest : public QuorvaneTest::PlayerTest
{
protected:
    ~DC_LauncherTest() override
    {
        // The switch, the saves and the root finder keep static state that would otherwise carry
        // over into the next test.
        DC_Launcher::ResetForTests();
        VUDaza::MainSave::ResetForTests();
        VUDaza::ProgressionSave::ResetForTests();
        QBTools::Finder::ResetForTests();
    }
};

TEST_F(DC_LauncherTest, AMissingSwitchIsAddedWithKioskModeOff)
{
    EXPECT_FALSE(DC_Launcher::Airport());
    EXPECT_TRUE(m_Log.Contains("Missing DebugComponent 'VUDaza.DC_Launcher'"));
}

TEST_F(DC_LauncherTest, TheAuthoredSwitchKeepsTheSavesOffTheDisk)
{
    QuorvaneTest::TempDir content;
    content.Write("Scenes/CoreSystems.json", R"([{"name": "CoreSystems", "components": [
        {"type": "VUDaza.DC_Launcher", "fields": {"m_Airport": true}},
        {"type": "VUDaza.MainSave"}, {"type": "VUDaza.ProgressionSave"}]}])");
    Engine::Application::SetContentPath(content.Path());
    ASSERT_TRUE(Engine::SceneManager::LoadScene("CoreSystems"));
    RunFrames(1);

    EXPECT_TRUE(DC_Launcher::Airport());
    EXPECT_FALSE(m_Log.Contains("Missing DebugComponent"));
    // Pausing and quitting give the saves their occasions to write, so a missing "Saves" folder
    // shows that the switch held them back.
    m_Player->Pause(true);
    m_Player->Quit();
    EXPECT_FALSE(Engine::FileSystem::Exists(m_DataDir.File("Saves")));
}

} // namespace
