/*
 * Checks the tuning table classes against two kinds of data: the shipped TBL.json, and small
 * inline sheets handed over by UseSheets or by a loopback server. The first test compares the raw
 * JSON with the reflected fields of the row classes, without loading any row; the others call
 * CreateCoreSystems and then read through the classes themselves. Those classes keep their rows in
 * static state, so what a check sees depends on which sheets were supplied and which class was
 * read before it.
 */
#include "engine/base/TypeRegistry.h"
#include "engine/io/FileSystem.h"
#include "tests/game/data/GameDataFixture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gmock/gmock.h>

#include <set>

namespace GameDataTests
{

using nlohmann::json;
using testing::ElementsAre;
using VUDaza::CameraTBL;
using VUDaza::EcoGestureTBL;
using VUDaza::LevelDesignTBL;
using VUDaza::MapMenuSoundifierTBL;
using VUDaza::MonetizationTBL;
using VUDaza::SettingsTBL;
using VUDaza::SoundVolumeTBL;
using VUDaza::Const::EEcoCitizenGesture;
using VUDaza::Const::EMap;

class TuningSheetsTest : public GameDataFixture
{
protected:
    // Reads the file straight from the source tree, past the table classes. A missing file becomes
    // an empty text, and parsing with exceptions off turns empty or malformed text into a
    // discarded value, so the caller's is_object check catches both cases.
    static json ShippedAsset()
    {
        const auto text =
            Engine::FileSystem::ReadFile(QuorvaneTest::SourceContentPath() + "/Resources/Tablora/TBL.json");
        return json::parse(text.value_or(""), nullptr, false);
    }
};

TEST_F(TuningSheetsTest, TheShippedSheetsFillEveryColumnOfEveryRowClass)
{
    const json asset = ShippedAsset();
    ASSERT_TRUE(asset.is_object());
    std::set<std::string> sheets;
    for (const json& desc : asset["_sheets"])
    {
        const std::string sheet = desc["_sheetName"];
        sheets.insert(sheet);
        // The class name comes from the sheet's own description, so a row class that is renamed or
        // not registered stops the test here, before any column is compared.
        const Engine::TypeInfo* type = Engine::TypeRegistry::Find(desc["_targetClass"].get<std::string>());
        ASSERT_TRUE(type) << sheet;
        std::set<std::string> columns;
        // The field Skip is left out of the expected columns. As the comparison below is exact, a
        // shipped row that did carry a Skip cell would fail.
        for (const Engine::FieldInfo* field : type->AllFields())
            if (field->name != "Skip") columns.insert(field->name);
        const json& rows = asset["_cachedJsonData"][sheet];
        ASSERT_FALSE(rows.empty()) << sheet;
        for (const json& row : rows)
        {
            // Cells are collected per row because JSON rows are independent objects: one row can
            // lack a cell its neighbours have. Set equality catches both a field without a cell
            // and a cell without a field.
            std::set<std::string> cells;
            for (const auto& [name, cell] : row.items())
                cells.insert(name);
            EXPECT_EQ(cells, columns) << sheet;
        }
    }
    // Pins the seven sheet names, so the loop above cannot pass by running over an empty or
    // shortened list.
    EXPECT_EQ(sheets, (std::set<std::string>{"LevelDesign", "Monetization", "Settings", "SoundVolume",
                                             "MapMenuSoundifier", "Camera", "EcoGesture"}));
}

TEST_F(TuningSheetsTest, TheShippedSheetsReadIntoEveryRowClassWithoutAnErrorLine)
{
    CreateCoreSystems();
    LevelDesignTBL::Init();
    EcoGestureTBL::Init();
    SoundVolumeTBL::Init();
    ASSERT_TRUE(CameraTBL::Instance());
    ASSERT_TRUE(MapMenuSoundifierTBL::Instance());
    ASSERT_TRUE(MonetizationTBL::Instance());
    ASSERT_TRUE(SettingsTBL::Instance());

    // The log is scanned only after all seven classes have read their sheets, so a complaint
    // raised by any of them is included.
    for (const QuorvaneTest::CapturedLine& line : m_Log.Lines())
        EXPECT_LT(line.level, Engine::LogLevel::Warning) << line.text;
    EXPECT_EQ(LevelDesignTBL::s_MapToLevelDesign().size(), 12u);
    // Comparing with the full enum list demands that the sheet names every gesture once and in
    // enum order; the closing Count member is no gesture and is dropped first.
    std::vector<EEcoCitizenGesture> everyGesture = Engine::EnumValues<EEcoCitizenGesture>();
    everyGesture.pop_back(); // Count
    EXPECT_EQ(EcoGestureTBL::s_Gestures(), everyGesture);
    EXPECT_EQ(SoundVolumeTBL::s_SoundNameToVolume()->size(), 8u);
    EXPECT_EQ(CameraTBL::Instance()->SnifferMoveMus.size(), 3u);
    EXPECT_FALSE(MapMenuSoundifierTBL::Instance()->Characters.empty());
    EXPECT_EQ(SettingsTBL::Instance()->FillerColorFirstPlay.size(), 4u);
}

TEST_F(TuningSheetsTest, TheShippedLevelDesignOpensTheMapsInTheirOrder)
{
    CreateCoreSystems();
    // These carry the thresholds of the previous map. Equal neighbours are allowed, but a later
    // map may not open at a lower count than an earlier one.
    int characters = 0;
    int gestures = 0;
    for (int i = 0; i < LevelDesignTBL::c_MapCount; ++i)
    {
        const auto map = static_cast<EMap>(i);
        const Engine::Ptr<LevelDesignTBL> row = LevelDesignTBL::GetLevel(map);
        ASSERT_TRUE(row) << Engine::EnumName(map);
        EXPECT_EQ(LevelDesignTBL::GetLevelIndex(map), i);
        EXPECT_GE(row->UnlockCharacterCount, characters) << Engine::EnumName(map);
        EXPECT_GE(row->UnlockGestureCount, gestures) << Engine::EnumName(map);
        characters = row->UnlockCharacterCount;
        gestures = row->UnlockGestureCount;
        EXPECT_FALSE(row->CheatOnly);
        ASSERT_EQ(row->OrthoSizeBounds.size(), 2u);
        EXPECT_LT(row->OrthoSizeBounds[0], row->OrthoSizeBounds[1]);
    }
    EXPECT_TRUE(LevelDesignTBL::IsTutorial(EMap::Basilique));
    EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Basilique)) << "open from the start";
    EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Calanques)) << "the tutorial's finds raise no counter";
    EXPECT_TRUE(LevelDesignTBL::CanDisplayAirportVoucher(EMap::Airport));

    // Every locked map is announced once as the counters climb one find at a time.
    std::set<EMap> announced;
    // 200 steps raise the objective counter 200 times and, as step 0 counts too, the gesture
    // counter 50 times. That has to be enough to pass the thresholds of every locked map; higher
    // thresholds in the sheet may need more steps.
    for (int step = 0; step < 200; ++step)
    {
        VUDaza::ProgressionSave::AddUnlockedObjectiveCount();
        if (step % 4 == 0) VUDaza::ProgressionSave::AddUnlockedEcoCount();
        for (const EMap map : LevelDesignTBL::GetRecentlyUnlockedMaps())
            EXPECT_TRUE(announced.insert(map).second) << Engine::EnumName(map);
    }
    // The shipped sheet has 12 maps, and 12 - 3 = 9 of them get announced.
    EXPECT_EQ(announced.size(), 9u) << "every map but the map menu, the tutorial and Calanques (open at once)";
}

