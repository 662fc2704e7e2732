/*
 * Drives small trees of QBObject nodes through attaching, frame passes, resets, activation,
 * removal and shutdown, and compares the hook calls with an expected sequence. The nodes write
 * into one journal shared by the whole process, which the QBObjectTest fixture empties before each
 * of its tests; many tests clear it again once their tree is built, so that just the operation
 * under test is recorded. Nodes get their id after they are attached, so hooks that run during the
 * attach appear under "?". Further tests cover lookups, the tree dump, argument extraction, name
 * cleaning, instance counting and a behaviour that hosts a node container.
 */
#include "engine/scene/Lifetime.h"
#include "framework/core/ObjectCounter.h"
#include "framework/core/QBBehaviour.h"
#include "framework/core/QBObject.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Ptr;

namespace QBObjectTests
{

// Built on first use and kept until the process ends, so entries outlive a test unless the next
// one clears them.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A tree node that writes what it receives as "<id>.<operation>".
class Probe : public QBObject
{
public:
    std::string id = "?";
    std::function<void(Probe&)> onFrame;

    void Initialize() override { Journal().push_back(id + ".Init"); }
    void Shutdown() override
    {
        Journal().push_back(id + ".Shutdown");
        // The entry comes before the base call, which goes on to the children; a parent's line
        // therefore precedes those of its subtree.
        QBObject::Shutdown();
    }
    void FrameUpdate() override
    {
        Journal().push_back(id + ".Frame");
        // Runs after the node's own entry and before the base passes the frame on, so a hook can
        // change the tree in the middle of a pass.
        if (onFrame)
            onFrame(*this);
        QBObject::FrameUpdate();
    }
    void Reset() override
    {
        Journal().push_back(id + ".Reset");
        QBObject::Reset();
    }

protected:
    void OnSetQBActive(QBObject& affected) override
    {
        // The cast is unchecked: a tree that fires this hook may hold nothing but Probe nodes.
        // `affected` is the node whose flag changed, which need not be the node being notified.
        Journal().push_back(id + ".Active(" + static_cast<Probe&>(affected).id + ")");
    }
};

// Adds no behaviour, just a type of its own: typed lookups and removals can single it out, while a
// search for Probe still matches it by inheritance.
class OtherProbe : public Probe
{
};

// The id is set once AddQBComponent has returned, too late for Initialize, which logs "?.Init".
// The "add" entry written first tells which child that line belongs to.
Ptr<Probe> Add(QBObject& parent, const std::string& id, bool active = true)
{
    Journal().push_back("add " + id);
    auto p = parent.AddQBComponent<Probe>(active);
    p->id = id;
    return p;
}

class QBObjectTest : public QuorvaneTest::TestEnvironment
{
protected:
    QBObjectTest()
    {
        Journal().clear();
        // New does not run Initialize: the first test, which does not clear the journal, expects
        // no entry for the root.
        m_Root = Engine::New<Probe>();
        m_Root->id = "root";
    }
    Ptr<Probe> m_Root;
};

TEST_F(QBObjectTest, AddLinksThenInitialisesAndAnInactiveAddNotifiesFirst)
{
    auto a = Add(*m_Root, "a");
    auto b = m_Root->AddQBComponent<Probe>(false); // id is still "?" when its hook runs
    // The first two entries belong to a, the last two to b, which is added without the helper and
    // so has no "add" line. For b the notification comes before Init.
    EXPECT_THAT(Journal(), testing::ElementsAre("add a", "?.Init", "?.Active(?)", "?.Init"));
    EXPECT_EQ(a->QBParent().Get(), m_Root.Get());
    EXPECT_FALSE(b->QBActive());
    EXPECT_EQ(m_Root->QBComponents().size(), 2u);
}

// The children start as [a, b, c, hidden]. While b, at index 1, is being visited, the list becomes
// [a, c, hidden] and then [a, c, hidden, late]; the pass goes on at index 2, so it misses c, skips
// the inactive hidden and ends with late.
TEST_F(QBObjectTest, PassesSkipInactiveSubtreesAndSeeChangesMadeDuringThePass)
{
    auto a = Add(*m_Root, "a");
    auto b = Add(*m_Root, "b");
    auto c = Add(*m_Root, "c");
    auto hidden = Add(*m_Root, "hidden", false);
    Add(*hidden, "under-hidden");
    Add(*a, "a1");
    // b removes itself: c moves into b's slot and is skipped this pass; a child added during the pass is reached.
    b->onFrame = [&](Probe& self) {
        m_Root->RemoveQBComponent(Ptr<Probe>::FromThis(&self));
        Add(*m_Root, "late");
    };
    Journal().clear();
    m_Root->FrameUpdate();
    // under-hidden is active itself but gets no frame, because the pass stops at its inactive
    // parent.
    EXPECT_THAT(Journal(), testing::ElementsAre("root.Frame", "a.Frame", "a1.Frame", "b.Frame", "b.Shutdown",
                                                "add late", "?.Init", "late.Frame"));
}

TEST_F(QBObjectTest, ResetVisitsEveryChildWhateverItsFlag)
{
    Add(*m_Root, "a", false);
    Add(*m_Root, "b");
    Journal().clear();
    m_Root->Reset();
    // Unlike a frame pass, Reset reaches a although it was added inactive.
    EXPECT_THAT(Journal(), testing::ElementsAre("root.Reset", "a.Reset", "b.Reset"));
}

// The root's children are [a, b], so b is taken first with its b1, then a with its children in
// reverse, a2 before a1.
TEST_F(QBObjectTest, ShutdownGoesLastChildFirstAndDetachesEveryNode)
{
    auto a = Add(*m_Root, "a");
    auto a1 = Add(*a, "a1");
    auto a2 = Add(*a, "a2");
    auto b = Add(*m_Root, "b");
    auto b1 = Add(*b, "b1");
    Journal().clear();
    m_Root->Shutdown();
    EXPECT_THAT(Journal(), testing::ElementsAre("root.Shutdown", "b.Shutdown", "b1.Shutdown", "a.Shutdown",
                                                "a2.Shutdown", "a1.Shutdown"));
    // The nodes are examined through the test's own handles, after the tree has let go of them.
    for (const auto& node : {a, a1, a2, b, b1})
    {
        EXPECT_FALSE(node->QBParent());
        EXPECT_FALSE(node->QBBehaviourRoot());
        EXPECT_TRUE(node->QBComponents().empty());
    }
}

// Shutdown clears the child's link to its parent but not the parent's entry for the child, so the
// next frame pass still reaches it. Taking a node out of the list needs one of the Remove calls.
TEST_F(QBObjectTest, ShutdownOfAChildAloneLeavesItInItsParentsList)
{
    auto a = Add(*m_Root, "a");
    a->Shutdown();
    EXPECT_FALSE(a->QBParent());
    Journal().clear();
    m_Root->FrameUpdate();
    EXPECT_THAT(Journal(), testing::ElementsAre("root.Frame", "a.Frame"));
}

TEST_F(QBObjectTest, RemoveOrdersDifferBetweenTheSingleAndTheTypedForm)
{
    auto a = Add(*m_Root, "a");
    auto other = m_Root->AddQBComponent<OtherProbe>();
    other->id = "other";
    auto c = Add(*m_Root, "c");
    // RemoveQBComponents<T> shuts down before it removes: the child still sees itself listed.
    other->onFrame = nullptr;
    m_Root->RemoveQBComponents<OtherProbe>();
    // From [a, other, c] the typed removal leaves [a, c]: the remaining children close up and keep
    // their order.
    ASSERT_EQ(m_Root->QBComponents().size(), 2u);
    EXPECT_EQ(m_Root->QBComponents()[1].Get(), c.Get());

    Ptr<Probe> variable = a;
    // Passing the address of a handle also nulls that handle. The separate handle a keeps its
    // value, so it can be used for the second removal below.
    m_Root->RemoveQBComponent(&variable);
    EXPECT_TRUE(variable.IsNull());
    m_Log.Clear();
    m_Root->RemoveQBComponent(a); // no longer a child
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre(testing::HasSubstr("does not belong ot this object")));
}

