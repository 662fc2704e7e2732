/*
 * Covers the launcher component of the first scene and the file reader that belongs to it. The
 * reader goes to the disk or through a replaceable hook, and answers false where a read fails. The
 * launch tests write a small content folder, load its launch scene and let frames run, while the
 * launcher publishes its flags as static values, loads its packages and moves on to the next
 * scene. These statics outlive a scene, so the fixtures reset them after each test.
 */
#include "game/app/QBPlatform.h"

#include "engine/base/Exception.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneManager.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/AssetResourcesLoader.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/Finder.h"
#include "framework/core/SingletonConstructor.h"
#include "framework/data/files/IO.h"
#include "game/app/TimeProfiler.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using VUDaza::QBPlatform;

class QBPlatformTest : public QuorvaneTest::TestEnvironment
{
protected:
    ~QBPlatformTest() override { QBPlatform::ResetForTests(); }
};

TEST_F(QBPlatformTest, ReadsWholeFilesAndAnswersFalseForMissingOnes)
{
    m_DataDir.Write("Bundles/common.pkg", "PKG1");
    m_DataDir.Write("Bundles/empty.pkg", "");
    Engine::ByteArray data;
    EXPECT_TRUE(QBPlatform::LoadFile(QBTools::IO::DataPath() + "/Bundles/common.pkg", data));
    EXPECT_EQ(data.Length(), 4u);
    EXPECT_EQ(data[0], 'P');

    // An empty file counts as a failed read, so a caller that gets true has at least one byte.
    EXPECT_FALSE(QBPlatform::LoadFile(QBTools::IO::DataPath() + "/Bundles/empty.pkg", data)) << "no byte";
    EXPECT_NO_THROW(EXPECT_FALSE(QBPlatform::LoadFile(QBTools::IO::DataPath() + "/Bundles/missing.pkg", data)));
    // A failed read leaves the array null, so the four bytes of the first read cannot be mistaken
    // for the content of the missing file.
    EXPECT_TRUE(data.IsNull());
}

TEST_F(QBPlatformTest, TheHookTakesTheReadOverAndNeverThrowsThrough)
{
    std::vector<std::string> asked;
    QBPlatform::s_LoadFile() = [&](std::string_view path, Engine::ByteArray& data)
    {
        asked.emplace_back(path);
        if (path == "bad") throw Engine::IOException("device gone");
        data = Engine::ByteArray({1, 2});
        return true;
    };
    Engine::ByteArray data;
    EXPECT_TRUE(QBPlatform::LoadFile("apk://common", data));
    EXPECT_EQ(data.Length(), 2u);
    // The hook's exception is caught and logged with the path and its message. The caller sees
    // only false and a null array, even though the array held two bytes before.
    EXPECT_FALSE(QBPlatform::LoadFile("bad", data));
    EXPECT_TRUE(data.IsNull());
    EXPECT_THAT(asked, testing::ElementsAre("apk://common", "bad"));
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::HasSubstr("QBPlatform.LoadFile('bad') failed - device gone")));
}

} // namespace

namespace
{

using VUDaza::TimeProfiler;

// A package loader whose packages never load.
class FailingLoader : public QBTools::AssetResourcesLoader
{
public:
    // Reports failure from inside the call, so the launcher has to cope with an answer that
    // arrives before the request has returned.
    void LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback, bool persistent) override
    {
        (void)reference;
        (void)persistent;
        if (callback) callback(false);
    }
};

// A launch scene "Launch" whose launcher carries `type` with `fields`, and a scene "Next" to load.
class QBPlatformLaunchTest : public QuorvaneTest::PlayerTest
{
protected:
    ~QBPlatformLaunchTest() override
    {
        QBPlatform::ResetForTests();
        TimeProfiler::ResetForTests();
        QBTools::AssetLoader::ResetForTests();
        QBTools::CheatActivator::ResetForTests();
    }

    // The fields are pasted into the scene as raw JSON and must form an object; the default {}
    // keeps the component's own values. Calling this again overwrites both scenes.
    void WriteLaunch(const std::string& type, const std::string& fields = "{}")
    {
        m_Content.Write("Scenes/Launch.json", R"([{"name": "Launcher", "components": [{"type": ")" + type +
                                                  R"(", "fields": )" + fields + "}]}]");
        m_Content.Write("Scenes/Next.json", R"([{"name": "NextMarker"}])");
        Engine::Application::SetContentPath(m_Content.Path());
    }

    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->Name(); }

    QuorvaneTest::TempDir m_Content;
};

