/*
 * Checks the JSON and XML forms of CollectionSerializer against exact texts and reads them back,
 * and reads one table from binary. Writing JSON gives an optional text that is empty when some
 * part has no JSON form. The readers answer unusable input with a null collection, mostly with a
 * log message, but a misplaced JSON token or a repeated XML key throws. Several tests pass the
 * output of a writer straight to its reader, so the two sides have to change together.
 */
#include "framework/data/forms/CollectionSerializer.h"

#include "framework/data/saves/QBHashtable.h"
#include "framework/data/forms/TypedBinarySerializer.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>

using Engine::Value;
using QBTools::CollectionSerializer;

namespace
{

QB_ENUM(EColorName, int, Red = 0)

class CollectionSerializerTest : public QuorvaneTest::TestEnvironment
{
protected:
    static std::string Json(const Value& v, bool indent = false, int precision = -1)
    {
        // The replacement text is no valid JSON, so a refused conversion cannot be mistaken for a
        // result.
        return CollectionSerializer::ToJson(v, indent, precision).value_or("<failed>");
    }
};

TEST_F(CollectionSerializerTest, JsonLayoutGolden)
{
    const Engine::Hashtable save{{"BTR", Engine::Hashtable{{"Rev", 2}, {"Value", 2}}}};
    // With indentation, a nested table or list starts on a line of its own after the colon, while
    // a simple value stays beside its key. The separator keeps its space before the line feed.
    EXPECT_EQ(Json(save, true), "{\n\t\"BTR\":\n\t{\n\t\t\"Rev\":2, \n\t\t\"Value\":2\n\t}\n}");
    EXPECT_EQ(Json(save), "{\"BTR\":{\"Rev\":2, \"Value\":2}}");
    // An empty table still gets both line feeds, the one after the opening brace and the one
    // before the closing brace.
    EXPECT_EQ(Json(Engine::Hashtable(), true), "{\n\n}");
    EXPECT_EQ(Json(Engine::Hashtable()), "{}");
    // L comes before E, so the keys are written in the order they were added and not sorted.
    EXPECT_EQ(Json(Engine::Hashtable{{"L", Engine::ArrayList{1, "a"}}, {"E", Engine::ArrayList{}}}, true),
              "{\n\t\"L\":\n\t[\n\t\t1, \n\t\t\"a\"\n\t], \n\t\"E\":\n\t[\n\n\t]\n}");
    EXPECT_EQ(Json(Engine::ArrayList{Engine::Hashtable{{"k", true}}, Value()}), "[{\"k\":true}, null]");
    // A numeric key is written without quotes. That is outside the JSON standard, but the reader
    // here accepts it.
    EXPECT_EQ(Json(Engine::Hashtable{{1, Engine::IntArray{1, 2}}}), "{1:[1, 2]}");
    // An escaped text between plain ones keeps the layout around it.
    EXPECT_EQ(Json(Engine::Hashtable{{"a", "x\ny"}, {"b", "z"}}, true), "{\n\t\"a\":\"x\\ny\", \n\t\"b\":\"z\"\n}");

    // Indentation past sixteen levels: the innermost item stands after one tab per level.
    Engine::ArrayList deep{7};
    // The first list and twenty more around it make 21 levels, hence the 21 tabs before the 7 and
    // no run of 22.
    for (int i = 0; i < 20; ++i)
        deep = Engine::ArrayList{deep};
    const std::string text = Json(deep, true);
    EXPECT_NE(text.find("\n" + std::string(21, '\t') + "7\n"), std::string::npos);
    EXPECT_EQ(text.find(std::string(22, '\t')), std::string::npos);
    EXPECT_EQ(Json(CollectionSerializer::ArrayListFromJson(text)), Json(deep));
}

TEST_F(CollectionSerializerTest, JsonNumbersAndEscapes)
{
    // Only int and byte print as bare integers; the other integer types shown get the decimal
    // form, so a long 5 becomes 5.0. Decimals show up to 15 significant digits, which is why 0.1f
    // reveals its float error, and 1E+15 already takes an exponent. In texts, control characters,
    // 0x7F and everything beyond ASCII are escaped, but the slash is not.
    const struct
    {
        Value value;
        const char* text;
    } cases[] = {
        {Value(3.0f), "3.0"},
        {Value(0.1f), "0.100000001490116"},
        {Value(2.5), "2.5"},
        {Value(1e-5), "1.0E-05"},
        {Value(1.5e20), "1.5E+20"},
        {Value(int64_t{5}), "5.0"},
        {Value(int16_t{-7}), "-7.0"},
        {Value(uint32_t{4294967295u}), "4294967295.0"},
        {Value(int64_t{1000000000000000}), "1.0E+15"},
        {Value(2147483647), "2147483647"},
        {Value(uint8_t{200}), "200"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Value(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {Value("q\" b\\ /\b\f\n\r\t\x01\x7F\xC3\xA9"), "\"q\\\" b\\\\ /\\b\\f\\n\\r\\t\\u0001\\u007f\\u00e9\""},
        {Value(QBTools::StringUtf16("u")), "\"u\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Json(c.value), c.text) << c.value.TypeName();
    // The precision counts places after the point, in exponent form those of the mantissa. Even at
    // 0 the text keeps .0, so that it still reads back as a decimal.
    EXPECT_EQ(Json(Value(12.345), false, 1), "12.3");
    EXPECT_EQ(Json(Value(12.345), false, 0), "12.0");
    EXPECT_EQ(Json(Value(1.25e-7), false, 1), "1.2E-07");

    // What has no JSON form fails the whole conversion, as a value or as a key.
    EXPECT_FALSE(CollectionSerializer::ToJson(Engine::Hashtable{{"c", EColorName::Red}}, true));
    EXPECT_FALSE(CollectionSerializer::ToJson(Engine::Hashtable{{EColorName::Red, 1}}, true));
    EXPECT_FALSE(CollectionSerializer::ToJson(Engine::ArrayList{Engine::Vector2()}, false));
    Engine::Hashtable loop;
    // The table shares its content with the copy stored in it, so this makes a real cycle, which
    // the writer has to detect instead of descending forever.
    loop.Set("self", loop);
    EXPECT_FALSE(CollectionSerializer::ToJson(loop, true));
    // Breaks the cycle, so the table does not keep itself alive.
    loop.Clear();
}

TEST_F(CollectionSerializerTest, JsonReadingRules)
{
    const Engine::Hashtable entry =
        CollectionSerializer::HashtableFromJson(Json(Engine::Hashtable{{"Rev", 4}, {"Value", 14}}, true));
    EXPECT_EQ(entry.Get("Rev"), Value(4));
    EXPECT_EQ(entry.Get("Value"), Value(14));

    const std::string decimal = Json(Engine::Hashtable{{"Value", 1.0f}, {"L", int64_t{5}}});
    EXPECT_EQ(CollectionSerializer::HashtableFromJson(decimal).Get("Value"), Value(1.0f));
    // The long was written as 5.0, so its integer type is lost and it comes back as a float.
    EXPECT_EQ(CollectionSerializer::HashtableFromJson(decimal).Get("L"), Value(5.0f));
    // The second argument makes the reader return decimals as doubles.
    EXPECT_EQ(CollectionSerializer::HashtableFromJson(decimal, true).Get("Value"), Value(1.0));

    // Whole numbers become an int where they fit and a long beyond that, as 2147483648 does. An
    // exponent needs a decimal point before it: 1.0E-05 is read, 1e5 is not. What cannot be read
    // becomes -1, which the value alone does not tell apart from a real -1.
    const struct
    {
        const char* json;
        Value value;
    } numbers[] = {
        {"[2147483648]", Value(int64_t{2147483648})},
        {"[-12]", Value(-12)},
        {"[1.0E-05]", Value(1e-5f)},
        {"[1e5]", Value(-1)},
        {"[NaN]", Value(std::numeric_limits<float>::quiet_NaN())},
        {"[99999999999999999999]", Value(-1)},
    };
    for (const auto& n : numbers)
    {
        const Engine::ArrayList list = CollectionSerializer::ArrayListFromJson(n.json);
        ASSERT_FALSE(list.IsNull()) << n.json;
        EXPECT_EQ(list.Get(0), n.value) << n.json;
    }
    // The two messages belong to 1e5 and to the twenty-digit number, which is too large even for a
    // long.
    EXPECT_EQ(m_Log.Count("Error - JSON number could not be read: "), 2);

    // Lenient separators, repeated keys, trailing characters, literals, null values.
    const Engine::Hashtable lenient =
        CollectionSerializer::HashtableFromJson(" {,\"a\":1 \"a\":2,, \"t\":true \"n\":null 3:[false,,]} trailing");
    ASSERT_FALSE(lenient.IsNull());
    // The later of two equal keys wins here, whereas the XML reader throws on a repeated key.
    EXPECT_EQ(lenient.Get("a"), Value(2));
    EXPECT_EQ(lenient.Get("t"), Value(true));
    // A null value still keeps its key, so the lookup has to ask for the key and not for the
    // value.
    EXPECT_TRUE(lenient.ContainsKey("n"));
    // The list holds only false; the empty places between the commas add no null entries.
    EXPECT_EQ(lenient.Get(3).As<Engine::ArrayList>().Count(), 1);

    // Escapes decode to the characters, so every text the writer made reads back the same.
    const std::string accented = "Ren\xC3\xA9\xF0\x9F\x98\x80 \"/\\\t\x01";
    EXPECT_EQ(CollectionSerializer::HashtableFromJson(Json(Engine::Hashtable{{accented, accented}})).Get(accented),
              Value(accented));
    // An unknown escape such as \q is dropped with its letter, and half of a surrogate pair
    // becomes U+FFFD.
    EXPECT_EQ(CollectionSerializer::ArrayListFromJson("[\"\\/\\q\\ud83d\"]").Get(0), Value("/\xEF\xBF\xBD"));

    // Roots of the other kind, malformed texts.
    EXPECT_TRUE(CollectionSerializer::HashtableFromJson("[1]").IsNull());
    EXPECT_FALSE(CollectionSerializer::ArrayListFromJson("[1]").IsNull());
    EXPECT_TRUE(CollectionSerializer::ArrayListFromJson("{}").IsNull());
    // Texts that end too early or hold an unknown token give a null table. The next group consists
    // of known tokens in places where they cannot stand, and those throw.
    for (const char* bad : {"", "   ", "{", "{\"a\" 1}", "{\"a\":", "[\"x", "[\"\\u12\"]", "{null:1}", "@", "tru"})
        EXPECT_TRUE(CollectionSerializer::HashtableFromJson(bad).IsNull()) << bad;
    for (const char* misplaced : {"{\"a\":}", "[1, :]", "}", "{\"a\":,1}"})
        EXPECT_THROW(CollectionSerializer::HashtableFromJson(misplaced), Engine::FormatException) << misplaced;
    try
    {
        CollectionSerializer::HashtableFromJson("{\"a\":}x");
    }
    catch (const Engine::FormatException& e)
    {
        // The message holds the token, its offset and the rest of the text. Counting from zero,
        // the closing brace is character 5.
        EXPECT_EQ(e.Message(), "CurlyClose / 5 / }x");
    }
    // The depth limit ends the reading after 256 levels; recursion through all 100000 brackets
    // could exhaust the stack.
    std::string deep(100000, '[');
    EXPECT_TRUE(CollectionSerializer::DecodeJson(deep).IsNone());
    EXPECT_TRUE(m_Log.Contains("JSON text nested deeper than 256 levels"));
}

TEST_F(CollectionSerializerTest, XmlFormOfATable)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("SaveGame");
    const Engine::Hashtable table{{"n", 3},
                                  {"s", "a \"b\""},
                                  {"v", Engine::Vector2(1, 2)},
                                  {"t", Engine::Hashtable{{"x", 0.5f}}},
                                  {"none", Value()}};
    // The table is appended below root as an element of its own, which is why the reader is given
    // the Hashtable child.
    CollectionSerializer::ToXML(table, document, root);
    std::ostringstream text;
    // Raw format adds no line breaks or indentation, so the whole text can be compared.
    document.save(text, "", pugi::format_raw);
    EXPECT_EQ(
        text.str(),
        "<?xml version=\"1.0\"?><SaveGame><Hashtable Count=\"5\">"
        "<Pair><Key Type=\"System.String,  System\">\"n\"</Key><Value Type=\"System.Int32,  System\">3</Value></Pair>"
        "<Pair><Key Type=\"System.String,  System\">\"s\"</Key>"
        "<Value Type=\"System.String,  System\">\"a \\\"b\\\"\"</Value></Pair>"
        "<Pair><Key Type=\"System.String,  System\">\"v\"</Key><Value Type=\"Engine.Vector2,  Engine\">(1, "
        "2)</Value></Pair>"
        "<Pair><Key Type=\"System.String,  System\">\"t\"</Key><Value Type=\"System.Collections.Hashtable,  System\">"
        "<Hashtable Count=\"1\"><Pair><Key Type=\"System.String,  System\">\"x\"</Key>"
        "<Value Type=\"System.Single,  System\">0.5</Value></Pair></Hashtable></Value></Pair>"
        "<Pair><Key Type=\"System.String,  System\">\"none\"</Key><Value/></Pair>"
        "</Hashtable></SaveGame>");

    // Each value is rebuilt from its Type attribute, so the number, the vector and the inner table
    // return with their own types.
    const Engine::Hashtable back = CollectionSerializer::HashtableFromXML(root.child("Hashtable"));
    EXPECT_EQ(back.Get("n"), Value(3));
    EXPECT_EQ(back.Get("s"), Value("a \"b\""));
    EXPECT_EQ(back.Get("v"), Value(Engine::Vector2(1, 2)));
    EXPECT_EQ(back.Get("t").As<Engine::Hashtable>().Get("x"), Value(0.5f));
    EXPECT_TRUE(back.ContainsKey("none"));
    // The null value was written as an empty element without a Type, and reading it is no error. A
    // Value with text but no Type is reported, as the next test shows.
    EXPECT_TRUE(m_Log.Errors().empty());
    EXPECT_EQ(CollectionSerializer::HashtableFromXML(root).Count(), 5); // another element stands for its first child
}

TEST_F(CollectionSerializerTest, XmlReaderReportsWhatItCannotRead)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<Hashtable Count=\"4\">"
        "<Pair><Key Type=\"System.String,  System\">\"e\"</Key><Value Type=\"Tests.EColorName,  "
        "Tests\">0</Value></Pair>"
        "<Pair><Key Type=\"System.String,  System\">\"l\"</Key><Value Type=\"System.Collections.ArrayList,  "
        "System\"/></Pair>"
        "<Pair><Key Type=\"System.String,  System\">\"m\"</Key><Value>1</Value></Pair>"
        // Found by the fuzzer: a value naming the plain object type as its own type read itself forever.
        "<Pair><Key Type=\"System.String,  System\">\"o\"</Key><Value Type=\"System.Object\">1</Value></Pair>"
        "</Hashtable>"));
    const Engine::Hashtable back = CollectionSerializer::HashtableFromXML(document.child("Hashtable"));
    // An unreadable value keeps its key and becomes none, so one bad pair does not cost the other
    // entries.
    EXPECT_EQ(back.Count(), 4);
    EXPECT_TRUE(back.Get("o").IsNone());
    EXPECT_TRUE(m_Log.Contains("Type Need to be Hardcoded, or need Constructor(void) : System.Object"));
    EXPECT_TRUE(back.Get("e").IsNone());
    EXPECT_TRUE(
        m_Log.Contains("Errors - CollectionSerializer::Unserialized - Tests.EColorName,  Tests is unsupported"));
    EXPECT_TRUE(m_Log.Contains("Type Need to be Hardcoded, or need Constructor(void) : System.Collections.ArrayList"));
    EXPECT_TRUE(m_Log.Contains("CollectionSerializer::Unserialized - No type Attribute Found"));

    pugi::xml_document empty;
    empty.append_child("Nothing");
    // Neither the element nor a child of it is a table, so the result is null and not an empty
    // table.
    EXPECT_TRUE(CollectionSerializer::HashtableFromXML(empty.child("Nothing")).IsNull());
    EXPECT_TRUE(m_Log.Contains("Error - XMLNode read as Hastable Nothing is invalid, please check it's loading way"));

    pugi::xml_document twice;
    // These types lack the part after the comma that the writer adds, and the reader accepts the
    // short form too.
    ASSERT_TRUE(twice.load_string(
        "<Hashtable><Pair><Key Type=\"System.Int32\">1</Key><Value Type=\"System.Int32\">1</Value></Pair>"
        "<Pair><Key Type=\"System.Int32\">1</Key><Value Type=\"System.Int32\">2</Value></Pair></Hashtable>"));
    EXPECT_THROW(CollectionSerializer::HashtableFromXML(twice.child("Hashtable")), Engine::ArgumentException);
}

TEST_F(CollectionSerializerTest, TypedCollectionsAndDictionaries)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Root");
    // The flag tells whether each element carries its own type. With false the type stands once on
    // the container; the list of mixed values needs true. The reader has to be given the same flag
    // as the writer.
    CollectionSerializer::ToXML(std::vector<int32_t>{4, 5}, document, root, false);
    CollectionSerializer::ToXML(std::vector<Value>{Value("a"), Value(1.5f)}, document, root, true);
    CollectionSerializer::ToXML(std::map<std::string, float>{{"x", 1.5f}, {"y", 2}}, document, root, false, false);

