#pragma once
// The fixture of the map tests: the application root on "CoreSystems" with the two saves (the input manager runs in
// the root's frame pass), the fixture tuning sheets of scenes/MapSheets.json, and the fixture map scenes of scenes/
// loaded by name. Touches come as a phone's; on-screen controls are rectangles of screen pixels (none unless set).

#include "engine/runtime/Screen.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/MobileMain.h"
#include "framework/input/Uninput.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/CameraPanComp.h"
#include "game/gameplay/CameraPinchComp.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MenuManager.h"
#include "tests/framework/input/UninputFixture.h"
#include "tests/game/data/GameDataFixture.h"

#include <string>

namespace MapTests
{

using Engine::Vector2;
using Engine::Vector3;
using QBTools::Uninput;
using VUDaza::CameraController;
using VUDaza::GameManager;

// The folder of the fixture scenes and sheets.
inline std::string FixturePath(const std::string& file)
{
    return QuorvaneTest::SourceContentPath() + "/../tests/game/gameplay/scenes/" + file;
}

class MapFixture : public GameDataTests::GameDataFixture
{
protected:
    MapFixture()
    {
        m_SceneSource = Engine::SceneFile::AddSceneSource(
            [](std::string_view name) -> std::optional<std::string>
            { return Engine::FileSystem::ReadFile(FixturePath(std::string(name) + ".json")); });
        Uninput::SetUseRemoteTestDevice(true);
        m_Controls.Install();
    }
    ~MapFixture() override
    {
        m_Player->Shutdown();
        Engine::SceneFile::RemoveSceneSource(m_SceneSource);
        CameraController::ResetForTests();
        GameManager::ResetForTests();
        VUDaza::MenuManager::ResetForTests();
        VUDaza::AdaptativePerfComp::ResetForTests();
        Uninput::ResetForTests();
        QBTools::MobileMain::ResetForTests();
        QBTools::UI::UIWrapper::ResetForTests();
    }

    // The root and the saves, then the fixture sheets.
    void StartGame()
    {
        const Engine::Ptr<Engine::SceneObject> core = CreateCoreSystems();
        core->AddComponent<QBTools::MobileMain>();
        UseSheets(Engine::FileSystem::ReadFile(FixturePath("MapSheets.json")).value_or("{}"));
    }

    // Loads a fixture scene and runs its first frame.
    void LoadMap(const std::string& name)
    {
        ASSERT_TRUE(Engine::SceneManager::LoadScene(name)) << name;
        RunFrames(1);
    }

    static Engine::Ptr<CameraController> Controller() { return CameraController::Instance(); }
    static Engine::Ptr<Engine::Camera> MapCamera() { return CameraController::Camera(); }
    static float OrthoSize() { return MapCamera()->OrthographicSize(); }
    static Vector3 CameraPos() { return MapCamera()->GetNode().Position(); }

    // World units per screen pixel at the camera's zoom.
    static float WorldPerPixel() { return 2.0f * OrthoSize() / static_cast<float>(Engine::Screen::Height()); }

    // A finger down at `from`, moved in `steps` equal frames to `to`, held there one frame, and (when `lift`) lifted.
    void Drag(int finger, Vector2 from, Vector2 to, int steps, bool lift = true)
    {
        Backend().TouchDown(finger, from);
        RunFrames(1);
        for (int i = 1; i <= steps; ++i)
        {
            Backend().TouchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            RunFrames(1);
        }
        if (!lift) return;
        Backend().TouchUp(finger, to);
        RunFrames(1);
    }

    UninputTests::FakeControls m_Controls;
    int m_SceneSource = -1;
};

} // namespace MapTests