TEST_F(QBPlatformLaunchTest, EachVariantPublishesItsFlagsThenLoadsItsScene)
{
    // Both variants run in one test and share the static flags, so each pass has to leave a clean
    // state for the next.
    for (const std::string type : {"VUDaza.QBPlatform_Standalone", "VUDaza.QBPlatform_Android"})
    {
        SCOPED_TRACE(type);
        // DevMode and PlayMusics are set against their default of true, so the checks below prove
        // that the values came from the scene.
        WriteLaunch(type, R"({"m_SceneToLoad": "Next", "m_DevMode": false, "m_PlayMusics": false,
                              "m_LogInputs": true})");
        EXPECT_TRUE(QBPlatform::DevMode()) << "true until a launcher says otherwise";
        ASSERT_TRUE(Engine::SceneManager::LoadScene("Launch"));
        // The load is not immediate: after one frame the launch scene is still active, and the
        // second frame brings the next one.
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), "Launch");
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), "Next");

        const Engine::Ptr<QBPlatform> launcher = QBPlatform::s_Instance();
        ASSERT_TRUE(launcher) << "kept across the load";
        EXPECT_EQ(launcher->GetSceneObject()->Name(), "Launcher");
        EXPECT_FALSE(QBPlatform::DevMode());
        EXPECT_FALSE(QBPlatform::PlayMusics());
        EXPECT_TRUE(QBPlatform::LogInputs());
        EXPECT_TRUE(QBTools::SingletonConstructor::ContainsInstance(typeid(QBTools::CheatActivator)))
            << "the developer-mode watcher runs from the launch";
        EXPECT_FALSE(TimeProfiler::IsActive());
        EXPECT_TRUE(m_Log.Errors().empty());

        // The launcher survives scene loads, so it must be destroyed by hand. Left alive, it would
        // make the launcher of the next pass a duplicate, and without the reset DevMode would
        // still be false at the top of the loop.
        Engine::DestroyImmediate(launcher->GetSceneObject());
        QBPlatform::ResetForTests();
    }
}

TEST_F(QBPlatformLaunchTest, TheBaseLauncherLoadsNothingAndTheDefaultSceneIsCoreSystems)
{
    WriteLaunch("VUDaza.QBPlatform");
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Launch"));
    // One frame more than a variant needs to reach its scene, so still being in "Launch" means
    // that the base class starts no load.
    RunFrames(3);
    EXPECT_EQ(ActiveScene(), "Launch");
    ASSERT_TRUE(QBPlatform::s_Instance());
    EXPECT_EQ(QBPlatform::s_Instance()->m_SceneToLoad, "CoreSystems");
    EXPECT_TRUE(QBPlatform::PlayMusics());
}

TEST_F(QBPlatformLaunchTest, AFailedPackageLoadLeavesTheLaunchSceneQuietly)
{
    // Has to be in place before the launch scene loads, since the launcher asks for its packages
    // from there.
    QBTools::AssetLoader::Instance()->SetSubAssetLoader(Engine::Ptr<FailingLoader>(Engine::New<FailingLoader>()));
    WriteLaunch("VUDaza.QBPlatform_Standalone", R"({"m_SceneToLoad": "Next", "m_ProfileLoadingTime": true})");
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Launch"));
    // Waits longer than the two frames of a successful launch, so the scene that is active now is
    // the final one.
    RunFrames(3);
    EXPECT_EQ(ActiveScene(), "Launch");
    EXPECT_TRUE(TimeProfiler::IsActive()) << "switched on before the package load";
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(QBPlatformLaunchTest, ADuplicateLauncherDestroysItselfAndLoadsNothing)
{
    WriteLaunch("VUDaza.QBPlatform_Standalone", R"({"m_SceneToLoad": "Next"})");
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Launch"));
    RunFrames(2);
    ASSERT_EQ(ActiveScene(), "Next");
    // Both pointers are taken before the second load, so that afterwards the same launcher and the
    // same marker object can be recognised.
    const Engine::Ptr<QBPlatform> first = QBPlatform::s_Instance();
    const Engine::Ptr<Engine::SceneObject> running = QBTools::Finder::FindInScene("NextMarker");
    ASSERT_TRUE(running);

    // The launch scene comes in again over the running scene: its launcher is the second one.
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Launch", Engine::LoadSceneMode::Additive));
    RunFrames(3);
    // The duplicate reports itself once, and the instance published by the first launcher is left
    // as it was.
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr("QBPlatform.Awake() - Multiple instances?")));
    EXPECT_EQ(QBPlatform::s_Instance(), first);
    EXPECT_TRUE(running) << "the running scene was not replaced";
    EXPECT_EQ(ActiveScene(), "Next");
    int launchers = 0;
    // Looking at the root objects is enough, because the launch scene defines its launcher as a
    // root.
    for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i)
        for (const auto& object : Engine::SceneManager::GetSceneAt(i)->Roots())
            if (object && object->GetComponent<QBPlatform>()) ++launchers;
    EXPECT_EQ(launchers, 0) << "the kept launcher lives outside the loaded scenes, the duplicate is gone";
}

} // namespace
