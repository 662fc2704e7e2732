/*
 * Checks the player's progress: map states, play times, counts, finds, announcements and strips,
 * and how they are saved, reset and loaded. ProgressionSave keeps its tables in static memory,
 * marks them as changed and writes them at a pause, while a reset writes at once. Tests that read
 * the file therefore pause first, and tests that prepare one do so before CreateCoreSystems.
 * Developer mode and kiosk mode change what the same calls return and whether they store anything,
 * so each has its own test.
 */
#include "game/data/ProgressionSave.h"

#include "engine/scene/Lifetime.h"
#include "framework/core/QBLog.h"
#include "tests/game/data/GameDataFixture.h"

#include <gmock/gmock.h>

#include <climits>

namespace GameDataTests
{

using nlohmann::json;
using VUDaza::BaseSceneManager;
using VUDaza::MainSave;
using VUDaza::ProgressionSave;
using VUDaza::Const::EMap;
using VUDaza::Const::EMapState;

class ProgressionSaveTest : public GameDataFixture
{
protected:
    // Some tests find analytics events in the log, so that log type has to be switched on.
    ProgressionSaveTest() { QBTools::QBLog::EnableLogType("QBAnalytics", true); }

    // The play state's frames: one frame of `dt` seconds, then the timer's update.
    void Play(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The frame comes first because UpdateTime adds the time of the frame just run. The
            // tests use steps of 0.25, which a float holds exactly, so sums such as 4 x 0.25 can
            // be compared for equality.
            RunFrames(1, dt);
            ProgressionSave::UpdateTime();
        }
    }

    // A later run of the game: the saves are built again from the files on disk.
    void Restart()
    {
        // The order matters: the pause writes what is still only in memory, and the old core goes
        // away before the static saves are cleared. Without the resets the values would survive in
        // memory and the test would prove nothing about the file.
        Pause();
        Engine::Destroy(m_Core);
        RunFrames(1);
        MainSave::ResetForTests();
        ProgressionSave::ResetForTests();
        VUDaza::DC_Launcher::ResetForTests();
        CreateCoreSystems();
    }

    // A progression file whose "Maps" holds `maps` (other keys take their defaults).
    void WriteProgression(const json& maps, const json& announced = json::array({"MapMenu"}),
                          const json& strips = json::array())
    {
        // Key and file revisions equal those the game writes, so the values are accepted instead
        // of being replaced by defaults. It must run before CreateCoreSystems, which does the
        // loading.
        const json file = {{"FileRevision", {{"Rev", 0}, {"Value", 10}}},
                           {"Maps", {{"Rev", 0}, {"Value", maps}}},
                           {"UnlockedMapsAnouncement", {{"Rev", 0}, {"Value", announced}}},
                           {"PlayedStrips", {{"Rev", 0}, {"Value", strips}}}};
        m_DataDir.Write("Saves/Progression.json", file.dump());
    }
};

TEST_F(ProgressionSaveTest, AFirstStartWritesEmptyProgressAndAnnouncesTheMapMenuAtTheNextPause)
{
    CreateCoreSystems();

    const json save = SaveJson("Progression");
    EXPECT_EQ(save["FileRevision"]["Value"], 10);
    EXPECT_EQ(save["Maps"]["Value"], json::object());
    for (const char* key : {"ObjCount", "EcoCount", "TutorialEnded", "PlayedCheatingIsNotPlaying"})
        EXPECT_EQ(save[key]["Value"], 0) << key;
    EXPECT_EQ(save["PlayedStrips"]["Value"], json::array());
    EXPECT_EQ(save["UnlockedMapsAnouncement"]["Value"], json::array());

    // MapMenu counts as announced although the list just written is empty. It is added in memory,
    // and the pause below brings it to disk.
    EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::MapMenu));
    Pause();
    EXPECT_EQ(SavedValue("Progression", "UnlockedMapsAnouncement"), json::array({"MapMenu"}));
}

