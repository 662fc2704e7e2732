// Every value kind through each table form, as one table per form: what each form gives back for what it was given.

#include "framework/data/forms/CollectionSerializer.h"
#include "framework/data/forms/TypedBinarySerializer.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <optional>
#include <sstream>

using Engine::Value;
using Engine::ValueKind;
using QBTools::CollectionSerializer;
using QBTools::TypedBinarySerializer;

namespace
{

// Feeds one shared list of sample values through the JSON, XML and tagged binary serializers and
// checks what each reads back. Rows() pairs a value with its expected result per form, Tables()
// picks one form's column and builds the table to write and the table to expect, and ExpectSame()
// compares the outcome with DeepEqual(). Kinds a form cannot store are left out of its round trip,
// and the last test checks how such values are turned down. EKind supplies the enum row.
QB_ENUM(EKind, int, One = 1)

// Equality that looks inside lists, tables, arrays and wrappers (Value itself compares them by identity).
bool DeepEqual(const Value& a, const Value& b)
{
    // The kind is part of the result: a Byte of 200 that JSON returns as an Int of 200 is not
    // equal to it, so the expected columns must name the exact kind read back.
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind())
    {
    case ValueKind::List:
    {
        const auto x = a.As<Engine::ArrayList>().ToVector();
        const auto y = b.As<Engine::ArrayList>().ToVector();
        // With both end iterators given, std::equal returns false for lists of different length.
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), DeepEqual);
    }
    case ValueKind::Table:
    {
        const auto x = a.As<Engine::Hashtable>();
        const auto y = b.As<Engine::Hashtable>();
        // Once the counts agree, finding each key of x in y is enough to rule out extra keys in y.
        if (x.Count() != y.Count()) return false;
        for (const auto& [key, value] : x)
            if (!y.ContainsKey(key) || !DeepEqual(value, y.Get(key))) return false;
        return true;
    }
    case ValueKind::StringUtf16: // a wrapper read back is a new one: the texts must match
        return a.ToString() == b.ToString();
    case ValueKind::ByteArray:
        return a.As<Engine::ByteArray>().Vector() == b.As<Engine::ByteArray>().Vector();
    case ValueKind::IntArray:
        return a.As<Engine::IntArray>().Vector() == b.As<Engine::IntArray>().Vector();
    case ValueKind::FloatArray:
        return a.As<Engine::FloatArray>().Vector() == b.As<Engine::FloatArray>().Vector();
    default:
        return a.Equals(b);
    }
}

// The kind name doubles as the key under which the value is stored, so names must be unique.
struct Row
{
    const char* kind;
    Value value;
    // What each form reads back; nullopt where the form has no way to store the kind.
    std::optional<Value> json, xml, binary;
};

const std::string kAccented = "Ren\xC3\xA9 \xF0\x9F\x98\x80";

std::vector<Row> Rows()
{
    const auto list = [](std::initializer_list<Value> items) { return Value(Engine::ArrayList(items)); };
    // A new table per call: the given and expected cells are different objects and can match only
    // by content.
    const auto table = [] { return Value(Engine::Hashtable{{"k", 1}}); };
    const Value text(kAccented);
    const Value object(std::make_shared<Engine::RefObject>());
    // An optional holding an empty Value, as in the None row, means the form stores None and gives
    // None back; that is not the same as nullopt. In the json column Short, UInt, Long and Double
    // come back as Float, and the samples survive this exactly: 4000000000 is 15625000 * 256,
    // which fits a float's 24-bit significand.
    return {
        {"None", Value(), Value(), Value(), std::nullopt},
        {"Bool", Value(true), Value(true), Value(true), std::nullopt},
        {"Byte", Value(uint8_t{200}), Value(200), Value(uint8_t{200}), Value(uint8_t{200})},
        {"Short", Value(int16_t{-7}), Value(-7.0f), Value(int16_t{-7}), Value(int16_t{-7})},
        {"Int", Value(-70000), Value(-70000), Value(-70000), Value(-70000)},
        {"UInt", Value(uint32_t{4000000000u}), Value(4e9f), Value(uint32_t{4000000000u}), Value(uint32_t{4000000000u})},
        {"Long", Value(int64_t{5}), Value(5.0f), Value(int64_t{5}), std::nullopt},
        {"Float", Value(0.1f), Value(0.1f), Value(0.1f), Value(0.1f)},
        {"Double", Value(2.5), Value(2.5f), Value(2.5), Value(2.5)},
        {"String", text, text, text, Value("Ren? ??")},
        {"StringUtf16", Value(Engine::StringUtf16(kAccented)), text, std::nullopt,
         Value(Engine::StringUtf16(kAccented))},
        {"Vector2", Value(Engine::Vector2(1, -2)), std::nullopt, Value(Engine::Vector2(1, -2)),
         Value(Engine::Vector2(1, -2))},
        {"Vector3", Value(Engine::Vector3(1, 2, 3)), std::nullopt, Value(Engine::Vector3(1, 2, 3)),
         Value(Engine::Vector3(1, 2, 3))},
        {"Quaternion", Value(Engine::Quaternion::Identity()), std::nullopt, Value(Engine::Quaternion::Identity()),
         std::nullopt},
        {"Color", Value(Engine::Color(1, 0.5f, 0, 1)), std::nullopt, Value(Engine::Color(1, 0.5f, 0, 1)), std::nullopt},
        {"Enum", Value(EKind::One), std::nullopt, std::nullopt, std::nullopt},
        {"ByteArray", Value(Engine::ByteArray{1, 2}), list({1, 2}), std::nullopt, Value(Engine::ByteArray{1, 2})},
        {"IntArray", Value(Engine::IntArray{-1, 9}), list({-1, 9}), std::nullopt, Value(Engine::IntArray{-1, 9})},
        {"FloatArray", Value(Engine::FloatArray{0.5f}), list({0.5f}), std::nullopt, Value(Engine::FloatArray{0.5f})},
        {"List", list({1, "a"}), list({1, "a"}), std::nullopt, list({1, "a"})},
        {"Table", table(), table(), table(), table()},
        {"Object", object, std::nullopt, std::nullopt, std::nullopt},
    };
}

