/*
 * Exercises the container, number, checksum, date and string helpers, mostly at their edges: empty
 * and null lists, range limits, halves that need rounding, and NaN. Inputs are paired with exact
 * expected results, in small case tables where many share one call. Some checks depend on what ran
 * earlier in the same test, because lists are consumed step by step and m_Log keeps collecting
 * lines.
 */
#include "framework/util/SystemExtensions.h"

#include "engine/base/Enum.h"
#include "engine/runtime/Random.h"
#include "framework/util/Extensions.h"
#include "framework/util/StrExtensions.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace QBTools;
namespace SE = QBTools::SystemExtensions;

QB_ENUM(EFruitTest, int, Apple = 0, Pear = 1)
QB_ENUM(EToolTest, int, Hammer = 0, Saw = 1)

namespace
{

class SystemExtensionsTest : public QuorvaneTest::TestEnvironment
{
};

// Orders by key only, so that equal keys can be told apart by tag.
struct Keyed
{
    int key;
    char tag;
    friend bool operator<(const Keyed& a, const Keyed& b) { return a.key < b.key; }
};

// Joins the tags in list order, so a whole arrangement can be compared as one string such as
// "abxc".
std::string Tags(const std::vector<Keyed>& list)
{
    std::string tags;
    for (const Keyed& k : list)
        tags += k.tag;
    return tags;
}

// An item equal to the last one goes behind it (5 gives "abcx"), but one equal to the first or
// middle goes in front (1 gives "xabc", 3 gives "axbc"). Equal items therefore do not keep their
// order of insertion.
TEST_F(SystemExtensionsTest, AddSortedPlacesEqualItemsAsTheSearchMeetsThem)
{
    const std::vector<Keyed> base = {{1, 'a'}, {3, 'b'}, {5, 'c'}};
    struct Case
    {
        Keyed item;
        std::string tags;
    };
    const Case cases[] = {{{5, 'x'}, "abcx"}, {{1, 'x'}, "xabc"}, {{4, 'x'}, "abxc"},
                          {{9, 'x'}, "abcx"}, {{0, 'x'}, "xabc"}, {{3, 'x'}, "axbc"}};
    for (const Case& c : cases)
    {
        // A fresh copy per case keeps earlier insertions from shifting the expected positions.
        std::vector<Keyed> list = base;
        SE::AddSorted(list, c.item);
        EXPECT_EQ(Tags(list), c.tags) << c.item.key;
    }
    std::vector<Keyed> empty;
    SE::AddSorted(empty, Keyed{2, 'x'});
    EXPECT_EQ(Tags(empty), "x");
}

TEST_F(SystemExtensionsTest, RandomizeDrawsCountMinusOneNumbers)
{
    int draws = 0;
    // Replaces the random source with a counter, so draws tells how many numbers were consumed.
    Engine::Random::SetSource([&] { return static_cast<uint32_t>(draws++); });
    std::vector<int> none, one = {7}, four = {1, 2, 3, 4};
    SE::Randomize(none);
    SE::Randomize(one);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(one, std::vector<int>{7});
    SE::Randomize(four);
    EXPECT_EQ(draws, 3);
    // Checks only that no element is lost or doubled; the order depends on how the drawn numbers
    // are turned into positions.
    EXPECT_THAT(four, testing::UnorderedElementsAre(1, 2, 3, 4));
}

TEST_F(SystemExtensionsTest, QueueStackAndConversions)
{
    std::vector<int> list = {1, 2, 3};
    // Dequeue takes from the front and Pop from the back, and both remove what they return, which
    // leaves just the 2.
    EXPECT_EQ(SE::Dequeue(list), 1);
    EXPECT_EQ(SE::Pop(list), 3);
    EXPECT_EQ(list, std::vector<int>{2});
    std::list<int> linked = {4, 5};
    EXPECT_EQ(SE::Pop(linked), 5);
    EXPECT_EQ(SE::Dequeue(linked), 4);
    // The two calls above emptied the list, and taking from an empty one throws.
    EXPECT_THROW(SE::Dequeue(linked), Engine::InvalidOperationException);
    std::vector<int> empty;
    EXPECT_THROW(SE::Pop(empty), Engine::InvalidOperationException);

    const auto map = SE::ToDictionary(std::vector<std::string>{"a", "b"});
    // The keys are positions counted from 0, so "b" is found under 1.
    EXPECT_EQ(map.at(1), "b");
    EXPECT_EQ(SE::ToList<int32_t>(Engine::ArrayList{1, 2}), (std::vector<int32_t>{1, 2}));
    // A single element of another type makes the whole conversion throw; it is not skipped.
    EXPECT_THROW(SE::ToList<int32_t>(Engine::ArrayList{1, "x"}), Engine::InvalidCastException);

    EXPECT_TRUE(SE::EqualsEnum(Engine::Value(EFruitTest::Pear), EFruitTest::Pear));
    EXPECT_FALSE(SE::EqualsEnum(Engine::Value(EToolTest::Saw), EFruitTest::Pear)); // same number, other type
    EXPECT_FALSE(SE::EqualsEnum(Engine::Value(1), EFruitTest::Pear));
    // None does not pass for the member numbered 0.
    EXPECT_FALSE(SE::EqualsEnum(Engine::Value(), EFruitTest::Apple));

    const std::vector<int> three = {1, 2, 3};
    EXPECT_TRUE(SE::IsInRange(three, 2));
    EXPECT_FALSE(SE::IsInRange(three, 3));
    EXPECT_FALSE(SE::IsInRange(three, -1));
    // The cast gives the null pointer a list type; a null list has no valid index, not even 0.
    EXPECT_FALSE(SE::IsInRange(static_cast<const std::vector<int>*>(nullptr), 0));
    EXPECT_FALSE(SE::IsInRange(Engine::ArrayList(nullptr), 0));
    EXPECT_TRUE(SE::IsInRange(Engine::IntArray{5}, 0));
}

TEST_F(SystemExtensionsTest, NumberConversions)
{
    // The fourth argument excludes the lower bound and the fifth the upper one. Left out, the
    // upper bound is included, as the last of these checks shows.
    EXPECT_FALSE(SE::IsBetween(1.0f, 1.0f, 2.0f, true));
    EXPECT_TRUE(SE::IsBetween(1.0f, 1.0f, 2.0f, false, true));
    EXPECT_FALSE(SE::IsBetween(2.0, 1.0, 2.0, false, true));
    EXPECT_TRUE(SE::IsBetween(2.0, 1.0, 2.0));

    struct Fixed
    {
        float value;
        int decimals;
        int32_t expected;
    };
    // The value is scaled by ten to the power of decimals and halves go to the even neighbour: 2.5
    // gives 2, 3.5 gives 4, and 1.25 with one decimal becomes 12.5, then 12. Negative decimals do
    // not scale, NaN gives 0 and too large a value is held at the int32 maximum.
    const Fixed fixed[] = {{2.5f, 0, 2},          {3.5f, 0, 4},
                           {1.25f, 1, 12},        {0.126f, 2, 13},
                           {0.29f, 2, 29},        {1.005f, 2, 100},
                           {-2.5f, 0, -2},        {12.345f, -1, 12},
                           {std::nanf(""), 2, 0}, {1e20f, 3, std::numeric_limits<int32_t>::max()}};
    for (const Fixed& f : fixed)
        EXPECT_EQ(SE::ToInt(f.value, f.decimals), f.expected) << f.value << " " << f.decimals;
    // The reverse direction: 1234 / 100 is 12.34, and again negative decimals leave the number
    // unscaled.
    EXPECT_EQ(SE::ToFloat(1234, 2), 12.34f);
    EXPECT_EQ(SE::ToFloat(1234, -2), 1234.0f);

    EXPECT_EQ(SE::ToByte(300), 255);
    EXPECT_EQ(SE::ToByte(-1), 0);
    EXPECT_EQ(SE::ToByte(static_cast<int16_t>(-7)), 0);
    EXPECT_EQ(SE::ToShort(40000), 32767);
    EXPECT_EQ(SE::ToShort(-40000), -32768);
    EXPECT_EQ(SE::ToByte(200), 200);
    // ElementsAre wants exactly these lines in this order: one per clamped value, showing the
    // original number, and none for the 200 that fits.
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre(testing::EndsWith("Warning - byte overflow - 300"),
                                                    testing::EndsWith("Warning - byte underflow - -1"),
                                                    testing::EndsWith("Warning - byte underflow - -7"),
                                                    testing::EndsWith("Warning - short overflow - 40000"),
                                                    testing::EndsWith("Warning - short underflow - -40000")));
    EXPECT_TRUE(SE::ToBool(2));
    EXPECT_FALSE(SE::ToBool(static_cast<uint8_t>(0)));
    EXPECT_EQ(SE::ToInt(true), 1);
    EXPECT_EQ(SE::ToByte(false), 0);
}

