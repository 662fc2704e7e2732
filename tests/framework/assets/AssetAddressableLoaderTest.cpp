/*
 * Drives the addressable loader through the AssetLoader facade with no asset service bound, so
 * every answer comes from the loader's own bookkeeping. The fixture plugs the loader in as the
 * facade's sub loader, and the tests register groups by hand and report finished paths themselves.
 * Callbacks append to one string, which shows how many answers came, in which order and with what
 * result. Groups, hooks and the first-package flag are static, so they are reset after each test.
 */
#include "framework/assets/AssetAddressableLoader.h"

#include "engine/resources/TextAsset.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/AssetLoaderHooks.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::Value;
using QBTools::AssetAddressableLoader;
using QBTools::AssetLoader;
using QBTools::EBundle;
using QBTools::EBundleState;
using QBTools::QBAddressable;
using testing::ElementsAre;

class AssetAddressableLoaderTest : public QuorvaneTest::PlayerTest
{
protected:
    AssetAddressableLoaderTest()
    {
        const Ptr<AssetLoader> facade = AssetLoader::Instance();
        m_Loader = facade->ComponentContainer()->AddQBComponent<AssetAddressableLoader>(true);
        facade->SetSubAssetLoader(m_Loader);
    }
    ~AssetAddressableLoaderTest() override
    {
        // Groups registered by one test would otherwise be found by the next, and callbacks that
        // still wait would refer to a destroyed fixture.
        AssetAddressableLoader::ResetForTests();
        QBTools::AssetLoaderHooks::ResetForTests();
    }

    AssetLoader::LoadCallback Recorder()
    {
        // Adds one digit per answer, so a callback that is called twice, or not at all, shows up
        // in the string.
        return [this](bool success) { m_Answers += success ? "1" : "0"; };
    }

    Ptr<QBAddressable> AddGroup(const std::string& name, std::vector<std::string> paths)
    {
        const Ptr<QBAddressable> group = Engine::New<QBAddressable>();
        group->SetReference(Value(name));
        group->Paths() = std::move(paths);
        // Loads and lookups find a group by its name in this static map, so adding it here is
        // enough to declare it.
        AssetAddressableLoader::GroupToQBAddressable()[name] = group;
        return group;
    }

    Ptr<AssetAddressableLoader> m_Loader;
    std::string m_Answers;
};

// A question about a bundle that was never declared is answered with no and an error, where the
// enum value appears by its name.
TEST_F(AssetAddressableLoaderTest, WithNoServiceBoundNothingLoadsAndNothingDownloads)
{
    EXPECT_TRUE(AssetAddressableLoader::AssetDownloader());
    EXPECT_FALSE(AssetLoader::IsAssetPackageLoaded(Value(EBundle::Common)));
    EXPECT_TRUE(m_Log.Contains("AssetAddressableLoader.IsAssetPackageLoaded failed - can't find the bundle : Common"));

    // The group load waits for the first package of the service, which never comes.
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder());
    RunFrames(5);
    EXPECT_EQ(m_Answers, "");

    AssetLoader::DownloadAssetsBundles({EBundle::Common}, Recorder(),
                                       [this](float size)
                                       { m_Answers += "size " + std::to_string(static_cast<int>(size)) + " "; });
    AssetLoader::DownloadAssetPackageAsync("Common/ui.png", Recorder());
    // The first load still waits and adds nothing. The bundle download reports a size of 0 and
    // then succeeds with 1, and the single file fails with 0, which together read "size 0 10".
    EXPECT_EQ(m_Answers, "size 0 10") << "nothing to download; a download fails";
    EXPECT_EQ(AssetLoader::ComputeDownloadProgression(), -1.0f);
    EXPECT_EQ(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "ui"), nullptr);
    // An empty reference adds nothing to the path.
    EXPECT_EQ(m_Loader->FormatAssetUri(Value(), "ui"), "ui");
}

