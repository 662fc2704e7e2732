/*
 * Loads scenes one after another and checks which map BaseSceneManager reports afterwards. The
 * fixture writes five scenes with one manager each into a temporary content folder and points the
 * application at it, then the test loads each scene, runs one frame and reads the map. The map is
 * static and carries over between loads, so the order of the cases matters.
 */
#include "game/gameplay/BaseSceneManager.h"

#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestEnvironment.h"

namespace
{

using VUDaza::BaseSceneManager;
using VUDaza::Const::EMap;

class BaseSceneManagerTest : public QuorvaneTest::PlayerTest
{
protected:
    BaseSceneManagerTest()
    {
        for (const char* scene : {"Calanques", "InteractiveTester", "Nowhere", "3", "calanques"})
            m_Content.Write(std::string("Scenes/") + scene + ".json",
                            R"([{"name": "GameManager", "components": [{"type": "VUDaza.BaseSceneManager"}]}])");
        Engine::Application::SetContentPath(m_Content.Path());
    }
    // Without this reset the last map would outlive the fixture, and the opening check for MapMenu
    // depends on a fresh start.
    ~BaseSceneManagerTest() override { BaseSceneManager::ResetForTests(); }

    EMap MapAfterLoading(const char* scene)
    {
        EXPECT_TRUE(Engine::SceneManager::LoadScene(scene));
        RunFrames(1);
        return BaseSceneManager::Map();
    }

    QuorvaneTest::TempDir m_Content;
};

TEST_F(BaseSceneManagerTest, AManagerTakesTheMapFromItsSceneName)
{
    EXPECT_EQ(BaseSceneManager::Map(), EMap::MapMenu) << "before any scene manager";
    struct Case
    {
        const char* scene;
        EMap map;
    };
    // Names that are no member name leave the map as it was.
    const Case cases[] = {{"Calanques", EMap::Calanques},
                          {"Nowhere", EMap::Calanques},
                          {"InteractiveTester", EMap::InteractiveTester},
                          {"3", EMap::InteractiveTester},
                          {"calanques", EMap::InteractiveTester}};
    for (const Case& c : cases)
        EXPECT_EQ(MapAfterLoading(c.scene), c.map) << c.scene;
}

} // namespace