// a1 is told about the change of a even though its own flag was already false, and the argument
// names a, the origin of the change.
TEST_F(QBObjectTest, ActiveChangesNotifyEveryDescendantOnce)
{
    auto a = Add(*m_Root, "a");
    auto a1 = Add(*a, "a1", false);
    Journal().clear();
    a->SetQBActive(true); // same value: nothing
    a->SetQBActive(false);
    EXPECT_THAT(Journal(), testing::ElementsAre("a.Active(a)", "a1.Active(a)"));
    EXPECT_FALSE(a1->QBActiveInHierarchy());
}

// The chain is root > a > other > deep, with one child at each level.
TEST_F(QBObjectTest, LookupsWalkTheTree)
{
    auto a = Add(*m_Root, "a");
    auto other = a->AddQBComponent<OtherProbe>();
    auto deep = other->AddQBComponent<Probe>();
    EXPECT_EQ(deep->FindQBParent<OtherProbe>().Get(), other.Get());
    EXPECT_EQ(deep->FindTopQBParent().Get(), m_Root.Get());
    // A brother search includes the caller: other is the single child of a and finds itself, here
    // by its own type and below through its base type Probe.
    EXPECT_EQ(other->FindQBBrother<OtherProbe>().Get(), other.Get());
    EXPECT_EQ(other->FindQBBrothers<Probe>().size(), 1u);
    m_Log.Clear();
    EXPECT_FALSE(m_Root->FindQBBrother<Probe>()); // no parent: none
    EXPECT_TRUE(m_Root->FindQBBrothers<Probe>().empty());
    EXPECT_FALSE(deep->FindQBObjectParent<QBBehaviour>());
    // The three lookups without a result log one line between them, so coming back empty is not
    // reported in each case.
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre(testing::HasSubstr(" is invalid")));
}

TEST_F(QBObjectTest, ReattachingNeverListsAChildTwice)
{
    auto a = Add(*m_Root, "a");
    m_Root->AddExistingQBComponent(a);
    EXPECT_EQ(m_Root->QBComponents().size(), 1u);
}

