/*
 * Checks the AssetLoader facade with its default sub loader, which serves packages straight from
 * the Resources folder. Requests go from the static calls to the facade's single instance and on
 * to whichever sub loader is set. With the default one, package answers arrive before the call
 * returns, while scenes take frames. Later tests swap in a loader with fixed progress, remove the
 * loader altogether, and replace the facade itself.
 */
#include "framework/assets/AssetLoader.h"

#include "engine/resources/TextAsset.h"
#include "engine/runtime/Application.h"
#include "framework/assets/AssetResourcesLoader.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::Value;
using QBTools::AssetLoader;
using QBTools::EBundle;

// The two Click.txt files have the same short name but different text, so the text of a loaded
// asset tells which folder it came from. No loader is installed here, which leaves the facade to
// choose its own.
class AssetLoaderTest : public QuorvaneTest::PlayerTest
{
protected:
    AssetLoaderTest()
    {
        Engine::Application::SetContentPath(m_Content.Path());
        m_Content.Write("Resources/Common/Sounds/Click.txt", "click");
        m_Content.Write("Resources/Sounds/Click.txt", "bare");
        m_Content.Write("Scenes/Harbour.json", R"([{ "name": "Quay" }])");
    }

    // Records what each callback receives, as "1" and "0".
    AssetLoader::LoadCallback Recorder()
    {
        return [this](bool success) { m_Answers += success ? "1" : "0"; };
    }

    QuorvaneTest::TempDir m_Content;
    std::string m_Answers;
};

TEST_F(AssetLoaderTest, PackagesOfTheResourceFolderLoadAtOnce)
{
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder(), true);
    EXPECT_EQ(m_Answers, "1") << "inside the call";
    EXPECT_TRUE(AssetLoader::IsAssetPackageLoaded(Value(EBundle::Common)));

    // The facade was created by the first static call. Its object lives in the scene that survives
    // scene changes, so package records are not lost when a new scene loads.
    const Ptr<AssetLoader> facade = AssetLoader::Instance();
    ASSERT_TRUE(facade);
    EXPECT_EQ(facade->GetSceneObject()->Name(), "AssetLoader");
    EXPECT_EQ(facade->GetSceneObject()->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_TRUE(facade->SubAssetLoader().As<QBTools::AssetResourcesLoader>());

    // A second request for the same package, and a joined load of it twice: one answer each, before the return.
    m_Answers.clear();
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder());
    AssetLoader::LoadAssetPackageAsync(Recorder(), true, std::vector<EBundle>{EBundle::Common, EBundle::Common});
    EXPECT_EQ(m_Answers, "11");

    // An empty list counts as a failure and not as "nothing left to load": the callback gets false
    // and an error is logged.
    AssetLoader::LoadAssetPackageAsync(Recorder(), true, std::vector<Value>{});
    EXPECT_EQ(m_Answers, "110");
    EXPECT_TRUE(m_Log.Contains("AssetLoader.LoadAssetPackageAsync() failed - references param array is null or empty"));
    // The result is the project path of the asset without an extension, since neither the package
    // nor the name supplies one.
    EXPECT_EQ(AssetLoader::FormatAssetUri(Value(EBundle::Common), "UI/Button"),
              "Assets/BundleSources/Common/UI/Button");
}

TEST_F(AssetLoaderTest, AssetsComeFromTheFolderOfTheirPackage)
{
    const Ptr<Engine::TextAsset> click =
        AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Sounds/Click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->Text(), "click");
    // An empty reference adds no package folder, so the name is taken directly below Resources.
    EXPECT_EQ(AssetLoader::LoadAsset<Engine::TextAsset>(Value(), "Sounds/Click")->Text(), "bare") << "no package";

    Ptr<Engine::TextAsset> copy;
    // The last argument asks for a clone. The caller gets its own object instead of the shared
    // one, with its name unchanged by the cloning.
    EXPECT_TRUE(AssetLoader::LoadAsset(copy, Value(EBundle::Common), "Sounds/Click", true));
    EXPECT_NE(copy, click);
    EXPECT_EQ(copy->Name(), "Click");
    EXPECT_TRUE(m_Log.Errors().empty());

    // Starts out filled on purpose: a failed load must clear the target, so that a caller cannot
    // go on using the previous asset by mistake.
    Ptr<Engine::TextAsset> missing = click;
    EXPECT_FALSE(AssetLoader::LoadAsset(missing, Value(EBundle::Common), "Sounds/Missing"));
    EXPECT_FALSE(missing);
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr(
                                    "AssetResourcesLoader.LoadAsset('Common / Sounds/Missing') failed")));
    // The first flag is the clone request and the second turns the error line off. The error count
    // staying at one proves the second.
    EXPECT_FALSE(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Sounds/Missing", false, false));
    EXPECT_EQ(m_Log.Errors().size(), 1u) << "logError false";
}

