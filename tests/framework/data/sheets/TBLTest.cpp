/*
 * Checks the path of a sheet cell from text to a typed row field, and the static TBL class that
 * loads whole sheets. The converter, JSON and list-helper tests work on values built in place. The
 * read and cache tests first write a JSON asset, sometimes with a cached copy and version id, and
 * only then touch TBL, because its first access loads the tables. Outcomes are judged by the row
 * names in use, the cache files and the log. Loops over several assets call Reset() so that no
 * static state carries over.
 */
#include "tests/framework/data/sheets/TBLFixture.h"

#include "framework/data/forms/JsonHelper.h"
#include "framework/data/sheets/TBLConverterAOT.h"
#include "framework/util/Lehmer.h"

#include <gmock/gmock.h>

using namespace TBLTesting;
using Lib::Tablora::TBLAsset;
using QBTools::BaseTBL;
using QBTools::TBL;
using testing::ElementsAre;

namespace
{

// Turns a member type into a runtime value, so that it can be a column of the case table below.
template <class T>
Engine::FieldType TypeOf()
{
    return Engine::detail::FieldTraits<T>::Type();
}

// Convert reports the value and the well-formed flag separately. A malformed number or bool still
// gives the zero of its type, an unknown enum name gives no value, and an empty cell gives no
// value yet is well formed. Overflow is malformed: 99999999999 fits int64_t but not int32_t, and
// 300 does not fit uint8_t.
TEST(TBLConverterTest, CellsReadAsTheMemberType)
{
    const struct
    {
        Engine::FieldType type;
        std::string cell;
        std::optional<Engine::Value> expected;
        bool wellFormed;
    } cases[] = {
        {TypeOf<float>(), "0.5", Engine::Value(0.5f), true},
        {TypeOf<float>(), "1,5", Engine::Value(15.0f), true}, // ',' groups digits
        {TypeOf<float>(), " -2.5E1 ", Engine::Value(-25.0f), true},
        {TypeOf<float>(), "fast", Engine::Value(0.0f), false},
        {TypeOf<double>(), "2.25", Engine::Value(2.25), true},
        {TypeOf<int32_t>(), " -12 ", Engine::Value(-12), true},
        {TypeOf<int32_t>(), "x", Engine::Value(0), false},
        {TypeOf<int32_t>(), "99999999999", Engine::Value(0), false},
        {TypeOf<int64_t>(), "99999999999", Engine::Value(int64_t{99999999999}), true},
        {TypeOf<uint8_t>(), "300", Engine::Value(uint8_t{0}), false},
        {TypeOf<bool>(), " tRuE ", Engine::Value(true), true},
        {TypeOf<bool>(), "False", Engine::Value(false), true},
        {TypeOf<bool>(), "1", Engine::Value(false), false},
        {TypeOf<std::string>(), " as is ", Engine::Value(" as is "), true},
        {TypeOf<ETestKind>(), "bus", Engine::Value(ETestKind::Bus), true},
        {TypeOf<ETestKind>(), "1", Engine::Value(ETestKind::Car), true},
        {TypeOf<ETestKind>(), "Plane", std::nullopt, false},
        {TypeOf<int32_t>(), "", std::nullopt, true},
        {TypeOf<std::string>(), "", std::nullopt, true},
        {TypeOf<Engine::Vector2>(), "1,2", std::nullopt, false},
    };
    const Lib::Tablora::TBLConverterAOT converter;
    for (const auto& c : cases)
    {
        bool wellFormed = true;
        const std::optional<Engine::Value> got = converter.Convert(c.cell, c.type, wellFormed);
        const std::string label = c.type.Describe() + " '" + c.cell + "'";
        // Ends the test on a mismatch, because the comparison below dereferences c.expected, which
        // must then hold a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << label;
        if (got)
        {
            EXPECT_TRUE(got->Equals(*c.expected)) << label << " gave " << got->ToString();
        }
        EXPECT_EQ(wellFormed, c.wellFormed) << label;
    }
}

// An empty piece is dropped from a list but keeps its slot in an array: "1,,2" becomes two floats,
// "4,,6" becomes 4, 0, 6. An unknown enum name is left out and clears the flag, while its
// neighbours are kept.
TEST(TBLConverterTest, ListsAndArraysSplitAtCommas)
{
    const Lib::Tablora::TBLConverterAOT converter;
    const auto floats = converter.Convert("1,,2", TypeOf<std::vector<float>>());
    ASSERT_TRUE(floats && floats->Is<Engine::ArrayList>());
    EXPECT_THAT(floats->As<Engine::ArrayList>().ToVector(), ElementsAre(Engine::Value(1.0f), Engine::Value(2.0f)));

    bool wellFormed = true;
    const auto kinds = converter.Convert("Bike, Plane,car", TypeOf<std::vector<ETestKind>>(), wellFormed);
    EXPECT_THAT(kinds->As<Engine::ArrayList>().ToVector(),
                ElementsAre(Engine::Value(ETestKind::Bike), Engine::Value(ETestKind::Car)));
    EXPECT_FALSE(wellFormed);

    const auto slots = converter.Convert("4,,6", TypeOf<Engine::IntArray>());
    EXPECT_EQ(slots->As<Engine::IntArray>().Vector(), (std::vector<int32_t>{4, 0, 6}));
}

TEST(TBLJsonTest, FormatJsonIndentsOutsideStrings)
{
    // Each open bracket adds four spaces: "a" at depth 1 sits behind four, the numbers at depth 2
    // behind eight.
    EXPECT_EQ(Lib::Tablora::JsonHelper::FormatJson(R"({"a":[1,2]})"),
              "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
    // Brackets, commas and colons inside strings stay; an escaped quote does not end the string.
    EXPECT_EQ(Lib::Tablora::JsonHelper::FormatJson(R"({"k":"x\"{,:","e":"\\"})"),
              "{\n    \"k\": \"x\\\"{,:\",\n    \"e\": \"\\\\\"\n}");
    // Unbalanced closers never indent below the margin.
    EXPECT_EQ(Lib::Tablora::JsonHelper::FormatJson("]]"), "\n]\n]");
}

// Missing vector parts become 0 and surplus ones are ignored, but a missing colour channel becomes
// 1, so a colour without alpha is opaque.
TEST(BaseTBLTest, ListHelpers)
{
    EXPECT_EQ(BaseTBL::GetVector2({1.5f}), Engine::Vector2(1.5f, 0.0f));
    EXPECT_EQ(BaseTBL::GetVector3({}), Engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(BaseTBL::GetVector3({1, 2, 3, 4}), Engine::Vector3(1, 2, 3));
    // Integer channels are cut to one byte and divided by 255: 256 + 51 = 307 keeps 51, and 51 /
    // 255 = 0.2.
    const Engine::Color fromBytes = BaseTBL::GetColor(std::vector<int32_t>{255, 0, 256 + 51});
    EXPECT_FLOAT_EQ(fromBytes.r, 1.0f);
    EXPECT_FLOAT_EQ(fromBytes.g, 0.0f);
    EXPECT_FLOAT_EQ(fromBytes.b, 0.2f); // low 8 bits
    EXPECT_FLOAT_EQ(fromBytes.a, 1.0f); // missing channel
    const Engine::Color fromFloats = BaseTBL::GetColor(std::vector<float>{0.5f});
    EXPECT_FLOAT_EQ(fromFloats.r, 0.5f);
    EXPECT_FLOAT_EQ(fromFloats.g, 1.0f);
}

class BaseTBLRangeTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(BaseTBLRangeTest, InterpolatesBetweenTheFirstTwo)
{
    EXPECT_EQ(BaseTBL::Range(std::vector<int32_t>{10, 0}, 0.25f), 7); // 7.5 cut toward zero
    EXPECT_EQ(BaseTBL::Range(std::vector<int32_t>{3, 3}, 0.5f), 3);
    // t is capped at 1; without the cap 4.0 would give 40.
    EXPECT_EQ(BaseTBL::Range(std::vector<int32_t>{0, 10}, 4.0f), 10);
    EXPECT_EQ(BaseTBL::Range(std::vector<int32_t>{5}, 0.5f), 5);
    EXPECT_EQ(BaseTBL::Range(std::vector<int32_t>{}, 0.5f), 0);
    // The float overload returns the first value when the second is smaller, whereas the integer
    // one above also interpolates downward from 10 to 0.
    EXPECT_EQ(BaseTBL::Range(std::vector<float>{2, 1}, 0.5f), 2.0f); // not an upward range
    EXPECT_EQ(BaseTBL::Range(std::vector<float>{1, 3}, 0.25f), 1.5f);

    // The seed must be set just before the draw to make it repeatable. From seed 1 the draw is
    // 48271, and a range 2^31 wide cancels the 2^-31 scale, so the result is the draw itself.
    QBTools::Lehmer::SetSeed(1); // a negative t draws 48271 x 2^-31
    EXPECT_FLOAT_EQ(BaseTBL::Range(std::vector<float>{0, 2147483648.0f}, -1.0f), 48271.0f);

    EXPECT_EQ(BaseTBL::Range(static_cast<const std::vector<float>*>(nullptr), 0.5f), 0.0f);
    EXPECT_TRUE(m_Log.Contains("LevelModule.Range() failed - values == null"));
}

class TBLReadTest : public TBLTestBase
{
};

// The two "Rows!" ranges are joined into one sheet, so "bad cells" lands at position 3, behind the
// three rows of the first range. TBL::GetSheet leaves out the row whose Skip is set and gives
// three rows, while the asset itself holds four. Cells may be text or native JSON values, and both
// fill the same typed fields.
TEST_F(TBLReadTest, RowsAreFilledByFieldName)
{
    WriteAsset(Json::parse(R"({
      "Rows!A1:H3": [
        {"Name": "text cells", "Count": "3", "Speed": "0.5", "Flag": "TRUE", "Kind": "bus", "Floats": "1,,2",
         "Kinds": "Bike,Plane,Car"},
        {"Name": "skipped", "Skip": "true", "Count": 9},
        {"Name": "json cells", "Count": 12, "Speed": 1.25, "Flag": true, "Floats": [0.5, 2]}
      ],
      "Rows!A5:H5": [ {"Name": "bad cells", "Count": "x", "Speed": "1,5", "Flag": "1", "Untouched": ""} ],
      "Other": [ {"Name": "not a listed sheet"} ],
      "Keyed": [ {"ID": "alpha", "Value": "1"}, {"ID": "", "Value": "2"} ]
    })"));

    const auto rows = TBL::GetSheet<TestRowTBL>("Rows");
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"text cells", "json cells", "bad cells"}));
    ASSERT_EQ(rows.size(), 3u);

    const TestRowTBL& text = *rows[0];
    EXPECT_EQ(text.Count, 3);
    EXPECT_EQ(text.Speed, 0.5f);
    EXPECT_TRUE(text.Flag);
    EXPECT_EQ(text.Kind, ETestKind::Bus);
    EXPECT_EQ(text.Floats, (std::vector<float>{1, 2}));
    EXPECT_EQ(text.Kinds, (std::vector<ETestKind>{ETestKind::Bike, ETestKind::Car}));
    // A field without a column is left alone and keeps its 7, whereas the empty cell in the last
    // row writes 0.
    EXPECT_EQ(text.Untouched, 7); // no such column

    const TestRowTBL& json = *rows[1];
    EXPECT_EQ(json.Count, 12);
    EXPECT_EQ(json.Speed, 1.25f);
    EXPECT_TRUE(json.Flag);
    EXPECT_EQ(json.Floats, (std::vector<float>{0.5f, 2}));

    const TestRowTBL& bad = *rows[2];
    EXPECT_EQ(bad.Count, 0);
    EXPECT_EQ(bad.Speed, 15.0f);
    EXPECT_FALSE(bad.Flag);
    EXPECT_EQ(bad.Untouched, 0); // empty cell
    // The row number in these messages counts within its own range: "bad cells" is reported as row
    // 0, although its position in the joined sheet is 3.
    EXPECT_TRUE(m_Log.Contains("Cannot read 'x' as Int in 'Rows' row 0 column 'Count'"));
    EXPECT_TRUE(m_Log.Contains("Cannot read '1' as Bool in 'Rows' row 0 column 'Flag'"));
    EXPECT_TRUE(m_Log.Contains("Cannot read 'Bike,Plane,Car' as List<Enum TBLTesting.ETestKind> in 'Rows' row 0"));

    // The asset keeps the skipped row, under its position.
    const Engine::Ptr<TBLAsset> asset = TBL::DataAsset();
    EXPECT_EQ(asset->GetSheet<TestRowTBL>("Rows").size(), 4u);
    // Rows without an id are found by position, given as text or as a number. Position 4 is one
    // past the last row and gives a null pointer.
    EXPECT_EQ(asset->GetFromSheet<TestRowTBL>("1", "Rows")->Name, "skipped");
    EXPECT_EQ(asset->GetFromSheet<TestRowTBL>(3, "Rows")->Name, "bad cells");
    EXPECT_FALSE(asset->GetFromSheet<TestRowTBL>(4, "Rows"));

    // Rows keyed by their id, or by position when the id is empty.
    EXPECT_EQ(asset->GetFromSheet<KeyedTBL>("alpha", "Keyed")->Value, 1);
    EXPECT_EQ(asset->GetFromSheet<KeyedTBL>("1", "Keyed")->Value, 2);
    EXPECT_FALSE(asset->GetFromSheet<KeyedTBL>("beta", "Keyed"));
    EXPECT_TRUE(m_Log.Contains("[TBLAsset] GetFromSheet : Cannot to find key 'beta' in sheet 'Keyed' ..."));

    // Unlisted sheets are not read.
    EXPECT_TRUE(TBL::GetSheet<TestRowTBL>("Other").empty());
    EXPECT_TRUE(m_Log.Contains("[TBLAsset] GetSheet : Cannot to find 'Other' in cached data ..."));
    // The request joins sheet:dimension pairs of the listed sheets, so "Other" is missing although
    // the file carries rows for it.
    EXPECT_EQ(asset->RequestData(), "Rows:Rows,Keyed:Columns");
}

