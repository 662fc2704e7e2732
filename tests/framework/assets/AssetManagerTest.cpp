/*
 * Tests the static helpers that load resources and templates and clone them into the scene.
 * Callers may register a folder under an id and then give names relative to it, or pass full
 * resource paths. Each load variant is checked for its result and for what it logs, since the
 * quiet, logging and throwing forms differ only there. The clone tests then follow where a copy
 * ends up: in the scene, under a parent, without its root, or at a given placement.
 */
#include "framework/assets/AssetManager.h"

#include "engine/resources/TextAsset.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "framework/assets/EResourcePath.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::SceneObject;
using Engine::Value;
using Engine::Vector3;
using QBTools::AssetManager;
using QBTools::EResourcePath;

// No test here runs frames, so whatever is checked must have happened inside the calls themselves.
// The two templates differ in their number of children, which decides whether a root can be
// removed.
class AssetManagerTest : public QuorvaneTest::TestEnvironment
{
protected:
    AssetManagerTest()
    {
        Engine::Application::SetContentPath(m_Content.Path());
        Write("UI/Common/BlackFader.json", R"([{ "name": "BlackFader", "node": { "position": [0, 1, 0] },
                                                 "children": [{ "name": "Image" }] }])");
        Write("UI/Menu/Pair.json", R"([{ "name": "Pair", "children": [{ "name": "A" }, { "name": "B" }] }])");
        Write("Data/Note.txt", "hello");
    }

    // Resource paths are relative to the Resources folder and carry no extension, so the prefix is
    // added here and the tests load "Data/Note" for Data/Note.txt.
    void Write(const std::string& relative, const std::string& bytes) const
    {
        m_Content.Write("Resources/" + relative, bytes);
    }

    QuorvaneTest::TempDir m_Content;
};