// Ending and resetting move a map through four states, and repeating either action changes
// nothing.
TEST_F(ProgressionSaveTest, MapStatesFollowEndsAndReplays)
{
    CreateCoreSystems();
    struct Step
    {
        const char* action;
        EMapState state;
        bool firstPlay;
        bool ended;
    };
    // A reset leaves an unfinished first play alone. EndedOnce still counts as first play, and the
    // reset after it starts the replays. From then on the map alternates between Replay and
    // EndedAgain and never returns to a first play.
    const Step steps[] = {
        {"ResetMap", EMapState::FirstPlay, true, false}, {"EndMap", EMapState::EndedOnce, true, true},
        {"EndMap", EMapState::EndedOnce, true, true},    {"ResetMap", EMapState::Replay, false, false},
        {"ResetMap", EMapState::Replay, false, false},   {"EndMap", EMapState::EndedAgain, false, true},
        {"ResetMap", EMapState::Replay, false, false},
    };
    int line = 0;
    for (const Step& step : steps)
    {
        ++line;
        if (std::string_view(step.action) == "EndMap")
            ProgressionSave::EndMap(EMap::Calanques);
        else
            ProgressionSave::ResetMap(EMap::Calanques);
        EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), step.state) << "step " << line;
        EXPECT_EQ(ProgressionSave::FirstPlay(EMap::Calanques), step.firstPlay) << "step " << line;
        EXPECT_EQ(ProgressionSave::MapEnded(EMap::Calanques), step.ended) << "step " << line;
    }
    // Of the four resets, just the fourth and the seventh step leave an ended state, and those two
    // send the event.
    EXPECT_EQ(m_Log.Count("Custom | ResetMap | Map |  : Calanques"), 2) << "one event per actual reset";
}

// Splits a map's entry in two: time, finds and clue pages belong to one run and are cleared, while
// best time, unlock mark and counts belong to the map and stay.
TEST_F(ProgressionSaveTest, AReplayClearsWhatWasFoundAndKeepsTheRest)
{
    CreateCoreSystems();
    ProgressionSave::UnlockLevel(EMap::Calanques);
    ProgressionSave::SetCharacterObjectiveCount("Calanques", 10);
    ProgressionSave::SetEcoCitizenObjectiveCount("Calanques", 4);
    ProgressionSave::SetCharacterObjectiveFound("Calanques", 10);
    ProgressionSave::SetObjectiveFound("Calanques", "Fisherman");
    ProgressionSave::SetMaxClueIdx("Calanques", "Fisherman", 3);
    BaseSceneManager::SetMap(EMap::Calanques);
    ProgressionSave::StartPlaying();
    Play(2, 0.25f);
    // The map has to be ended before the timer stops, since stopping on an unfinished map records
    // no best time. Two frames of 0.25 give the 0.5 expected below.
    ProgressionSave::EndMap(EMap::Calanques);
    ProgressionSave::StopPlaying();

    ProgressionSave::ResetMap(EMap::Calanques);
    Pause();
    const json calanques = SavedValue("Progression", "Maps")["Calanques"];
    EXPECT_EQ(calanques["CurrentTime"], 0.0);
    EXPECT_FALSE(calanques.contains("Objectives"));
    EXPECT_FALSE(ProgressionSave::IsObjectiveFound("Calanques", "Fisherman"));
    // 1 is what a clue that was never opened reads, so the stored page 3 is gone.
    EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Calanques", "Fisherman"), 1);
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::Calanques), 0);
    EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Calanques), 0.5f);
    EXPECT_TRUE(ProgressionSave::IsLevelUnlocked(EMap::Calanques));
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Calanques), 10);
    EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveCount(EMap::Calanques), 4);
}

