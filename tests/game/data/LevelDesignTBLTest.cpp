/*
 * Checks which maps are locked, newly opened or offered next, when the game counts as complete,
 * and which camera and feature settings the current map gets. The tests build the core systems,
 * usually replace the LevelDesign sheet with their own rows, then set progress through
 * ProgressionSave and the current map through BaseSceneManager. LevelDesignTBL answers through
 * static functions that read this shared state at the time of the call, so one test can walk
 * through many situations by changing the state between calls. Row order matters, because a map's
 * index follows from the place of its row.
 */
#include "game/data/LevelDesignTBL.h"

#include "tests/game/data/GameDataFixture.h"

#include <gmock/gmock.h>

namespace GameDataTests
{

using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;
using VUDaza::BaseSceneManager;
using VUDaza::LevelDesignTBL;
using VUDaza::ProgressionSave;
using VUDaza::Const::EMap;
using VUDaza::Const::EMapState;

// Adds builders for sheet rows and progress to the shared fixture. They are static because what
// they change lives in the game's static tables and saves, not in the fixture object.
class LevelDesignTBLTest : public GameDataFixture
{
protected:
    // One sheet row. With the defaults a map has no thresholds and is neither tutorial nor
    // cheat-only, so {"Calanques"} alone describes an ordinary open map. The name has to match the
    // EMap name, since rows are looked up by it.
    struct Level
    {
        const char* map;
        int characters = 0;
        int gestures = 0;
        bool tutorial = false;
        bool cheatOnly = false;
        json extra = json::object();
    };

    // A "LevelDesign" sheet of these rows, in order; the other sheets have none.
    static void UseLevels(std::initializer_list<Level> levels)
    {
        json rows = json::array();
        for (const Level& level : levels)
        {
            json row = {{"Map", level.map},
                        {"UnlockCharacterCount", level.characters},
                        {"UnlockGestureCount", level.gestures},
                        {"Tutorial", level.tutorial},
                        {"CheatOnly", level.cheatOnly}};
            // Merged last, so a key in `extra` is added to the row and replaces a common column of
            // the same name.
            row.update(level.extra);
            rows.push_back(row);
        }
        UseSheets(json{{"LevelDesign", rows}}.dump());
    }

    // Sets the global totals that the sheet's thresholds are compared with. They are separate from
    // the per-map finds of SetProgress, and they are assigned rather than added, so a test can
    // also lower them.
    static void SetFound(int characters, int gestures)
    {
        ProgressionSave::SetUnlockedObjectiveCount(characters);
        ProgressionSave::SetUnlockedEcoCount(gestures);
    }

    // A map's progress: its state, and its counts and finds (-1: not set).
    static void SetProgress(EMap map, EMapState state, int characters = -1, int found = -1)
    {
        const std::string name = Engine::EnumName(map);
        ProgressionSave::SetMapState(map, state);
        // A map left here has no counts, which reads as a completion of 0 and not as a finished
        // map.
        if (characters < 0) return;
        ProgressionSave::SetCharacterObjectiveCount(name, characters);
        // The explicit zero matters: while the gesture count is unset the overall completion stays
        // 0, so even 10 of 10 characters would not make the map complete.
        ProgressionSave::SetEcoCitizenObjectiveCount(name, 0);
        ProgressionSave::SetCharacterObjectiveFound(name, found);
    }
};

// Both thresholds must be met for a map to open. A map with zero thresholds, or without a row, is
// open from the start.
TEST_F(LevelDesignTBLTest, LockingFollowsTheThresholdsUntilTheMapIsMarkedUnlocked)
{
    CreateCoreSystems();
    UseLevels({{"Calanques", 10, 3}, {"PanierStreet", 0, 0}});
    struct Case
    {
        int characters, gestures;
        bool locked;
    };
    // Against thresholds 10 and 3, 9/3 lacks a character and 10/2 lacks a gesture, so both stay
    // locked, while 10/3 opens. The last case drops back to 0/0 and is locked again: reaching the
    // thresholds alone is not remembered, the lock is worked out from the current totals.
    for (const Case& c : {Case{9, 3, true}, Case{10, 2, true}, Case{10, 3, false}, Case{0, 0, true}})
    {
        SetFound(c.characters, c.gestures);
        EXPECT_EQ(LevelDesignTBL::IsLeveLocked(EMap::Calanques), c.locked) << c.characters << " / " << c.gestures;
        EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::PanierStreet)) << "no thresholds";
        EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Airport)) << "no row";
    }
    // The totals are still 0/0 here, so the map can be open only because of the stored unlock
    // mark, which outranks the thresholds.
    ProgressionSave::UnlockLevel(EMap::Calanques);
    EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Calanques));
}