// One leading slash is removed and a trailing one is added if absent. "//X" therefore becomes
// "/X/", not "X/". The rows that reuse the UI id also show that adding a folder again replaces the
// old path.
TEST_F(AssetManagerTest, FolderPathsAreStoredWithOneTrailingSlash)
{
    struct Case
    {
        Value id;
        const char* path;
        const char* stored;
    };
    const Case cases[] = {
        {Value(EResourcePath::UI), "/UI", "UI/"},      {Value(EResourcePath::UI), "UI/", "UI/"},
        {Value(EResourcePath::UI), "Menu", "Menu/"},   {Value(EResourcePath::Piece), "//X", "/X/"},
        {Value("Texts"), "Game/Piece", "Game/Piece/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        AssetManager::AddFolder(c.id, c.path);
        EXPECT_EQ(AssetManager::GetPathFromFolder(c.id), c.stored);
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(AssetManagerTest, UnknownAndRefusedFoldersAreLogged)
{
    AssetManager::AddFolder(Value(EResourcePath::UI), "UI");
    struct Case
    {
        Value id;
        const char* line;
    };
    // Ids are compared with their type: UI is registered above, yet a plain 0 finds nothing. An
    // empty id is reported with a different line from an unknown one.
    const Case cases[] = {
        {Value(EResourcePath::Piece), "Tools.Asset:: Unable to find folder for Piece"},
        {Value(0), "Tools.Asset:: Unable to find folder for 0"}, // the number of UI is not UI
        {Value(), "AssetMAnager.GetPathFromFolder.id is invalid"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        m_Log.Clear();
        EXPECT_EQ(AssetManager::GetPathFromFolder(c.id), "");
        EXPECT_TRUE(m_Log.Contains(c.line));
    }

    m_Log.Clear();
    AssetManager::AddFolder(Value(), "X");
    EXPECT_TRUE(m_Log.Contains("AssetManager.AddFolder.id is invalid"));
    AssetManager::AddFolder(Value(EResourcePath::UI), "");
    // Once its slash is removed this path is empty too, so it is refused like the one before.
    // Storing it would make the id point at the top of Resources.
    AssetManager::AddFolder(Value(EResourcePath::UI), "/");
    EXPECT_EQ(m_Log.Count("is no folder path"), 2);
    EXPECT_EQ(AssetManager::GetPathFromFolder(Value(EResourcePath::UI)), "UI/") << "refusals change nothing";
}

TEST_F(AssetManagerTest, ResourceClonesKeepTheResourceName)
{
    AssetManager::AddFolder(Value(EResourcePath::UI), "UI");
    AssetManager::AddFolder(Value("Texts"), "Data");

    // Receives the shared template, while the return value is the clone. Changes meant for one
    // copy belong on the clone, because the template is the same object that later loads return.
    Ptr<SceneObject> resource;
    const Ptr<SceneObject> fader =
        AssetManager::InstantiateResource<SceneObject>(Value(EResourcePath::UI), "Common/BlackFader", resource);
    ASSERT_TRUE(fader);
    EXPECT_EQ(fader->Name(), "BlackFader");
    EXPECT_EQ(resource, Engine::Resources::Load<SceneObject>("UI/Common/BlackFader"));
    EXPECT_NE(fader, resource);
    EXPECT_TRUE(fader->ActiveInHierarchy()) << "the clone is in the scene";
    EXPECT_EQ(fader->GetNode().Position(), Vector3(0, 1, 0));

    // A text folder id with a text path takes the folder form, not the path form with a flag.
    const Ptr<Engine::TextAsset> note = AssetManager::InstantiateResource<Engine::TextAsset>("Texts", "Note");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Name(), "Note");
    // The clone has the resource's own name, so the name cannot tell the two apart and the
    // pointers are compared instead.
    EXPECT_NE(note, AssetManager::LoadResource<Engine::TextAsset>("Data/Note"));
    EXPECT_EQ(note->Text(), "hello");
    EXPECT_TRUE(m_Log.Errors().empty());
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(AssetManagerTest, MissingResourcesLogOrThrowAsAsked)
{
    EXPECT_FALSE(AssetManager::LoadResource<Engine::TextAsset>("Data/Missing"));
    EXPECT_TRUE(m_Log.Contains("Tools.Asset:: Unable to load Data/Missing"));
    m_Log.Clear();
    EXPECT_FALSE(AssetManager::LoadResource<Engine::TextAsset>("Data/Missing", false));
    EXPECT_FALSE(AssetManager::InstantiateResource<SceneObject>("UI/Missing", false));
    EXPECT_TRUE(m_Log.Lines().empty());

    EXPECT_TRUE(AssetManager::LoadResourceEx<Engine::TextAsset>("Data/Note"));
    EXPECT_THROW(AssetManager::LoadResourceEx<Engine::TextAsset>("Data/Missing"), Engine::Exception);
    // The file exists but holds text, so a request for another type fails exactly like a missing
    // file, including the log line. That is why the count below is two: one for Missing and one
    // for Note.
    EXPECT_THROW(AssetManager::LoadResourceEx<SceneObject>("Data/Note"), Engine::Exception) << "not a scene object";
    EXPECT_EQ(m_Log.Count("Tools.Asset:: Unable to load Data/"), 2);

    EXPECT_FALSE(AssetManager::TemplateExist("UI/Missing"));
    EXPECT_TRUE(AssetManager::TemplateExist("UI/Common/BlackFader"));
    // A template may be probed before it is loaded without leaving an error in the log. The loads
    // that follow write one line each, also when the line is followed by an exception.
    EXPECT_EQ(m_Log.Count("Tools.Scene"), 0) << "existence tests write nothing";
    EXPECT_FALSE(AssetManager::LoadTemplate("UI/Missing"));
    EXPECT_THROW(AssetManager::LoadTemplateEx("UI/Missing"), Engine::Exception);
    EXPECT_EQ(m_Log.Count("Tools.Scene.LoadResource:: Unable to load UI/Missing"), 2);
}

TEST_F(AssetManagerTest, TemplateClonesGoUnderTheirParentOrLoseTheirRoot)
{
    const Ptr<SceneObject> parent = SceneObject::Create("Canvas");
    // The offset makes the two kinds of placement differ. The clone stays at (0, 1, 0) in the
    // world, so below this parent its local position is (-10, 1, 0).
    parent->GetNode().SetPosition(Vector3(10, 0, 0));

    const Ptr<SceneObject> under = AssetManager::InstantiateTemplate("UI/Common/BlackFader", parent->NodePtr());
    ASSERT_TRUE(under);
    EXPECT_EQ(under->Parent(), parent);
    EXPECT_EQ(under->GetNode().Position(), Vector3(0, 1, 0)) << "world placement kept";

    // Returns the single child in place of the root. Image has no position of its own, so (0, 1,
    // 0) is the root's placement carried over when the child is detached.
    const Ptr<SceneObject> image = AssetManager::InstantiateTemplateNoRoot("UI/Common/BlackFader");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Name(), "Image");
    EXPECT_FALSE(image->Parent());
    EXPECT_EQ(image->GetNode().Position(), Vector3(0, 1, 0));
    const auto& roots = Engine::SceneManager::GetActiveScene()->Roots();
    EXPECT_TRUE(
        std::none_of(roots.begin(), roots.end(), [](const Ptr<SceneObject>& o) { return o->Name() == "BlackFader"; }))
        << "the root is gone at once";

    // With two children there is no single object to return, so the root is kept, both children
    // stay under it, and the refusal is logged with the path.
    const Ptr<SceneObject> pair = AssetManager::InstantiateTemplateNoRoot("UI/Menu/Pair");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->GetNode().ChildCount(), 2);
    EXPECT_TRUE(m_Log.Contains("Attempt to destroy the root of an instanciated resources which does have one child: "
                               "UI/Menu/Pair"));
}

TEST_F(AssetManagerTest, BatchesCloneOnePerElementAndCallBackForEach)
{
    // Filled with one template per clone. Both entries are the same object because the path is the
    // same, while the clones themselves are separate.
    std::vector<AssetManager::ObjectPtr> resources;
    const auto faders = AssetManager::InstantiateTemplate("UI/Common/BlackFader", 2, resources);
    ASSERT_EQ(faders.size(), 2u);
    EXPECT_NE(faders[0], faders[1]);
    EXPECT_EQ(resources[0], resources[1]) << "the same template";

    std::vector<std::string> calls;
    // Writes the index and whether a clone was given, so "0-" means element 0 failed. The callback
    // runs for failed elements too and must be ready for a null clone.
    const AssetManager::InstanciateTemplateDlg note = [&](const Ptr<SceneObject>& clone, int index)
    { calls.push_back(std::to_string(index) + (clone ? "+" : "-")); };
    const auto missing = AssetManager::InstantiateTemplate("UI/Missing", 3, note);
    // A failure leaves a null in its place instead of shortening the result, so indexes still
    // match the request. The three log lines show that the template is looked up once per element.
    EXPECT_EQ(missing, std::vector<Ptr<SceneObject>>(3));
    EXPECT_THAT(calls, testing::ElementsAre("0-", "1-", "2-"));
    EXPECT_EQ(m_Log.Count("Unable to load UI/Missing"), 3);
    EXPECT_TRUE(AssetManager::InstantiateTemplate("UI/Missing", 0).empty());
}

// The same numbers are applied in both spaces below a parent that is moved by 10 and scaled by 2,
// so mixing up the spaces cannot go unnoticed.
TEST_F(AssetManagerTest, PlacedClonesTakeThePlacementInTheirSpace)
{
    const Ptr<SceneObject> parent = SceneObject::Create("Board");
    parent->GetNode().SetPosition(Vector3(10, 0, 0));
    parent->GetNode().SetLocalScale(Vector3(2, 2, 2));
    const Vector3 position(1, 2, 3);
    const Vector3 scale(3, 3, 3);

    AssetManager::AddFolder(Value(EResourcePath::UI), "UI");
    const Ptr<SceneObject> local =
        AssetManager::Instantiate(Value(EResourcePath::UI), "Common/BlackFader", position,
                                  Engine::Quaternion::Identity(), scale, parent->NodePtr(), AssetManager::Space::Self);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->GetNode().LocalPosition(), position);
    // Local (1, 2, 3) is doubled by the parent's scale to (2, 4, 6) and then moved by (10, 0, 0),
    // giving (12, 4, 6).
    EXPECT_EQ(local->GetNode().Position(), Vector3(12, 4, 6));
    EXPECT_EQ(local->GetNode().LocalScale(), scale);

    const Ptr<SceneObject> world =
        AssetManager::InstantiateTemplate("UI/Common/BlackFader", position, Engine::Quaternion::Identity(), scale,
                                          parent->NodePtr(), AssetManager::Space::World);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->Parent(), parent);
    EXPECT_EQ(world->GetNode().Position(), position);
    // To measure 3 in the world below a parent scaled by 2, the clone needs a local scale of 1.5.
    // Its local position is likewise worked back to (-4.5, 1, 1.5).
    EXPECT_EQ(world->GetNode().LossyScale(), scale);

    EXPECT_FALSE(AssetManager::InstantiateTemplate("UI/Missing", position, Engine::Quaternion::Identity(), scale,
                                                   parent->NodePtr(), AssetManager::Space::World));
    // Two children are the two successful clones. The missing template returned null and left no
    // empty object under the parent.
    EXPECT_EQ(parent->GetNode().ChildCount(), 2);
}

} // namespace
