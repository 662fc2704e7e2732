/*
 * Checks the lookups of Finder against one small object tree that the fixture builds anew for each
 * test. The first test runs a table of searches and compares the paths of the nodes they return;
 * the others cover the forms that write to an out parameter, the component search by depth and the
 * register of named roots. Results are compared as paths because two nodes are called "X", so a
 * name would not tell which one was found. Finder keeps its register between calls, so the fixture
 * resets it after each test. What a miss writes to the error log is part of the expected result.
 */
#include "framework/core/Finder.h"

#include "engine/scene/Lifetime.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <functional>

using namespace QBTools;
using Engine::Ptr;
using Engine::SceneObject;
using NodePtr = Finder::NodePtr;

namespace FinderTests
{

// The member names matter as well as the values: the root tests expect FindRoot(ERoot::Canvas) to
// find the scene object named "Canvas" and FindRoot(ERoot::Game) to make one named "Game".
QB_ENUM(ERoot, int, Game = 0, Canvas = 1)

// Root
//  |- A
//  |   `- X
//  |- X
//  |- BoxLid (inactive)
//  |   `- Lid2
//  `- C
//      `- D
//          `- Xtra
class FinderTest : public QuorvaneTest::PlayerTest
{
protected:
    // The order of the Add calls is the sibling order that the expected results depend on. A comes
    // before the direct child X, so a depth-first walk meets Root/A/X before Root/X. Moving a line
    // here changes the expected paths below.
    FinderTest()
    {
        m_Root = SceneObject::Create("Root");
        const auto a = Add(m_Root, "A");
        Add(a, "X");
        Add(m_Root, "X");
        const auto lid = Add(m_Root, "BoxLid");
        Add(lid, "Lid2");
        lid->SetActive(false);
        m_Xtra = Add(Add(Add(m_Root, "C"), "D"), "Xtra");
    }
    // Roots are registered through static calls, so without this reset a root named in one test
    // could still be found in the next.
    ~FinderTest() override { Finder::ResetForTests(); }

    // Returning the new child lets calls nest: Add(Add(Add(m_Root, "C"), "D"), "Xtra") builds the
    // chain from C downwards and yields its deepest object.
    static Ptr<SceneObject> Add(const Ptr<SceneObject>& parent, const std::string& name)
    {
        return SceneObject::Create(name, &parent->GetNode());
    }
    // "Root/A/X" for a node, "-" for none.
    static std::string PathOf(const NodePtr& node)
    {
        if (!node) return "-";
        std::string path = node->Name();
        // Puts each parent's name in front until there is no parent. For m_Xtra the text grows
        // from "Xtra" to "D/Xtra", "C/D/Xtra" and "Root/C/D/Xtra".
        for (Engine::Node* n = node->Parent(); n; n = n->Parent())
            path = n->Name() + "/" + path;
        return path;
    }
    // Keeps one entry for each node, null ones included. A single search that misses therefore
    // gives {"-"}, while a plural search without a match gives {}, and the table can tell the two
    // apart.
    static std::vector<std::string> PathsOf(const std::vector<NodePtr>& nodes)
    {
        std::vector<std::string> paths;
        for (const NodePtr& n : nodes)
            paths.push_back(PathOf(n));
        return paths;
    }

