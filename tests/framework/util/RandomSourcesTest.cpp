/*
 * Checks the random sources: bags that deal out a stored multiset of values without repeats, and
 * the two number generators, Lehmer and Rand. A bag keeps a source and a current cycle; a draw
 * takes a value from the cycle and refills it from the source once it is empty. The fixture seeds
 * the engine's generator and resets both static generators before a test, so runs repeat exactly.
 * Generator tests compare with known sequences, so the number of steps taken between checks
 * matters.
 */
#include "framework/util/EnumBufferedRandom.h"
#include "framework/util/IntBufferedRandom.h"
#include "framework/util/Lehmer.h"
#include "framework/util/Rand.h"

#include "engine/runtime/Random.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

using QBTools::IntBufferedRandom;
using QBTools::Lehmer;
using QBTools::QBLehmer;
using QBTools::Rand;
using testing::UnorderedElementsAreArray;

namespace
{

class RandomSourcesTest : public QuorvaneTest::TestEnvironment
{
protected:
    RandomSourcesTest()
    {
        // A fixed seed keeps the bags' draws the same from run to run. The other two are static
        // and would otherwise start where the previous test left them.
        Engine::Random::InitState(20240501);
        Lehmer::ResetForTests();
        Rand::ResetForTests();
    }

    // A bag is a component and has to be attached to an object. Bags made in one test share the
    // same root.
    template <class Bag = IntBufferedRandom>
    Engine::Ptr<Bag> MakeBag()
    {
        return m_Root->AddQBComponent<Bag>();
    }

    std::vector<int> Draw(IntBufferedRandom& bag, int count)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(bag.DrawValue());
        return values;
    }

    Engine::Ptr<QBTools::QBObject> m_Root{Engine::New<QBTools::QBObject>()};
};

TEST_F(RandomSourcesTest, EveryCycleIsAPermutationOfTheSource)
{
    auto bag = MakeBag();
    EXPECT_FALSE(bag->QBActive()); // a passive component
    bag->AddValue(1);
    bag->AddValue(2);
    bag->AddValue(3);
    bag->AddValue(9, 2);
    // Five draws use up the five stored values, so the order may vary but the content may not. The
    // count of 0 shows that the refill waits for the next draw instead of happening after the last
    // one.
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        EXPECT_THAT(Draw(*bag, 5), UnorderedElementsAreArray({1, 2, 3, 9, 9})) << "cycle " << cycle;
        EXPECT_EQ(bag->CycleCount(), 0);
    }
    EXPECT_EQ(bag->SourceCount(), 5);
}

TEST_F(RandomSourcesTest, ChangesDuringACycle)
{
    auto bag = MakeBag();
    bag->AddValueRange(0, 3); // 0, 1, 2
    bag->DrawValue();         // the cycle now holds two values

    // The third argument adds to the running cycle as well as to the source. The cycle goes from 2
    // to 4 values and the source from 3 to 5.
    bag->AddValue(5, 2, true); // twice more in this cycle, twice in every later one
    bag->AddValue(7);          // from the next cycle on
    EXPECT_EQ(bag->CycleCount(), 4);
    std::vector<int> rest = Draw(*bag, 4);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), 5), 2);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), 7), 0);
    // The cycle is now empty, so this draw copies the source, which meanwhile holds six values
    // including the 7.
    EXPECT_THAT(Draw(*bag, 6), UnorderedElementsAreArray({0, 1, 2, 5, 5, 7}));

    // This draw starts a fresh cycle. Without it the cycle would be empty and the removal below
    // would have nothing to act on.
    bag->DrawValue();
    bag->RemoveValue(5); // only from this cycle
    EXPECT_THAT(bag->CurrentCycle(), testing::Not(testing::Contains(5)));
    bag->Reset(); // the next draw starts a new cycle
    EXPECT_THAT(Draw(*bag, 6), UnorderedElementsAreArray({0, 1, 2, 5, 5, 7}));

    // With the second argument set, the value leaves the source too, and both copies of 5 go at
    // once.
    bag->RemoveValue(5, true);
    EXPECT_THAT(Draw(*bag, 4), UnorderedElementsAreArray({0, 1, 2, 7}));
}

