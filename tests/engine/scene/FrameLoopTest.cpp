/*
 * Runs scenes and hand-made objects through the player and checks which hooks fire and in what
 * order, and what is loaded, cloned or released along the way. The recorders write into one shared
 * journal, which the fixture empties for each test and a test clears again to look at a single
 * step. Scene files are written as JSON into a temporary content folder. A load is only requested
 * by SceneManager and takes effect in a following frame, so the tests run a frame before they look
 * at the result.
 */
#include "engine/base/Array.h"
#include "engine/base/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace
{

// Shared by the recorders of all objects and outliving them, so the teardown hooks of a destroyed
// object can still be read. It also lasts from one test to the next, which is why the fixture
// clears it.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// Writes every hook it receives as "<name>.<hook>".
class Recorder : public Behaviour
{
public:
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnDisable() override { Note("Disable"); }
    void OnFirstFrame() override { Note("First"); }
    void OnFrame() override
    {
        // Noted before the throw, so a frame that fails is in the journal too.
        Note("Frame");
        if (m_ThrowInFrame) throw InvalidOperationException("boom");
    }
    void OnFixedStep() override { Note("Fixed"); }
    void OnLateFrame() override { Note("Late"); }
    void OnTeardown() override { Note("Teardown"); }
    void OnAppQuit() override { Note("Quit"); }

    bool m_ThrowInFrame = false;
    // Scene files set this by the path of an object from its root, such as "A/A1".
    Ptr<SceneObject> m_Other;
    // A component is referenced by the path of the object that holds it: "A" finds the recorder on
    // A.
    Ptr<Recorder> m_Peer;

private:
    void Note(const char* hook) { Journal().push_back(Name() + "." + hook); }
};

class FrameLoopTest : public QuorvaneTest::PlayerTest
{
protected:
    FrameLoopTest()
    {
        // Scene files can name only registered types and fields, by exactly these strings; others
        // are refused when the scene is loaded.
        TypeRegistry::Register<Recorder, Behaviour>("Tests.Recorder")
            .Field("m_ThrowInFrame", &Recorder::m_ThrowInFrame)
            .Field("m_Other", &Recorder::m_Other)
            .Field("m_Peer", &Recorder::m_Peer);
        Application::SetContentPath(m_Content.Path());
        Journal().clear();
        // A power of two is exact in a float, so adding up fixed steps brings in no rounding
        // error.
        Time::SetFixedDeltaTime(1.0f / 64.0f);
    }

    // Puts the file where LoadScene looks for that name. Writing the same name again replaces the
    // scene.
    void WriteScene(const std::string& name, const std::string& json)
    {
        m_Content.Write("Scenes/" + name + ".json", json);
    }

    QuorvaneTest::TempDir m_Content;
};

// The tests rely on the order here: A, its child A1, then B. The references in B point at objects
// built before it, one at a child and one at a root's component.
const char* kTwoObjects = R"([
  { "name": "A", "components": [ { "type": "Tests.Recorder" } ],
    "children": [ { "name": "A1", "components": [ { "type": "Tests.Recorder" } ] } ] },
  { "name": "B", "components": [ { "type": "Tests.Recorder", "fields": { "m_Other": "A/A1", "m_Peer": "A" } } ] }
])";

TEST_F(FrameLoopTest, RunsTheHooksInFrameOrderAcrossASceneLoad)
{
    WriteScene("First", kTwoObjects);
    WriteScene("Second", R"([ { "name": "C", "components": [ { "type": "Tests.Recorder" } ] } ])");
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_TRUE(Journal().empty()); // applied at the start of the next frame

    RunFrames(1);
    // Create and Enable come as a pair for one object, parents before children, while First, Frame
    // and Late are separate passes over all of them. A First hook can therefore count on the whole
    // scene having been created. No Fixed appears, because nothing had started yet when the fixed
    // steps were due.
    EXPECT_THAT(Journal(), testing::ElementsAre("A.Create", "A.Enable", "A1.Create", "A1.Enable", "B.Create",
                                                "B.Enable", "A.First", "A1.First", "B.First", "A.Frame", "A1.Frame",
                                                "B.Frame", "A.Late", "A1.Late", "B.Late"));
    Journal().clear();

    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    RunFrames(1);
    // The old scene is torn down completely before the first object of the new one is created, and
    // the new scene still gets its first full frame within the same frame.
    EXPECT_THAT(Journal(), testing::ElementsAre("A.Disable", "A.Teardown", "A1.Disable", "A1.Teardown", "B.Disable",
                                                "B.Teardown", "C.Create", "C.Enable", "C.First", "C.Frame", "C.Late"));
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Second");
}