TEST_F(AssetLoaderTest, ScenesLoadThroughTheirPackageAndCountInTheProgress)
{
    AssetLoader::LoadSceneAsync(Value("Nowhere"), true, Recorder());
    EXPECT_EQ(m_Answers, "0") << "no such scene: false at once";

    // The pending scene is listed in static state shared by loaders, from which progress is
    // computed. It leaves the list once loaded, so the list must be empty again after the frames
    // below.
    AssetLoader::LoadSceneAsync(Value("Harbour"), true, Recorder(), Engine::LoadSceneMode::Additive);
    EXPECT_EQ(QBTools::AssetLoaderComponent::ExtraSceneLoadingAsync().size(), 1u);
    // Packages weigh 0.75 and scenes 0.25. With -1 for "no packages" and 0 for the scene, that
    // gives 0.75 * -1 + 0.25 * 0 = -0.75, so progress can be negative although a load is running.
    EXPECT_FLOAT_EQ(AssetLoader::ComputeProgression(), -0.75f) << "no package progress, the scene not started";
    RunFrames(2);
    EXPECT_EQ(m_Answers, "01");
    EXPECT_TRUE(QBTools::AssetLoaderComponent::ExtraSceneLoadingAsync().empty());
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName("Harbour"));

    AssetLoader::UnloadSceneAsync(Value("Nowhere"), Recorder());
    EXPECT_EQ(m_Answers, "010");
}

// A loader whose package and scene progress the test sets.
class ProgressLoader : public QBTools::AssetResourcesLoader
{
public:
    // The defaults stand for no package being loaded and no scene progress yet.
    float bundles = -1;
    float scenes = 0;
    float ComputeBundleProgression() override { return bundles; }
    float ComputeSceneProgression() override { return scenes; }
};

TEST_F(AssetLoaderTest, ProgressWeighsPackagesAndScenes)
{
    const auto loader = Ptr<ProgressLoader>(Engine::New<ProgressLoader>());
    AssetLoader::Instance()->SetSubAssetLoader(loader);
    struct Case
    {
        float bundles, scenes, progress;
    };
    // Normally the result is 0.75 of the package value plus 0.25 of the scene value: 0.5 and 0
    // give 0.375, 0 and 0.4 give 0.1. The third row differs: with packages at -1 and a scene at
    // 0.5, the scene value is used alone.
    const Case cases[] = {
        {1, 1, 1}, {-1, 0, -0.75f}, {-1, 0.5f, 0.5f}, {0.5f, 0, 0.375f}, {0.5f, 0.5f, 0.5f}, {0, 0.4f, 0.1f},
    };
    for (const Case& c : cases)
    {
        loader->bundles = c.bundles;
        loader->scenes = c.scenes;
        EXPECT_FLOAT_EQ(AssetLoader::ComputeProgression(), c.progress) << c.bundles << " " << c.scenes;
    }
}

TEST_F(AssetLoaderTest, WithoutAPackageLoaderNothingHappens)
{
    // With no sub loader the requests below are dropped without calling back, unlike a failed
    // load, which answers false. Code that waits for an answer would wait forever.
    AssetLoader::Instance()->SetSubAssetLoader(nullptr);
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder());
    AssetLoader::LoadAssetPackageAsync(Recorder(), false, std::vector<EBundle>{EBundle::Common});
    AssetLoader::LoadSceneAsync(Value("Harbour"), false, Recorder());
    AssetLoader::DownloadAssetsBundles({EBundle::Common}, Recorder());
    EXPECT_EQ(m_Answers, "") << "no callback";
    EXPECT_FALSE(AssetLoader::IsAssetPackageLoaded(Value(EBundle::Common)));
    EXPECT_EQ(AssetLoader::ComputeProgression(), -1.0f);
    EXPECT_EQ(AssetLoader::ComputeDownloadProgression(), -1.0f);
    EXPECT_FALSE(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Sounds/Click"));

    // The empty list is rejected before the sub loader is needed, so this call does answer, while
    // the same call with a package in its list did not.
    AssetLoader::DownloadAssetsBundles({}, Recorder());
    EXPECT_EQ(m_Answers, "0");
    EXPECT_TRUE(m_Log.Contains("AssetAddressableLoader.DonwloadAssetsBundles() failed - bundlesToDownload list is null "
                               "or empty"));
}

TEST_F(AssetLoaderTest, ASecondFacadeRemovesItself)
{
    const Ptr<AssetLoader> first = AssetLoader::Instance();
    const Ptr<Engine::SceneObject> placed = Engine::SceneObject::Create("Placed");
    // The second facade destroys its whole object while being added, so a facade must not be
    // placed on an object that is needed for anything else.
    placed->AddComponent<AssetLoader>();
    EXPECT_FALSE(placed) << "destroyed with its object";
    EXPECT_EQ(AssetLoader::Instance(), first);

    // Destroying the facade is not final. The next use creates another one, already equipped with
    // a sub loader, but anything set on the old one is gone.
    Engine::DestroyImmediate(first->GetSceneObject());
    const Ptr<AssetLoader> remade = AssetLoader::Instance();
    ASSERT_TRUE(remade);
    EXPECT_NE(remade, first);
    EXPECT_TRUE(remade->SubAssetLoader());
}

} // namespace
