/*
 * Checks tables that know which tables hold them, so that a change deep inside is recorded on the
 * outermost one. The fixture links three tables in a chain and commits them, which gives its tests
 * a clean start. Further tests copy plain tables, where children become linked without counting as
 * a change, and read values by type, where defaults and errors come in. The last one covers an
 * accumulator of running statistics that has the same clean state.
 */
#include "framework/data/saves/QBHashtable.h"

#include "framework/data/saves/Accumulator.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using Engine::Value;
using QBTools::QBHashtable;
using EState = QBTools::QBHashtable::EState;

namespace
{

class QBHashtableTest : public QuorvaneTest::TestEnvironment
{
protected:
    // R holds P under "p", P holds C under "c".
    QBHashtableTest()
    {
        // SetValue counts as a change, so the commits have to follow both links.
        m_Root.SetValue("p", m_Parent);
        m_Parent.SetValue("c", m_Child);
        m_Root.Commit();
        m_Parent.Commit();
        m_Child.Commit();
    }

    QBHashtable m_Root, m_Parent, m_Child;
};

TEST_F(QBHashtableTest, AChangeReachesTheRootAndLeavesTheWayClean)
{
    m_Child.SetValue("x", 1);
    EXPECT_TRUE(m_Root.IsDirty());
    EXPECT_TRUE(m_Parent.IsClean());
    EXPECT_TRUE(m_Child.IsClean());

    // The root is committed first, so the Updated state below comes from the second change alone.
    m_Root.Commit();
    m_Child.SetValue("x", 2, EState::Updated);
    EXPECT_EQ(m_Root.State(), EState::Updated);
    EXPECT_TRUE(m_Parent.IsClean());
}

TEST_F(QBHashtableTest, AParentThatNoLongerHoldsTheChildIsForgotten)
{
    // After this nothing holds m_Child, so its next change has nowhere to go and stays on the
    // child itself.
    m_Parent.SetValue("c", "something else");
    // The replacement was a change too and went up to the root; committing it leaves the root
    // clean for the check below.
    m_Root.Commit();
    m_Child.SetValue("x", 1);
    EXPECT_TRUE(m_Child.IsDirty());
    EXPECT_TRUE(m_Parent.IsClean());
    EXPECT_TRUE(m_Root.IsClean());
    EXPECT_TRUE(m_Child.Parents().empty());
}

TEST_F(QBHashtableTest, AChildInsideAListIsFound)
{
    // Copying links the tables inside list values to the copy.
    const QBHashtable copy(Engine::Hashtable{{"list", Engine::ArrayList{2, Engine::Hashtable{{"k", 1}}}}});
    // Index 0 is the plain 2, index 1 the nested table.
    const QBHashtable child = QBHashtable::From(copy.Get("list").As<Engine::ArrayList>().Get(1));
    ASSERT_FALSE(child.IsNull());
    child.SetValue("k", 2);
    EXPECT_TRUE(copy.IsDirty());
    EXPECT_TRUE(child.IsClean());
    // With true the search looks inside lists as well and returns the list's key; with false it
    // compares direct values and finds none.
    EXPECT_EQ(copy.FindFirstKeyFor(child, true), Value("list"));
    EXPECT_TRUE(copy.FindFirstKeyFor(child, false).IsNone());
}

TEST_F(QBHashtableTest, CopyingMakesLinkedChildTablesAndListsAndStaysClean)
{
    const Engine::Hashtable plain{{"t", Engine::Hashtable{{"n", 1}}}, {"a", Engine::IntArray{1, 2}}, {"s", "x"}};
    const QBHashtable copy(plain);
    EXPECT_TRUE(copy.IsClean());
    const QBHashtable child = QBHashtable::From(copy.Get("t"));
    ASSERT_FALSE(child.IsNull());
    EXPECT_NE(copy.Get("t"), plain.Get("t")); // a new table
    ASSERT_EQ(child.Parents().size(), 1u);
    EXPECT_EQ(Value(child.Parents()[0]), Value(copy));
    // The typed int array becomes a general list in the copy.
    const Engine::ArrayList list = copy.Get("a").As<Engine::ArrayList>();
    EXPECT_THAT(list.ToVector(), testing::ElementsAre(Value(1), Value(2)));
    EXPECT_EQ(copy.Get("s"), Value("x"));
    EXPECT_EQ(Value(copy).TypeName(), "QBTools.QBHashtable");
}

TEST_F(QBHashtableTest, GetValueChecksTheTypeAndStoresAMissingDefault)
{
    QBHashtable table;
    table.Set("f", 1.5f); // the plain store: no state change
    EXPECT_TRUE(table.IsClean());
    // The stored 1.5 is a float, so an int read logs an error, returns the default 7 and leaves
    // the entry as it was.
    EXPECT_EQ(table.GetValue<int>("f", 7), 7);
    EXPECT_EQ(table.Get("f"), Value(1.5f));
    EXPECT_TRUE(m_Log.Contains("Error - QBHashtable.GetValue<System.Int32> differs from System.Single for the key f"));
    EXPECT_TRUE(table.IsClean());

    EXPECT_EQ(table.GetValue<float>("f", 0), 1.5f);
    // A missing key is treated differently from a wrong type: the default 3 is stored, and that
    // makes the table dirty.
    EXPECT_EQ(table.GetValue<int>("missing", 3), 3);
    EXPECT_EQ(table.Get("missing"), Value(3));
    EXPECT_TRUE(table.IsDirty());
    EXPECT_EQ(table.GetValue<int>(Value(), 9), 9);
    EXPECT_TRUE(m_Log.Contains("QBHashtable.GetValue<T> has invalid null key"));

    // A default that is a table gets linked when it is stored, hence its one parent.
    const QBHashtable nested = table.GetValue<QBHashtable>("nested", QBHashtable());
    EXPECT_EQ(nested.Parents().size(), 1u);
}

TEST_F(QBHashtableTest, ATableHoldingItselfDoesNotLoopForever)
{
    QBHashtable self;
    // The table is now its own parent, so a change passed upward comes back to where it began.
    self.SetValue("me", self);
    self.SetValue("x", 1);
    EXPECT_EQ(self.Get("x"), Value(1));
    self.Clear(); // breaks the cycle
}

TEST_F(QBHashtableTest, Accumulator)
{
    QBTools::Stats::Accumulator acc;
    EXPECT_TRUE(acc.IsClean());
    EXPECT_EQ(acc.GetAverage(), 0.0f);
    // With true the sum takes the magnitude, 2, while Min and Max keep the sign.
    acc.PushValue(-2, true);
    EXPECT_EQ(acc.Accumulation(), 2.0f);
    EXPECT_EQ(acc.Min(), -2.0f);
    EXPECT_EQ(acc.Max(), -2.0f);
    EXPECT_EQ(acc.GetAverage(), 2.0f);
    EXPECT_EQ(acc.GetAverageMu(), 0.0f); // Min equal to Max
    QBTools::Stats::Accumulator other;
    other.PushValue(6, false);
    // Merging gives a sum of 2 + 6 = 8 over two entries, so an average of 4; from -2 to 6 that is
    // 6 / 8 = 0.75.
    acc.PushAccumulator(other);
    EXPECT_EQ(acc.EntryCount(), 2);
    EXPECT_EQ(acc.Max(), 6.0f);
    EXPECT_EQ(acc.GetAverageMu(), 0.75f); // the average 4 lies three quarters of the way from -2 to 6
    EXPECT_TRUE(acc.IsClean());
    EXPECT_EQ(Value(acc).TypeName(), "QBTools.Stats.Accumulator");
}

} // namespace