TEST_F(FrameLoopTest, AsyncLoadsReportProgressAndWaitForActivation)
{
    WriteScene("First", kTwoObjects);
    WriteScene("Extra", R"([ { "name": "E", "components": [ { "type": "Tests.Recorder" } ] } ])");
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    RunFrames(1);
    auto op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    int completed = 0;
    op->Completed += [&](const Ptr<AsyncOperation>&) { ++completed; };
    // Set before any frame has run, so the load has no chance to activate first.
    op->SetAllowSceneActivation(false);
    RunFrames(2);
    // With activation held back the progress stops at 0.9, however many frames pass, and the scene
    // is not counted yet. The last step is the activation itself.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    op->SetAllowSceneActivation(true);
    RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "First"); // additive loads leave the active scene

    Journal().clear();
    auto unload = SceneManager::UnloadSceneAsync("Extra");
    ASSERT_TRUE(unload);
    RunFrames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // The scene that stays goes on writing its own frame hooks, so the journal holds more than
    // these two entries.
    EXPECT_THAT(Journal(), testing::IsSupersetOf({"E.Disable", "E.Teardown"}));
    // The scene is no longer loaded, so there is no operation to wait for and the result tests
    // false.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Extra"));
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Missing"));
}

TEST_F(FrameLoopTest, SceneReferencesPointAtTheBuiltObjects)
{
    WriteScene("First", kTwoObjects);
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    RunFrames(1);
    const auto roots = SceneManager::GetActiveScene()->GetRootSceneObjects();
    ASSERT_EQ(roots.size(), 2u);
    auto b = roots[1]->GetComponent<Recorder>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->m_Other->Name(), "A1");
    // Compared by address: the reference must be the very component on A, not an equal copy.
    EXPECT_EQ(b->m_Peer.Get(), roots[0]->GetComponent<Recorder>().Get());
}

// A component that references its own object, or a peer that references it back, forms an owning cycle; torn down,
// the cycle is broken and the objects' memory goes (LeakSanitizer would report it at exit otherwise).
TEST_F(FrameLoopTest, ReferencesWithinAnObjectDoNotKeepItAlive)
{
    WriteScene("Loops", R"([
  { "name": "Self", "components": [ { "type": "Tests.Recorder", "fields": { "m_Other": "Self" } } ] },
  { "name": "P", "components": [ { "type": "Tests.Recorder", "fields": { "m_Peer": "Q" } } ] },
  { "name": "Q", "components": [ { "type": "Tests.Recorder", "fields": { "m_Peer": "P", "m_Other": "Q" } } ] }
])");
    ASSERT_TRUE(SceneManager::LoadScene("Loops"));
    RunFrames(1);
    // Weak pointers watch the objects without keeping them alive; strong ones would defeat the
    // test.
    std::vector<std::weak_ptr<SceneObject>> objects;
    for (const auto& root : SceneManager::GetActiveScene()->GetRootSceneObjects())
        objects.push_back(root.Shared());
    ASSERT_EQ(objects.size(), 3u);
    // Makes sure the cycle was really built, for otherwise the expiry checks below would prove
    // nothing.
    ASSERT_EQ(objects[0].lock()->GetComponent<Recorder>()->m_Other.Get(), objects[0].lock().get());

    // Destroys P while Q lives on and still refers to P's recorder, the harder half of the pair.
    Destroy(Ptr<SceneObject>(objects[1].lock()));
    RunFrames(1);
    EXPECT_TRUE(objects[1].expired()) << "destroyed: its peer's reference back no longer keeps it";
    m_Player->Shutdown();
    for (const auto& object : objects)
        EXPECT_TRUE(object.expired());
}