// Stopping stores the elapsed time with the map. It becomes a candidate for the best time only if
// the map has ended, and -1 means that there is none yet.
TEST_F(ProgressionSaveTest, ThePlayTimerResumesAndKeepsTheBestTime)
{
    CreateCoreSystems();
    BaseSceneManager::SetMap(EMap::Calanques);

    ASSERT_TRUE(ProgressionSave::StartPlaying());
    EXPECT_FALSE(ProgressionSave::StartPlaying()) << "already running";
    Play(4, 0.25f);
    ProgressionSave::StopPlaying();
    EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Calanques), -1.0f) << "left unfinished: no best time";

    ASSERT_TRUE(ProgressionSave::StartPlaying());
    EXPECT_EQ(ProgressionSave::s_CurrentTime(), 1.0f) << "resumes its stored time";
    // Continues from the stored 1.0, so two more frames make 1.5. The event further down carries
    // whole seconds, hence 1.
    Play(2, 0.25f);
    ProgressionSave::EndMap(EMap::Calanques);
    ProgressionSave::StopPlaying();
    EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Calanques), 1.5f);
    EXPECT_TRUE(m_Log.Contains("Custom | MapTime | Calanques |  : 1"));
    EXPECT_FALSE(ProgressionSave::StartPlaying()) << "an ended map is not timed";

    // Replays: the shorter run wins.
    for (const int frames : {5, 9})
    {
        // Needed before each run: an ended map refuses to start, and the reset also puts its time
        // back to 0.
        ProgressionSave::ResetMap(EMap::Calanques);
        ASSERT_TRUE(ProgressionSave::StartPlaying());
        EXPECT_EQ(ProgressionSave::s_CurrentTime(), 0.0f);
        Play(frames, 0.25f);
        ProgressionSave::EndMap(EMap::Calanques);
        ProgressionSave::StopPlaying();
    }
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::EndedAgain);
    EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Calanques), 1.25f);
    // Only the slower run of 2.25 seconds can have logged a 2.
    EXPECT_TRUE(m_Log.Contains("Custom | MapTime | Calanques |  : 2")) << "every end is sent, best or not";
}

// The two counts follow different rules: the first character count is kept, while a new gesture
// count replaces the old one. An unset count reads -1, which keeps it apart from a real 0.
TEST_F(ProgressionSaveTest, CountsFoundObjectivesAndCluePages)
{
    CreateCoreSystems();
    ProgressionSave::SetCharacterObjectiveCount("Basilique", 10);
    ProgressionSave::SetCharacterObjectiveCount("Basilique", 12);
    ProgressionSave::SetEcoCitizenObjectiveCount("Basilique", 6);
    ProgressionSave::SetEcoCitizenObjectiveCount("Basilique", 4);
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Basilique), 10) << "the first count stays";
    EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveCount(EMap::Basilique), 4) << "the last count stays";
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Airport), -1);

    EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Basilique", "Fisherman"), 1);
    // The stored page only grows: 5 is kept when 3 arrives, and 6 raises it.
    for (const int page : {5, 3})
        ProgressionSave::SetMaxClueIdx("Basilique", "Fisherman", page);
    EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Basilique", "Fisherman"), 5);
    ProgressionSave::SetMaxClueIdx("Basilique", "Fisherman", 6);
    EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Basilique", "Fisherman"), 6);

    ProgressionSave::SetObjectiveFound("Basilique", "Fisherman");
    EXPECT_TRUE(ProgressionSave::IsObjectiveFound("Basilique", "Fisherman"));
    EXPECT_FALSE(ProgressionSave::IsObjectiveFound("Basilique", "Baker"));
}

TEST_F(ProgressionSaveTest, MapCompletionFromCountsAndFinds)
{
    CreateCoreSystems();
    struct Case
    {
        EMap map;
        int characters, gestures, charactersFound, gesturesFound; // -1: not set
        Engine::Vector3 expected;
    };
    // The vector holds the share of characters, of gestures and of both together. For Mucem that
    // is 5/10, 1/4 and (5 + 1) / (10 + 4). Nothing to find counts as done, so Studio reads 1
    // throughout. Submarine has no gesture count, and this keeps its total at 0 although half of
    // its characters are found.
    const Case cases[] = {
        {EMap::Airport, -1, -1, -1, -1, {0, 0, 0}},
        {EMap::Studio, 0, 0, -1, -1, {1, 1, 1}},
        {EMap::Mucem, 10, 4, 5, 1, {0.5f, 0.25f, 6.0f / 14.0f}},
        {EMap::Submarine, 10, -1, 5, -1, {0.5f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const std::string name = Engine::EnumName(c.map);
        if (c.characters >= 0) ProgressionSave::SetCharacterObjectiveCount(name, c.characters);
        if (c.gestures >= 0) ProgressionSave::SetEcoCitizenObjectiveCount(name, c.gestures);
        if (c.charactersFound >= 0) ProgressionSave::SetCharacterObjectiveFound(name, c.charactersFound);
        if (c.gesturesFound >= 0) ProgressionSave::SetEcoCitizenObjectiveFound(name, c.gesturesFound);
        EXPECT_EQ(ProgressionSave::GetMapCompletion(c.map), c.expected) << name;
    }
}

TEST_F(ProgressionSaveTest, TheGlobalCountersSaturateAtTheLargestInt)
{
    CreateCoreSystems();
    ProgressionSave::AddUnlockedEcoCount(3);
    EXPECT_EQ(ProgressionSave::UnlockedEcoCount(), 3);
    // One below the limit: the first addition reaches INT_MAX and the second must stay there
    // instead of wrapping to a negative number, which would lock maps again.
    ProgressionSave::SetUnlockedObjectiveCount(INT_MAX - 1);
    ProgressionSave::AddUnlockedObjectiveCount();
    ProgressionSave::AddUnlockedObjectiveCount();
    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), INT_MAX);
}