// A map is reported when both totals are high enough and at least one of them equals its
// threshold. The report also stores an announcement mark, which keeps the same map from being
// reported by the next call.
TEST_F(LevelDesignTBLTest, AMapIsReportedUnlockedOnceWhenItsLastThresholdIsReachedExactly)
{
    CreateCoreSystems();
    UseLevels({{"MapMenu"},
               {"Basilique"},
               {"Calanques", 10, 3},
               {"BrellacStreet", 10, 4},
               {"PanierStreet", 0, 0},
               {"VieuxPort", 100, 100}});
    struct Step
    {
        int characters, gestures;
        std::vector<EMap> reported;
    };
    // The steps share one save, so their order counts. Calanques (10, 3) appears at 10/3 and not
    // when 10/3 is asked again. BrellacStreet (10, 4) is held back by its gestures until 11/4,
    // where 4 is met exactly although 11 is already past 10. At 12/5 no total equals a threshold.
    // VieuxPort stays out of reach at 100/100, and the maps with zero thresholds were open all
    // along.
    const Step steps[] = {
        {9, 3, {}},  {10, 2, {}}, {10, 3, {EMap::Calanques}}, {10, 3, {}}, {11, 3, {}}, {11, 4, {EMap::BrellacStreet}},
        {12, 5, {}},
    };
    for (const Step& step : steps)
    {
        SetFound(step.characters, step.gestures);
        EXPECT_EQ(LevelDesignTBL::GetRecentlyUnlockedMaps(), step.reported)
            << step.characters << " / " << step.gestures;
    }
    // The mark was set by GetRecentlyUnlockedMaps itself, as the test never sets it.
    EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Calanques));
    EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::PanierStreet)) << "never reported";
}

// Covers both halves of the list: which maps are left out, and how the remaining ones are sorted.
// State is compared before completion, and the index settles what is still equal.
TEST_F(LevelDesignTBLTest, AvailableMapsComeFirstPlayFirstThenByStateCompletionAndIndex)
{
    CreateCoreSystems();
    // Submarine has no row: index 12.
    UseLevels({{"MapMenu"},
               {"Basilique", 0, 0, true},
               {"Calanques"},
               {"BrellacStreet"},
               {"PanierStreet"},
               {"VieuxPort"},
               {"Airport", 100, 0},
               {"IfCastle", 0, 0, false, true},
               {"Studio"},
               {"Mucem"},
               {"VallonDesAuffes"}});
    // The current map is left out of the list, although its row alone would admit it.
    BaseSceneManager::SetMap(EMap::Calanques);
    // Five characters keep Airport, which needs 100, locked and so out of the list.
    SetFound(5, 0);
    SetProgress(EMap::BrellacStreet, EMapState::FirstPlay, 10, 5);
    SetProgress(EMap::PanierStreet, EMapState::FirstPlay);
    SetProgress(EMap::VieuxPort, EMapState::Replay, 10, 2);
    // Ten of ten found is full completion, so Studio has nothing left to offer and is dropped,
    // unlike Mucem in the same state with one of four.
    SetProgress(EMap::Studio, EMapState::EndedOnce, 10, 10);
    SetProgress(EMap::Mucem, EMapState::EndedOnce, 4, 1);
    SetProgress(EMap::VallonDesAuffes, EMapState::EndedAgain, 10, 1);

    // First plays lead: PanierStreet (index 4) and Submarine (index 12) both stand at completion
    // 0, so the index decides, and BrellacStreet follows with 5 of 10. Then come EndedOnce, Replay
    // and EndedAgain. Their completions fall from 1/4 over 2/10 to 1/10, so sorting by completion
    // first would turn these three round.
    EXPECT_THAT(LevelDesignTBL::GetAvailableMaps(),
                ElementsAre(EMap::PanierStreet, EMap::Submarine, EMap::BrellacStreet, EMap::Mucem, EMap::VieuxPort,
                            EMap::VallonDesAuffes));
}