TEST_F(RandomSourcesTest, AnEmptyBagLogsAndAnswersZero)
{
    auto bag = MakeBag();
    // The upper end is exclusive, so a range from 3 to 3 adds nothing.
    bag->AddValueRange(3, 3);
    EXPECT_TRUE(bag->IsEmpty());
    bag->AddValueRange(0, 4, 2);
    EXPECT_EQ(bag->SourceCount(), 8);
    // Passing true empties the source as well. Otherwise the next draw would simply refill the
    // cycle from it.
    bag->Clear(true);
    EXPECT_EQ(bag->DrawValue(), 0);
    EXPECT_TRUE(m_Log.Contains("BufferedRandom.DrawValue() failed - m_Buffer.Count == 0! You should consider adding "
                               "valid values first by calling AddValue()"));
}

TEST_F(RandomSourcesTest, AddsThatWouldPassTheSizeBoundAreRefusedWhole)
{
    constexpr int kMax = IntBufferedRandom::c_MaxSize;
    struct Case
    {
        const char* add;
        std::function<void(IntBufferedRandom&)> run;
        const char* line;
    };
    // The adds must be refused before any memory is taken. With three values present, kMax - 2
    // more would make kMax + 1. The range of 4096 values times 4096 copies equals the bound of
    // 16777216 by itself, so the three existing values push it over. The full int range has a
    // width of 4294967295, which does not fit an int.
    const std::vector<Case> cases = {
        {"two billion copies", [](IntBufferedRandom& b) { b.AddValue(9, 1 << 30); }, "AddValue"},
        {"one past the bound", [](IntBufferedRandom& b) { b.AddValue(9, kMax - 2); }, "AddValue"},
        {"the whole int range", [](IntBufferedRandom& b) { b.AddValueRange(INT32_MIN, INT32_MAX); }, "AddValueRange"},
        {"a range of many copies", [](IntBufferedRandom& b) { b.AddValueRange(0, 4096, 4096); }, "AddValueRange"},
        {"a bell too wide", [](IntBufferedRandom& b) { b.AddGaussianValueRange(INT32_MIN, INT32_MAX); },
         "AddGaussianValueRange"},
        {"a bell too tall", [](IntBufferedRandom& b) { b.AddGaussianValueRange(0, 100, INT32_MAX); },
         "AddGaussianValueRange"},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        auto bag = MakeBag();
        bag->AddValue(1, 3); // three values already there
        c.run(*bag);
        // The count is still 3, so a refused add does not fill the bag part of the way up to the
        // bound.
        EXPECT_EQ(bag->SourceCount(), 3) << c.add;
        EXPECT_THAT(m_Log.Texts(),
                    testing::ElementsAre(testing::HasSubstr(std::string("BufferedRandom.") + c.line +
                                                            "() failed - a bag holds at most 16777216 values")))
            << c.add;
    }
}

TEST_F(RandomSourcesTest, TheRangeSourceChoosesTheIndex)
{
    auto bag = MakeBag();
    bag->AddValueRange(10, 14);
    std::vector<std::pair<int, int>> asked;
    // The source of randomness is asked for an index from 0 up to, but not including, the number
    // of values left. Picking the last one empties 10 to 13 from the back.
    bag->SetRange(
        [&asked](int min, int max)
        {
            asked.emplace_back(min, max);
            return max - 1; // always the last element left
        });
    EXPECT_EQ(Draw(*bag, 4), (std::vector<int>{13, 12, 11, 10}));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}, {0, 1}}));

    // An index equal to the count is one too far. The bag throws instead of reading past its
    // values.
    bag->SetRange([](int, int max) { return max; });
    EXPECT_THROW(bag->DrawValue(), Engine::ArgumentOutOfRangeException);

    // Shutting down also drops the range function, which may hold references to objects that are
    // about to go away.
    bag->Shutdown();
    EXPECT_FALSE(bag->Range());
    EXPECT_TRUE(bag->IsEmpty());
}