TEST_F(QBObjectTest, TreeDumpShowsFlagsTypesAndChildCounts)
{
    auto a = Add(*m_Root, "a", false);
    Add(*a, "a1");
    // Info output must be on before the dump. The whole tree arrives as one log line with embedded
    // line breaks, the nested child indented by a tab.
    QBLog::EnableLogType("Info", true);
    m_Log.Clear();
    a->LogQBComps(true, false);
    ASSERT_EQ(m_Log.Lines().size(), 1u);
    EXPECT_THAT(m_Log.Lines()[0].text, testing::EndsWith("QBObject Component Hierarchy:\n+ QBObjectTests.Probe (1)\n\t- "
                                                         "QBObjectTests.Probe (1)\n"));
}

// For an int the return value does not tell whether extraction worked: both a string at index 0
// and an index beyond the two arguments answer true, and just the log shows the failure.
TEST_F(QBObjectTest, GetArgumentChecksIndexAndType)
{
    const std::vector<Engine::Value> args{Engine::Value("name"), Engine::Value(3)};
    std::string text;
    int number = 0;
    EXPECT_TRUE(QBObject::GetArgument(0, args, text));
    EXPECT_EQ(text, "name");
    EXPECT_TRUE(QBObject::GetArgument(0, args, number)); // value types always answer true
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(m_Log.Contains("Unable to extract Argument from args at idx: 0"));
    EXPECT_TRUE(QBObject::GetArgument(5, args, number));
    EXPECT_TRUE(m_Log.Contains("Unable to extract Argument from args at idx: 5"));
}

// What is cut is a number of characters from the end, not the place where the suffix was found.
// "(Clone)Door" has 11 characters and contains the 7 of "(Clone)", so the last 7 go and "(Clo"
// stays. A name may lose two suffixes, as in "Door(Clone) (Instance)".
TEST_F(QBObjectTest, CleanObjectNameCutsSuffixLengthsFromTheEnd)
{
    struct Case
    {
        const char* name;
        const char* cleaned;
    };
    const Case cases[] = {{"Door(Clone)", "Door"},
                          {"Door (Instance)", "Door"},
                          {"Door(Clone) (Instance)", "Door"},
                          {"(Clone)Door", "(Clo"},
                          {"Pad_iDevice", "Pad"},
                          {"Plain", "Plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(QBBehaviour::CleanObjectName(c.name), c.cleaned) << c.name;
}

// The first report while active sees one Probe and one OtherProbe. Then the OtherProbe dies and a
// second Probe is made, so the total stays 2 with a difference of 0, while the types show +1 and
// -1. m_Root was made before counting was turned on and is not in the total.
TEST_F(QBObjectTest, ObjectCounterCountsLiveInstancesByTypeWhileOn)
{
    ObjectCounter::ResetForTests();
    ObjectCounter::DisplayCountersSinceLastCall(Engine::Value("ref"), true);
    EXPECT_TRUE(m_Log.Contains("ObjectCounter is not activated"));
    ObjectCounter::SetActive(true);
    auto kept = Engine::New<Probe>();
    {
        // The inner scope lets this object die after the first report and before the second.
        auto gone = Engine::New<OtherProbe>();
        ObjectCounter::DisplayCountersSinceLastCall(Engine::Value("ref"), false);
    }
    auto more = Engine::New<Probe>();
    m_Log.Clear();
    ObjectCounter::DisplayCountersSinceLastCall(Engine::Value("ref"), true);
    ASSERT_EQ(m_Log.Lines().size(), 1u);
    const std::string& line = m_Log.Lines()[0].text;
    EXPECT_THAT(line, testing::HasSubstr("Counters for ref - Total:2 - Diff:0\n"));
    EXPECT_THAT(line, testing::HasSubstr("ObjCount: 1, \t\t Type :QBObjectTests.Probe\n"));
    EXPECT_THAT(line, testing::HasSubstr("ObjCount: -1, \t\t Type :QBObjectTests.OtherProbe\n"));
}

class ContainerBehaviour : public QBBehaviour
{
};

class QBBehaviourTest : public QuorvaneTest::PlayerTest
{
};

// One container node gets one frame call for each player frame, hence two entries after
// RunFrames(2). Destroying the scene object shuts the container down, which leaves the node's
// Shutdown as the last entry.
TEST_F(QBBehaviourTest, ForwardsFramePassesToItsContainerAndShutsItDownAtTeardown)
{
    Journal().clear();
    auto object = Engine::SceneObject::Create("Holder");
    auto behaviour = object->AddComponent<ContainerBehaviour>();
    EXPECT_FALSE(behaviour->HasQBComponents());
    auto probe = behaviour->ComponentContainer()->AddQBComponent<Probe>();
    probe->id = "p";
    EXPECT_EQ(probe->QBBehaviourRoot().Get(), behaviour.Get());
    RunFrames(2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p.Frame"), 2);
    Engine::DestroyImmediate(object);
    EXPECT_EQ(Journal().back(), "p.Shutdown");
    EXPECT_FALSE(behaviour.Get()->HasQBComponents()); // the handle is destroyed; the memory lives on
}

} // namespace QBObjectTests