    Ptr<SceneObject> m_Root;
    // The start of the upward searches. Its ancestors are D, C and Root; A and BoxLid are siblings
    // of C, so they are relatives but not ancestors.
    Ptr<SceneObject> m_Xtra;
};

TEST_F(FinderTest, SearchesFollowTheirOrderAndVisibilityRules)
{
    const NodePtr root = m_Root->NodePtr();
    const NodePtr xtra = m_Xtra->NodePtr();
    // A null node means that no root is given: the single searches then cover the whole scene,
    // while the plural FindTransforms returns an empty list.
    const NodePtr none;
    struct Case
    {
        // A label for the failure message, not the text that is searched for; that text stands
        // inside the call in `run`.
        const char* search;
        // The call is stored and made later in the loop. The closures capture the locals above by
        // reference, so they must run before this test returns.
        std::function<std::vector<NodePtr>()> run;
        std::vector<std::string> expected;
    };
    const auto one = [](NodePtr n) { return std::vector<NodePtr>{std::move(n)}; };
    // A miss gives a null object, which has to be checked before its node is asked for; it becomes
    // a null node and so the path "-".
    const auto oneObject = [](const Ptr<SceneObject>& o) { return std::vector<NodePtr>{o ? o->NodePtr() : nullptr}; };
    // The upward rows differ by their third argument. From Xtra, "A" is found without it, because
    // A is a sibling of the ancestor C; with false it is missed, because the chain holds just D, C
    // and Root. With true, Xtra itself counts too. "Lid2" is missed from A because it lies one
    // level below A's sibling BoxLid. The rows for "Lid" show that an inactive object still
    // matches unless the CA form is used.
    const std::vector<Case> cases = {
        // Exact: the direct child wins over a deeper one; contains: the first child's subtree comes first.
        {"exact X", [&] { return one(Finder::FindTransform(root, "X")); }, {"Root/X"}},
        {"contains X", [&] { return one(Finder::FindTransformC(root, "X")); }, {"Root/A/X"}},
        {"exact path", [&] { return one(Finder::FindTransform(root, "C/D")); }, {"Root/C/D"}},
        {"exact under inactive", [&] { return one(Finder::FindTransform(root, "Lid2")); }, {"Root/BoxLid/Lid2"}},
        {"exact root excluded", [&] { return one(Finder::FindTransform(root, "Root")); }, {"-"}},
        {"exact root included", [&] { return one(Finder::FindTransform(root, "Root", true)); }, {"Root"}},
        // Without a root: scene-wide, active objects only, depth first.
        {"scene-wide X", [&] { return one(Finder::FindTransform(none, "X")); }, {"Root/A/X"}},
        {"scene-wide inactive", [&] { return one(Finder::FindTransform(none, "Lid2")); }, {"-"}},
        {"scene-wide contains is exact", [&] { return one(Finder::FindTransformC(none, "Xt")); }, {"-"}},
        {"brother", [&] { return one(Finder::FindBrother(Finder::FindTransform(root, "X"), "C")); }, {"Root/C"}},
        // Relatives: siblings and ancestors' children, never deeper.
        {"upward to an uncle", [&] { return oneObject(Finder::FindSceneObjectUpward(m_Xtra, "A")); }, {"Root/A"}},
        {"upward matches itself",
         [&] { return oneObject(Finder::FindSceneObjectUpwardC(m_Xtra, "Xt")); },
         {"Root/C/D/Xtra"}},
        {"upward not below",
         [&] { return oneObject(Finder::FindSceneObjectUpward(Finder::FindSceneObject(root, "A"), "Lid2")); },
         {"-"}},
        // The node forms without considerRoot are the relatives search; with it, the ancestors only.
        {"straight, two arguments: an uncle",
         [&] { return one(Finder::FindTransformUpwardStraight(xtra, "A")); },
         {"Root/A"}},
        {"straight, two arguments: itself",
         [&] { return one(Finder::FindTransformUpwardStraight(xtra, "Xtra")); },
         {"Root/C/D/Xtra"}},
        {"straight object, two arguments",
         [&] { return oneObject(Finder::FindSceneObjectUpwardStraight(xtra, "A")); },
         {"Root/A"}},
        {"straight contains, two arguments",
         [&] { return one(Finder::FindTransformUpwardStraightC(xtra, "Lid")); },
         {"Root/BoxLid"}},
        {"straight object contains, two arguments",
         [&] { return oneObject(Finder::FindSceneObjectUpwardStraightC(xtra, "Lid")); },
         {"Root/BoxLid"}},
        {"ancestor", [&] { return one(Finder::FindTransformUpwardStraight(xtra, "C", false)); }, {"Root/C"}},
        {"not an ancestor", [&] { return one(Finder::FindTransformUpwardStraight(xtra, "A", false)); }, {"-"}},
        {"object, not an ancestor",
         [&] { return oneObject(Finder::FindSceneObjectUpwardStraight(m_Xtra, "A", false)); },
         {"-"}},
        {"self excluded", [&] { return one(Finder::FindTransformUpwardStraight(xtra, "Xtra", false)); }, {"-"}},
        {"self included",
         [&] { return one(Finder::FindTransformUpwardStraight(xtra, "Xtra", true)); },
         {"Root/C/D/Xtra"}},
        {"ancestor contains", [&] { return one(Finder::FindTransformUpwardStraightC(xtra, "oo", false)); }, {"Root"}},
        {"not an ancestor contains",
         [&] { return one(Finder::FindTransformUpwardStraightC(xtra, "Lid", false)); },
         {"-"}},
        // Plural forms: every match once, pre-order.
        {"all X", [&] { return Finder::FindTransforms(root, "X"); }, {"Root/A/X", "Root/X"}},
        {"all containing X",
         [&] { return Finder::FindTransformsC(root, "X"); },
         {"Root/A/X", "Root/X", "Root/C/D/Xtra"}},
        {"root listed once", [&] { return Finder::FindTransforms(root, "Root", true); }, {"Root"}},
        {"inactive subtree counts",
         [&] { return Finder::FindTransformsC(root, "Lid"); },
         {"Root/BoxLid", "Root/BoxLid/Lid2"}},
        {"active only", [&] { return Finder::FindTransformsCA(root, "Lid"); }, {}},
        {"inactive root",
         [&] { return Finder::FindTransformsCA(Finder::FindTransform(root, "BoxLid"), "Lid", true); },
         {}},
        {"ancestors listed",
         [&] { return Finder::FindTransformsUpwardC(xtra, "", true); },
         {"Root/C/D/Xtra", "Root/C/D", "Root/C", "Root"}},
        {"no root, no list", [&] { return Finder::FindTransforms(none, "X"); }, {}},
    };
    // The rows share one tree and none of them changes it, so their order does not matter and a
    // new row can go anywhere.
    for (const Case& c : cases)
        EXPECT_EQ(PathsOf(c.run()), c.expected) << c.search;
    // Several rows above end in a miss, so this also shows that the forms returning their result
    // stay silent about it, unlike the out forms in the next test.
    EXPECT_TRUE(m_Log.Errors().empty());
}

// An out form returns whether there was a hit and writes the result to its first argument. The
// optional flag after the name becomes the hit's own active flag.
TEST_F(FinderTest, OutFormsReportAMissAndSetTheActiveFlagOfAHit)
{
    Ptr<SceneObject> found;
    EXPECT_TRUE(Finder::FindSceneObject(found, m_Root, "BoxLid", true));
    EXPECT_TRUE(found->ActiveSelf());
    // `found` still holds BoxLid from the call before, so the check that follows proves that a
    // miss clears the pointer instead of leaving the old hit in it.
    EXPECT_FALSE(Finder::FindSceneObject(found, m_Root, "Nope"));
    EXPECT_FALSE(found);
    Ptr<Engine::Node> node;
    // ActiveSelf reads the object's own flag, so the false seen next comes from this call and not
    // from the parent BoxLid, which was switched on above.
    EXPECT_TRUE(Finder::FindComponent<Engine::Node>(node, m_Root, "Lid2", false));
    EXPECT_FALSE(node->GetSceneObject()->ActiveSelf());
    // With nullopt no active flag is asked for. This miss is absent from the error list at the
    // end, so the trailing arguments make it a silent one.
    EXPECT_FALSE(Finder::FindComponent<Engine::Node>(node, m_Root, "Gone", std::nullopt, false, false));
    Ptr<Engine::Behaviour> behaviour;
    // The object A exists but has no such component. The report then names both,
    // "A.Engine.Behaviour", where the failed object search reports the bare name "Nope".
    EXPECT_FALSE(Finder::FindComponent<Engine::Behaviour>(behaviour, m_Root, "A"));
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::EndsWith("Error - Nope is invalid"),
                                                     testing::EndsWith("Error - A.Engine.Behaviour is invalid")));
}

