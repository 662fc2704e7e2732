/*
 * Gives the sheet-data tests two row classes, a temporary content folder and a fresh start. The
 * constructor registers the classes by name, points the application at the folder and resets the
 * shared tables. A test then writes a shipped asset, and a cache if it needs one, before it first
 * reads a sheet. Calling Reset in the middle of a test works like a restart: what was loaded is
 * gone and the files stay.
 */
#pragma once
// Row classes and a content folder of their own for the sheet-data tests.

#include "framework/data/sheets/BaseTBL.h"
#include "framework/data/sheets/TBL.h"
#include "framework/data/sheets/TBLFetchRequest.h"

#include "engine/base/Enum.h"
#include "engine/base/Text.h"
#include "engine/base/TypeRegistry.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "framework/data/files/IO.h"
#include "tests/support/TestEnvironment.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace TBLTesting
{

QB_ENUM(ETestKind, int, Bike = 0, Car = 1, Bus = 2)

class TestRowTBL : public QBTools::BaseTBL
{
public:
    // These starting values are what a row keeps for a column that its sheet does not have.
    int32_t Count = 0;
    float Speed = 0;
    bool Flag = false;
    std::string Name;
    ETestKind Kind = ETestKind::Bike;
    std::vector<float> Floats;
    std::vector<ETestKind> Kinds;
    // Not in any sheet: keeps this value.
    int32_t Untouched = 7;
};

class KeyedTBL : public QBTools::BaseTBL
{
public:
    std::string ID;
    int32_t Value = 0;
};

using Json = nlohmann::ordered_json;

class TBLTestBase : public QuorvaneTest::TestEnvironment
{
protected:
    TBLTestBase()
    {
        // A sheet names its row class and its columns as text, so both must be registered under
        // these names before a sheet is read.
        Engine::TypeRegistry::Register<TestRowTBL, QBTools::BaseTBL>("TBLTesting.TestRowTBL")
            .Field("Count", &TestRowTBL::Count)
            .Field("Speed", &TestRowTBL::Speed)
            .Field("Flag", &TestRowTBL::Flag)
            .Field("Name", &TestRowTBL::Name)
            .Field("Kind", &TestRowTBL::Kind)
            .Field("Floats", &TestRowTBL::Floats)
            .Field("Kinds", &TestRowTBL::Kinds)
            .Field("Untouched", &TestRowTBL::Untouched);
        Engine::TypeRegistry::Register<KeyedTBL, QBTools::BaseTBL>("TBLTesting.KeyedTBL")
            .Field("ID", &KeyedTBL::ID)
            .Field("Value", &KeyedTBL::Value);
        // The path is set before Reset, so whatever is loaded afterwards comes from the temporary
        // folder.
        Engine::Application::SetContentPath(m_Content.Path());
        Reset();
    }
    // The body runs before m_Content is destroyed, so the tables are dropped while their folder
    // still exists.
    ~TBLTestBase() override { Reset(); }

    // Request settings go too: time-outs set before this call have to be set again after it.
    static void Reset()
    {
        QBTools::TBL::ResetForTests();
        Lib::Tablora::TBLFetchRequest::ResetForTests();
        Engine::Resources::ResetForTests();
    }

    // The sheet list of every test asset: "Rows" read as TestRowTBL, "Keyed" (by columns) as KeyedTBL.
    static Json SheetList()
    {
        // "Rows" gives the full class name and "Keyed" the short one; both find their class.
        // "Rows" also leaves out the dimension, which then counts as rows.
        return Json::array({{{"_sheetName", "Rows"}, {"_targetClass", "TBLTesting.TestRowTBL"}},
                            {{"_sheetName", "Keyed"}, {"_targetClass", "KeyedTBL"}, {"_majorDimension", "Columns"}}});
    }

    // Writes content/Resources/Tablora/TBL.json with these shipped tables.
    void WriteAsset(const Json& tables, const std::string& versionId = "v1",
                    const std::string& serverUrl = "http://127.0.0.1:1/")
    {
        // This changes the file alone. Tables that are already loaded do not see it until a Reset.
        Json asset = {{"_serverURL", serverUrl},
                      {"_spreadsheetId", "sheet id"},
                      {"_sheets", SheetList()},
                      {"_versionId", versionId},
                      {"_cachedJsonData", tables}};
        m_Content.Write("Resources/Tablora/TBL.json", asset.dump(2));
    }

    static std::string CachePath(const std::string& file) { return QBTools::IO::DataPath() + "/TBL/" + file; }
    static std::string ReadCache(const std::string& file)
    {
        return Engine::FileSystem::ReadFile(CachePath(file)).value_or("<missing>");
    }
    // The cache file "TBL.bin" as text.
    static std::string CachedJson() { return Engine::Text::FromUtf16LE(ReadCache("TBL.bin")); }
    static void WriteCache(const std::string& json, const std::string& versionId)
    {
        // The folder may not exist yet. The tables are stored as UTF-16LE, the form CachedJson
        // decodes, and the version as plain text beside them.
        Engine::FileSystem::CreateDirectories(QBTools::IO::DataPath() + "/TBL");
        Engine::FileSystem::WriteFileAtomic(CachePath("TBL.bin"), Engine::Text::ToUtf16LE(json));
        Engine::FileSystem::WriteFileAtomic(CachePath("Version.bin"), versionId);
    }

    // Keeps the order of the rows, so a test can compare the order as well as the names.
    static std::vector<std::string> Names(const std::vector<Engine::Ptr<TestRowTBL>>& rows)
    {
        std::vector<std::string> names;
        for (const auto& row : rows)
            names.push_back(row->Name);
        return names;
    }
    static std::vector<std::string> SheetNames() { return Names(QBTools::TBL::GetSheet<TestRowTBL>("Rows")); }

    // Lives as long as the fixture, so the content path stays valid for the whole test.
    QuorvaneTest::TempDir m_Content;
};

} // namespace TBLTesting
