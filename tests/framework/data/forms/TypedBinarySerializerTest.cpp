/*
 * Pins down the tagged binary form byte by byte, then checks that readers undo it and that damaged
 * input is refused within its bounds. A value is written as a tag byte and its payload, and
 * containers repeat this for their items, with 0x05 before a table key and 0x06 before its value.
 * Readers share an index and an error flag passed by reference, and explain refusals in the log,
 * so the tests look at all three. The later tests reuse ToBinary to build their input, which makes
 * the golden bytes the base for the rest.
 */
#include "framework/data/forms/TypedBinarySerializer.h"

#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using Engine::Value;
using QBTools::TypedBinarySerializer;
using Bytes = std::vector<uint8_t>;

namespace
{

QB_ENUM(ELevel, int, Low = 0, High = 7)

class TypedBinarySerializerTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(TypedBinarySerializerTest, GoldenBytes)
{
    // Tagged integers are big-endian (258 is 01 02) but floats are little-endian (1.0 ends in 80
    // 3F). The count of a tagged string, table or list is itself a tagged int, hence 00 and four
    // bytes after the tag. Without the outer tag, ints and counts use a shorter form: 1 takes one
    // byte, 64 takes two (40 40), and -1 takes five, led by C0. Items inside an untyped container
    // still carry their own tags.
    const struct
    {
        const char* what;
        Bytes bytes;
        Bytes expected;
    } cases[] = {
        {"table a -> 1",
         TypedBinarySerializer::ToBinary(Engine::Hashtable{{"a", 1}}),
         {0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x05, 0x02, 0x00, 0x00,
          0x00, 0x00, 0x01, 0x61, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {"int 1", TypedBinarySerializer::ToBinary(1), {0x00, 0x00, 0x00, 0x00, 0x01}},
        {"int 1 untyped", TypedBinarySerializer::ToBinary(1, false), {0x01}},
        {"int -1 untyped", TypedBinarySerializer::ToBinary(-1, false), {0xC0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"short 258", TypedBinarySerializer::ToBinary(int16_t{258}), {0x0A, 0x01, 0x02}},
        {"short 258 untyped", TypedBinarySerializer::ToBinary(int16_t{258}, false), {0x01, 0x02}},
        {"float 1", TypedBinarySerializer::ToBinary(1.0f), {0x01, 0x00, 0x00, 0x80, 0x3F}},
        {"empty string", TypedBinarySerializer::ToBinary(""), {0x02, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"empty string untyped", TypedBinarySerializer::ToBinary("", false), {0x00}},
        {"accented string",
         TypedBinarySerializer::ToBinary("\xC3\xA9t\xC3\xA9"),
         {0x02, 0x00, 0x00, 0x00, 0x00, 0x03, '?', 't', '?'}},
        {"utf16 A",
         TypedBinarySerializer::ToBinary(QBTools::StringUtf16("A")),
         {0x0F, 0x00, 0x00, 0x00, 0x00, 0x02, 0x41, 0x00}},
        {"empty table", TypedBinarySerializer::ToBinary(Engine::Hashtable()), {0x03, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"untyped table",
         TypedBinarySerializer::ToBinary(Engine::Hashtable{{1, uint8_t{2}}}, false),
         {0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x06, 0x09, 0x02}},
        {"absent value skipped",
         TypedBinarySerializer::ToBinary(Engine::Hashtable{{"x", Value()}, {"y", uint8_t{4}}}),
         {0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x05, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 'y', 0x06, 0x09, 0x04}},
        {"byte array", TypedBinarySerializer::ToBinary(Engine::ByteArray{7, 8}), {0x0C, 0x02, 0x07, 0x08}},
        {"int array",
         TypedBinarySerializer::ToBinary(Engine::IntArray{-1, 64}),
         {0x0D, 0x02, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x40}},
        {"uint beyond 2^31", TypedBinarySerializer::ToBinary(uint32_t{0x80000001u}), {0x10, 0x80, 0x00, 0x00, 0x01}},
        {"list",
         TypedBinarySerializer::ToBinary(Engine::ArrayList{uint8_t{1}, Value(), 2.0}),
         {0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x09, 0x01, 0x08, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        {"untyped list, absent item skipped",
         TypedBinarySerializer::ToBinary(Engine::ArrayList{1, Value(), "a"}, false),
         {0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 'a'}},
        {"untyped table, absent value skipped",
         TypedBinarySerializer::ToBinary(Engine::Hashtable{{"x", Value()}, {1, uint8_t{2}}}, false),
         {0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x06, 0x09, 0x02}},
        {"long key",
         TypedBinarySerializer::ToBinary(Engine::Hashtable{{"CharacterObjectives", 0.5f}}),
         {0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x05, 0x02, 0x00, 0x00, 0x00, 0x00, 0x13,
          'C',  'h',  'a',  'r',  'a',  'c',  't',  'e',  'r',  'O',  'b',  'j',  'e',
          'c',  't',  'i',  'v',  'e',  's',  0x06, 0x01, 0x00, 0x00, 0x00, 0x3F}},
    };
    // Absent values must also be left out of the count: the table with x absent and y = 4 writes a
    // count of 1. A UTF-16 string counts bytes, so "A" has length 2, while a plain string counts
    // characters after each non-ASCII one became "?".
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, c.expected) << c.what;
}

TEST_F(TypedBinarySerializerTest, KindsWithoutATagWriteTheCountByteAndReadBackAsAFailure)
{
    // The writer does not throw for these five kinds. It logs one error per value and writes the
    // lone byte 0x11, which the reader refuses.
    for (const Value& v : {Value(true), Value(int64_t{5}), Value(ELevel::High), Value(Engine::Color()), Value()})
        EXPECT_EQ(TypedBinarySerializer::ToBinary(v), (Bytes{0x11})) << v.TypeName();
    EXPECT_EQ(m_Log.Count("Error - object.ToBinary() - Unknown type: "), 5);
    EXPECT_TRUE(m_Log.Contains("object.ToBinary() - Unknown type: True - System.Boolean"));

    // The count says two entries, and the value of "b" is only 0x11. That failure also discards
    // "a", which had already been read correctly.
    const Bytes table = TypedBinarySerializer::ToBinary(Engine::Hashtable{{"a", 1}, {"b", true}});
    int index = 0;
    bool error = false;
    const Engine::Hashtable back = TypedBinarySerializer::ParseBinaryHashtable(table, index, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(back.Count(), 0); // emptied by the failing value
    EXPECT_TRUE(m_Log.Contains("Error - Unexpected type Count"));
}

TEST_F(TypedBinarySerializerTest, ReadersReportAWrongTagAndGiveTheirNeutralValue)
{
    const Bytes floatOne = TypedBinarySerializer::ToBinary(1.0f);
    int index = 0;
    bool error = false;
    EXPECT_EQ(TypedBinarySerializer::ParseBinaryInt(floatOne, index, error), 0);
    EXPECT_TRUE(error);
    // Only the tag byte was consumed; the four payload bytes of the float are still unread after a
    // mismatch.
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(m_Log.Contains("Error - Can't parse binary: int type was expected (got Float)"));

    index = 0;
    const Bytes unknownTag = {0x63};
    EXPECT_TRUE(TypedBinarySerializer::ParseBinaryString(unknownTag, index, error).empty());
    // 0x63 is 99, which matches no known kind, so the message shows the number where it would
    // otherwise show a name.
    EXPECT_TRUE(m_Log.Contains("string type was expected (got 99)"));

    // A root that is not a table.
    EXPECT_TRUE(TypedBinarySerializer::ParseBinary(TypedBinarySerializer::ToBinary(Engine::ArrayList{1})).IsNull());
    EXPECT_TRUE(m_Log.Contains("Error - Binary file error: base type is not Hashtable but ArrayList"));
    EXPECT_TRUE(TypedBinarySerializer::ParseBinary(Bytes{}).IsNull());
    EXPECT_TRUE(m_Log.Contains("base type is not Hashtable but <null>"));

    // Empty buffers give empty containers without error.
    index = 0;
    // The test never resets the flag after the wrong tag above, so a false flag here means the
    // readers clear it themselves.
    EXPECT_EQ(TypedBinarySerializer::ParseBinaryHashtable(Bytes{}, index, error).Count(), 0);
    EXPECT_FALSE(error);
    EXPECT_EQ(TypedBinarySerializer::ParseBinaryArrayList(Bytes{}, index, error).Count(), 0);
    EXPECT_FALSE(error);

    // A wrong marker keeps the entries read before it.
    Bytes twoEntries = TypedBinarySerializer::ToBinary(Engine::Hashtable{{"a", 1}, {"b", 2}});
    // The first entry ends at byte 19: six bytes of table tag and count, eight for the marked key
    // "a", six for the marked value 1. If the layout changes, this offset must change with it.
    twoEntries[20] = 0x07; // the second key marker
    index = 0;
    const Engine::Hashtable partial = TypedBinarySerializer::ParseBinaryHashtable(twoEntries, index, error);
    EXPECT_TRUE(error);
    // Unlike a failing value, which empties the table, a bad marker between entries leaves the
    // first entry in place.
    EXPECT_EQ(partial.Count(), 1);
    EXPECT_TRUE(m_Log.Contains("key type was expected (got Vector3)"));
}

TEST_F(TypedBinarySerializerTest, ItemsOfEveryLengthReadBackAsWritten)
{
    // Keys and texts of 0 to 40 characters (the short ones are copied and tested by words), one of them accented.
    Engine::Hashtable table;
    // Key lengths differ, so keys stay distinct even when the letter repeats after 26; n = 0 makes
    // the empty string a key. The added "!" keeps each text one character longer than its key.
    for (int n = 0; n <= 40; ++n)
        table.Set(std::string(static_cast<size_t>(n), static_cast<char>('a' + n % 26)), std::string(n, 'x') + "!");
    table.Set("accent", "caf\xC3\xA9");
    // Mixed kinds show that each item returns as the kind it was written with, for example int16_t
    // 3 and uint32_t 9, and not as a common number type.
    table.Set("numbers", Engine::ArrayList{-7, 0.25f, int16_t{3}, uint32_t{9}, 1.5, "t"});
    const Engine::Hashtable back = TypedBinarySerializer::ParseBinary(TypedBinarySerializer::ToBinary(table));
    ASSERT_EQ(back.Count(), table.Count());
    for (int n = 0; n <= 40; ++n)
        EXPECT_EQ(back.Get(std::string(static_cast<size_t>(n), static_cast<char>('a' + n % 26))),
                  Value(std::string(n, 'x') + "!"))
            << n;
    EXPECT_EQ(back.Get("accent"), Value("caf?")); // one character, one "?"
    const auto numbers = back.Get("numbers").As<Engine::ArrayList>();
    EXPECT_EQ(numbers.ToVector(), (std::vector<Value>{-7, 0.25f, int16_t{3}, uint32_t{9}, 1.5, "t"}));
    // The log is empty although the accent was lost, so replacing a character with "?" is not
    // reported.
    EXPECT_TRUE(m_Log.Texts().empty());
}

TEST_F(TypedBinarySerializerTest, MalformedInputSetsTheErrorFlagAndNeverReadsPastTheEnd)
{
    // Sizes claimed by the data must be checked before they are used. A tagged length of -1 is
    // reported as a negative count, while the short form C0 FF FF FF FF in the byte array is
    // refused as running past the data. The duplicate case writes the byte key 1 twice, with
    // values 1 and 2, and is an error, not an overwrite.
    const struct
    {
        const char* what;
        Bytes data;
        const char* line;
    } cases[] = {
        {"int ends early", {0x00, 0x00, 0x01}, "data ends inside a value"},
        {"string longer than the data", {0x02, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 'a'}, "data ends inside a value"},
        {"negative string length", {0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "negative count"},
        {"huge byte array", {0x0C, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, "data ends inside a value"},
        {"huge float array", {0x0E, 0xBF, 0xFF, 0xFF, 0xFF}, "data ends inside a value"},
        {"huge list", {0x04, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0x09, 0x01}, "data ends inside a value"},
        {"huge table", {0x03, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0x05}, "data ends inside a value"},
        {"table ends after a key", {0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x05, 0x09, 0x01}, "data ends inside a value"},
        {"duplicate key",
         {0x03, 0x00, 0x00, 0x00, 0x00, 0x02, 0x05, 0x09, 0x01, 0x06, 0x09, 0x01, 0x05, 0x09, 0x01, 0x06, 0x09, 0x02},
         "duplicate key 1"},
        {"utf16 length past the end", {0x0F, 0x00, 0x00, 0x00, 0x00, 0x09, 'a', 0}, "data ends inside a value"},
    };
    for (const auto& c : cases)
    {
        // Several cases expect the same message, so a line left from the previous case would hide
        // a missing one.
        m_Log.Clear();
        int index = 0;
        bool error = false;
        const Value v = TypedBinarySerializer::ParseBinary(c.data, index, error);
        EXPECT_TRUE(error) << c.what;
        // The index may stop at the end of the data but not beyond it, even after a failure.
        EXPECT_LE(index, static_cast<int>(c.data.size())) << c.what;
        EXPECT_TRUE(m_Log.Contains(c.line)) << c.what;
        // The kind returned on failure is not fixed here; the rule tested is that a table, if one
        // comes back, holds no partial entries.
        if (v.Kind() == Engine::ValueKind::Table)
        {
            EXPECT_EQ(v.As<Engine::Hashtable>().Count(), 0) << c.what;
        }
    }
}

TEST_F(TypedBinarySerializerTest, DeepNestingStopsAtTheLimit)
{
    // Six bytes make one level: the list tag and a tagged count of 1. The innermost list has no
    // item, but the depth limit is reached long before the data ends, so the nesting error is the
    // one logged.
    Bytes deep;
    for (int i = 0; i < 100000; ++i)
        deep.insert(deep.end(), {0x04, 0x00, 0x00, 0x00, 0x00, 0x01});
    int index = 0;
    bool error = false;
    TypedBinarySerializer::ParseBinary(deep, index, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(m_Log.Contains("nesting deeper than 256 levels"));

    // A table that holds itself is written as far as the limit, never forever.
    Engine::Hashtable loop;
    // The stored value refers to the same table and is not a snapshot, so the writer meets the
    // table again at each level.
    loop.Set("self", loop);
    const Bytes written = TypedBinarySerializer::ToBinary(loop);
    // At the limit the writer puts 0x11 in place of the value. Tables have no end marker, so
    // nothing follows it, and reading these bytes back would fail.
    EXPECT_EQ(written.back(), 0x11);
    loop.Clear(); // breaks the reference cycle
}

TEST_F(TypedBinarySerializerTest, TemplatedReaderAndBase64)
{
    int index = 0;
    bool error = false;
    // The templated reader accepts an enum although enums have no tag of their own: the bytes hold
    // the int 7, which converts to High.
    EXPECT_EQ(
        TypedBinarySerializer::ParseBinaryTemplated<ELevel>(TypedBinarySerializer::ToBinary(7), true, index, error),
        ELevel::High);
    index = 0;
    // An unhandled type gives the default value and a log line but leaves the flag false, so a
    // caller that checks only the flag does not notice.
    EXPECT_EQ(TypedBinarySerializer::ParseBinaryTemplated<bool>(Bytes{0x01}, true, index, error), false);
    EXPECT_FALSE(error);
    EXPECT_TRUE(m_Log.Contains("Error - ParseBinaryTemplated: unhandled type bool"));

    const Bytes bytes = TypedBinarySerializer::ToBinary(Engine::Hashtable{{"a", 1}});
    const std::string text = TypedBinarySerializer::ToBinaryString(bytes);
    // Twenty bytes are six groups of three and two left over, giving seven groups of four
    // characters with one "=" at the end.
    EXPECT_EQ(text, "AwAAAAABBQIAAAAAAWEGAAAAAAE=");
    EXPECT_EQ(TypedBinarySerializer::FromBinaryString(text).Vector(), bytes);
    EXPECT_EQ(TypedBinarySerializer::ToBinaryString(Bytes{'f', 'o'}), "Zm8=");
    EXPECT_EQ(TypedBinarySerializer::FromBinaryString("Zm8=").Vector(), (Bytes{'f', 'o'}));
    EXPECT_EQ(TypedBinarySerializer::FromBinaryString("").Length(), 0u);
    // In turn: a length that is not a multiple of four, padding in the middle, a character outside
    // the alphabet, and padding with no data. Here the reader throws, unlike the binary readers
    // with their flag.
    for (const char* bad : {"Zm8", "Z=m8", "Zm8*", "===="})
        EXPECT_THROW(TypedBinarySerializer::FromBinaryString(bad), Engine::FormatException) << bad;
}

} // namespace