class ValueFormsRoundTripTest : public QuorvaneTest::TestEnvironment
{
protected:
    // The table of every row the form can store, and what it should read back as.
    static std::pair<Engine::Hashtable, Engine::Hashtable> Tables(std::optional<Value> Row::*form)
    {
        Engine::Hashtable given, expected;
        for (const Row& row : Rows())
            if (row.*form)
            {
                given.Set(row.kind, row.value);
                expected.Set(row.kind, *(row.*form));
            }
        return {given, expected};
    }

    static void ExpectSame(const Engine::Hashtable& expected, const Engine::Hashtable& back)
    {
        // A fatal assertion leaves this helper only, not the test that called it. Equal counts
        // plus the loop over the expected keys also rule out surplus entries.
        ASSERT_FALSE(back.IsNull());
        EXPECT_EQ(back.Count(), expected.Count());
        for (const auto& [key, value] : expected)
            EXPECT_TRUE(back.ContainsKey(key) && DeepEqual(back.Get(key), value))
                << key.ToString() << ": got " << back.Get(key).TypeName() << " " << back.Get(key).ToString();
    }
};

TEST_F(ValueFormsRoundTripTest, Json)
{
    const auto [given, expected] = Tables(&Row::json);
    for (bool indent : {true, false})
        ExpectSame(expected, CollectionSerializer::HashtableFromJson(*CollectionSerializer::ToJson(given, indent)));
    // With high precision decimals come back as doubles.
    EXPECT_EQ(CollectionSerializer::HashtableFromJson(*CollectionSerializer::ToJson(given, true), true).Get("Double"),
              Value(2.5));
}

TEST_F(ValueFormsRoundTripTest, Xml)
{
    const auto [given, expected] = Tables(&Row::xml);
    pugi::xml_document document;
    CollectionSerializer::ToXML(given, document, document.append_child("SaveGame"));
    // Saving to text and parsing it again ties the check to the written XML, not to nodes still in
    // memory. ToXML puts a Hashtable element below the SaveGame node it is given, so reading
    // starts one level down.
    std::ostringstream text;
    document.save(text);
    pugi::xml_document reread;
    ASSERT_TRUE(reread.load_string(text.str().c_str()));
    ExpectSame(expected, CollectionSerializer::HashtableFromXML(reread.child("SaveGame").child("Hashtable")));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(ValueFormsRoundTripTest, TaggedBinary)
{
    const auto [given, expected] = Tables(&Row::binary);
    for (bool typed : {true, false})
    {
        const auto bytes = TypedBinarySerializer::ToBinary(given, typed);
        // The parser moves index forward, and ending at bytes.size() shows that it consumed the
        // whole buffer. error starts as true, so a parser that does not clear it fails the test.
        int index = 0;
        bool error = true;
        ExpectSame(expected, TypedBinarySerializer::ParseBinaryHashtable(bytes, typed, index, error));
        EXPECT_FALSE(error);
        EXPECT_EQ(index, static_cast<int>(bytes.size()));
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(ValueFormsRoundTripTest, KindsWithoutAFormAreRefused)
{
    for (const Row& row : Rows())
    {
        // One such value makes JSON turn down the whole table, with an empty result and no
        // exception.
        if (!row.json)
        {
            EXPECT_FALSE(CollectionSerializer::ToJson(Engine::Hashtable{{"v", row.value}}, true)) << row.kind;
        }
        // The binary form answers with the single byte 0x11, not an empty buffer. None is skipped,
        // so this test does not fix its bytes.
        if (!row.binary && !row.value.IsNone())
        {
            EXPECT_EQ(TypedBinarySerializer::ToBinary(row.value), std::vector<uint8_t>{0x11}) << row.kind;
        }
    }
    pugi::xml_document document;
    EXPECT_THROW(CollectionSerializer::ToXML(Engine::Hashtable{{"l", Engine::ArrayList{}}}, document, document),
                 Engine::NotSupportedException);
}

} // namespace
