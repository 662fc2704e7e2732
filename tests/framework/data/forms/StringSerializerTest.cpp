/*
 * Checks the text form of single values in both directions: SerializeS picks the notation from the
 * value's kind, and the UnSerialize calls read it back from a position they move forward. The
 * untyped reader takes the kind from the value passed in and then replaces that value, so a caller
 * must supply a prototype first. Unreadable text does not throw on reading; it gives a neutral
 * value and logged error lines, which the fixture's log lets the tests inspect.
 */
#include "framework/data/forms/StringSerializer.h"

#include "engine/runtime/Console.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using Engine::Value;
using QBTools::StringSerializer;

namespace
{

// The gap between 0 and 3 shows that an enum is written as its number: Three gives "3", neither
// its name nor its position 1.
QB_ENUM(EStep, int, Zero = 0, Three = 3)

class StringSerializerTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(StringSerializerTest, TextOfEachKind)
{
    const struct
    {
        Value value;
        const char* text;
    } cases[] = {
        {Value(uint8_t{255}), "255"},
        {Value(int16_t{-12}), "-12"},
        {Value(uint32_t{4000000000u}), "4000000000"},
        {Value(int64_t{-9000000000}), "-9000000000"},
        {Value(EStep::Three), "3"},
        {Value(true), "True"},
        {Value(0.1f), "0.1"},
        {Value(1.0f), "1"},
        {Value(12345678.0f), "1.234568E+07"},
        {Value(0.00001f), "1E-05"},
        {Value(0.1), "0.1"},
        {Value("a\"b\n\xC3\xA9"), "\"a\\\"b\\n\\u00e9\""},
        {Value(Engine::Vector2(1.5f, -2)), "(1.5, -2)"},
        {Value(Engine::Vector3(1, 2, 3)), "(1, 2, 3)"},
        {Value(Engine::Color(1, 0.5f, 0, 1)), "(1, 0.5, 0, 1)"},
        {Value(Engine::Quaternion::Identity()), "(1, 0, 0, 0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringSerializer::SerializeS(c.value), c.text) << c.value.TypeName();
    // Writing is stricter than reading: an absent value and a list throw here, while the reader
    // only logs for such prototypes.
    EXPECT_THROW(StringSerializer::SerializeS(Value()), Engine::ArgumentNullException);
    EXPECT_THROW(StringSerializer::SerializeS(Value(Engine::ArrayList())), Engine::NotSupportedException);
}

TEST_F(StringSerializerTest, UntypedReaderReplacesThePrototype)
{
    int index = 0;
    Value v3{Engine::Vector3()};
    const std::string vector = "(1.5, -2, 0.25)";
    StringSerializer::UnSerializeS(vector, index, v3);
    EXPECT_EQ(v3, Value(Engine::Vector3(1.5f, -2, 0.25f)));
    EXPECT_EQ(index, static_cast<int>(vector.size()));

    // Several values in turn from one text.
    const std::string several = "12 true 2.5;(1, 2)";
    // One index runs through the four reads, so their order must follow the text, and each read
    // has to leave it where the next can start.
    index = 0;
    Value i(0), b(false), d(0.0), v2{Engine::Vector2()};
    StringSerializer::UnSerializeS(several, index, i);
    StringSerializer::UnSerializeS(several, index, b);
    StringSerializer::UnSerializeS(several, index, d);
    StringSerializer::UnSerializeS(several, index, v2);
    EXPECT_EQ(i, Value(12));
    EXPECT_EQ(b, Value(true));
    EXPECT_EQ(d, Value(2.5));
    EXPECT_EQ(v2, Value(Engine::Vector2(1, 2)));

    index = 0;
    // The enum prototype only selects a number reader; the result is a plain int Value, no longer
    // an EStep.
    Value e(EStep::Zero);
    StringSerializer::UnSerializeS("3", index, e);
    EXPECT_EQ(e, Value(3)); // the caller converts

    index = 0;
    Value rotation{Engine::Quaternion()};
    StringSerializer::UnSerializeS(StringSerializer::SerializeS(Value(Engine::Quaternion::Identity())), index,
                                   rotation);
    EXPECT_EQ(rotation, Value(Engine::Quaternion::Identity()));

    // The comma ends a float token, so a decimal comma is never seen.
    index = 0;
    float f = 0;
    StringSerializer::UnSerialize("12,5", index, f);
    EXPECT_EQ(f, 12.0f);
    // The comma is consumed with its token: "12," is three characters, and the 5 is left for the
    // next read.
    EXPECT_EQ(index, 3);
}

TEST_F(StringSerializerTest, StringsReadBackEqual)
{
    for (const std::string text : {"line\nand \"quote\"", "\xC3\xA9", "tab\t/back\\slash", "\xF0\x9F\x98\x80"})
    {
        const std::string written = StringSerializer::Serialize(text);
        int index = 0;
        std::string back;
        StringSerializer::UnSerializeS(written, index, back);
        EXPECT_EQ(back, text);
        EXPECT_EQ(index, static_cast<int>(written.size()));
    }
    EXPECT_EQ(StringSerializer::Serialize("\xC3\xA9"), "\"\\u00e9\"");
    // U+1F600 lies above FFFF, so it needs a surrogate pair: subtracting 10000 leaves F600, whose
    // upper ten bits give d83d and lower ten bits de00.
    EXPECT_EQ(StringSerializer::Serialize("\xF0\x9F\x98\x80"), "\"\\ud83d\\ude00\"");
}

TEST_F(StringSerializerTest, UnreadableTextGivesTheNeutralValueAndRedLines)
{
    // The counter is compared as a difference, since it may already be above zero. One bad int and
    // three bad strings make the four breaks expected below.
    const int breaks = Engine::Console::BreakCount();
    int index = 0;
    int32_t i = 5;
    StringSerializer::UnSerialize("x", index, i);
    EXPECT_EQ(i, 0);
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::HasSubstr("Error - int is invalid, please check it's loading way"),
                                     testing::HasSubstr("Error - x")));

