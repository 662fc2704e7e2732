/*
 * Loads a whole developer scene by name in the headless player and checks that its tools work
 * together: the fly camera, the battery saver and the camera callbacks. The fixture registers a
 * scene source that reads the scene's JSON from the test folder, and removes it again at the end.
 * The single test is one long sequence in which later steps build on the state left by earlier
 * ones.
 */
#include "engine/io/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Gui.h"
#include "framework/data/saves/SaveFile.h"
#include "framework/input/BatterySaver.h"
#include "framework/input/CameraCallbacks.h"
#include "framework/input/FlyCamera.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

// The developer-tools scene of tests/framework/input/scenes, loaded by name as a game scene would be.
class DeveloperSceneTest : public QuorvaneTest::PlayerTest
{
protected:
    DeveloperSceneTest()
    {
        QBTools::BatterySaver::ResetForTests();
        Engine::Gui::ResetForTests();
        const std::string path = QuorvaneTest::SourceContentPath() + "/../tests/framework/input/scenes/";
        // The source answers to one name and returns nullopt for the rest. It captures the path by
        // value because it outlives the constructor.
        m_Source = Engine::SceneFile::AddSceneSource(
            [path](std::string_view name) -> std::optional<std::string>
            {
                if (name != "DeveloperTools") return std::nullopt;
                return Engine::FileSystem::ReadFile(path + std::string(name) + ".json");
            });
    }
    ~DeveloperSceneTest() override
    {
        // The source and the saver's settings are not tied to the fixture's lifetime, so without
        // this they would carry over into the next test.
        Engine::SceneFile::RemoveSceneSource(m_Source);
        QBTools::BatterySaver::ResetForTests();
        QBTools::SaveFile::ResetForTests();
    }

    static Engine::Ptr<Engine::SceneObject> Root(std::string_view name)
    {
        // Looks at root objects only, not at their children, and gives null if none has the name.
        for (const auto& object : Engine::SceneManager::GetActiveScene()->Roots())
            if (object->Name() == name) return object;
        return nullptr;
    }

    int m_Source = 0;
};

TEST_F(DeveloperSceneTest, TheSceneLoadsAndItsToolsRunHeadless)
{
    ASSERT_TRUE(Engine::SceneManager::LoadScene("DeveloperTools"));
    RunFrames(2);
    // The message is evaluated only if the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(m_Log.Errors().empty()) << m_Log.Errors().front();

    const Engine::Ptr<Engine::SceneObject> camera = Root("Main Camera");
    ASSERT_TRUE(camera);
    const Engine::Ptr<QBTools::FlyCamera> fly = camera->GetComponent<QBTools::FlyCamera>();
    ASSERT_TRUE(fly);
    EXPECT_EQ(fly->MainSpeed(), 10);
    ASSERT_TRUE(fly->TargetNode());
    EXPECT_EQ(fly->TargetNode()->Owner()->Name(), "Target");
    EXPECT_NEAR(camera->GetNode().Forward().z, 1, 1e-5f) << "it keeps looking at its target";

    // Its help, in the scene's colour.
    const Engine::GuiDrawList& gui = Engine::Gui::DrawList();
    ASSERT_FALSE(gui.Empty());
    EXPECT_EQ(gui.Text(gui.Commands()[0]), "FlyCamera shortcuts...");
    EXPECT_EQ(gui.Commands()[0].color, Engine::Color(0, 1, 1, 1));

    // The battery saver made its file and applied the typical profile.
    EXPECT_TRUE(Engine::FileSystem::Exists(Engine::Application::PersistentDataPath() + "/Saves/Battery.json"));
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(QBTools::BatterySaver::GetCurrentPerfSetting(), QBTools::EPerfSetting::High);

    // The camera's notifications reach the callbacks.
    const Engine::Ptr<QBTools::CameraCallbacks> callbacks = camera->GetComponent<QBTools::CameraCallbacks>();
    ASSERT_TRUE(callbacks);
    int renders = 0;
    callbacks->SetOnPostRenderCB([&] { ++renders; });
    RunFrames(3);
    EXPECT_EQ(renders, 3);

    // The Static setting switches the scene's camera off two frames later.
    QBTools::BatterySaver::SetPerfSetting(QBTools::EPerfSetting::Static);
    // Of these two frames only the first still renders, which takes the count from 3 to 4.
    RunFrames(2);
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_EQ(renders, 4) << "a camera switched off renders no more";
}

} // namespace