    const pugi::xml_node ints = root.child("ICollection");
    EXPECT_STREQ(ints.attribute("ContainerType").value(), "System.Collections.Generic.List`1, System");
    EXPECT_STREQ(ints.attribute("Type").value(), "System.Int32,  System");
    EXPECT_FALSE(ints.child("Element").attribute("Type"));
    std::vector<int32_t> backInts;
    CollectionSerializer::FillICollectionFromXML(ints, backInts, false);
    EXPECT_THAT(backInts, testing::ElementsAre(4, 5));

    // Both lists use the same element name, so the second is reached as a sibling, and that relies
    // on the order of the writes above.
    const pugi::xml_node objects = ints.next_sibling("ICollection");
    EXPECT_TRUE(objects.attribute("InheritableStoredType"));
    std::vector<Value> backObjects;
    CollectionSerializer::FillICollectionFromXML(objects, backObjects, true);
    EXPECT_THAT(backObjects, testing::ElementsAre(Value("a"), Value(1.5f)));

    pugi::xml_node dictionary = root.child("IDictionary");
    std::map<std::string, float> backMap;
    CollectionSerializer::FillIDictionaryFromXML(dictionary, backMap, false, false);
    EXPECT_EQ(backMap, (std::map<std::string, float>{{"x", 1.5f}, {"y", 2}}));