// No asset is written here; the three accesses that follow share a single warning.
TEST_F(TBLReadTest, AMissingAssetGivesEmptySheetsOnce)
{
    EXPECT_FALSE(TBL::Initialized());
    EXPECT_TRUE(TBL::GetSheet<TestRowTBL>("Rows").empty());
    EXPECT_FALSE(TBL::PullData());
    EXPECT_EQ(m_Log.Count("TBL file not found, please check if ManagersInitializer exist in the scene"), 1);

    // The failed load has already fixed the path, even though Initialized() answered false above.
    TBL::SetTBLPath("Elsewhere/TBL");
    EXPECT_EQ(TBL::TBLPath(), "Tablora/TBL");
    EXPECT_TRUE(m_Log.Contains("TBLManager.SetTBLPath() failed because it has already been initialized"));
}

TEST_F(TBLReadTest, AnotherAssetPathBeforeFirstUse)
{
    Json asset = {{"_sheets", SheetList()}, {"_versionId", "v1"}, {"_cachedJsonData", {{"Rows", {{{"Name", "x"}}}}}}};
    m_Content.Write("Resources/Elsewhere/Data.json", asset.dump());
    // The path is relative to Resources, without extension, and must be set before SheetNames()
    // makes the first access, since a later call is refused.
    TBL::SetTBLPath("Elsewhere/Data");
    EXPECT_EQ(SheetNames(), std::vector<std::string>{"x"});
}

