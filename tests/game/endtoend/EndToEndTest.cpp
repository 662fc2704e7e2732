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

class EndToEndTest : public EndToEndFixture
{
protected:
    void SetUp() override
    {
        for (const char* scene : {"Scenes/Basilique.json", "Scenes/Calanques.json"})
            if (ShippedFile(scene).empty()) GTEST_SKIP() << "no shipped " << scene << " yet";
    }

    // The map's table in the progression save file.
    static const json& MapTable(const json& save, EMap map)
    {
        static const json none = json::object();
        const json* maps = save.contains("Maps") ? &save["Maps"] : nullptr;
        const std::string name = Engine::EnumName(map);
        return maps && maps->contains(name) ? (*maps)[name] : none;
    }
    // A map state as the file keeps it: by member name or by number.
    static bool HasState(const json& table, const char* state, int number)
    {
        const json value = table.value("MapState", json());
        return value == state || value == number;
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
    EXPECT_EQ(save.value("TutorialEnded", false), true);
    EXPECT_TRUE(HasState(MapTable(save, EMap::Basilique), "EndedOnce", 1)) << MapTable(save, EMap::Basilique).dump();
    EXPECT_TRUE(HasState(MapTable(save, EMap::Calanques), "EndedOnce", 1)) << MapTable(save, EMap::Calanques).dump();
    for (const EMap map : {EMap::Basilique, EMap::Calanques})
    {
        SCOPED_TRACE(Engine::EnumName(map));
        const json& table = MapTable(save, map);
        EXPECT_GT(table.value("BestTime", 0.0), 0.0);
        const json details = table.value("Objectives", json::object()).value("ObjectivesDetails", json::object());
        ASSERT_FALSE(details.empty());
        for (const auto& [name, objective] : details.items())
            EXPECT_EQ(objective.value("Found", false), true) << name;
    }
    // The counters: the tutorial's finds count nothing, Calanques' count all.
    EXPECT_EQ(save.value("ObjCount", -1), characters);
    EXPECT_EQ(save.value("EcoCount", -1), gestures);
    EXPECT_GT(characters + gestures, 0);
    // The announced maps are unlocked.
    const json announced = save.value("UnlockedMapsAnouncement", json::array());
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
