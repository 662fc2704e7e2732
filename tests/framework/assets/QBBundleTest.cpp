/*
 * Drives a bundle through its states with a fake package in place of a loaded one. SetState()
 * decides which callbacks are queued and when they are answered, and reaching Loaded also builds
 * the table from short names to package paths. LoadAsset() looks names up in that table, and
 * Unload() empties it and lets the package go. The package is set in the fixture's constructor, so
 * tests differ in the states they pass through.
 */
#include "framework/assets/QBBundle.h"

#include "engine/resources/TextAsset.h"
#include "engine/scene/Behaviour.h"
#include "framework/assets/EBundle.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <map>

namespace
{

using Engine::Ptr;
using Engine::Value;
using QBTools::EBundleState;
using QBTools::QBBundle;

// An empty component type, used to ask for a component when the package stores the scene object
// that carries it.
class Door : public Engine::Behaviour
{
};

// A loaded package with listed paths and the assets stored at them.
class FakePackage : public Engine::AssetPackage
{
public:
    std::vector<std::string> assets;
    std::vector<std::string> scenes;
    std::map<std::string, Ptr<Engine::Object>> stored;
    // Stays empty until Unload() is called, then tells which kind of unload was asked for.
    std::string unloaded;

    std::vector<std::string> GetAllAssetNames() const override { return assets; }
    std::vector<std::string> GetAllScenePaths() const override { return scenes; }
    Ptr<Engine::Object> LoadAsset(std::string_view path, const Engine::AssetType& type) override
    {
        const auto it = stored.find(std::string(path));
        // An unknown path and an object of an unsuitable type both give null, so the caller can't
        // tell them apart.
        return it != stored.end() && type.Accepts(*it->second) ? it->second : nullptr;
    }
    void Unload(bool unloadAllLoadedObjects) override { unloaded = unloadAllLoadedObjects ? "all" : "package"; }
};

class QBBundleTest : public QuorvaneTest::TestEnvironment
{
protected:
    QBBundleTest()
    {
        // Three of these paths get a short name and three are skipped: one lies in another folder,
        // one is the folder itself, and button.txt shortens to the same "ui/button" as button.png
        // before it.
        m_Package->assets = {
            "assets/bundlesources/common/ui/button.png", "assets/bundlesources/common/sounds/click.wav",
            "assets/bundlesources/other/stray.png",      "assets/bundlesources/common",
            "assets/bundlesources/common/ui/button.txt", "assets/bundlesources/common/prefabs/door"};
        m_Package->scenes = {"assets/bundlesources/common/scenes/harbour.json"};
        m_Package->stored["assets/bundlesources/common/ui/button.png"] = Engine::New<Engine::TextAsset>("button", "b");
        const Ptr<Engine::SceneObject> door = Engine::SceneObject::CreateDetached("door");
        door->AddComponent<Door>();
        m_Package->stored["assets/bundlesources/common/prefabs/door"] = door;
        m_Bundle->SetBundle(m_Package);
    }

    QBBundle::EndLoadingCallback Recorder(const std::string& name)
    {
        return [this, name](bool result) { m_Calls.push_back(name + (result ? "+" : "-")); };
    }