// GameComplete compares the current map with the available ones: the current one must still be in
// its first play, ended or not, and none of the others may be.
TEST_F(LevelDesignTBLTest, TheGameIsCompleteWhenOnlyReplaysAreLeftAfterAFirstPlay)
{
    CreateCoreSystems();
    // The sheet leaves BrellacStreet as the one map that can be offered besides the current
    // Calanques. Submarine needs its cheat-only row here, because a map without a row would count
    // as available.
    UseLevels({{"MapMenu"},
               {"Basilique", 0, 0, true},
               {"Calanques"},
               {"BrellacStreet"},
               {"PanierStreet", 0, 0, false, true},
               {"VieuxPort", 0, 0, false, true},
               {"Airport", 0, 0, false, true},
               {"IfCastle", 0, 0, false, true},
               {"Studio", 0, 0, false, true},
               {"Mucem", 0, 0, false, true},
               {"Submarine", 0, 0, false, true},
               {"VallonDesAuffes", 0, 0, false, true}});
    BaseSceneManager::SetMap(EMap::Calanques);
    struct Case
    {
        EMapState current, other;
        bool complete;
    };
    // EndedOnce still belongs to the first play. So FirstPlay with Replay, and EndedOnce with
    // EndedAgain, are complete; an other map in FirstPlay or EndedOnce prevents it. Replay with
    // Replay is not complete either, since the current map is past its first play.
    const Case cases[] = {
        {EMapState::FirstPlay, EMapState::FirstPlay, false}, {EMapState::FirstPlay, EMapState::Replay, true},
        {EMapState::EndedOnce, EMapState::EndedAgain, true}, {EMapState::EndedOnce, EMapState::EndedOnce, false},
        {EMapState::Replay, EMapState::Replay, false},
    };
    std::vector<EMap> available;
    for (const Case& c : cases)
    {
        ProgressionSave::SetMapState(EMap::Calanques, c.current);
        ProgressionSave::SetMapState(EMap::BrellacStreet, c.other);
        EXPECT_EQ(LevelDesignTBL::GameComplete(available), c.complete)
            << Engine::EnumName(c.current) << " / " << Engine::EnumName(c.other);
        // The same vector is passed in every round and still holds a single map, so GameComplete
        // replaces its content instead of appending.
        EXPECT_THAT(available, ElementsAre(EMap::BrellacStreet));
    }

    // Zero of zero counts as full completion, which takes the last map off the list. The current
    // map is still in Replay from the last case, so an empty list is enough for completion
    // whatever the current state.
    ProgressionSave::SetCharacterObjectiveCount("BrellacStreet", 0);
    ProgressionSave::SetEcoCitizenObjectiveCount("BrellacStreet", 0);
    EXPECT_TRUE(LevelDesignTBL::GameComplete(available)) << "nothing left to play";
    EXPECT_THAT(available, IsEmpty());
}

// Kiosk mode overrides the thresholds and the completion rule, but not the list of maps to go on
// with.
TEST_F(LevelDesignTBLTest, InKioskModeEveryMapIsOpenAndTheGameIsComplete)
{
    CreateCoreSystems(true);
    BaseSceneManager::SetMap(EMap::Basilique);
    for (const EMap map : Engine::EnumValues<EMap>())
        EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(map)) << Engine::EnumName(map);
    EXPECT_THAT(LevelDesignTBL::GetRecentlyUnlockedMaps(), IsEmpty());
    std::vector<EMap> available;
    EXPECT_TRUE(LevelDesignTBL::GameComplete(available));
    // Completion is reported although maps are still on offer, so a caller must not take a true
    // result to mean an empty list.
    EXPECT_FALSE(available.empty());
}

// Rows are keyed by map: a later duplicate is ignored and uses up no index. A map without a row is
// logged, not invented.
TEST_F(LevelDesignTBLTest, TheFirstRowOfAMapWinsAndMissingMapsAreReportedOnEveryFetch)
{
    CreateCoreSystems();
    UseLevels({{"MapMenu"},
               {"Basilique"},
               {"Calanques", 5},
               {"Calanques", 99},
               {"BrellacStreet"},
               {"PanierStreet"},
               {"VieuxPort"},
               {"Airport"},
               {"IfCastle"},
               {"Studio"},
               {"Mucem"},
               {"VallonDesAuffes"}});

    EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Calanques)->UnlockCharacterCount, 5);
    EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::BrellacStreet), 3) << "the second Calanques row counts for nothing";
    // Counted from 0 without the duplicate, the last row is number 10. Submarine, which has no
    // row, ranks behind all of them.
    EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::VallonDesAuffes), 10);
    EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Submarine), 12);
    EXPECT_EQ(m_Log.Count("FetchLevelDesign() is at troubles - unknown map: "), 1);
    EXPECT_TRUE(m_Log.Contains("FetchLevelDesign() is at troubles - unknown map: Submarine"));
    // Fetching again repeats the message, so the log count tells how many fetches have run, not
    // how many maps are missing.
    LevelDesignTBL::FetchLevelDesign();
    EXPECT_EQ(m_Log.Count("FetchLevelDesign() is at troubles - unknown map: Submarine"), 2);

    EXPECT_FALSE(LevelDesignTBL::GetLevel(EMap::Submarine));
    EXPECT_FALSE(m_Log.Contains("Unregistered map: "));
    // The second argument asks for a blank row in place of null. This path logs its own message,
    // which the plain lookup above does not.
    const Engine::Ptr<LevelDesignTBL> blank = LevelDesignTBL::GetLevel(EMap::Submarine, true);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->UnlockCharacterCount, 0);
    EXPECT_TRUE(m_Log.Contains("Unregistered map: Submarine"));
    EXPECT_FALSE(LevelDesignTBL::GetLevel(EMap::Submarine)) << "the blank row is not stored";
}