TEST_F(SystemExtensionsTest, ChecksumSumsTheTaggedBytes)
{
    EXPECT_EQ(SE::Checksum(Engine::ArrayList(nullptr)), 0);
    // 04 (list) | 00 00 00 00 01 (count) | 00 00 00 00 01 (the int 1); the int 300 ends in 01 2C.
    EXPECT_EQ(SE::Checksum(Engine::ArrayList{1}), 6);
    // 4 for the list, 1 for the count, then 1 + 44 for the bytes 01 2C, which makes 50.
    EXPECT_EQ(SE::Checksum(Engine::ArrayList{300}), 50);
    // A null list sums to 0, but an empty one still contributes its tag byte 04.
    EXPECT_EQ(SE::Checksum(Engine::ArrayList{}), 4);
}

TEST_F(SystemExtensionsTest, DateTimesCountFromTheLocalEpoch)
{
    const DateTime& origin = SE::DateOrigine();
    EXPECT_EQ(SE::TotalSeconds(origin), 0.0);
    EXPECT_EQ(origin.Kind(), DateTimeKind::Local);

    // Fractions round to whole milliseconds with halves going away from zero: 1.5 gives 2, -1.5
    // gives -2, and 1.4999 gives 1.
    EXPECT_EQ((SE::ToDateTimeFromMilliseconds(1.5) - origin).ticks, 2 * DateTime::TicksPerMillisecond);
    EXPECT_EQ((SE::ToDateTimeFromMilliseconds(-1.5) - origin).ticks, -2 * DateTime::TicksPerMillisecond);
    EXPECT_EQ((SE::ToDateTimeFromMilliseconds(1.4999) - origin).ticks, DateTime::TicksPerMillisecond);
    // 90.0005 s is 90000.5 ms, which rounds up to 90001.
    EXPECT_EQ(SE::TotalMilliseconds(SE::ToDateTimeFromSeconds(90.0005)), 90001.0);

    const DateTime day = *DateTime::FromParts(2020, 2, 29, 12, 30, 15);
    const DateTime from = *DateTime::FromParts(2020, 2, 28);
    // The second argument replaces the epoch as starting point; the span is one full day plus
    // 12:30:15.
    EXPECT_EQ(SE::TotalSeconds(day, from), 86400.0 + 12 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(SE::ToDateTimeFromSeconds(SE::TotalSeconds(day, from), from), day);
    EXPECT_EQ(day.Year(), 2020);
    EXPECT_EQ(day.Month(), 2);
    EXPECT_EQ(day.Day(), 29);
    // 2021 has no 29 February, so FromParts gives an empty result; the dates dereferenced above do
    // exist.
    EXPECT_FALSE(DateTime::FromParts(2021, 2, 29));

    // Out of the range: clamped, with an error line.
    EXPECT_EQ(SE::ToDateTimeFromSeconds(1e300, from).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(SE::ToDateTimeFromMilliseconds(-INFINITY, from).Ticks(), 0);
    EXPECT_EQ(m_Log.Count("is outside the date range"), 2);
    // NaN cannot be clamped to either end, so the starting point comes back unchanged.
    EXPECT_EQ(SE::ToDateTimeFromMilliseconds(std::nan(""), from), from);
}

TEST_F(SystemExtensionsTest, StringExtensions)
{
    EXPECT_EQ(StrExtensions::Shorten("abcdefghij", 20), "abcdefghij");
    // Half the limit, rounded down, is kept at each end, so 6 and 7 both keep three. The dots come
    // on top: the result has 8 characters.
    EXPECT_EQ(StrExtensions::Shorten("abcdefghij", 6), "abc..hij");
    EXPECT_EQ(StrExtensions::Shorten("abcdefghij", 7), "abc..hij");
    EXPECT_EQ(StrExtensions::Shorten("abcdefghij", 0), "..");
    EXPECT_EQ(StrExtensions::Shorten("\xC3\xA9t\xC3\xA9s", 2), "\xC3\xA9..s"); // counts UTF-16 units
    EXPECT_THROW(StrExtensions::Shorten("abc", -1), Engine::ArgumentOutOfRangeException);

    EXPECT_TRUE(StrExtensions::Matches("a?c", "abc", u'?'));
    EXPECT_TRUE(StrExtensions::Matches("abc", "??c", u'?'));
    // Two empty strings do not match, although they are equal.
    EXPECT_FALSE(StrExtensions::Matches("", "", u'?'));
    EXPECT_FALSE(StrExtensions::Matches("ab", "abc", u'?'));
    EXPECT_FALSE(StrExtensions::Matches("abd", "abc", u'?'));

    EXPECT_EQ(StrExtensions::ReplaceAt("abc", 1, u'x'), "axc");
    EXPECT_EQ(StrExtensions::ReplaceAt("abc", 1, "xyz"), "axyzc");
    // Index 3 equals the length and is already outside; the last valid index is 2.
    EXPECT_THROW(StrExtensions::ReplaceAt("abc", 3, u'x'), Engine::ArgumentOutOfRangeException);

    std::string joined;
    Extensions::ForEach(std::vector<std::string>{"a", "b"}, [&](const std::string& s) { joined += s; });
    EXPECT_EQ(joined, "ab");
}

} // namespace