TEST_F(TuningSheetsTest, SingleRowSheetsKeepTheirRowWhenAFetchFindsNone)
{
    CreateCoreSystems();
    UseSheets(R"({"Camera": [{"SnifferMoveMus": "0.2,0.4,0.6"}],
                  "Settings": [{"FillerColorFirstPlay": "255,0,0", "FillerColorReplay": "0,0,255,128"}]})");
    const Engine::Ptr<CameraTBL> camera = CameraTBL::Instance();
    struct Case
    {
        int objectives;
        float mu;
    };
    // The count wraps around the three-entry list: 4 lands on index 1 (0.4) and 5 on index 2
    // (0.6), where clamping would give 0.6 for both. -1 wraps to the last entry; a plain C++
    // remainder would give the invalid index -1.
    for (const Case& c : {Case{0, 0.2f}, Case{4, 0.4f}, Case{5, 0.6f}, Case{-1, 0.6f}})
        EXPECT_EQ(camera->GetSnifferMu(c.objectives), c.mu) << c.objectives;
    EXPECT_EQ(CameraTBL().GetSnifferMu(3), 0.5f) << "no list";

    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    // Channels are 0 to 255 in the sheet and 0 to 1 in the colour. Three numbers give an alpha of
    // 1; a fourth one sets it, here 128 / 255, about 0.5.
    EXPECT_EQ(settings->GetFillerColor(true), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(settings->GetFillerColor(false), Engine::Color(0, 0, 1, 128.0f / 255));

    // The new data has neither a Camera nor a Settings sheet. Comparing the pointers shows that
    // the very same rows survive, not equal copies.
    UseSheets(R"({"LevelDesign": []})");
    EXPECT_EQ(CameraTBL::Instance(), camera);
    EXPECT_EQ(SettingsTBL::Instance(), settings);
    // Once the kept row is dropped, the class can only go by the current sheets, and these have no
    // Camera row.
    CameraTBL::ResetForTests();
    EXPECT_FALSE(CameraTBL::Instance()) << "a sheet without rows: no instance";
}

