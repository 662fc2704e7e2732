// The whole game from the launch scene on the shipped content, with scripted touches: the map menu, the tutorial map
// Basilique (its strip paged to Ok, every objective found, its end popup validated), then Calanques to its end, where
// a find before the last reaches the next map's threshold and opens the unlock popup; then quit, and the saves hold
// what was played.

#include "tests/game/endtoend/EndToEndFixture.h"

#include "framework/data/localization/Localization.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"

#include <gmock/gmock.h>

namespace EndToEndTests
{

using QuorvaneTest::MapPlay;
using VUDaza::LevelDesignTBL;
using VUDaza::Const::EMap;
using VUDaza::Const::EMapState;

class EndToEndTest : public EndToEndFixture
{
protected:
    void SetUp() override
    {
        for (const char* scene : {"Scenes/Basilique.json", "Scenes/Calanques.json"})
            if (ShippedFile(scene).empty()) GTEST_SKIP() << "no shipped " << scene << " yet";
        if (ShippedFile("Scenes/MapMenu.json").find("VUDaza.InteractiveMapSelector") == std::string::npos)
            GTEST_SKIP() << "no map icons in the shipped map menu yet";
    }

    // A global entry of the progression save file: its "Value" (the file keeps a revision beside each).
    static json Entry(const json& save, const char* key)
    {
        const json entry = save.value(key, json());
        return entry.is_object() && entry.contains("Value") ? entry["Value"] : entry;
    }
    // The map's table in the save file.
    static json MapTable(const json& save, EMap map)
    {
        return Entry(save, "Maps").value(Engine::EnumName(map), json::object());
    }
    // A flag as the file keeps it: true or 1.
    static bool Flag(const json& value) { return value == true || value == 1; }
    // A map state as the file keeps it: by number or by member name.
    static bool HasState(const json& table, EMapState state)
    {
        const json value = table.value("MapState", json());
        return value == static_cast<int>(state) || value == Engine::EnumName(state);
    }
};

TEST_F(EndToEndTest, TheTutorialThenCalanquesToTheirEndsAndTheSavesHoldThem)
{
    QuorvaneTest::FirstGame game;
    ASSERT_TRUE(QuorvaneTest::PlayFirstGame(*m_Driver, game)) << m_Driver->Error();
    const MapPlay& basilique = game.basilique;
    const MapPlay& calanques = game.calanques;
    EXPECT_EQ(basilique.endText, QBTools::Localization::GetLocalizedText(std::string_view("YouFoundThemAll_Tutorial")));
    EXPECT_GT(basilique.finds, 0);
    EXPECT_TRUE(basilique.unlocks.empty()) << "the tutorial counts no find";

    // Calanques: the unlock popup before the last find, at the next map's threshold exactly.
    ASSERT_FALSE(calanques.unlocks.empty()) << "no unlock popup on Calanques";
    const MapPlay::Unlock& unlock = calanques.unlocks.front();
    EXPECT_LT(unlock.finds, calanques.finds) << "it opens before the last find";
    const auto next = LevelDesignTBL::GetLevel(EMap::BrellacStreet);
    ASSERT_TRUE(next);
    EXPECT_TRUE((unlock.characters == next->UnlockCharacterCount && unlock.gestures >= next->UnlockGestureCount) ||
                (unlock.gestures == next->UnlockGestureCount && unlock.characters >= next->UnlockCharacterCount))
        << "counters " << unlock.characters << " / " << unlock.gestures << ", threshold " << next->UnlockCharacterCount
        << " / " << next->UnlockGestureCount;
    EXPECT_FALSE(calanques.endText.empty());

    // Quit at Calanques' end popup; the quit writes the saves.
    const int characters = VUDaza::ProgressionSave::UnlockedObjectiveCount();
    const int gestures = VUDaza::ProgressionSave::UnlockedEcoCount();
    m_Player->Quit();

    const json save = SaveJson("Progression.json");
    ASSERT_TRUE(save.is_object()) << "the progression save is written";
    EXPECT_TRUE(Flag(Entry(save, "TutorialEnded")));
    for (const EMap map : {EMap::Basilique, EMap::Calanques})
        EXPECT_TRUE(HasState(MapTable(save, map), EMapState::EndedOnce)) << MapTable(save, map).dump();
    for (const EMap map : {EMap::Basilique, EMap::Calanques})
    {
        SCOPED_TRACE(Engine::EnumName(map));
        const json table = MapTable(save, map);
        EXPECT_GT(table.value("BestTime", 0.0), 0.0);
        const json details = table.value("Objectives", json::object()).value("ObjectivesDetails", json::object());
        ASSERT_FALSE(details.empty());
        for (const auto& [name, objective] : details.items())
            EXPECT_TRUE(Flag(objective.value("Found", json()))) << name;
    }
    // The counters: the tutorial's finds count nothing, Calanques' count all.
    EXPECT_EQ(Entry(save, "ObjCount"), characters);
    EXPECT_EQ(Entry(save, "EcoCount"), gestures);
    EXPECT_GT(characters + gestures, 0);
    // The announced maps are unlocked.
    const json announced = Entry(save, "UnlockedMapsAnouncement");
    EXPECT_THAT(announced.dump(), testing::HasSubstr("BrellacStreet"));
    for (const auto& map : announced)
    {
        EMap parsed = EMap::Count;
        if (map.is_string()) Engine::EnumTryParse<EMap>(map.get<std::string>(), false, parsed);
        if (map.is_number()) parsed = static_cast<EMap>(map.get<int>());
        if (parsed == EMap::MapMenu || parsed == EMap::Count) continue;
        EXPECT_TRUE(MapTable(save, parsed).contains("UL")) << Engine::EnumName(parsed) << " announced, not unlocked";
    }
}

} // namespace EndToEndTests