    // In turn: no closing quote, an escape cut off after two hex digits, and an escape whose
    // digits are not hex. The text starts as "kept" to prove that a failure clears it.
    for (const char* bad : {"\"no end", "\"\\u00e", "\"\\uzzzz\""})
    {
        index = 0;
        std::string text = "kept";
        StringSerializer::UnSerializeS(bad, index, text);
        EXPECT_EQ(text, "") << bad;
        EXPECT_LE(index, static_cast<int>(std::string_view(bad).size()));
    }
    EXPECT_EQ(m_Log.Count("string is invalid, please check it's loading way"), 3);
    EXPECT_EQ(Engine::Console::BreakCount(), breaks + 4);

    // Missing components and a missing parenthesis stay inside the text.
    index = 0;
    // Starting from all ones shows that missing components become 0 instead of keeping their old
    // value.
    Engine::Color c(1, 1, 1, 1);
    StringSerializer::UnSerialize("(0.5", index, c);
    EXPECT_EQ(c, Engine::Color(0.5f, 0, 0, 0));
    EXPECT_EQ(index, 4);
    // A start position beyond the six characters reads nothing and still overwrites the target
    // with zeros.
    index = 40;
    Engine::Vector2 far(3, 3);
    StringSerializer::UnSerialize("(1, 2)", index, far);
    EXPECT_EQ(far, Engine::Vector2(0, 0));

    Value none;
    StringSerializer::UnSerializeS("1", index, none);
    EXPECT_TRUE(m_Log.Contains("Errors - Serializer::Unserialized - NullReff Passed by ref"));
    Value list(Engine::ArrayList{});
    StringSerializer::UnSerializeS("1", index, list);
    EXPECT_TRUE(m_Log.Contains("Serializer::Unserialized - System.Collections.ArrayList is undefined"));
}

} // namespace