// Each broken file logs its own reason and is then reported as not found as well, just like a
// missing asset.
TEST_F(TBLReadTest, BadAssetsAreRefusedWithAReason)
{
    const struct
    {
        std::string file;
        std::string reason;
    } cases[] = {
        {"not json", "[TBLAsset] Cannot read the sheet-data asset 'TBL' - "},
        {"[1]", "the file is not a JSON object"},
        {R"({"_sheets": {}})", "'_sheets' must be an array"},
        {R"({"_sheets": [{"_sheetName": "Rows", "_majorDimension": "Diagonal"}]})",
         "'_majorDimension' must be \"Rows\" or \"Columns\""},
        {R"({"_cachedJsonData": 3})", "'_cachedJsonData' must be an object or a string of JSON text"},
    };
    for (const auto& c : cases)
    {
        // Without a fresh load and an empty log, lines from the previous case could satisfy the
        // checks below.
        Reset();
        m_Log.Clear();
        m_Content.Write("Resources/Tablora/TBL.json", c.file);
        EXPECT_FALSE(TBL::Initialized()) << c.file;
        EXPECT_TRUE(m_Log.Contains(c.reason)) << c.file;
        EXPECT_TRUE(m_Log.Contains("TBL file not found")) << c.file;
    }
}

// The tables may be an object or, as here, a string whose text is itself JSON. "Rows" has data but
// names an unregistered row class, which costs only that sheet.
TEST_F(TBLReadTest, ShippedTablesMayBeJsonText)
{
    Json asset = {{"_sheets", Json::array({{{"_sheetName", "Rows"}, {"_targetClass", "NoSuchTBL"}},
                                           {{"_sheetName", "Keyed"}, {"_targetClass", "TBLTesting.KeyedTBL"}}})},
                  {"_versionId", "v1"},
                  {"_cachedJsonData", R"({"Rows": [{"Name": "a"}], "Keyed": [{"ID": "k", "Value": 5}]})"}};
    m_Content.Write("Resources/Tablora/TBL.json", asset.dump());
    // A sheet whose row class is unknown is not read; the others are.
    EXPECT_TRUE(TBL::GetSheet<TestRowTBL>("Rows").empty());
    EXPECT_TRUE(m_Log.Contains("'NoSuchTBL' of sheet 'Rows' is no registered row class"));
    ASSERT_EQ(TBL::GetSheet<KeyedTBL>("Keyed").size(), 1u);
    EXPECT_EQ(TBL::GetSheet<KeyedTBL>("Keyed")[0]->Value, 5);
}