// The getters read the row of the current map and fall back to fixed values when there is none. A
// row that merely lacks the column can give a different result from no row at all.
TEST_F(LevelDesignTBLTest, TheCurrentMapGivesTheCameraStartAndTheFeatureSwitches)
{
    CreateCoreSystems();
    // StartCamMove holds up to three numbers: the starting ortho mu, the mu to move to and the
    // move time. BrellacStreet gives one number for each of its columns, to show how short lists
    // are read.
    UseLevels({{"Calanques",
                0,
                0,
                false,
                false,
                {{"OrthoSizeBounds", "3,14"},
                 {"StartCamPosition", "1,2,-10"},
                 {"StartCamMove", "0.35,0.5,1.5"},
                 {"ColliderConstrain", true},
                 {"DisplayAirportVoucher", true}}},
               {"BrellacStreet", 0, 0, true, false, {{"OrthoSizeBounds", "7"}, {"StartCamMove", "0.3"}}},
               {"PanierStreet"}});
    struct Case
    {
        EMap current;
        Engine::Vector2 bounds;
        Engine::Vector3 start;
        float orthoMu;
        bool hasMoveToMu;
        float moveToMu, moveTime;
        bool tutorial, collider, voucher;
    };
    // A short list leaves the rest unset: "7" becomes bounds of 7 and 0, and a lone "0.3" gives
    // the start mu but no move, hence -1 for target and time. PanierStreet has a row without
    // bounds and reads 0 and 0, while Submarine and Count have no row and read 5 and 25. The start
    // mu is 0.5 in all three.
    const Case cases[] = {
        {EMap::Calanques, {3, 14}, {1, 2, -10}, 0.35f, true, 0.5f, 1.5f, false, true, true},
        {EMap::BrellacStreet, {7, 0}, {0, 0, 0}, 0.3f, false, -1, -1, true, false, false},
        {EMap::PanierStreet, {0, 0}, {0, 0, 0}, 0.5f, false, -1, -1, false, false, false},
        {EMap::Submarine, {5, 25}, {0, 0, 0}, 0.5f, false, -1, -1, false, false, false},
        {EMap::Count, {5, 25}, {0, 0, 0}, 0.5f, false, -1, -1, false, false, false},
    };
    for (const Case& c : cases)
    {
        BaseSceneManager::SetMap(c.current);
        const std::string name = Engine::EnumName(c.current);
        EXPECT_EQ(LevelDesignTBL::GetOrthoSizeBounds(), c.bounds) << name;
        EXPECT_EQ(LevelDesignTBL::GetStartPosition(), c.start) << name;
        EXPECT_EQ(LevelDesignTBL::GetOrthoSizeMu(), c.orthoMu) << name;
        // Starts at a value no case expects, which shows that the out parameter is overwritten
        // with -1 even when the function returns false.
        float mu = 7;
        EXPECT_EQ(LevelDesignTBL::GetStartMoveToMu(mu), c.hasMoveToMu) << name;
        EXPECT_EQ(mu, c.moveToMu) << name;
        EXPECT_EQ(LevelDesignTBL::GetStartMoveTime(), c.moveTime) << name;
        // EMap::Count as the argument stands for the current map.
        EXPECT_EQ(LevelDesignTBL::IsTutorial(EMap::Count), c.tutorial) << name;
        EXPECT_EQ(LevelDesignTBL::UseColliderConstrain(EMap::Count), c.collider) << name;
        EXPECT_EQ(LevelDesignTBL::CanDisplayAirportVoucher(EMap::Count), c.voucher) << name;
    }
    // The loop left Count as the current map, which is no tutorial, so this answer can come only
    // from the argument.
    EXPECT_TRUE(LevelDesignTBL::IsTutorial(EMap::BrellacStreet)) << "a map named outright";
}

} // namespace GameDataTests