TEST_F(FrameLoopTest, DestroyTestsFalseAtOnceAndTearsDownAtTheEndOfTheFrame)
{
    auto object = SceneObject::Create("D");
    auto recorder = object->AddComponent<Recorder>();
    auto child = SceneObject::Create("D1", &object->GetNode());
    RunFrames(1);
    Journal().clear();

    // Destroying only marks the object. References to it and to its child turn false at once and
    // using its component throws, but the hooks wait for the next frame to run.
    Destroy(object);
    EXPECT_FALSE(object);
    EXPECT_FALSE(child); // everything below goes too
    EXPECT_THROW(recorder->Enabled(), NullReferenceException);
    EXPECT_TRUE(Journal().empty());
    RunFrames(1);
    // The frame ran, yet there is no Frame or Late entry: a destroyed object takes no further
    // part. The child had no recorder and leaves no trace.
    EXPECT_THAT(Journal(), testing::ElementsAre("D.Disable", "D.Teardown"));
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0);
}

TEST_F(FrameLoopTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn)
{
    auto object = SceneObject::Create("T");
    object->AddComponent<Recorder>()->m_ThrowInFrame = true;
    auto other = SceneObject::Create("U");
    other->AddComponent<Recorder>();
    // Two frames show that the throwing behaviour is not switched off, as its message is logged in
    // both. U was created after T, so it also shows that the rest of the pass still runs.
    RunFrames(2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "U.Frame"), 2);
    EXPECT_EQ(m_Log.Count("System.InvalidOperationException: boom"), 2);
}

TEST_F(FrameLoopTest, InactiveObjectsWaitForActivationAndKeptObjectsSurviveLoads)
{
    auto object = SceneObject::Create("K");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    // On an inactive object even Create is put off. Activation then delivers Create and Enable
    // immediately, without a frame.
    EXPECT_TRUE(Journal().empty());
    object->SetActive(true);
    EXPECT_THAT(Journal(), testing::ElementsAre("K.Create", "K.Enable"));
    DontDestroyOnLoad(object);
    WriteScene("Second", "[]");
    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    // Cleared after the load was requested but before it is applied, so a Disable or Teardown
    // caused by the scene change would show up below.
    Journal().clear();
    RunFrames(1);
    EXPECT_TRUE(object);
    EXPECT_THAT(Journal(), testing::ElementsAre("K.First", "K.Frame", "K.Late"));
    Journal().clear();
    RunFrames(1); // started behaviours get their fixed step
    EXPECT_THAT(Journal(), testing::ElementsAre("K.Fixed", "K.Frame", "K.Late"));
}

TEST_F(FrameLoopTest, TimeAdvancesWithScaledAndUnscaledDeltas)
{
    RunFrames(4, 0.25f);
    EXPECT_EQ(Time::FrameCount(), 4);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), 1.0f);
    Time::SetTimeScale(0.5f);
    RunFrames(1, 0.25f);
    // The scale halves the delta, 0.25 to 0.125, while the unscaled clock goes on from 1.0 to
    // 1.25.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 1.25f);
}

TEST_F(FrameLoopTest, QuitDeliversOnAppQuitOnce)
{
    auto object = SceneObject::Create("Q");
    object->AddComponent<Recorder>();
    // Merely a request: the hook comes with the next frame, and the second frame must not deliver
    // it again.
    Application::Quit();
    RunFrames(2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Q.Quit"), 1);
    EXPECT_TRUE(m_Player->HasQuit());
}

TEST_F(FrameLoopTest, RefusesMalformedSceneFilesWithTheFileAndPosition)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // The expected texts are parts of the message. A path such as /0/components/0/type leads
    // through the JSON by index and key: first object, first component, its type.
    const Case cases[] = {
        {"[ { \"name\": \"A\" ", "at byte"},
        {R"([ { "name": "A", "components": [ { "type": "Tests.Nope" } ] } ])",
         "at /0/components/0/type: unknown component type 'Tests.Nope'"},
        {R"([ { "name": "A", "components": [ { "type": "Tests.Recorder", "fields": { "m_Nope": 1 } } ] } ])",
         "at /0/components/0/fields/m_Nope: unknown field"},
        {R"([ { "name": "A", "components": [ { "type": "Tests.Recorder", "fields": { "m_ThrowInFrame": 3 } } ] } ])",
         "at /0/components/0/fields/m_ThrowInFrame: expected Bool"},
        {R"([ { "name": "A", "components": [ { "type": "Tests.Recorder", "fields": { "m_Other": "A/Z" } } ] } ])",
         "reference to a missing object 'A/Z'"},
        {R"({ "name": "A" })", "expected a list of objects"},
        {R"([ { "name": "A", "children": [ { "layer": 2 } ] } ])", "at /0/children/0/name"},
        {R"([ { "name": "A", "layer": 4E448 } ])", "bad JSON"}, // a number beyond the double range
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        // Emptied for each case, so the count of one error below belongs to this file alone.
        m_Log.Clear();
        WriteScene("Bad", c.json);
        // Refused at the call, not in a later frame, so the caller learns of it directly.
        EXPECT_FALSE(SceneManager::LoadScene("Bad"));
        ASSERT_EQ(m_Log.Errors().size(), 1u);
        EXPECT_THAT(m_Log.Errors()[0], testing::HasSubstr("Bad.json"));
        EXPECT_THAT(m_Log.Errors()[0], testing::HasSubstr(c.expected));
    }
    // A refused scene must leave nothing queued; a frame afterwards creates no recorder.
    RunFrames(1);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
}