TEST_F(TBLReadTest, CallbacksRegisterInTheListRecordedLast)
{
    int calls = 0;
    const TBL::PullSuccessDlg callback(&calls, [&calls] { ++calls; });
    EXPECT_FALSE(TBL::IsRegisteredOnPullSuccess(callback));
    // The flag picks the list, true for rows and false for listeners. A separate record names the
    // list used last, and unregistering looks only there.
    TBL::RegisterOnPullSuccess(callback, true);
    TBL::RegisterOnPullSuccess(callback, false); // in both lists now, recorded as a listener
    TBL::UnregisterOnPullSuccess(callback);      // leaves the listeners
    EXPECT_TRUE(TBL::IsRegisteredOnPullSuccess(callback));
    TBL::UnregisterOnPullSuccess(callback); // the record still names the listeners: the row list keeps it
    EXPECT_TRUE(TBL::IsRegisteredOnPullSuccess(callback));
    TBL::RegisterOnPullSuccess(callback, true);
    TBL::UnregisterOnPullSuccess(callback);
    TBL::UnregisterOnPullSuccess(callback);
    EXPECT_FALSE(TBL::IsRegisteredOnPullSuccess(callback));
    TBL::UnregisterOnPullSuccess(TBL::PullSuccessDlg([] {})); // never registered: nothing
    EXPECT_EQ(calls, 0);
}

