/*
 * Checks the value semantics of Pair, IntPair and Triple: hashing, equality, text, recycling and
 * conversion from and to vectors, and then the array wrapper SuperStruct. Most checks are tables
 * whose results are computed while the table is built and compared in a loop afterwards, with a
 * name to identify a failing row. The hash width is static per pairing of member types, so a test
 * that changes it has to put it back.
 */
#include "framework/util/Pair.h"
#include "framework/util/IntPair.h"
#include "framework/util/SuperStruct.h"
#include "framework/util/Triple.h"
#include "framework/util/TupleExtensions.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace QBTools;
using Engine::Ptr;
using Engine::Vector3;

namespace
{

class PairTest : public QuorvaneTest::TestEnvironment
{
};

// Arguments are taken by value and handed to the constructor. The objects live behind a Ptr, so
// the tables dereference temporaries, which stay alive until the end of the full expression.
template <class P, class... Args>
Ptr<P> Make(Args... args)
{
    return Ptr<P>(Engine::New<P>(args...));
}

using IntIntPair = Pair<int32_t, int32_t>;
using FloatPair = Pair<float, float>;
using IntTriple = Triple<int32_t, int32_t, int32_t>;

TEST_F(PairTest, HashesFollowTheWidthsInWrappingArithmetic)
{
    struct Case
    {
        const char* name;
        int32_t hash;
        int32_t expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A pair's expected value is h(a) + 65535 * h(b): (1, 2) gives 1 + 131070 = 131071. Triples
    // use powers of 32000: (1, 1, 1) gives 1 + 32000 + 1024000000. Results past 32 bits wrap: (0,
    // 0, 3) gives 3072000000 - 4294967296 = -1222967296. Expected products are written unsigned
    // because signed overflow is undefined. Both zeros must hash alike, and so must NaNs of either
    // sign, since equality treats them as the same value.
    const Case cases[] = {
        {"(1, 2)", Make<IntIntPair>(1, 2)->GetHashCode(), 131071},
        {"IntPair (1, 2)", Make<IntPair>(1, 2)->GetHashCode(), 131071},
        {"(-1, 0)", Make<IntIntPair>(-1, 0)->GetHashCode(), -1},
        {"(0, 40000) wraps", Make<IntIntPair>(0, 40000)->GetHashCode(), static_cast<int32_t>(2621400000u)},
        {"triple (1, 1, 1)", Make<IntTriple>(1, 1, 1)->GetHashCode(), 1024032001},
        {"triple (0, 0, 3) wraps", Make<IntTriple>(0, 0, 3)->GetHashCode(), -1222967296},
        {"(+0, 1)", Make<FloatPair>(0.0f, 1.0f)->GetHashCode(), static_cast<int32_t>(65535u * 0x3F800000u)},
        {"(-0, 1)", Make<FloatPair>(-0.0f, 1.0f)->GetHashCode(), static_cast<int32_t>(65535u * 0x3F800000u)},
        {"(NaN, 0)", Make<FloatPair>(nan, 0.0f)->GetHashCode(), 0x7F800000},
        {"(-NaN, 0)", Make<FloatPair>(-nan, 0.0f)->GetHashCode(), 0x7F800000},
        // h(x) ^ (h(y) << 2) ^ (h(z) >> 2) with h(1) = 0x3F800000, h(-2) = 0xC0000000 (arithmetic shift).
        {"(0, vector)", Make<Pair<int32_t, Vector3>>(0, Vector3(1.0f, 0.0f, -2.0f))->GetHashCode(),
         static_cast<int32_t>(65535u * (0x3F800000u ^ 0xF0000000u))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hash, c.expected) << c.name;
}

TEST_F(PairTest, HashWidthIsKeptPerPairingOfMemberTypes)
{
    // A width of 0 removes the second member from the hash, so (5, 9) hashes to 5. This makes the
    // active setting easy to see.
    IntIntPair::SetHashWidth(0);
    EXPECT_EQ(Make<IntIntPair>(5, 9)->GetHashCode(), 5);
    EXPECT_EQ(Make<IntPair>(5, 9)->GetHashCode(), 5); // shares the Pair<int, int> setting
    // The float pairing still has the default, which shows that the width is not shared between
    // different member types.
    EXPECT_EQ(FloatPair::HashWidth(), 65535);
    // The setting outlives the test, and the hash table test expects 65535 whichever of the two
    // runs first.
    IntIntPair::SetHashWidth(65535);
}

TEST_F(PairTest, EqualityUsesEachMemberTypesOwnRules)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        bool equal;
        bool expected;
    };
    const Vector3 v(1.0f, 2.0f, 3.0f);
    // The rows pin three rules. Float members compare NaN equal to NaN, unlike the built-in
    // operator, so such a pair can be found again in a hash container. Vector members compare
    // exactly, so a shift of 0.000001 already makes them differ. An IntPair equals a Pair of the
    // same ints in both directions, while other member types or a triple never match. The static
    // Equals accepts empty pointers, and two empty ones are equal.
    const Case cases[] = {
        {"IntPair == Pair", *Make<IntPair>(3, 4) == *Make<IntIntPair>(3, 4), true},
        {"Pair == IntPair", *Make<IntIntPair>(3, 4) == *Make<IntPair>(3, 4), true},
        {"Equals(object) both ways",
         Make<IntPair>(3, 4)->Equals(*Make<IntIntPair>(3, 4)) && Make<IntIntPair>(3, 4)->Equals(*Make<IntPair>(3, 4)),
         true},
        {"other members", *Make<IntPair>(3, 4) == *Make<IntPair>(4, 3), false},
        {"+0 and -0", *Make<FloatPair>(0.0f, 1.0f) == *Make<FloatPair>(-0.0f, 1.0f), true},
        {"NaN and NaN", *Make<FloatPair>(nan, nan) == *Make<FloatPair>(nan, nan), true},
        {"vector exact", *Make<Pair<int, Vector3>>(1, v) == *Make<Pair<int, Vector3>>(1, v), true},
        {"vector no tolerance",
         *Make<Pair<int, Vector3>>(1, v) == *Make<Pair<int, Vector3>>(1, v + Vector3(0.000001f, 0.0f, 0.0f)), false},
        {"other member types", Make<IntIntPair>(1, 2)->Equals(*Make<FloatPair>(1.0f, 2.0f)), false},
        {"pair and triple", Make<IntIntPair>(1, 2)->Equals(*Make<IntTriple>(1, 2, 0)), false},
        {"triples", *Make<IntTriple>(1, 2, 3) == *Make<IntTriple>(1, 2, 3), true},
        {"triples differ in C", *Make<IntTriple>(1, 2, 3) == *Make<IntTriple>(1, 2, 4), false},
        {"both empty", IntIntPair::Equals(Ptr<IntIntPair>(), Ptr<IntPair>()), true},
        {"one empty", IntIntPair::Equals(Make<IntIntPair>(0, 0), Ptr<IntPair>()), false},
        {"empty triple", IntTriple::Equals(Ptr<IntTriple>(), Make<IntTriple>(0, 0, 0)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, c.expected) << c.name;

    // References compare through the referenced objects' own Equals.
    auto a = Make<IntPair>(1, 1);
    // This is a separate object with the same content as the first, so comparing addresses would
    // give false here.
    auto b = Make<IntPair>(1, 1);
    EXPECT_TRUE((*Make<Pair<Ptr<IntPair>, int>>(a, 0) == *Make<Pair<Ptr<IntPair>, int>>(b, 0)));
}

TEST_F(PairTest, TextSumRecycleAndConversions)
{
    EXPECT_EQ(Make<IntPair>(-1, 2)->ToString(), "(-1, 2)");
    EXPECT_EQ(Make<FloatPair>(0.5f, 2.0f)->ToString(), "(0.5, 2)");
    // Vector components print with two decimals and round half away from zero, so -0.125 becomes
    // -0.13. Plain floats keep their short form.
    EXPECT_EQ((Make<Pair<int, Vector3>>(3, Vector3(1.0f, 2.5f, -0.125f))->ToString()), "(3, (1.00, 2.50, -0.13))");
    EXPECT_EQ(Make<IntTriple>(1, 2, 3)->ToString(), "(1, 2, 3)");

    // Members are added separately and wrap on overflow: the largest int plus 1 becomes the
    // smallest.
    const auto sum = *Make<IntPair>(std::numeric_limits<int32_t>::max(), 0) + *Make<IntPair>(1, 5);
    EXPECT_EQ(sum->A(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(sum->B(), 5);

    auto pair = Make<IntIntPair>(7, 8);
    pair->Recycle();
    EXPECT_EQ(pair->A(), 0);
    EXPECT_EQ(pair->B(), 0);
    auto refs = Make<Pair<Ptr<IntPair>, Ptr<IntPair>>>(Make<IntPair>(1, 1), Make<IntPair>(2, 2));
    // Recycling a pair resets its members to their defaults. For pointer members this lets go of
    // the objects, so a recycled pair does not keep them alive.
    refs->Recycle();
    EXPECT_TRUE(refs->A().IsNull());
    EXPECT_TRUE(refs->B().IsNull());
    auto triple = Make<IntTriple>(1, 2, 3);
    triple->Recycle();
    EXPECT_EQ(triple->C, 3); // a triple keeps its members

    // Conversion rounds halves to the even neighbour: 2.5 becomes 2 and -3.5 becomes -4. Rounding
    // away from zero would give 3 for the first.
    auto rounded = IntPairExtensions::ToIntPair({2.5f, -3.5f});
    EXPECT_EQ(rounded->A(), 2);
    EXPECT_EQ(rounded->B(), -4);
    auto pairIntInt = PairExtensions::ToPairIntInt({0.5f, 1.5f});
    EXPECT_EQ(pairIntInt->A(), 0);
    EXPECT_EQ(pairIntInt->B(), 2);
    // The same rounding applies to triples: -0.5 goes to 0, not to -1, and 2.5 goes to 2.
    auto intTriple = TripleExtensions::ToIntTriple({-0.5f, 0.49f, 2.5f});
    EXPECT_EQ(intTriple->A, 0);
    EXPECT_EQ(intTriple->B, 0);
    EXPECT_EQ(intTriple->C, 2);
    auto unusable = IntPairExtensions::ToIntPair({std::nanf(""), 1e20f}); // checked: NaN 0, clamped
    EXPECT_EQ(unusable->A(), 0);
    EXPECT_EQ(unusable->B(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PairExtensions::ToVector2(*Make<IntPair>(3, 4)), Engine::Vector2(3.0f, 4.0f));
    EXPECT_EQ(TripleExtensions::ToVector3(*TripleExtensions::ToFloatTriple({1, 2, 3})), Vector3(1, 2, 3));
}

TEST_F(PairTest, SuperStructHoldsTheGivenArray)
{
    // The array is shared with the wrapper, so a write through one is visible through the other.
    auto items = std::make_shared<std::vector<Engine::Value>>(std::vector<Engine::Value>{Engine::Value(5), "text"});
    SuperStruct holder(items);
    EXPECT_EQ(holder.GetItem<int32_t>(0), 5);
    EXPECT_EQ(holder.GetItem<std::string>(1), "text");
    // The stored type must match exactly. An int is not converted to float on reading, even though
    // the value would fit.
    EXPECT_THROW(holder.GetItem<float>(0), Engine::InvalidCastException);
    // These are the indexes just outside either end of the two items. The Get methods answer with
    // an empty or zero value there, whereas the index operator throws.
    for (const int index : {-1, 2})
    {
        EXPECT_TRUE(holder.GetItem(index).IsNone());
        EXPECT_EQ(holder.GetItem<int32_t>(index), 0);
        EXPECT_EQ(holder.GetTypeOf(index), "");
        EXPECT_THROW(holder[index], Engine::IndexOutOfRangeException);
    }
    // Assigning may change the type of a slot, so the type list below reports System.Single where
    // an int was stored at first.
    holder[0] = Engine::Value(2.5f);
    EXPECT_EQ((*items)[0], Engine::Value(2.5f)); // no copy was made
    EXPECT_THAT(holder.GetTypes(), testing::ElementsAre("System.Single", "System.String"));
}

} // namespace