// In developer mode the getters show everything as reached while most setters return without
// storing. The real progress stays underneath and shows again when the mode is switched off.
TEST_F(ProgressionSaveTest, DeveloperModeWritesNothing)
{
    CreateCoreSystems();
    // Flushes what start-up left pending, so that `before` can be compared byte for byte with the
    // file after the next pause.
    Pause();
    const std::string before = SaveText("Progression");
    QBTools::CheatActivator::Activate();

    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), INT_MAX);
    EXPECT_EQ(ProgressionSave::UnlockedEcoCount(), INT_MAX);
    EXPECT_TRUE(ProgressionSave::TutorialEnded());
    EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Calanques));

    ProgressionSave::SetUnlockedObjectiveCount(3);
    ProgressionSave::AddUnlockedEcoCount();
    ProgressionSave::SetTutorialEnded(true);
    ProgressionSave::SetMapUnlockingAnouncement(EMap::Calanques);
    ProgressionSave::SetMapState(EMap::Calanques, EMapState::Replay);
    ProgressionSave::EndMap(EMap::Basilique);
    ProgressionSave::SetCharacterObjectiveFound("Calanques", 2);
    ProgressionSave::SetObjectiveFound("Calanques", "Fisherman");
    ProgressionSave::SetMaxClueIdx("Calanques", "Fisherman", 3);
    BaseSceneManager::SetMap(EMap::Calanques);
    EXPECT_FALSE(ProgressionSave::StartPlaying());
    // These two change the tables in memory.
    ProgressionSave::UnlockLevel(EMap::Calanques);
    // The count and the unlock mark are stored but do not mark the file as changed, which is why
    // the pause below still writes nothing.
    ProgressionSave::SetCharacterObjectiveCount("Calanques", 9);

    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::FirstPlay);
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Basilique), EMapState::FirstPlay);
    EXPECT_FALSE(ProgressionSave::IsObjectiveFound("Calanques", "Fisherman"));
    EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Calanques", "Fisherman"), 1);
    EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::Calanques), 0);
    EXPECT_TRUE(ProgressionSave::IsLevelUnlocked(EMap::Calanques));
    Pause();
    EXPECT_EQ(SaveText("Progression"), before);

    // A change without the developer guard marks the file, and the tables changed in memory go with it.
    EXPECT_TRUE(ProgressionSave::PlayStrip("Tutorial"));
    Pause();
    // "UL" is the key of the unlock mark. The whole table is written, so an earlier change that
    // asked for no write of its own is carried along.
    EXPECT_TRUE(SavedValue("Progression", "Maps")["Calanques"].contains("UL"));
    QBTools::CheatActivator::Deactivate();
    // Back to 0 and not to 3, so the setter call made in developer mode was really dropped.
    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), 0);
    EXPECT_FALSE(ProgressionSave::TutorialEnded());
}