class TBLCacheTest : public TBLTestBase
{
protected:
    // The nested braces build {"Rows": [{"Name": name}]}, an object of sheets whose one sheet is
    // an array with one row.
    static Json Tables(const std::string& name) { return {{"Rows", {{{"Name", name}}}}}; }
};

// With no cache present, the first access uses the shipped tables and copies them out, the tables
// as UTF-16 and the version id as plain bytes.
TEST_F(TBLCacheTest, AFirstStartSeedsTheCacheInUtf16)
{
    WriteAsset({{"Rows", {{{"Name", "Caf\xC3\xA9"}}}}}, "v1");
    EXPECT_EQ(SheetNames(), std::vector<std::string>{"Caf\xC3\xA9"});

    const std::string bytes = ReadCache("TBL.bin");
    const std::string& shipped = TBL::DataAsset()->CachedJsonData();
    EXPECT_EQ(bytes, Engine::Text::ToUtf16LE(shipped));
    EXPECT_EQ(bytes.substr(0, 2), std::string("{\0", 2)); // no byte-order mark
    // The accented letter is C3 A9 in UTF-8 but code point U+00E9, stored low byte first as E9 00.
    EXPECT_NE(bytes.find(std::string("\xE9\0", 2)), std::string::npos);
    EXPECT_EQ(ReadCache("Version.bin"), "v1");
}

