#pragma once
// ProgressionSave: the progress save file "Progression" (JSON, in "/Saves" under the persistent data folder).
//
// Per map (table "Maps", keyed by EMap member name): its unlock marker "UL", its state "MapState", the play time
// "CurrentTime" and best time "BestTime" (seconds), the objective counts "CharacterObjectiveCount" and
// "EcoCitizenObjectiveCount", and "Objectives": the found counts and, per objective, its "Found" flag and the furthest
// clue page "MaxClueIdx". Across maps: the two find counters that unlock maps ("ObjCount", "EcoCount"), the maps whose
// unlocking was announced, the comic strips already played and two one-time flags.
//
// The component sits on the "CoreSystems" object and builds the file when it is created, except in the kiosk launch
// mode (DC_Launcher::Airport): there no file exists, readers answer their "no file" value and writers do nothing.
// In developer mode (CheatActivator::CheatEnabled) the counters read as the largest int, announcements read as done,
// and no map change reaches the file (see SaveMaps). Changes stay in memory; the file is written (when changed) on
// every application pause and on quit, and at once when it is created or reset. Every accessor is static; every map
// table on an accessor's path is created empty the first time it is walked, reading included. Main thread only.

#include "engine/base/Hashtable.h"
#include "engine/base/Vector3.h"
#include "framework/core/QBBehaviour.h"
#include "framework/data/saves/SaveFile.h"
#include "game/app/Const.h"

#include <string_view>

namespace VUDaza
{

class ProgressionSave : public QBTools::QBBehaviour
{
public:
    static constexpr const char* c_MapsKey = "Maps";
    static constexpr const char* c_ObjectiveCountKey = "ObjCount";
    static constexpr const char* c_EcoCountKey = "EcoCount";
    static constexpr const char* c_UnlockedMapsAnouncementKey = "UnlockedMapsAnouncement";
    static constexpr const char* c_TutorialEnded = "TutorialEnded";
    static constexpr const char* c_PlayedStrips = "PlayedStrips";
    static constexpr const char* c_PlayedCheatingIsNotPlaying = "PlayedCheatingIsNotPlaying";

    static constexpr const char* c_Unlocked = "UL";
    static constexpr const char* c_MapState = "MapState";
    static constexpr const char* c_BestTime = "BestTime";
    static constexpr const char* c_CurrentTime = "CurrentTime";
    static constexpr const char* c_CharacterObjectiveCount = "CharacterObjectiveCount";
    static constexpr const char* c_EcoCitizenObjectiveCount = "EcoCitizenObjectiveCount";
    static constexpr const char* c_Objectives = "Objectives";
    static constexpr const char* c_CharacterObjectiveFound = "CharacterObjectiveFound";
    static constexpr const char* c_EcoCitizenObjectiveFound = "EcoCitizenObjectiveFound";
    static constexpr const char* c_ObjectivesDetails = "ObjectivesDetails";
    static constexpr const char* c_ObjectiveFound = "Found";
    static constexpr const char* c_MaxClueIdx = "MaxClueIdx";

    static constexpr const char* c_SaveName = "Progression";
    // 10: the current key set.
    static constexpr int c_FileRevision = 10;

    // ---- process-wide state ----
    // The file; none before creation and in kiosk mode.
    static Engine::Ptr<QBTools::SaveFile>& s_SaveFile();
    // The live "Maps" table, cached once the file is built; none in kiosk mode.
    static Engine::Hashtable& s_Maps();
    // The play timer runs, and its seconds.
    static bool& s_IsPlaying();
    static float& s_CurrentTime();

    // ---- global values ----
    // Characters found on all maps together; the largest int with no file or in developer mode.
    static int UnlockedObjectiveCount();
    // Nothing with no file or in developer mode.
    static void SetUnlockedObjectiveCount(int count);
    // Adds to the count, saturating at the largest int (the count read in developer mode plus one stays the largest
    // int). Count finds through this rather than Set(Get() + 1).
    static void AddUnlockedObjectiveCount(int count = 1);
    // The same three for eco-citizen gestures ("EcoCount").
    static int UnlockedEcoCount();
    static void SetUnlockedEcoCount(int count);
    static void AddUnlockedEcoCount(int count = 1);

    // True once the tutorial ended; true with no file or in developer mode.
    static bool TutorialEnded();
    static void SetTutorialEnded(bool ended);

    // The map's unlocking was announced; true with no file or in developer mode.
    static bool GetMapUnlockingAnouncement(Const::EMap map);
    // Records the announcement (once). Nothing with no file or in developer mode.
    static void SetMapUnlockingAnouncement(Const::EMap map);

    // True the first time a strip is asked for (and records it), false afterwards; with no file the kiosk flag.
    static bool PlayStrip(std::string_view stripName);
    // True the first time only (and records it); false with no file.
    static bool PlayCheatingIsNotPlaying();
    // Characters found on the Airport map reach the settings sheet's AirportVoucherUnlockCount; true with no file.
    // False, with an "Error" line, when the settings sheet has no row.
    static bool IsAirportVoucherUnlocked();