    Ptr<FakePackage> m_Package = Engine::New<FakePackage>();
    Ptr<QBBundle> m_Bundle = Engine::New<QBBundle>(Value(QBTools::EBundle::Common), false);
    std::vector<std::string> m_Calls;
};

TEST_F(QBBundleTest, EveryWaitingRequestHearsTheEndOfTheLoad)
{
    // The bundle is already Unloaded, so nothing changes and the callback is dropped instead of
    // being kept for a later load.
    m_Bundle->SetState(EBundleState::Unloaded, Recorder("same"));
    m_Bundle->SetState(EBundleState::Loading, Recorder("first"));
    m_Bundle->SetState(EBundleState::Loading, Recorder("ignored"));
    m_Bundle->OnEndLoading().push_back([](bool) { throw Engine::InvalidOperationException("listener failed"); });
    // The list is handed out by reference, so listeners added directly wait beside those given to
    // SetState().
    m_Bundle->OnEndLoading().push_back(Recorder("second"));
    EXPECT_TRUE(m_Calls.empty());

    // The callback passed with the final state joins the queue last and is answered in the same
    // call.
    m_Bundle->SetState(EBundleState::Loaded, Recorder("last"));
    EXPECT_THAT(m_Calls, testing::ElementsAre("first+", "second+", "last+"))
        << "a throwing callback does not keep the others waiting; same-state requests are dropped";
    EXPECT_TRUE(m_Bundle->OnEndLoading().empty());
    EXPECT_TRUE(m_Log.Contains("listener failed"));

    // The short names: a path outside the package folder, the folder itself and a second "ui/button" are skipped.
    EXPECT_THAT(
        m_Bundle->NameToUri(),
        testing::ElementsAre(testing::Pair("prefabs/door", "assets/bundlesources/common/prefabs/door"),
                             testing::Pair("scenes/harbour", "assets/bundlesources/common/scenes/harbour.json"),
                             testing::Pair("sounds/click", "assets/bundlesources/common/sounds/click.wav"),
                             testing::Pair("ui/button", "assets/bundlesources/common/ui/button.png")));
    // One log line for each of the three skipped paths.
    EXPECT_EQ(m_Log.Count("QBBundle.CompileNamesToUris()"), 3);
}

TEST_F(QBBundleTest, AFailedLoadAnswersFalseAndStays)
{
    m_Bundle->SetState(EBundleState::Loading, Recorder("first"));
    m_Bundle->SetState(EBundleState::Failed, Recorder("late"));
    EXPECT_THAT(m_Calls, testing::ElementsAre("first-", "late-"));
    // The package is set, but names are not built for a load that failed.
    EXPECT_TRUE(m_Bundle->NameToUri().empty());
    m_Bundle->Unload();
    EXPECT_EQ(m_Bundle->State(), EBundleState::Failed);
    EXPECT_EQ(m_Package->unloaded, "");
}

TEST_F(QBBundleTest, UnloadingDependsOnTheState)
{
    m_Bundle->SetState(EBundleState::Loading);
    // Unloading during a load is refused with an error line, and the bundle keeps waiting for its
    // end.
    m_Bundle->Unload();
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr(
                                    "'Common' is still loading, something must be wrong in the workflow")));
    EXPECT_EQ(m_Bundle->State(), EBundleState::Loading);

    m_Bundle->SetState(EBundleState::Loaded);
    m_Bundle->SetPersistent(true);
    m_Bundle->Unload();
    EXPECT_EQ(m_Bundle->State(), EBundleState::Loaded) << "a persistent package stays";

    m_Bundle->SetPersistent(false);
    // The flag is passed on to the package, which notes "package" instead of "all". Afterwards the
    // bundle has neither package nor names.
    m_Bundle->Unload(false);
    EXPECT_EQ(m_Bundle->State(), EBundleState::Unloaded);
    EXPECT_EQ(m_Package->unloaded, "package");
    EXPECT_FALSE(m_Bundle->Bundle());
    EXPECT_TRUE(m_Bundle->NameToUri().empty());
}

TEST_F(QBBundleTest, AssetsLoadByShortNameInAnyCase)
{
    m_Bundle->SetState(EBundleState::Loaded);
    Ptr<Engine::TextAsset> button;
    // The request is lowered to "ui/button" before the lookup, as the short names are lower case.
    EXPECT_TRUE(m_Bundle->LoadAsset("UI/Button", button));
    EXPECT_EQ(button->Text(), "b");
    Ptr<Door> door;
    EXPECT_TRUE(m_Bundle->LoadAsset("Prefabs/Door", door)) << "a component of the stored scene object";
    // Leaves the error list to the failures that follow, which are counted below.
    m_Log.Clear();

    EXPECT_FALSE(m_Bundle->LoadAsset("UI/Missing", button));
    // A failed load also clears the output pointer, which held the button from before.
    EXPECT_FALSE(button);
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr(
                                    "CBundle.LoadAsset() failed - Reference: Common - assetName: ui/missing - T: "
                                    "Engine.TextAsset")));
    // The short name exists, but the package has no object at its path. The last argument keeps
    // this failure out of the log, so the final count is still 1.
    EXPECT_FALSE(m_Bundle->LoadAsset("Sounds/Click", button, false)) << "nothing stored there";

    m_Bundle->SetBundle(nullptr);
    EXPECT_FALSE(m_Bundle->LoadAsset("UI/Button", button));
    EXPECT_EQ(m_Log.Errors().size(), 1u) << "no package: no line";
}

TEST_F(QBBundleTest, TheExtensionDotIsTheLastOneOfTheLastPart)
{
    // Without a dot in the last part the result is the length of the path, so cutting there keeps
    // the whole name: "a.b/c" gives 5. In "a/b.tar.gz" the dot at 7 wins over the one at 3. Both
    // kinds of slash end a part.
    const std::pair<const char*, size_t> cases[] = {
        {"a/b.png", 3}, {"a/b.tar.gz", 7}, {"a.b/c", 5}, {"a.b\\c", 5}, {"none", 4}, {"", 0}, {".hidden", 0},
    };
    for (const auto& [path, dot] : cases)
        EXPECT_EQ(QBBundle::FindLastPoint(path), dot) << path;
}

} // namespace