TEST_F(TBLCacheTest, TheVersionIdDecidesBetweenCacheAndShippedTables)
{
    const std::string cached = Tables("cached").dump();
    const struct
    {
        std::string cacheJson;
        std::string cacheVersion;
        std::string rowInUse;
        std::string versionAfter;
        // False means that TBL.bin must afterwards equal the shipped text. The empty cache is the
        // special case: shipped rows are in use, yet nothing is written over it.
        bool cacheKept;
    } cases[] = {
        {cached, "v1", "cached", "v1", true},      // same build: the cache is in use
        {cached, "v0", "shipped", "v1", false},    // another build: reseeded
        {"{broken", "v1", "shipped", "v1", false}, // unreadable: reseeded
        {"", "v1", "shipped", "v1", true},         // empty cache: ignored
    };
    for (const auto& c : cases)
    {
        Reset();
        m_Log.Clear();
        WriteCache(c.cacheJson, c.cacheVersion);
        WriteAsset(Tables("shipped"), "v1");
        // SheetNames() triggers the load that may rewrite the cache, so the files are checked only
        // after it.
        EXPECT_EQ(SheetNames(), std::vector<std::string>{c.rowInUse}) << c.cacheJson << " " << c.cacheVersion;
        EXPECT_EQ(ReadCache("Version.bin"), c.versionAfter);
        EXPECT_EQ(CachedJson(), c.cacheKept ? c.cacheJson : TBL::DataAsset()->CachedJsonData());
    }
}

// A cache is taken sheet by sheet: what it holds replaces the shipped sheet, what it lacks (or holds without one valid
// row) keeps the shipped one.
TEST_F(TBLCacheTest, ACacheOfSomeSheetsKeepsTheShippedOthers)
{
    const Json shipped = {{"Rows", {{{"Name", "shipped"}}}}, {"Keyed", {{{"ID", "s"}, {"Value", "1"}}}}};
    const struct
    {
        Json cache;
        std::string rows;
        std::string keyed;
        // Null means the log is not checked. An empty array and an array of non-objects both count
        // as holding no valid row.
        const char* warning;
    } cases[] = {
        {{{"Keyed", {{{"ID", "c"}, {"Value", "2"}}}}}, "shipped", "c", nullptr},
        {{{"Rows", {{{"Name", "cached"}}}}}, "cached", "s", nullptr},
        {{{"Rows", Json::array()}, {"Keyed", {{{"ID", "c"}}}}}, "shipped", "c", "The sheet 'Rows' holds no valid row"},
        {{{"Rows", {1, "x"}}, {"Keyed", {{{"ID", "c"}}}}}, "shipped", "c", "The sheet 'Rows' holds no valid row"},
    };
    for (const auto& c : cases)
    {
        Reset();
        m_Log.Clear();
        WriteCache(c.cache.dump(), "v1");
        WriteAsset(shipped, "v1");
        EXPECT_EQ(SheetNames(), std::vector<std::string>{c.rows}) << c.cache.dump();
        ASSERT_EQ(TBL::GetSheet<KeyedTBL>("Keyed").size(), 1u) << c.cache.dump();
        EXPECT_EQ(TBL::GetSheet<KeyedTBL>("Keyed")[0]->ID, c.keyed) << c.cache.dump();
        if (c.warning)
        {
            EXPECT_TRUE(m_Log.Contains(c.warning)) << c.cache.dump();
        }
        EXPECT_EQ(CachedJson(), c.cache.dump()) << "the cache itself stays as it was";
    }
}

// The version id ties a cache to its build, so with an empty id no tables are written and the
// shipped ones are used.
TEST_F(TBLCacheTest, NoVersionIdMeansNoCache)
{
    WriteAsset(Tables("shipped"), "");
    EXPECT_EQ(SheetNames(), std::vector<std::string>{"shipped"});
    EXPECT_TRUE(m_Log.Contains("Failed to convert save to JSON file"));
    EXPECT_EQ(ReadCache("TBL.bin"), "<missing>");
}

TEST_F(TBLCacheTest, TheEditorAndConsolesKeepNoCache)
{
    for (const bool editor : {true, false})
    {
        Reset();
        Engine::Application::SetIsEditor(editor);
        Engine::Application::SetPlatform(editor ? Engine::RuntimePlatform::LinuxEditor
                                                : Engine::RuntimePlatform::Switch);
        // The ids differ on purpose: a player would reseed and leave "v2", so "v1" below shows
        // that nothing was written. The row name alone could not show it, since shipped rows win
        // either way.
        WriteCache(Tables("cached").dump(), "v1");
        WriteAsset(Tables("shipped"), "v2");
        EXPECT_EQ(SheetNames(), std::vector<std::string>{"shipped"});
        EXPECT_EQ(ReadCache("Version.bin"), "v1");
    }
    // Both settings are static and outlast the test, so they are put back to a Linux player here.
    Engine::Application::SetIsEditor(false);
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
}

} // namespace
