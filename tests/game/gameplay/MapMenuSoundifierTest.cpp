// The map menu's voice-over: its list (the opening sequence, then a seeded shuffle, at every rebuild), its timing from
// the sheet, and its place in the map menu's scene manager.

#include "game/gameplay/MapMenuSoundifier.h"
#include "engine/runtime/Random.h"
#include "framework/util/QBTimer.h"
#include "framework/util/SystemExtensions.h"
#include "tests/game/gameplay/MapFixture.h"

#include <gmock/gmock.h>

namespace MapTests
{

using namespace VUDaza::Const;
using Engine::Value;
using nlohmann::json;
using VUDaza::MapMenuSoundifier;

// Each test writes its own one-row sheet before adding the voice-over, so the start time, the
// pause range and the length of the list are known in advance.
class MapMenuSoundifierTest : public MapFixture
{
protected:
    // The fixture sheets with the voice-over row `row`.
    void StartWith(const json& row)
    {
        // The fixture's sheets are used whole, with just the voice-over's sheet replaced by an
        // array of one row. An unreadable file falls back to an empty object, so the row can still
        // be inserted.
        StartGame();
        json sheets = json::parse(Engine::FileSystem::ReadFile(FixturePath("MapSheets.json")).value_or("{}"));
        sheets["MapMenuSoundifier"] = json::array({row});
        UseSheets(sheets.dump());
    }
    // A voice-over in a container of its own.
    Engine::Ptr<MapMenuSoundifier> Add()
    {
        // The holder is made on first use and then shared, so a test that adds several voice-overs
        // puts them all into the same container.
        if (!m_Holder) m_Holder = Engine::SceneObject::Create("Holder")->AddComponent<QBTools::QBBehaviour>();
        return m_Holder->ComponentContainer()->AddQBComponent<MapMenuSoundifier>();
    }

    static json Row(float startTime, std::vector<float> range)
    {
        // Two opening sounds plus two characters and one gesture make a list of five, the length
        // the index checks rely on.
        return {{"Volume", 0.5},
                {"StartTime", startTime},
                {"FirstCharacterSounds", {"Man_0", "Man_1"}},
                {"Characters", {"Man_2", "Man_3"}},
                {"EcoGestures", {"Bike"}},
                {"TimeRange", range}};
    }

    Engine::Ptr<QBTools::QBBehaviour> m_Holder;
};

TEST_F(MapMenuSoundifierTest, EveryListOpensWithTheSequenceAndShufflesTheRest)
{
    StartWith(Row(1, {5, 5}));
    // Characters come before gestures, as in the row. The shuffle permutes positions, so another
    // starting order would give another result from the same seed.
    std::vector<Value> rest = {Value(ECharacterSound::Man_2), Value(ECharacterSound::Man_3),
                               Value(EEcoCitizenGesture::Bike)};
    Engine::Random::InitState(7);
    QBTools::SystemExtensions::Randomize(rest);
    std::vector<Value> expected = {Value(ECharacterSound::Man_0), Value(ECharacterSound::Man_1)};
    expected.insert(expected.end(), rest.begin(), rest.end());

    // The same seed again, so the shuffle done while the voice-over is added draws the numbers
    // that built the expected list. Nothing random may run in between.
    Engine::Random::InitState(7);
    const auto voices = Add();
    EXPECT_EQ(voices->Sounds(), expected);
    EXPECT_TRUE(voices->Timer()->IsRunning()) << "StartTime 1";
    // Each end of the timer plays one sound and moves the index on. Five ends leave it at 5, past
    // the last sound, and the sixth rebuilds the list.
    for (int i = 0; i < 5; ++i)
        voices->OnTimerEnd();
    EXPECT_EQ(voices->SoundIdx(), 5);
    voices->OnTimerEnd();
    EXPECT_EQ(voices->SoundIdx(), 1) << "rebuilt, and its first voice played";
    // The random state has moved on by now, so the order of the last three is left unchecked.
    ASSERT_EQ(voices->Sounds().size(), 5u);
    EXPECT_EQ(voices->Sounds()[0], Value(ECharacterSound::Man_0));
    EXPECT_EQ(voices->Sounds()[1], Value(ECharacterSound::Man_1));
}

TEST_F(MapMenuSoundifierTest, AStartTimeOfZeroKeepsTheMenuSilent)
{
    StartWith(Row(0, {5, 5}));
    const auto voices = Add();
    EXPECT_FALSE(voices->Timer()->IsRunning());
    RunFrames(600);
    EXPECT_EQ(voices->SoundIdx(), 0);
}

TEST_F(MapMenuSoundifierTest, ThePauseComesFromTheRangeAndItsLowerBoundWhenInverted)
{
    struct Case
    {
        std::vector<float> range;
        float pause;
    };
    // With equal bounds the pause is exact. For the inverted pair 8 and 3 the first number is
    // taken, giving 8.
    for (const Case& c : {Case{{5, 5}, 5.0f}, Case{{8, 3}, 8.0f}})
    {
        StartWith(Row(0.5f, c.range));
        const auto voices = Add();
        // Long enough to pass the start time, yet short of the next pause, since the index must be
        // exactly 1.
        RunFrames(40);
        EXPECT_EQ(voices->SoundIdx(), 1) << "the first voice after 0.5 s";
        ASSERT_TRUE(voices->Timer()->IsRunning());
        EXPECT_FLOAT_EQ(voices->Timer()->Time(), c.pause);
        m_Holder->ComponentContainer()->RemoveQBComponent(voices);
    }
}

TEST_F(MapMenuSoundifierTest, OnlyTheMapMenusSceneManagerSpeaks)
{
    StartWith(Row(1, {5, 5}));
    LoadMap("MapMenu");
    EXPECT_TRUE(GameManager::Instance()->ComponentContainer()->GetQBComponent<MapMenuSoundifier>());
    // The instance is fetched again after each load, because every map brings its own scene
    // manager.
    LoadMap("Calanques");
    EXPECT_FALSE(GameManager::Instance()->ComponentContainer()->GetQBComponent<MapMenuSoundifier>());
}

} // namespace MapTests