TEST_F(TuningSheetsTest, GesturesAreDistinctInSheetOrderAndVolumesDefaultToOne)
{
    CreateCoreSystems();
    // The input mixes the cases to tolerate: "bus" in lower case, Bike listed twice, and a volume
    // written as a string. The repeat is dropped, which leaves three gestures.
    UseSheets(R"({"EcoGesture": [{"Gesture": "Bike"}, {"Gesture": "bus"}, {"Gesture": "Bike"}, {"Gesture": "Car"}],
                  "SoundVolume": [{"Fire": 0.25, "Bin": "0.5"}]})");
    EXPECT_THAT(EcoGestureTBL::s_Gestures(),
                ElementsAre(EEcoCitizenGesture::Bike, EEcoCitizenGesture::Bus, EEcoCitizenGesture::Car));
    // Unlike the camera list, this index does not wrap: 3 is one past the end and -1 lies before
    // the start, and both give Count, which stands for no gesture.
    for (const auto& [index, gesture] :
         {std::pair{0, EEcoCitizenGesture::Bike}, std::pair{2, EEcoCitizenGesture::Car},
          std::pair{3, EEcoCitizenGesture::Count}, std::pair{-1, EEcoCitizenGesture::Count}})
        EXPECT_EQ(EcoGestureTBL::GetGesture(index), gesture) << index;

    EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Fire"), 0.25f);
    EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Bin"), 0.5f);
    EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Poo"), 0.0f) << "a column missing from the sheet reads 0";
    EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Clic"), 1.0f) << "not a column";
    // In contrast to the single-row classes, the old volumes are not kept when the sheet
    // disappears: Fire goes from 0.25 back to 1.
    UseSheets(R"({"LevelDesign": []})");
    EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Fire"), 1.0f) << "no row: every coefficient is 1";
}

TEST_F(TuningSheetsTest, APullRefreshesTheRowClassesBeforeTheOtherListeners)
{
    CreateCoreSystems();
    // Both classes have read their rows before the pull, so a listener that ran ahead of their
    // refresh would see the old values.
    LevelDesignTBL::Init();
    ASSERT_TRUE(SettingsTBL::Instance());
    QuorvaneTest::LoopbackHttpServer server;
    server.Answer("/getSheets", 200,
                  R"({"Settings": [{"AirportVoucherUnlockCount": 3}],
                      "LevelDesign": [{"Map": "Calanques", "UnlockCharacterCount": 42}]})");
    ASSERT_TRUE(server.Start());
    QBTools::TBL::DataAsset()->SetServerURL(server.BaseUrl());

    // -1 matches neither expected value, so a listener that never ran fails the checks.
    int voucher = -1;
    int threshold = -1;
    QBTools::TBL::RegisterOnPullSuccess(
        QBTools::TBL::PullSuccessDlg(this,
                                     [&]
                                     {
                                         // The rows are read inside the listener, not after the
                                         // pull, because the order of refresh and notification is
                                         // what is being tested.
                                         voucher = SettingsTBL::Instance()->AirportVoucherUnlockCount;
                                         threshold = LevelDesignTBL::GetLevel(EMap::Calanques)->UnlockCharacterCount;
                                     }),
        false);
    ASSERT_TRUE(QBTools::TBL::PullData());
    EXPECT_EQ(voucher, 3);
    EXPECT_EQ(threshold, 42);
    EXPECT_FALSE(LevelDesignTBL::GetLevel(EMap::Basilique)) << "the rows of the reply only";
}

} // namespace GameDataTests
