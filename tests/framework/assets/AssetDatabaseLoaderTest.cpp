/*
 * Exercises the loader that finds assets as loose files by trying a list of extensions on a path
 * without one. Successful extensions move forward in that list, so the order of the list is state
 * that changes with use. The tests call the reordering directly, then look assets up without a
 * database, then with a temporary folder as its root. Package and scene requests go through the
 * same facade to show how they behave when there are no real packages.
 */
#include "framework/assets/AssetDatabaseLoader.h"

#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "framework/assets/AssetLoader.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::Value;
using QBTools::AssetDatabaseLoader;
using QBTools::AssetLoader;
using QBTools::EBundle;
using testing::ElementsAre;

// Installs the loader behind the facade, so the tests can use the static calls and still inspect
// the extension list through m_Loader. The destructor clears the database root, which is set by a
// static call and would otherwise reach later tests.
class AssetDatabaseLoaderTest : public QuorvaneTest::PlayerTest
{
protected:
    AssetDatabaseLoaderTest()
    {
        const Ptr<AssetLoader> facade = AssetLoader::Instance();
        m_Loader = facade->ComponentContainer()->AddQBComponent<AssetDatabaseLoader>(true);
        facade->SetSubAssetLoader(m_Loader);
    }
    ~AssetDatabaseLoaderTest() override { AssetDatabaseLoader::ResetForTests(); }

    Ptr<AssetDatabaseLoader> m_Loader;
};

// The argument is a place in the current list. A hit raises that extension's count, and the entry
// passes its neighbour only if the neighbour's count is lower.
TEST_F(AssetDatabaseLoaderTest, ExtensionsThatHitMoveForwardOnePlaceAtATime)
{
    // Finds the first match only. ".json" stands at places 1, 7 and 11, so this cannot follow the
    // later ones, and .png or .mat are tracked instead.
    const auto at = [&](const std::string& extension)
    {
        const auto& list = m_Loader->SupportedExtensions();
        return std::find(list.begin(), list.end(), extension) - list.begin();
    };
    EXPECT_THAT(m_Loader->SupportedExtensions(),
                ElementsAre(".fbx", ".json", ".asset", ".xml", ".wav", ".ogg", ".mp3", ".json", ".mat", ".png", ".jpg",
                            ".json", ".mixer", ".txt"));
    // Place 9 holds .png and place 8 holds .mat with no hits, so .png moves to 8. The second hit,
    // now given as place 8, takes it to 7 with a count of two.
    m_Loader->SortExtensionByFrequency(9);
    EXPECT_EQ(at(".png"), 8) << "before .mat";
    m_Loader->SortExtensionByFrequency(8);
    EXPECT_EQ(m_Loader->SupportedExtensions()[7], ".png") << "before the scene-file extension";
    // Two hits of .mat: the first passes the scene-file extension, the second meets .png's equal count and stops.
    m_Loader->SortExtensionByFrequency(at(".mat"));
    // The place is looked up again because the first hit moved .mat from 9 to 8. Reusing 9 would
    // credit the entry that was passed.
    m_Loader->SortExtensionByFrequency(at(".mat"));
    EXPECT_EQ(at(".mat"), 8);
    EXPECT_EQ(at(".png"), 7);
}

TEST_F(AssetDatabaseLoaderTest, WithoutADatabaseEveryLookupMissesAndEachMissIsReportedOnce)
{
    EXPECT_FALSE(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Texts/Hello"));
    EXPECT_FALSE(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Texts/Hello"));
    // Two identical lookups give one log line, so a missing asset asked for repeatedly does not
    // flood the log. The line quotes the path as tried, without an extension.
    EXPECT_EQ(
        m_Log.Count("AssetLoader.LoadAsset('Common - Texts/Hello') unknown extension (see "
                    "AssetLoader.m_SupportedExtensions)? - baseAssetUri: Assets/BundleSources/Common/Texts/Hello\n"
                    "Supported Extensions: .fbx - .json - .asset - "),
        1);

    // A package load answers true one frame later; the record never becomes Loaded.
    std::string answers;
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), [&](bool ok) { answers += ok ? "1" : "0"; });
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), [&](bool ok) { answers += ok ? "1" : "0"; });
    EXPECT_EQ(answers, "");
    RunFrames(1);
    EXPECT_EQ(answers, "11");
    EXPECT_FALSE(AssetLoader::IsAssetPackageLoaded(Value(EBundle::Common)));
    // The scene callback is never called here, not even with false, so a caller must not wait for
    // it. The appended word would reveal any call.
    AssetLoader::LoadSceneAsync(Value(EBundle::Common), false, [&](bool) { answers += "scene"; });
    RunFrames(2);
    EXPECT_EQ(answers, "11");
}

TEST_F(AssetDatabaseLoaderTest, AConfiguredDatabaseIsAFolderTree)
{
    QuorvaneTest::TempDir database;
    // The root is the "db" subfolder rather than the temporary folder itself. That leaves room for
    // Secret.txt beside it, a real file that a path climbing out of the root would find.
    database.Write("db/Assets/BundleSources/Common/Texts/Hello.txt", "hello");
    // Two by two pixels with four bytes each makes 16 bytes. The width of 2 is checked again after
    // the image has been encoded, found and decoded.
    const std::vector<uint8_t> rgba(2 * 2 * 4, 255);
    const Engine::ByteArray png = Engine::Texture2D::EncodePNG(2, 2, rgba);
    database.Write("db/Assets/BundleSources/Common/UI/Button.png", std::string(png.begin(), png.end()));
    database.Write("Secret.txt", "outside");
    AssetDatabaseLoader::SetDatabaseRoot(database.File("db"));

    const auto hello = AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Texts/Hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->Text(), "hello");
    // The hit on Hello.txt moved .txt from place 13 to 12, past .mixer, which has no hits. Real
    // lookups therefore reorder the list just as the direct calls do.
    EXPECT_EQ(m_Loader->SupportedExtensions()[12], ".txt") << "one place forward";
    // The second lookup returns the same object, so callers share one instance and a change to it
    // would be seen by each of them.
    EXPECT_EQ(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Texts/Hello"), hello);
    const auto button = AssetLoader::LoadAsset<Engine::Sprite>(Value(EBundle::Common), "UI/Button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Texture()->Width(), 2);

    // The reference and the name never lead out of the database.
    EXPECT_FALSE(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "../../../../Secret", false, false));
}

} // namespace