// Depth counts levels below the root. With 2 the four children come first and then the three
// grandchildren; Xtra, on the third level, is left out. BoxLid and Lid2 are listed although they
// are inactive.
TEST_F(FinderTest, ComponentsByDepthGoLevelByLevelAndReuseTheirLists)
{
    const NodePtr root = m_Root->NodePtr();
    // The second round must give the same lists from reused storage: four searches run in all, yet
    // the count checked afterwards is 3.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_THAT(PathsOf(Finder::FindComponents<Engine::Node>(root, 2)),
                    testing::ElementsAre("Root/A", "Root/X", "Root/BoxLid", "Root/C", "Root/A/X", "Root/BoxLid/Lid2",
                                         "Root/C/D"));
        EXPECT_THAT(PathsOf(Finder::FindComponents<Engine::Node>(root, 1, true)),
                    testing::ElementsAre("Root", "Root/A", "Root/X", "Root/BoxLid", "Root/C"));
    }
    // The two level lists and the result list, made once.
    EXPECT_EQ(Recycler::CreatedCount<Recycler::List<Engine::Node>>(), 3);
    Recycler::ResetForTests();
}

TEST_F(FinderTest, FindRootRegistersAnActiveObjectOrMakesOne)
{
    const auto canvas = SceneObject::Create("Canvas");
    EXPECT_EQ(Finder::FindRoot(ERoot::Canvas).Get(), &canvas->GetNode());

    const auto game = SceneObject::Create("Game");
    // An inactive object of the right name is not taken, so the next call has to make a second
    // "Game" at the top of the scene.
    game->SetActive(false);
    const NodePtr made = Finder::FindRoot(ERoot::Game);
    EXPECT_NE(made.Get(), &game->GetNode());
    EXPECT_EQ(made->Name(), "Game");
    EXPECT_EQ(made->Parent(), nullptr);
    // The made root was registered by the first call; otherwise this one could make or find
    // another object.
    EXPECT_EQ(Finder::FindRoot(ERoot::Game), made);
    // A text is another reference than the member of the same name.
    Finder::AddRoot("Canvas", m_Xtra->NodePtr());
    EXPECT_EQ(Finder::FindRoot(ERoot::Canvas).Get(), &canvas->GetNode());
    EXPECT_EQ(Finder::FindRoot("Canvas").Get(), &m_Xtra->GetNode());

    Finder::DestroyRoot(ERoot::Game);
    // `made` was not assigned again: destroying the root is what makes this pointer test as null.
    EXPECT_FALSE(made);
    EXPECT_TRUE(m_Log.Errors().empty());
}

// The expected errors follow the calls in order: the second removal of "Pieces", then the removal
// and the lookup with a null reference. Replacing a root and removing one that exists add nothing
// to the log.
TEST_F(FinderTest, AddRootReplacesAndRemoveRootReportsWhatIsNotThere)
{
    Finder::AddRoot("Pieces", m_Root->NodePtr());
    Finder::AddRoot("Pieces", m_Xtra->NodePtr());
    EXPECT_EQ(Finder::FindRoot("Pieces").Get(), &m_Xtra->GetNode());
    Finder::RemoveRoot("Pieces");
    Finder::RemoveRoot("Pieces");
    Finder::RemoveRoot(Engine::Value());
    EXPECT_FALSE(Finder::FindRoot(Engine::Value()));
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::EndsWith("Error - RemoveRoot(Pieces): Root is not referenced"),
                                     testing::EndsWith("Error - Finder.RemoveRoot.rootRef is invalid"),
                                     testing::EndsWith("Error - Finder.FindRoot.rootRef is invalid")));
}

} // namespace FinderTests