// Without save files the getters return fixed values and the setters have no effect. The calls
// must still work, since the rest of the game makes them in this mode too.
TEST_F(ProgressionSaveTest, KioskModeCreatesNoFileAndOpensEverything)
{
    CreateCoreSystems(true);
    EXPECT_FALSE(MainSave::s_SaveFile());
    EXPECT_FALSE(ProgressionSave::s_SaveFile());

    EXPECT_EQ(MainSave::Language(), Engine::SystemLanguage::Unknown);
    // -1 is also the counter value at which MonetizationTBL::RateGame never prompts.
    EXPECT_EQ(MainSave::Rate(), -1);
    EXPECT_EQ(MainSave::Battery(), VUDaza::Const::EBattery::HighPerf);
    EXPECT_FALSE(MainSave::MasterVolumes());
    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), INT_MAX);
    EXPECT_EQ(ProgressionSave::UnlockedEcoCount(), INT_MAX);
    EXPECT_TRUE(ProgressionSave::TutorialEnded());
    EXPECT_TRUE(ProgressionSave::PlayStrip("Tutorial"));
    EXPECT_TRUE(ProgressionSave::PlayStrip("Tutorial")) << "every time";
    EXPECT_TRUE(ProgressionSave::IsAirportVoucherUnlocked());
    EXPECT_FALSE(ProgressionSave::PlayCheatingIsNotPlaying());
    for (const EMap map : Engine::EnumValues<EMap>())
    {
        EXPECT_EQ(ProgressionSave::GetMapState(map), EMapState::FirstPlay);
        // No map carries an unlock mark here. They are open because LevelDesignTBL::IsLeveLocked
        // answers false in this mode.
        EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(map));
    }

    MainSave::SetLanguage(Engine::SystemLanguage::English);
    MainSave::ResetSave();
    ProgressionSave::ResetSave();
    ProgressionSave::UnlockLevel(EMap::Calanques);
    ProgressionSave::SetObjectiveFound("Calanques", "Fisherman");
    EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(EMap::Calanques));
    BaseSceneManager::SetMap(EMap::Calanques);
    // Differs from developer mode, where StartPlaying refuses to run.
    EXPECT_TRUE(ProgressionSave::StartPlaying()) << "the timer runs in memory";
    Play(1, 0.25f);
    EXPECT_EQ(ProgressionSave::s_CurrentTime(), 0.25f);
    ProgressionSave::StopPlaying();

    Pause();
    m_Player->Quit();
    // Pause and quit are the moments when saves are written, so the missing folder shows that
    // neither creates one.
    EXPECT_FALSE(Engine::FileSystem::Exists(m_DataDir.File("Saves")));
}

// Runs the reset from two origins: false builds the progress through calls after a first start,
// true loads it from a file.
class ProgressionResetTest : public ProgressionSaveTest, public testing::WithParamInterface<bool>
{
};

TEST_P(ProgressionResetTest, AResetShowsStripsAndAnnouncementsAgain)
{
    const bool fromFile = GetParam();
    if (fromFile)
    {
        // Describes the same progress as the calls in the other branch: Tutorial played, Calanques
        // announced and ended once, which is stored as MapState 1.
        WriteProgression({{"Calanques", {{"MapState", 1}}}}, json::array({"MapMenu", "Calanques"}),
                         json::array({"Tutorial"}));
        CreateCoreSystems();
    }
    else
    {
        CreateCoreSystems();
        EXPECT_TRUE(ProgressionSave::PlayStrip("Tutorial"));
        ProgressionSave::SetMapUnlockingAnouncement(EMap::Calanques);
        ProgressionSave::SetMapState(EMap::Calanques, EMapState::EndedOnce);
    }
    // Confirms that both origins remember the strip, without which the check after the reset would
    // pass for no reason.
    EXPECT_FALSE(ProgressionSave::PlayStrip("Tutorial"));

    ProgressionSave::ResetSave();
    EXPECT_EQ(SavedValue("Progression", "PlayedStrips"), json::array()) << "written at once";
    EXPECT_EQ(SavedValue("Progression", "UnlockedMapsAnouncement"), json::array());
    EXPECT_EQ(SavedValue("Progression", "Maps"), json::object());
    EXPECT_TRUE(ProgressionSave::PlayStrip("Tutorial")) << "the strip shows again";
    EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Calanques));
    // The written list is empty, yet MapMenu is reported as announced, just as after a first
    // start.
    EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::MapMenu));
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::FirstPlay);

    // A second reset is as clean as the first.
    ProgressionSave::SetMapUnlockingAnouncement(EMap::Calanques);
    // PlayStrip and the announcement above changed the tables that the first reset put in place.
    // If those were the defaults themselves, this reset would restore the changed content and the
    // strip would stay hidden.
    ProgressionSave::ResetSave();
    EXPECT_TRUE(ProgressionSave::PlayStrip("Tutorial"));
    EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Calanques));
}

INSTANTIATE_TEST_SUITE_P(FirstStartOrLoaded, ProgressionResetTest, testing::Values(false, true));