TEST_F(RandomSourcesTest, EnumBagDrawsMembers)
{
    enum class ESide : int
    {
        Left = 0,
        Right = 1
    };
    auto bag = MakeBag<QBTools::EnumBufferedRandom<ESide>>();
    bag->AddValue(ESide::Right, 2);
    EXPECT_EQ(bag->DrawEnum(), ESide::Right);
    EXPECT_EQ(bag->DrawEnum(), ESide::Right);
}

TEST_F(RandomSourcesTest, GaussianRangeCounts)
{
    // Counts rise in a straight line to the centre and are never below 1. For 0 to 5 the values
    // span 4 steps: value 1 sits at 0.25, half way to the centre at 0.5, so it gets 50 of 100
    // copies. The ends would get 0 and are raised to 1. A reversed range adds nothing.
    const struct
    {
        int min, max, maxCount;
        float centre;
        std::vector<int> counts;
    } cases[] = {
        {0, 5, 100, 0.5f, {1, 50, 100, 50, 1}},
        {0, 1, 100, 0.5f, {1}},
        {4, 2, 100, 0.5f, {}},
        // The centre is clamped to 0.9: the top sits on the value at 0.9 of the span.
        {0, 11, 10, 1.0f, {1, 1, 2, 3, 4, 6, 7, 8, 9, 10, 1}},
    };
    for (const auto& c : cases)
    {
        auto bag = MakeBag();
        bag->AddGaussianValueRange(c.min, c.max, c.maxCount, c.centre);
        std::map<int, int> counts;
        for (int v : bag->SourceValues())
            ++counts[v];
        std::vector<int> got;
        // Values that were never added read as 0 from the map, so a gap in the range shows up as a
        // wrong count.
        for (int v = c.min; v < c.max; ++v)
            got.push_back(counts[v]);
        EXPECT_EQ(got, c.counts) << c.min << ".." << c.max;
    }
}

TEST_F(RandomSourcesTest, LehmerGoldenSequence)
{
    // A step multiplies the seed by 48271 modulo 2147483647. From 1 that gives 48271, then 48271 *
    // 48271 = 2330089441, less the modulus = 182605794.
    Lehmer::SetSeed(1);
    EXPECT_EQ(Lehmer::IntValue(), 48271);
    EXPECT_EQ(Lehmer::IntValue(), 182605794);
    EXPECT_EQ(Lehmer::IntValue(), 1291394886);

    // Seeding again runs the same three states through the float and int forms, which shows that
    // either form takes one step. An int range is min plus the state modulo the width: 182605794 %
    // 10 = 4.
    Lehmer::SetSeed(1);
    EXPECT_EQ(Lehmer::FloatValue(), 48271.0f / 2147483648.0f);
    EXPECT_EQ(Lehmer::Range(0, 10), 182605794 % 10);
    EXPECT_EQ(Lehmer::Range(-5, 5), -5 + 1291394886 % 10);
    // Empty and reversed ranges answer min without a step.
    EXPECT_EQ(Lehmer::Range(5, 5), 5);
    EXPECT_EQ(Lehmer::Range(7, 3), 7);
    EXPECT_EQ(Lehmer::Range(2.0f, 2.0f), 2.0f);
    // This is still the third state of the sequence, so the empty ranges above did not advance the
    // generator.
    EXPECT_EQ(Lehmer::Seed(), 1291394886);
    // The widest int range does not overflow.
    EXPECT_GE(Lehmer::Range(INT32_MIN, INT32_MAX), INT32_MIN);

    // From 2147483584 up the float form rounds to 1 and the unit range wraps it to 0.
    EXPECT_EQ(QBLehmer::ToFloat(2147483584u), 1.0f);
    EXPECT_EQ(QBLehmer::ToUnitRange(2147483584u, 0.0f, 1.0f), 0.0f);
    // Floats just below 2147483648 are 128 apart. 2147483584 lies half way and rounds up to it,
    // giving 1, while one less rounds down to 2147483520. This is the last state whose float stays
    // below 1.
    EXPECT_LT(QBLehmer::ToFloat(2147483583u), 1.0f);
}