    // ---- the file ----
    // Builds the file (not in kiosk mode), then FinalizeSave.
    static void CreateSave();
    // Marks MapMenu as announced (a new file lists it), gives the list defaults fresh objects and caches "Maps".
    static void FinalizeSave();
    // Rewrites the file with the defaults at once, then FinalizeSave. Nothing with no file.
    static void ResetSave();
    // Marks the file changed for the map tables: only when the file exists, s_Maps is cached and developer mode is
    // off.
    static void SaveMaps();

    // ---- per-map values (maps by EMap, or by member name where a name is taken) ----
    // FirstPlay when absent.
    static Const::EMapState GetMapState(Const::EMap map);
    // Before the first replay: FirstPlay or EndedOnce.
    static bool FirstPlay(Const::EMap map);
    // EndedOnce or EndedAgain.
    static bool MapEnded(Const::EMap map);
    // Nothing in developer mode.
    static void SetMapState(Const::EMap map, Const::EMapState state);
    // FirstPlay -> EndedOnce, Replay -> EndedAgain; nothing in developer mode.
    static void EndMap(Const::EMap map);
    // A finished map (EndedOnce, EndedAgain) becomes Replay: its found objectives and clue pages go, its time starts
    // again at 0; best time, unlock marker and counts stay. Nothing in developer mode or for another state.
    static void ResetMap(Const::EMap map);
    // Marks the map unlocked ("UL", a random number from 1 to 249). Developer mode changes the table in memory only.
    static void UnlockLevel(Const::EMap map);
    // False with no file.
    static bool IsLevelUnlocked(Const::EMap map);
    // Seconds; -1 when the map has no best time.
    static float GetBestTime(Const::EMap map);

    // -1 when unknown.
    static int GetCharacterObjectiveCount(Const::EMap map);
    // Keeps the first count given. Developer mode changes the table in memory only.
    static void SetCharacterObjectiveCount(std::string_view mapName, int count);
    // -1 when unknown.
    static int GetEcoCitizenObjectiveCount(Const::EMap map);
    // Keeps the last count given. Developer mode changes the table in memory only.
    static void SetEcoCitizenObjectiveCount(std::string_view mapName, int count);
    // 0 when absent.
    static int GetCharacterObjectiveFound(Const::EMap map);
    // Nothing in developer mode.
    static void SetCharacterObjectiveFound(std::string_view mapName, int count);
    static int GetEcoCitizenObjectiveFound(Const::EMap map);
    static void SetEcoCitizenObjectiveFound(std::string_view mapName, int count);

    static bool IsObjectiveFound(std::string_view mapName, std::string_view objectiveName);
    // Nothing in developer mode or when already found.
    static void SetObjectiveFound(std::string_view mapName, std::string_view objectiveName);
    // The furthest clue page reached; 1 when absent.
    static int GetMaxClueIdx(std::string_view mapName, std::string_view objectiveName);
    // Keeps the largest page given. Nothing in developer mode.
    static void SetMaxClueIdx(std::string_view mapName, std::string_view objectiveName, int maxClueIdx);

    // (character ratio, gesture ratio, total ratio), each from GetCompletion; the total is 0 while either count is
    // unknown.
    static Engine::Vector3 GetMapCompletion(Const::EMap map);
    // found / count; 0 for an unknown (negative) count, 1 for a count of 0.
    static float GetCompletion(int found, int count);

    // ---- the play timer of the current map (BaseSceneManager::Map) ----
    // Starts the timer from the map's stored time (0 when none): false in developer mode, when it already runs or
    // when the current map is ended. With no file the timer runs in memory only.
    static bool StartPlaying();
    // Once per frame while the map is played: adds the scaled frame time and stores it as the map's "CurrentTime".
    static void UpdateTime();
    // Stops the timer; an ended map takes its best time first.
    static void StopPlaying();
    // The map's best time becomes its "CurrentTime" when that is smaller (or there is none), and the time is sent
    // as a MapTime event. Nothing in developer mode or before the map's time was stored.
    static void UpdateBestTime(Const::EMap map);

    // ---- map-table walkers (none when the parent is none) ----
    // The table under `key`, created empty when missing. A stored value that is not a table is left alone: "Error"
    // line and none.
    static Engine::Hashtable GetSubHashtable(const Engine::Hashtable& parent, std::string_view key);
    static Engine::Hashtable GetMap(std::string_view mapName);
    static Engine::Hashtable GetObjectives(std::string_view mapName);
    static Engine::Hashtable GetObjectivesDetails(std::string_view mapName);
    static Engine::Hashtable GetObjective(std::string_view mapName, std::string_view objectiveName);

    // ---- the component ----
    // Builds the file.
    void OnCreate() override;
    // The component stays enabled so that it hears these; it has no per-frame work.
    void OnFrame() override {}
    void OnFixedStep() override {}
    void OnLateFrame() override {}
    // Write the file when changed, whatever the pause flag.
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    static void ResetForTests();

private:
    static bool DeveloperMode();
    static int ReadCounter(const char* key);
    static void WriteCounter(const char* key, int count);
    static void AddToCounter(const char* key, int count);
    static Engine::ArrayList ReadList(const char* key);
    static Engine::Hashtable MapTable(Const::EMap map);
    static void WriteIfChanged();
};

} // namespace VUDaza