TEST_F(FrameLoopTest, InstantiateClonesFieldsAndRemapsInnerReferences)
{
    auto original = SceneObject::Create("Door");
    auto inner = SceneObject::Create("Hinge", &original->GetNode());
    auto recorder = original->AddComponent<Recorder>();
    // Points inside the tree being cloned. Copied as it stands, the clone would refer to the
    // original's Hinge; it has to be redirected to its own.
    recorder->m_Other = inner;
    recorder->m_ThrowInFrame = false;
    auto clone = Instantiate(original);
    ASSERT_TRUE(clone);
    // The suffix goes to the root only; the inner object keeps its plain name.
    EXPECT_EQ(clone->Name(), "Door(Clone)");
    auto cloned = clone->GetComponent<Recorder>();
    ASSERT_TRUE(cloned);
    EXPECT_EQ(cloned->m_Other->Name(), "Hinge");
    EXPECT_NE(cloned->m_Other.Get(), inner.Get());
    EXPECT_TRUE(cloned->m_Other->GetNode().IsChildOf(clone->GetNode()));
}

} // namespace

// A scene that replaces the others lets go of the pictures only they drew, before its own are loaded; a scene
// added beside them drops nothing.
TEST_F(FrameLoopTest, ASingleLoadDropsTheAssetsOnlyTheOldScenesUsed)
{
    // Four by four pixels of four bytes, all opaque white.
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    const ByteArray png = Texture2D::EncodePNG(4, 4, white);
    for (const char* name : {"One", "Two"})
        m_Content.Write(std::string("Resources/") + name + ".png",
                        std::string(reinterpret_cast<const char*>(png.Data()), png.Length()));
    // The picture name is pasted into the JSON as it is, so it must need no escaping. It matches
    // the name of a file under Resources without its ending.
    const auto drawing = [](const char* picture)
    {
        return std::string(
                   R"([{"name": "Picture", "components": [{"type": "Engine.SpriteRenderer", "fields": {"m_Sprite": ")") +
               picture + R"("}}]}])";
    };
    WriteScene("First", drawing("One"));
    WriteScene("Second", drawing("Two"));
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    RunFrames(1);
    const auto drawn = []
    { return SceneManager::GetActiveScene()->Roots().at(0)->GetComponent<SpriteRenderer>()->Sprite(); };
    // A weak reference, so the test itself does not keep the picture loaded; the strong one
    // returned by the lambda ends with this statement.
    const WeakPtr<Sprite> first(drawn());
    ASSERT_FALSE(first.Expired());

    ASSERT_TRUE(SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive));
    RunFrames(1);
    EXPECT_FALSE(first.Expired()) << "an added scene keeps the others' assets";

    // Replaces both loaded scenes, including the copy of Second added before. Only now is nothing
    // left that draws the first picture.
    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    RunFrames(1);
    EXPECT_TRUE(first.Expired()) << "the first scene's picture is gone with it";
    EXPECT_TRUE(drawn()) << "the new scene has its own";
}
