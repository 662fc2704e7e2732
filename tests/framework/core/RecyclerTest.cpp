/*
 * Checks the object pools of Recycler: Create hands out a pooled object of the requested type or
 * makes and counts a new one, and the Return calls put objects back. The QB forms also call
 * Recycle on what they pool, which Gene counts. Pools and counts are shared by the process, so the
 * fixture resets them after each test.
 */
#include "framework/core/Recycler.h"

#include "framework/core/QBObject.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Ptr;

namespace RecyclerTests
{

class Gene : public QBObject
{
public:
    int recycled = 0;
    void Recycle() override
    {
        ++recycled;
        QBObject::Recycle();
    }
};

class Mutant : public Gene
{
};

class RecyclerTest : public QuorvaneTest::TestEnvironment
{
protected:
    ~RecyclerTest() override { Recycler::ResetForTests(); }
};

TEST_F(RecyclerTest, AReturnedObjectIsHandedOutAgainWithoutCounting)
{
    const Ptr<Gene> first = Recycler::Create<Gene>();
    EXPECT_EQ(Recycler::CreatedCount<Gene>(), 1);
    Recycler::Return<Gene>(first);
    EXPECT_EQ(Recycler::Create<Gene>().Get(), first.Get());
    // The count covers objects made, not objects handed out: reuse leaves it at 1, and a request
    // to the emptied pool raises it to 2.
    EXPECT_EQ(Recycler::CreatedCount<Gene>(), 1);
    EXPECT_NE(Recycler::Create<Gene>().Get(), first.Get());
    EXPECT_EQ(Recycler::CreatedCount<Gene>(), 2);
}

TEST_F(RecyclerTest, ReturningTheSameObjectTwicePoolsItOnceAndRecyclesItOnce)
{
    const Ptr<Gene> gene = Recycler::Create<Gene>();
    Recycler::ReturnQB<Gene>(gene);
    Recycler::ReturnQB<Gene>(gene);
    Recycler::Return<Gene>(gene);
    EXPECT_EQ(gene->recycled, 1);
    EXPECT_EQ(Recycler::GetRecyclementStack<Gene>().size(), 1u);
    // Of the three returns the first pools the object and the other two are refused, with one log
    // line each.
    EXPECT_EQ(m_Log.Count("is already in the pool of RecyclerTests.Gene"), 2);

    EXPECT_EQ(Recycler::Create<Gene>().Get(), gene.Get());
    EXPECT_NE(Recycler::Create<Gene>().Get(), gene.Get());
    // Handed out again, it may come back once more.
    Recycler::Return<Gene>(gene);
    EXPECT_EQ(Recycler::GetRecyclementStack<Gene>().size(), 1u);
}

// The object is a Mutant but is returned as Gene, so it lands in the Gene pool and a request for
// Mutant makes a new one.
TEST_F(RecyclerTest, ThePoolIsKeyedByTheTypeOfTheCall)
{
    const Ptr<Mutant> mutant = Recycler::Create<Mutant>();
    Recycler::Return<Gene>(mutant);
    EXPECT_NE(Recycler::Create<Mutant>().Get(), mutant.Get());
    EXPECT_EQ(Recycler::Create<Gene>().Get(), mutant.Get());
}

TEST_F(RecyclerTest, ReturnListEmptiesTheListAndPoolsWhatItIsAskedTo)
{
    auto list = Recycler::Create<Recycler::List<Gene>>();
    const Ptr<Gene> a = Recycler::Create<Gene>();
    const Ptr<Gene> b = Recycler::Create<Gene>();
    *list = {a, b};
    Recycler::ReturnListQB<Gene>(list, true, true);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(a->recycled, 1);
    // Pushed in list order: the last element comes out first.
    EXPECT_EQ(Recycler::Create<Gene>().Get(), b.Get());
    EXPECT_EQ(Recycler::Create<Gene>().Get(), a.Get());
    // The list is a pooled object too and comes back from the pool of its own type.
    EXPECT_EQ(Recycler::Create<Recycler::List<Gene>>().Get(), list.Get());

    *list = {a};
    // With both flags false neither the element nor the list is pooled, yet the list is still
    // emptied.
    Recycler::ReturnList<Gene>(list, false, false);
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(Recycler::GetRecyclementStack<Gene>().empty());
    EXPECT_TRUE(Recycler::GetRecyclementStack<Recycler::List<Gene>>().empty());
}

TEST_F(RecyclerTest, LogWritesOneConsoleLinePerMadeType)
{
    Recycler::Create<Gene>();
    Recycler::Create<Mutant>();
    Recycler::Create<Gene>();
    Recycler::Log();
    // Nothing was returned in between, so both Gene requests made an object; they share one line.
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre("RecyclerTests.Gene = 2", "RecyclerTests.Mutant = 1"));
}

} // namespace RecyclerTests
