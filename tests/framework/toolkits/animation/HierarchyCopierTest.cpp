/*
 * Checks copying the position, rotation and scale of one node tree onto another, and building a
 * bare copy of a tree. The local copy pairs children by index when both nodes have equally many
 * and by name otherwise, while the global copy stops at the roots when the counts differ. The
 * trees are therefore built so that child count, order and names disagree on purpose, and the
 * poses differ from node to node so that a wrong pairing shows.
 */
#include "framework/toolkits/animation/HierarchyCopier.h"

#include "engine/scene/SceneObject.h"
#include "tests/framework/toolkits/VectorNear.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Node;
using Engine::Ptr;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;

namespace
{

class HierarchyCopierTest : public QuorvaneTest::PlayerTest
{
protected:
    // Without a parent the object is made with a null parent node. Children keep the order in
    // which they are made, and the tests rely on that for the index pairing.
    static Ptr<SceneObject> Make(const std::string& name, const Ptr<SceneObject>& parent = nullptr)
    {
        return SceneObject::Create(name, parent ? &parent->GetNode() : nullptr);
    }
    // Sets local values, so the world pose also depends on the parents. The yaw is in degrees
    // about the y axis.
    static void Place(const Ptr<SceneObject>& object, const Vector3& position, float yaw, float scale)
    {
        Node& node = object->GetNode();
        node.SetLocalPosition(position);
        node.SetLocalRotation(Quaternion::Euler(0, yaw, 0));
        node.SetLocalScale(Vector3(scale, scale, scale));
    }
};

TEST_F(HierarchyCopierTest, EqualCountsCopyByIndexAndOthersByName)
{
    auto from = Make("From");
    auto a = Make("A", from);
    auto b = Make("B", from);
    auto grand = Make("G", a);
    Place(from, Vector3(1, 2, 3), 90, 2);
    Place(a, Vector3(4, 0, 0), 45, 3);
    Place(b, Vector3(0, 5, 0), 30, 1);
    Place(grand, Vector3(0, 0, 6), 10, 0.5f);

    // Same count below the root: by index, whatever the names.
    auto to = Make("To");
    // X pairs with A, Y with B and XG with G. X has one child just as A does, so the index rule
    // holds on the lower level too.
    auto x = Make("X", to);
    auto y = Make("Y", to);
    auto xg = Make("XG", x);
    HierarchyCopier::CopyHierarchyRecursively(from->NodePtr(), to->NodePtr());
    EXPECT_VEC3_NEAR(to->GetNode().LocalPosition(), Vector3(1, 2, 3), 1e-6f);
    EXPECT_VEC3_NEAR(to->GetNode().LocalScale(), Vector3(2, 2, 2), 1e-6f);
    EXPECT_TRUE(y->GetNode().LocalRotation() == Quaternion::Euler(0, 30, 0));
    EXPECT_VEC3_NEAR(xg->GetNode().LocalPosition(), Vector3(0, 0, 6), 1e-6f);

    // Different count: by name; the child without a namesake logs once and its subtree is skipped.
    auto other = Make("Other");
    // B is made before A, the reverse of From, so pairing by index would swap their positions and
    // fail the checks below.
    auto ob = Make("B", other);
    auto oa = Make("A", other);
    auto og = Make("G", oa);
    auto extra = Make("Extra", other);
    Make("Extra2", other);
    // From now has three children (A, B, Lone) against four in Other, which forces the pairing by
    // name. Lone has no partner there.
    auto lone = Make("Lone", from);
    Make("LoneChild", lone);
    HierarchyCopier::CopyHierarchyRecursively(from->NodePtr(), other->NodePtr());
    EXPECT_VEC3_NEAR(oa->GetNode().LocalPosition(), Vector3(4, 0, 0), 1e-6f);
    EXPECT_VEC3_NEAR(ob->GetNode().LocalPosition(), Vector3(0, 5, 0), 1e-6f);
    // The match by name goes on below A: G gets its scale through the pair of A nodes.
    EXPECT_VEC3_NEAR(og->GetNode().LocalScale(), Vector3(0.5f, 0.5f, 0.5f), 1e-6f);
    // Extra has no source and stays where it was made.
    EXPECT_VEC3_NEAR(extra->GetNode().LocalPosition(), Vector3(0, 0, 0), 1e-6f);
    EXPECT_THAT(m_Log.Texts(),
                testing::Contains(testing::HasSubstr("Error - from.transform.GetChildCount(3) != "
                                                     "to.transform.GetChildCount(4) - from: /From - to: /Other")));
    // The one message belongs to the roots. The two A nodes have one child each and add none, nor
    // did the first copy.
    EXPECT_EQ(m_Log.Count("GetChildCount"), 1);
}

TEST_F(HierarchyCopierTest, GlobalCopyWithDifferentCountsCopiesOnlyTheRoots)
{
    auto parent = Make("Parent");
    // Shifts From by 10, so its world position is (11, 1, 1) while its local one is (1, 1, 1). The
    // copy has no parent, which tells a world copy from a local one.
    Place(parent, Vector3(10, 0, 0), 0, 1);
    auto from = Make("From", parent);
    Place(from, Vector3(1, 1, 1), 90, 2);
    auto fromChild = Make("C", from);
    Place(fromChild, Vector3(3, 0, 0), 0, 1);

    auto to = Make("To");
    auto toChild = Make("C", to);
    Make("D", to);
    HierarchyCopier::CopyHierarchyRecursivelyGlobal(from->NodePtr(), to->NodePtr());
    EXPECT_VEC3_NEAR(to->GetNode().Position(), Vector3(11, 1, 1), 1e-5f);
    EXPECT_TRUE(to->GetNode().Rotation() == Quaternion::Euler(0, 90, 0));
    // The scale is compared as a local value, unlike the position and rotation.
    EXPECT_VEC3_NEAR(to->GetNode().LocalScale(), Vector3(2, 2, 2), 1e-6f);
    // The child stays put although it has a namesake in the source: the global copy does not fall
    // back to names.
    EXPECT_VEC3_NEAR(toChild->GetNode().LocalPosition(), Vector3(0, 0, 0), 1e-6f);
    EXPECT_TRUE(m_Log.Contains("Error - from.transform.GetChildCount(1) != to.transform.GetChildCount(2)"));

    // With equal counts the children follow, in world space.
    auto single = Make("Single");
    auto singleChild = Make("C", single);
    HierarchyCopier::CopyHierarchyRecursivelyGlobal(from->NodePtr(), single->NodePtr());
    // From's scale of 2 and its quarter turn take the child's local (3, 0, 0) to an offset of (0,
    // 0, -6), so both children are at (11, 1, -5) in the world.
    EXPECT_VEC3_NEAR(singleChild->GetNode().Position(), fromChild->GetNode().Position(), 1e-5f);
}

TEST_F(HierarchyCopierTest, EmptyCopyKeepsNamesAndShapeOnly)
{
    auto root = Make("Root");
    // The pose and the layer differ from the defaults, so the checks below would notice if either
    // were copied.
    Place(root, Vector3(5, 5, 5), 45, 3);
    root->SetLayer(7);
    Place(Make("A", root), Vector3(1, 0, 0), 10, 1);
    auto b = Make("B", root);
    Make("B1", b);
    Make("C", root);

    // Given a tree of Root with A, B (holding B1) and C, the result must be a new tree with the
    // same names in the same order.
    auto copy = HierarchyCopier::CreateEmptyHierearchy(root);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), root.Get());
    EXPECT_EQ(copy->Name(), "Root");
    EXPECT_EQ(copy->Layer(), 0);
    const Node& node = copy->GetNode();
    ASSERT_EQ(node.ChildCount(), 3);
    EXPECT_EQ(node.GetChild(0)->Name(), "A");
    EXPECT_EQ(node.GetChild(1)->Name(), "B");
    EXPECT_EQ(node.GetChild(2)->Name(), "C");
    ASSERT_EQ(node.GetChild(1)->ChildCount(), 1);
    EXPECT_EQ(node.GetChild(1)->GetChild(0)->Name(), "B1");
    for (const Ptr<Node>& n : {copy->NodePtr(), node.GetChild(0), node.GetChild(1)->GetChild(0)})
    {
        EXPECT_VEC3_NEAR(n->Position(), Vector3::Zero(), 1e-6f);
        EXPECT_TRUE(n->Rotation() == Quaternion::Identity());
    }
    // An empty source gives an empty result. The typed pointers choose between the overload for
    // objects and the one for nodes.
    EXPECT_FALSE(HierarchyCopier::CreateEmptyHierearchy(Ptr<SceneObject>()));
    EXPECT_FALSE(HierarchyCopier::CreateEmptyHierearchy(Ptr<Node>()));
}

} // namespace
