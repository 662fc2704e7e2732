/*
 * Covers how lookups in a Hashtable behave when the key is present, absent or None, and when the
 * stored value has another type than the one asked for. The tests fill small tables, call the
 * SystemExtensions functions on them, then compare results, entry counts and the lines captured in
 * m_Log. The tables are const, yet adding reads, WriteValue, Set and Clear change their contents,
 * so a Hashtable acts as a handle and the order of calls within a test matters.
 */
#include "framework/util/SystemExtensionsReads.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace QBTools;
using Engine::Hashtable;
using Engine::Value;

namespace SystemExtensionsReadsTests
{

// Item, SpecialItem and Other give a base, a subclass and an unrelated sibling. Their names and
// the namespace occur in expected log texts, so renaming them breaks those checks.
class Item : public QBObject
{
};
class SpecialItem : public Item
{
};
class Other : public QBObject
{
};

// MapMenu is 0, what a stored None reads as, so tests pass Basilique as the default to tell the
// two outcomes apart.
QB_ENUM(EMap, int, MapMenu = 0, Basilique = 1)

using SystemExtensionsReadsTest = QuorvaneTest::TestEnvironment;

TEST_F(SystemExtensionsReadsTest, TypedReadsGiveTheStoredValueOnlyForItsExactType)
{
    const Hashtable table{{Value("int"), Value(3)},
                          {Value("long"), Value(int64_t{3})},
                          {Value("none"), Value()},
                          {Value("text"), Value("abc")}};
    struct Case
    {
        const char* key;
        // -1 is the default handed to the read, so it marks a fallback; 0 for "none" shows that a
        // stored None gives the type's zero instead.
        int expected;
        const char* line; // empty: nothing logged
    };
    const Case cases[] = {
        {"int", 3, ""},
        {"long", -1, "Error - Hastable.ReadValue - Trying to convert 'System.Int64' to 'System.Int32'"},
        {"text", -1, "Error - Hastable.ReadValue - Trying to convert 'System.String' to 'System.Int32'"},
        {"none", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        // Without this, the line logged for "long" would still be there when a later case expects
        // an empty log.
        m_Log.Clear();
        EXPECT_EQ(SystemExtensions::ReadValue<int>(table, Value(c.key), -1, true), c.expected);
        if (*c.line)
            EXPECT_TRUE(m_Log.Contains(c.line));
        else
            EXPECT_TRUE(m_Log.Lines().empty());
    }
    EXPECT_EQ(table.Count(), 4) << "a mismatch adds nothing, even with addIfMissing";
    // The refused read left the int64 in place; the default did not replace it.
    EXPECT_EQ(table.Get(Value("long")), Value(int64_t{3}));
    EXPECT_EQ(SystemExtensions::ReadValue<std::string>(table, Value("text"), ""), "abc");
    EXPECT_EQ(SystemExtensions::ReadValue<EMap>(table, Value("none"), EMap::Basilique), EMap::MapMenu);
}

TEST_F(SystemExtensionsReadsTest, AnAbsentKeyGivesTheDefaultAndStoresItOnlyWhenAsked)
{
    const Hashtable table;
    EXPECT_EQ(SystemExtensions::ReadValue<float>(table, Value("a"), 1.5f), 1.5f);
    EXPECT_FALSE(table.ContainsKey(Value("a")));
    EXPECT_EQ(SystemExtensions::ReadValue<float>(table, Value("a"), 1.5f, true), 1.5f);
    // The previous call stored 1.5 under "a", so the new default 9.0 is ignored.
    EXPECT_EQ(SystemExtensions::ReadValue<float>(table, Value("a"), 9.0f), 1.5f);
    EXPECT_EQ(SystemExtensions::ReadValueSimple(table, Value("b"), Value(EMap::Basilique), true),
              Value(EMap::Basilique));
    EXPECT_EQ(SystemExtensions::ReadValue(table, Value("b"), Value()), Value(EMap::Basilique));
    EXPECT_TRUE(SystemExtensions::ReadValueSimple(table, Value("c"), Value()).IsNone());
    // Only "a" and "b" were stored; the read of "c" did not ask for adding.
    EXPECT_EQ(table.Count(), 2);
}

// Even with adding requested, a None key returns the default and stores nothing; the log line
// names the function that was called.
TEST_F(SystemExtensionsReadsTest, ANoneKeyIsReportedAndLeavesTheTableAlone)
{
    const Hashtable table{{Value("k"), Value(1)}};
    EXPECT_EQ(SystemExtensions::ReadValue<int>(table, Value(), 4, true), 4);
    EXPECT_TRUE(m_Log.Contains("Error - Hashtable.ReadValue.key is invalid"));
    EXPECT_EQ(SystemExtensions::ReadQBValue<Item>(table, Value(), nullptr, true), nullptr);
    EXPECT_TRUE(m_Log.Contains("Error - Hashtable.ReadQBValue.key is invalid"));
    EXPECT_EQ(SystemExtensions::ReadValueSimple(table, Value(), Value(5), true), Value(5));
    EXPECT_TRUE(m_Log.Contains("Error - Hashtable.ReadValueSimple.key is invalid"));
    EXPECT_EQ(table.Count(), 1);
}

TEST_F(SystemExtensionsReadsTest, ObjectReadsAcceptTheTypeAndItsSubclasses)
{
    auto item = Engine::New<Item>();
    auto special = Engine::New<SpecialItem>();
    // A separate object from item, so a comparison shows whether the stored object or the default
    // came back.
    auto fallback = Engine::New<Item>();
    const Hashtable table{{Value("item"), Value(item)},
                          {Value("special"), Value(special)},
                          {Value("other"), Value(Engine::New<Other>())},
                          {Value("number"), Value(2)},
                          {Value("none"), Value()}};
    using SystemExtensions::ReadQBValue;
    EXPECT_EQ(ReadQBValue<Item>(table, Value("item"), fallback), item);
    EXPECT_EQ(ReadQBValue<Item>(table, Value("special"), fallback), special);
    // A stored None counts as a null object, not as a missing entry, so the fallback is not used.
    EXPECT_EQ(ReadQBValue<Item>(table, Value("none"), fallback), nullptr);
    // Has to come before the first mismatch, since this test does not clear the log.
    EXPECT_TRUE(m_Log.Lines().empty());
    // The check goes one way: a SpecialItem reads as an Item, but a plain Item does not read as a
    // SpecialItem.
    EXPECT_EQ(ReadQBValue<SpecialItem>(table, Value("item"), nullptr), nullptr);
    EXPECT_TRUE(m_Log.Contains("Trying to convert 'SystemExtensionsReadsTests.Item' to "
                               "'SystemExtensionsReadsTests.SpecialItem'"));
    EXPECT_EQ(ReadQBValue<Item>(table, Value("other"), fallback), fallback);
    EXPECT_EQ(ReadQBValue<Item>(table, Value("number"), fallback), fallback);
    EXPECT_TRUE(m_Log.Contains("Trying to convert 'System.Int32' to 'SystemExtensionsReadsTests.Item'"));
    EXPECT_EQ(ReadQBValue<Item>(table, Value("absent"), fallback, true), fallback);
    EXPECT_EQ(table.Get(Value("absent")), Value(fallback));
}

TEST_F(SystemExtensionsReadsTest, GetKeyFindsTheFirstKeyHoldingAnEqualValue)
{
    const Hashtable table{{Value("a"), Value()}, {Value("b"), Value(2)}, {Value("c"), Value(2)}};
    // Both "b" and "c" hold 2; the one listed earlier wins.
    EXPECT_EQ(SystemExtensions::GetKey(table, Value(2)), Value("b"));
    EXPECT_TRUE(SystemExtensions::GetKey(table, Value()).IsNone()) << "a stored None is never a match";
    EXPECT_TRUE(SystemExtensions::GetKey(table, Value(int64_t{2})).IsNone());
    SystemExtensions::WriteValue(table, Value("a"), Value(2));
    // Overwriting "a" keeps its place at the front, so it is now met before "b".
    EXPECT_EQ(SystemExtensions::GetKey(table, Value(2)), Value("a"));
}

TEST_F(SystemExtensionsReadsTest, CheckDiffListsThePairsThatDifferNestedTablesFirst)
{
    using Pairs = std::vector<std::pair<Value, Value>>;
    const Hashtable mine{{Value("a"), Value(1)}, {Value("b"), Value(2)}};
    const Hashtable theirs{{Value("a"), Value(1)}, {Value("c"), Value(3)}};
    // The comparison is one-sided: "b" is missing from theirs and is listed, while "c", found only
    // in theirs, is not.
    EXPECT_EQ(SystemExtensions::CheckDiff(mine, theirs), (Pairs{{Value("b"), Value(2)}}));

    const Hashtable nested{{Value("x"), Value(1)}, {Value("y"), Value(2)}};
    const Hashtable withNested{{Value("n"), Value(nested)}, {Value("a"), Value(1)}};
    const Hashtable otherNested{{Value("x"), Value(1)}, {Value("y"), Value(5)}};
    const Hashtable withOther{{Value("n"), Value(otherNested)}, {Value("a"), Value(1)}};
    // Inside "n", x matches and y differs (2 against 5), so y is listed, followed by the "n" pair
    // itself. The equal "a" is left out.
    EXPECT_EQ(SystemExtensions::CheckDiff(withNested, withOther),
              (Pairs{{Value("y"), Value(2)}, {Value("n"), Value(nested)}}));
    EXPECT_EQ(
        SystemExtensions::CheckDiff(withNested, Hashtable{}),
        (Pairs{{Value("x"), Value(1)}, {Value("y"), Value(2)}, {Value("n"), Value(nested)}, {Value("a"), Value(1)}}));

    // A table that holds itself ends the descent instead of recursing forever.
    const Hashtable loop{{Value("k"), Value(1)}};
    loop.Set(Value("self"), Value(loop));
    // The two pairs match the table's own two entries, so "k" is not listed again through "self".
    EXPECT_EQ(SystemExtensions::CheckDiff(loop, Hashtable{}).size(), 2u);
    loop.Clear(); // the table owned itself
}

} // namespace SystemExtensionsReadsTests