TEST_F(AssetAddressableLoaderTest, AGroupLoadEndsWhenEveryPathHasAnswered)
{
    std::vector<std::string> marks;
    // The hook holds a reference to the local list above, so it is good only for this test; the
    // fixture's destructor removes it.
    QBTools::AssetLoaderHooks::MarkTime() = [&marks](const Value& reference, bool remove)
    { marks.push_back(reference.ToString() + (remove ? " removed" : " kept")); };
    // Without this flag a group load keeps waiting and would not even get as far as looking up the
    // group.
    AssetAddressableLoader::SetFirstPackageLoaded(true);

    AssetLoader::LoadAssetPackageAsync(Value("Missing"), Recorder());
    // An unknown group is refused within the call itself, with no frame run in between.
    EXPECT_EQ(m_Answers, "0");
    EXPECT_TRUE(m_Log.Contains("AssetAddressableLoader.LoadAssetBundleCoroutine failed - can't find the bundle : "
                               "Missing\nTo declare the group"));

    m_Answers.clear();
    const Ptr<QBAddressable> group = AddGroup("Common", {"Common/ui/button.png", "Common/data.txt"});
    // The last argument makes the group persistent. The second request joins the load in progress,
    // and both callbacks wait for the same end.
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder(), true);
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder(), true);
    RunFrames(2);
    EXPECT_EQ(group->State(), EBundleState::Loading) << "the per-path loads are bound to no service";
    EXPECT_EQ(m_Answers, "");

    // The group has two paths, so it is still loading at 1 and ends at 2, when both waiting
    // callbacks are answered.
    group->DetectEndOfLoading(1, true);
    EXPECT_EQ(group->State(), EBundleState::Loading);
    group->DetectEndOfLoading(2, true);
    EXPECT_EQ(m_Answers, "11");
    EXPECT_TRUE(AssetLoader::IsAssetPackageLoaded(Value(EBundle::Common)));
    // Each request leaves a mark when it starts and removes it when its group has loaded. The
    // refused one keeps its mark, because it never reached that end.
    EXPECT_THAT(marks, ElementsAre("Missing kept", "Common kept", "Common kept", "Common removed", "Common removed"));

    // Unloading everything passes over persistent groups. Once the flag is cleared, unloading the
    // group by name takes effect.
    AssetLoader::UnloadAssetPackages();
    EXPECT_TRUE(group->Loaded()) << "persistent";
    group->SetPersistent(false);
    AssetLoader::UnloadAssetPackage(Value(EBundle::Common));
    EXPECT_EQ(group->State(), EBundleState::Unloaded);
}

// These lookups go straight to the loader's static function and do not wait for the first package.
TEST_F(AssetAddressableLoaderTest, TypedLookupsOfAGroupSayWhatIsMissing)
{
    const Ptr<QBAddressable> group = AddGroup("Common", {"Common/hello.txt"});
    const auto hello = Engine::New<Engine::TextAsset>("hello", "hi");
    // The group's state was never set to loaded; the entry in its asset table is enough for the
    // lookup to succeed.
    group->AllAssets()["Common/hello.txt"] = hello;

    Ptr<Engine::Object> found;
    EXPECT_TRUE(AssetAddressableLoader::LoadAssetInternal(found, "Common", "Common/hello.txt",
                                                          Engine::AssetType::Of<Engine::TextAsset>()));
    EXPECT_EQ(found, hello);
    EXPECT_FALSE(AssetAddressableLoader::LoadAssetInternal(found, "Common", "Common/none.txt",
                                                           Engine::AssetType::Of<Engine::TextAsset>()));
    // One failed lookup is logged twice: first that the path is not in the group, then that there
    // is nothing to cast to the wanted type.
    EXPECT_TRUE(m_Log.Contains("AssetAddressableLoader.GetAsset<Engine.TextAsset>() failed - Bundle is not loaded: "
                               "Common/none.txt"));
    EXPECT_TRUE(m_Log.Contains("AssetAddressableLoader.LoadAsset<Engine.TextAsset>() failed - can't cast the asset : "
                               "Common/none.txt to the wanted type Engine.TextAsset"));
    // The group itself is unknown here, so the message names the reference along with the path.
    EXPECT_FALSE(
        AssetAddressableLoader::LoadAssetInternal(found, "Other", "x", Engine::AssetType::Of<Engine::TextAsset>()));
    EXPECT_TRUE(m_Log.Contains("s_GroupToQBAddressable does not contain referenceName: Other - assetPath: x"));
}

} // namespace