TEST_F(RandomSourcesTest, LehmerUnitDrawsStayInsideTheirRange)
{
    for (int i = 0; i < 2000; ++i)
    {
        const float unit = Lehmer::Range(0.0f, 1.0f);
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        const float scaled = Lehmer::Range(-2.0f, 3.0f);
        ASSERT_GE(scaled, -2.0f);
        ASSERT_LT(scaled, 3.0f);
    }
}

TEST_F(RandomSourcesTest, ForbiddenSeedsAreRefused)
{
    Lehmer::SetSeed(42);
    // A seed of 0 would stay 0 under multiplication, and INT32_MAX equals the modulus, so it is 0
    // as well. Negative seeds are refused with the same message, and the old seed of 42 is kept.
    for (int32_t bad : {0, -1, INT32_MIN, INT32_MAX})
    {
        m_Log.Clear();
        Lehmer::SetSeed(bad);
        EXPECT_EQ(Lehmer::Seed(), 42) << bad;
        EXPECT_TRUE(m_Log.Contains("Lehmer.Seed failed - 0 is a forbidden seed value!")) << bad;
    }
    Lehmer::Instance().SetSeedAsUint(0); // unchecked
    EXPECT_EQ(Lehmer::Instance().SeedAsUint(), 0u);
}

TEST_F(RandomSourcesTest, TheSeedStackReplaysDraws)
{
    Lehmer::SetSeed(777);
    // The same state is pushed twice, so it can be restored two times. A pop restores the seed and
    // removes the entry.
    Lehmer::PushSeed();
    Lehmer::PushSeed();
    // Braced lists are evaluated from left to right, so the draws are stored in the order they
    // were made. Function arguments would not guarantee this.
    const std::vector<int32_t> first = {Lehmer::IntValue(), Lehmer::IntValue(), Lehmer::IntValue()};
    Lehmer::PopStack();
    EXPECT_EQ((std::vector<int32_t>{Lehmer::IntValue(), Lehmer::IntValue(), Lehmer::IntValue()}), first);
    Lehmer::PopStack();
    EXPECT_EQ(Lehmer::IntValue(), first[0]);
    EXPECT_EQ(Lehmer::StackCount(), 0);

    const int32_t seed = Lehmer::Seed();
    // Popping an empty stack only logs and leaves the current seed alone.
    Lehmer::PopStack();
    EXPECT_EQ(Lehmer::Seed(), seed);
    EXPECT_TRUE(m_Log.Contains("Lehmer.PopSeed() failed - The seed stack is empty!"));
}

TEST_F(RandomSourcesTest, FreshGeneratorsNeverStartStuck)
{
    // The starting seed is not given here, so many generators are built to make a bad start likely
    // to show. A seed of 0 would make the first draw 0.
    for (int i = 0; i < 200; ++i)
    {
        QBLehmer generator;
        ASSERT_GE(generator.SeedAsUint(), 1u);
        ASSERT_GT(generator.IntValue(), 0);
    }
}

TEST_F(RandomSourcesTest, MultiplyWithCarryGoldenValues)
{
    const float first = Rand::GetRandomNumber();
    uint32_t a = 0, b = 0;
    // The state is read after the draw, so these are the advanced halves. The low 16 bits of a are
    // 27727; shifted up by 16 and added to b they give 1817116672 + 395807530 = 2212924202, the
    // number divided by 2^32 below.
    Rand::GetSeed(a, b);
    EXPECT_EQ(a, 565079119u);
    EXPECT_EQ(b, 395807530u);
    EXPECT_EQ(first, static_cast<float>(2212924202u) / 4294967296.0f);
    EXPECT_NEAR(first, 0.51524, 1e-5);

    // These two seeds are the ones a reset generator starts from, so the first draw repeats.
    // Scaled to 0 to 10 it is about 5.15, which the int form cuts to 5.
    Rand::SetSeed(521288629u, 362436069u);
    EXPECT_EQ(Rand::GetRandomNumber(10.0f, 20.0f), 10.0f * first + 10.0f);
    Rand::SetSeed(521288629u, 362436069u);
    EXPECT_EQ(Rand::GetRandomNumber(0, 10), 5);
}

} // namespace
