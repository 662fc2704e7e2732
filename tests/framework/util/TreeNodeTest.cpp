/*
 * Builds small trees of reference-counted nodes and checks how a node collects the values on its
 * way up to the root, when the data hook is raised, and what a shutdown clears. PushData returns
 * the new child, so chained calls make a chain of nodes, and GetPath appends to the caller's list
 * rather than replacing it. Two kinds of parent matter here: the framework parent, which decides
 * who is a root, and the settable link that GetPath follows.
 */
#include "framework/util/TreeNode.h"

#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Ptr;
using QBTools::Tree::TreeNode;

namespace
{

class TreeNodeTest : public QuorvaneTest::TestEnvironment
{
};

// Counts the OnSetData calls and sees the value already stored.
class CountingNode : public TreeNode<int>
{
public:
    int calls = 0;
    int seen = -1;

protected:
    void OnSetData() override
    {
        ++calls;
        seen = Data();
    }
};

TEST_F(TreeNodeTest, PathsFromTheDeepestNodeToTheRoot)
{
    auto root = Ptr<TreeNode<int>>(Engine::New<TreeNode<int>>());
    root->SetData(1);
    auto deepest = root->PushData(2)->PushData(3)->PushData(4);
    std::vector<int> path;
    deepest->GetPath(path, false);
    EXPECT_THAT(path, testing::ElementsAre(4, 3, 2, 1));
    path.clear();
    deepest->GetPath(path, true);
    EXPECT_THAT(path, testing::ElementsAre(1, 2, 3, 4));
    // GetPath first appends 3, 2, 1 to give 9, 8, 3, 2, 1, then reverses the whole list.
    std::vector<int> held = {9, 8};
    deepest->Parent()->GetPath(held, true); // earlier entries are reversed too
    EXPECT_THAT(held, testing::ElementsAre(1, 2, 3, 8, 9));

    EXPECT_FALSE(root->IsLeaf());
    EXPECT_TRUE(deepest->IsLeaf());
    EXPECT_TRUE(root->IsRootNode());
    EXPECT_FALSE(deepest->IsRootNode());
}

TEST_F(TreeNodeTest, AbsentReferencesAndLoopsOfHandSetParents)
{
    using TextNode = TreeNode<Ptr<Engine::RefObject>>;
    auto root = Ptr<TextNode>(Engine::New<TextNode>());
    auto value = Ptr<Engine::RefObject>(Engine::New<Engine::RefObject>());
    auto child = root->PushData(value);
    std::vector<Ptr<Engine::RefObject>> path;
    child->GetPath(path, false);
    ASSERT_EQ(path.size(), 1u); // the root's value was never set
    EXPECT_EQ(path[0], value);

    auto a = Ptr<TreeNode<int>>(Engine::New<TreeNode<int>>());
    auto b = a->PushData(2);
    a->SetParent(b); // a loop: each node is visited once
    std::vector<int> values;
    b->GetPath(values, false);
    // The walk takes 2 from b and the default 0 from a, then stops because a leads back to b.
    EXPECT_THAT(values, testing::ElementsAre(2, 0));
    EXPECT_TRUE(a->IsRootNode()); // the framework parent decides, not the hand-set link
}

TEST_F(TreeNodeTest, SetDataNotifiesOncePushDataNeverAndShutdownResets)
{
    auto node = Ptr<CountingNode>(Engine::New<CountingNode>());
    node->SetData(5);
    EXPECT_EQ(node->calls, 1);
    // The counter starts with seen at -1, so 5 shows that the value was stored before the hook
    // ran.
    EXPECT_EQ(node->seen, 5);
    auto child = node->PushData(6);
    EXPECT_EQ(node->calls, 1);
    EXPECT_EQ(child->Data(), 6);
    // Shutting down the parent also resets the child, although the test still holds a reference to
    // it.
    node->Shutdown();
    EXPECT_EQ(node->Data(), 0);
    EXPECT_EQ(child->Data(), 0);
    EXPECT_TRUE(node->QBComponents().empty());
}

} // namespace