// Every value is changed through the public calls and read back after the statics are cleared, so
// it has to pass through the file. No pause is needed here, as Restart begins with one.
TEST_F(ProgressionSaveTest, ProgressSurvivesARestart)
{
    CreateCoreSystems();
    ProgressionSave::SetMapState(EMap::Calanques, EMapState::EndedOnce);
    ProgressionSave::SetMaxClueIdx("Calanques", "Fisherman", 4);
    ProgressionSave::SetObjectiveFound("Calanques", "Fisherman");
    ProgressionSave::SetUnlockedObjectiveCount(7);
    ProgressionSave::SetTutorialEnded(true);
    EXPECT_TRUE(ProgressionSave::PlayStrip("GreenBin"));
    // Answers true once and false from then on, and the restart below must not bring the first
    // answer back.
    EXPECT_TRUE(ProgressionSave::PlayCheatingIsNotPlaying());
    EXPECT_FALSE(ProgressionSave::PlayCheatingIsNotPlaying());
    BaseSceneManager::SetMap(EMap::Basilique);
    ProgressionSave::StartPlaying();
    Play(3, 0.25f);
    ProgressionSave::EndMap(EMap::Basilique);
    ProgressionSave::StopPlaying();

    Restart();
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::EndedOnce);
    EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Calanques", "Fisherman"), 4);
    EXPECT_TRUE(ProgressionSave::IsObjectiveFound("Calanques", "Fisherman"));
    EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Basilique), 0.75f);
    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), 7);
    EXPECT_TRUE(ProgressionSave::TutorialEnded());
    // Strips are remembered by name: GreenBin was played before the restart, YellowBin was not.
    EXPECT_FALSE(ProgressionSave::PlayStrip("GreenBin"));
    EXPECT_TRUE(ProgressionSave::PlayStrip("YellowBin"));
    EXPECT_FALSE(ProgressionSave::PlayCheatingIsNotPlaying());
}

// The voucher depends on the characters found in Airport alone, and the threshold itself is
// enough: 7 is too few, 8 opens it.
TEST_F(ProgressionSaveTest, TheAirportVoucherOpensAtTheSettingsThreshold)
{
    CreateCoreSystems();
    ASSERT_EQ(VUDaza::SettingsTBL::Instance()->AirportVoucherUnlockCount, 8) << "the shipped settings";
    ProgressionSave::SetCharacterObjectiveFound("Airport", 7);
    EXPECT_FALSE(ProgressionSave::IsAirportVoucherUnlocked());
    ProgressionSave::SetCharacterObjectiveFound("Airport", 8);
    EXPECT_TRUE(ProgressionSave::IsAirportVoucherUnlocked());

    UseSheets(R"({"Camera": [{}]})");
    // Drops the row cached by Instance(), so the next call looks in the new sheets, which have no
    // Settings. Eight characters are still found, so the refusal comes from the missing row.
    VUDaza::SettingsTBL::ResetForTests();
    EXPECT_FALSE(ProgressionSave::IsAirportVoucherUnlocked()) << "no settings row";
    EXPECT_TRUE(m_Log.Contains("ProgressionSave.IsAirportVoucherUnlocked() failed - no Settings row"));
}

// An entry that is not a table is treated as absent on reading and is not replaced on writing. The
// maps beside it go on working.
TEST_F(ProgressionSaveTest, ADamagedMapEntryIsReportedAndLeftAlone)
{
    WriteProgression({{"Basilique", 5}, {"Calanques", {{"MapState", 1}, {"BestTime", 12}}}});
    CreateCoreSystems();

    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Basilique), EMapState::FirstPlay);
    EXPECT_TRUE(m_Log.Contains("ProgressionSave.GetSubHashtable() failed - 'Basilique' is not a table"));
    ProgressionSave::SetMapState(EMap::Basilique, EMapState::EndedOnce);
    EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Calanques), 12.0f) << "a whole number reads as seconds";
    EXPECT_TRUE(ProgressionSave::MapEnded(EMap::Calanques));

    // Besides testing the healthy entry, this change causes the file to be written, so the 5 found
    // below was saved again and is not merely the prepared text.
    ProgressionSave::SetMapState(EMap::Calanques, EMapState::Replay);
    Pause();
    EXPECT_EQ(SavedValue("Progression", "Maps")["Basilique"], 5);
    EXPECT_EQ(SavedValue("Progression", "Maps")["Calanques"]["MapState"], 2);
}

} // namespace GameDataTests
