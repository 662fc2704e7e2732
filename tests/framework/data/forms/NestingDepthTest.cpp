// Every reader of outside data stops nested values at one depth: at the cap a text reads, one level more is refused
// with where it happened, and a hostile depth (100,000 levels, deep enough to overflow the stack of a recursive reader
// under ASan) is refused as quickly as a short one.

#include "engine/base/TypeRegistry.h"
#include "engine/io/JsonDepth.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneFile.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "framework/data/forms/StringSerializer.h"
#include "framework/data/forms/TypedBinarySerializer.h"
#include "framework/data/sheets/TBLSerializerDefaultLit.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <functional>

using QBTools::CollectionSerializer;
using QBTools::TypedBinarySerializer;

namespace
{

class DeepFields : public Engine::Behaviour
{
public:
    Engine::Hashtable m_Table;
};

class SheetRow : public QBTools::BaseTBL
{
public:
    std::string Name;
};

std::string Repeat(std::string_view part, int times)
{
    std::string out;
    out.reserve(part.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// JSON arrays nested `depth` levels: "[[[]]]" for 3.
std::string Arrays(int depth)
{
    return Repeat("[", depth) + Repeat("]", depth);
}

struct Outcome
{
    bool read = false;
    std::string error; // the refusal, as logged or returned
};

class NestingDepthTest : public QuorvaneTest::TestEnvironment
{
public:
    NestingDepthTest()
    {
        Engine::TypeRegistry::Register<DeepFields, Engine::Behaviour>("Tests.DeepFields")
            .Field("m_Table", &DeepFields::m_Table);
        Engine::TypeRegistry::Register<SheetRow, QBTools::BaseTBL>("Tests.SheetRow").Field("Name", &SheetRow::Name);
    }

    // The reader's outcome with the "Error" line it logged, if any.
    Outcome Logged(bool read) const
    {
        for (const auto& line : m_Log.Lines())
            if (line.text.find(" - Error - ") != std::string::npos || line.level == Engine::LogLevel::Error)
                return {read, line.text};
        return {read, ""};
    }

    // The JSON form: `depth` nested arrays.
    Outcome JsonForm(int depth) { return Logged(!CollectionSerializer::DecodeJson(Arrays(depth)).IsNone()); }

    // The XML form: `depth` tables, each the value of its parent's key "k".
    Outcome XmlForm(int depth)
    {
        const std::string open = "<Hashtable Count=\"1\"><Pair><Key Type=\"System.String,  System\">\"k\"</Key>"
                                 "<Value Type=\"System.Collections.Hashtable,  System\">";
        const std::string text =
            Repeat(open, depth - 1) + "<Hashtable Count=\"0\"/>" + Repeat("</Value></Pair></Hashtable>", depth - 1);
        pugi::xml_document document;
        if (!document.load_string(text.c_str())) return {false, "XML does not parse"};
        const bool read = !CollectionSerializer::HashtableFromXML(document.first_child()).IsNull();
        const Outcome outcome = Logged(read);
        return {read && outcome.error.empty(), outcome.error};
    }

    // The tagged binary form: `depth` lists, each the only item of its parent.
    Outcome TaggedBinary(int depth)
    {
        const auto list = TypedBinarySerializer::ToBinary(Engine::ArrayList{Engine::Value(0)});
        const auto item = TypedBinarySerializer::ToBinary(Engine::Value(0));
        const std::vector<uint8_t> prefix(list.begin(), list.end() - static_cast<std::ptrdiff_t>(item.size()));
        std::vector<uint8_t> bytes;
        for (int i = 1; i < depth; ++i)
            bytes.insert(bytes.end(), prefix.begin(), prefix.end());
        const auto empty = TypedBinarySerializer::ToBinary(Engine::ArrayList{});
        bytes.insert(bytes.end(), empty.begin(), empty.end());
        int index = 0;
        bool error = false;
        TypedBinarySerializer::ParseBinary(bytes, index, error);
        return Logged(!error);
    }

    // A scene file: objects nested as children down to `depth` JSON levels (two per object: its list, itself).
    static Outcome SceneChildren(int depth)
    {
        const int objects = depth / 2;
        std::string text = Repeat(R"([{"name":"a","children":)", objects);
        text.resize(text.size() - std::string_view(R"(,"children":)").size());
        text += depth % 2 ? R"(,"children":[])" : "";
        text += Repeat("}]", objects);
        return Scene(text);
    }

    // A scene file whose one component has a table field nested down to `depth` JSON levels.
    static Outcome SceneField(int depth)
    {
        const int tables = depth - 5; // the object list, the object, its components, the component, its fields
        const std::string text = R"([{"name":"a","components":[{"type":"Tests.DeepFields","fields":{"m_Table":)" +
                                 Repeat(R"({"k":)", tables - 1) + "{}" + Repeat("}", tables - 1) + "}}]}]";
        return Scene(text);
    }

    static Outcome Scene(const std::string& text)
    {
        std::string error;
        const bool read = Engine::SceneFile::Parse(text, "Deep.json", error) != nullptr;
        return {read, error};
    }

    // The sheet data: a row whose cell is nested down to `depth` JSON levels.
    Outcome SheetData(int depth)
    {
        const std::string text = R"({"Rows":[{"Name":)" + Arrays(depth - 3) + "}]}";
        const Lib::Tablora::TBLSerializerDefaultLit serializer(nullptr);
        const auto rows = serializer.Deserialize({{"Rows", Engine::TypeRegistry::Find<SheetRow>()}}, text);
        return Logged(rows.has_value());
    }
};

TEST_F(NestingDepthTest, EveryReaderStopsAtTheSameDepth)
{
    const int cap = Engine::JsonDepth::c_MaxDepth;
    ASSERT_EQ(cap, CollectionSerializer::c_MaxDepth);
    ASSERT_EQ(cap, TypedBinarySerializer::c_MaxDepth);
    const struct
    {
        const char* reader;
        std::function<Outcome(NestingDepthTest&, int)> read;
        std::string refusal; // the error at cap + 1 holds this
    } readers[] = {
        {"JSON form", &NestingDepthTest::JsonForm, "JSON text nested deeper than 256 levels at /0/0/0/0"},
        {"XML form", &NestingDepthTest::XmlForm, "XMLNode nested deeper than 256 levels at byte "},
        {"tagged binary", &NestingDepthTest::TaggedBinary, "nesting deeper than 256 levels"},
        {"scene children", [](NestingDepthTest&, int depth) { return SceneChildren(depth); },
         "Scene file 'Deep.json' at /0/children/0/children/0/"},
        {"scene field", [](NestingDepthTest&, int depth) { return SceneField(depth); },
         "Scene file 'Deep.json' at /0/components/0/fields/m_Table/k/k/k/"},
        {"sheet data", &NestingDepthTest::SheetData,
         "[TBLSerializerDefaultLit] Deserialize : Cannot read the sheet data - at /Rows/0/Name/0/0/"},
    };
    for (const auto& r : readers)
    {
        for (const int depth : {cap, cap + 1, 100000})
        {
            m_Log.Clear();
            const Outcome outcome = r.read(*this, depth);
            EXPECT_EQ(outcome.read, depth <= cap) << r.reader << " at " << depth << ": " << outcome.error;
            if (depth > cap)
            {
                EXPECT_THAT(outcome.error, testing::HasSubstr(r.refusal)) << r.reader << " at " << depth;
                EXPECT_LT(outcome.error.size(), 4096u) << r.reader << ": the line names the place, not the value";
            }
            else
                EXPECT_EQ(outcome.error, "") << r.reader;
        }
    }
}

// Error lines quote a short part of a bad value, never the whole of it.
TEST_F(NestingDepthTest, ErrorLinesQuoteAShortPrefix)
{
    const std::string huge(1 << 20, 'x');
    std::string error;
    EXPECT_FALSE(Engine::SceneFile::Parse(
        R"([{"name":"a","components":[{"type":"Tests.DeepFields","fields":{"m_Table":")" + huge + "\"}}]}]", "Big.json",
        error));
    EXPECT_THAT(error, testing::HasSubstr("expected Table, found \"xxx"));
    EXPECT_LT(error.size(), 400u);
    EXPECT_FALSE(Engine::SceneFile::Parse("[\"" + huge, "Big.json", error));
    EXPECT_LT(error.size(), 400u);

    m_Log.Clear();
    Engine::Value prototype(0);
    int index = 0;
    QBTools::StringSerializer::UnSerializeS(huge, index, prototype);
    CollectionSerializer::DecodeJson(std::string(1 << 20, '1') + "e");
    std::string unterminated = "\"" + huge;
    index = 0;
    std::string text;
    QBTools::StringSerializer::UnSerializeS(unterminated, index, text);
    ASSERT_GE(m_Log.Lines().size(), 4u);
    for (const auto& line : m_Log.Lines())
        EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 100);

    try
    {
        CollectionSerializer::HashtableFromJson("{\"a\":}" + huge);
        ADD_FAILURE() << "a misplaced token throws";
    }
    catch (const Engine::FormatException& e)
    {
        EXPECT_EQ(e.Message(), "CurlyClose / 5 / }" + std::string(63, 'x') + "...");
    }
}

} // namespace