    std::string keyType, valueType, containerType;
    const Engine::Hashtable generic =
        CollectionSerializer::GetIDictionaryFromXML(dictionary, keyType, valueType, containerType);
    EXPECT_EQ(keyType, "System.String");
    EXPECT_EQ(valueType, "System.Single");
    EXPECT_EQ(containerType, "System.Collections.Generic.Dictionary`2");
    EXPECT_EQ(generic.Get("y"), Value(2.0f));

    dictionary.remove_attribute("KeyType");
    // Without KeyType the keys cannot be converted, so the whole dictionary is refused and not
    // just its entries.
    EXPECT_TRUE(CollectionSerializer::GetIDictionaryFromXML(dictionary).IsNull());
    EXPECT_TRUE(m_Log.Contains("CollectionSerializer::Unserialized - No type Attribute Found"));
}

TEST_F(CollectionSerializerTest, ChangeTrackedTablesAreWrittenAsTablesAndReadBackPlain)
{
    QBTools::QBHashtable tracked;
    tracked.SetValue("k", 1);
    // A tracked table has no JSON form of its own and is written like any other table.
    const std::string json = Json(Value(tracked));
    EXPECT_EQ(json, "{\"k\":1}");
    const Engine::Hashtable back = CollectionSerializer::HashtableFromJson(json);
    // The text holds nothing about the tracking, so From finds no tracked table in what was read.
    // Code that needs tracking after loading has to set it up again.
    EXPECT_TRUE(QBTools::QBHashtable::From(back).IsNull());
    const auto bytes = QBTools::TypedBinarySerializer::ToBinary(Value(tracked));
    int index = 0;
    // The binary form behaves the same way: the writer takes the tracked table as a Value, and the
    // reader returns a plain one.
    const Engine::Hashtable fromBinary = CollectionSerializer::HashtableFromBinary(bytes, index);
    EXPECT_EQ(fromBinary.Get("k"), Value(1));
    EXPECT_TRUE(QBTools::QBHashtable::From(fromBinary).IsNull());
}

} // namespace
