/*
 * Records the player's progress: global counters and lists as plain values of one SaveFile, and
 * per-map values in nested tables reached through s_Maps. CreateSave loads the file, then
 * FinalizeSave points s_Maps at the save's own table. Per-map setters walk down to a sub-table,
 * change it in place and call SaveMaps to hand the whole tree back. A play runs from StartPlaying
 * through UpdateTime on each frame to StopPlaying, which keeps the best time if EndMap has marked
 * the map as ended. With no file the walkers yield null tables and readers fall back to defaults.
 */
#include "game/data/ProgressionSave.h"

#include "engine/base/Number.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/QBLog.h"
#include "game/app/DC_Launcher.h"
#include "game/app/QBAnalytics.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/BaseSceneManager.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>

namespace VUDaza
{

using Const::EMap;
using Const::EMapState;
using Engine::ArrayList;
using Engine::Hashtable;
using Engine::Value;
using QBTools::SaveFile;

namespace
{

// Answered for the counters with no file or in developer mode. No int threshold is larger, so
// comparing against it never finds too few.
constexpr int c_LargestCount = INT_MAX;

// Map-table entries read leniently: a number of another kind (a hand-edited file) converts, anything else is absent.
std::optional<int> IntEntry(const Hashtable& table, std::string_view key)
{
    if (!table) return std::nullopt;
    const Value* value = table.Find(Value(key));
    if (!value) return std::nullopt;
    if (value->Is<int>()) return value->As<int>();
    if (const std::optional<double> number = value->ToDouble()) return Engine::Number::ToInt32(*number);
    return std::nullopt;
}

std::optional<float> FloatEntry(const Hashtable& table, std::string_view key)
{
    if (!table) return std::nullopt;
    const Value* value = table.Find(Value(key));
    if (!value) return std::nullopt;
    if (value->Is<float>()) return value->As<float>();
    // Converting a double beyond the range of float is undefined in C++, so 1e300 is first limited
    // to FLT_MAX. NaN has no place in a range and gets its own answer, 0.
    if (const std::optional<double> number = value->ToDouble())
        return std::isnan(*number) ? 0.0f : static_cast<float>(std::clamp(*number, -double(FLT_MAX), double(FLT_MAX)));
    return std::nullopt;
}

bool HasEntry(const Hashtable& table, std::string_view key)
{
    return table && table.ContainsKey(Value(key));
}

std::string MapName(EMap map)
{
    return Engine::EnumName(map);
}

bool IsEnded(EMapState state)
{
    return state == EMapState::EndedOnce || state == EMapState::EndedAgain;
}

} // namespace

// ---- process-wide state ----

Engine::Ptr<SaveFile>& ProgressionSave::s_SaveFile()
{
    static Engine::Ptr<SaveFile> save;
    return save;
}

Hashtable& ProgressionSave::s_Maps()
{
    // A null handle, not an empty table: until FinalizeSave sets it, the walkers return null
    // instead of creating entries that belong to no save.
    static Hashtable maps(nullptr);
    return maps;
}

bool& ProgressionSave::s_IsPlaying()
{
    static bool playing = false;
    return playing;
}

float& ProgressionSave::s_CurrentTime()
{
    static float time = 0;
    return time;
}

bool ProgressionSave::DeveloperMode()
{
    return QBTools::CheatActivator::CheatEnabled();
}

// ---- global values ----

int ProgressionSave::ReadCounter(const char* key)
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save || DeveloperMode()) return c_LargestCount;
    return save->GetValue<int>(key);
}

void ProgressionSave::WriteCounter(const char* key, int count)
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save || DeveloperMode()) return;
    save->SetValue(key, count);
}

void ProgressionSave::AddToCounter(const char* key, int count)
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save || DeveloperMode()) return;
    // Added in 64 bits and then limited, so INT_MAX plus 5 stays INT_MAX instead of overflowing to
    // a negative count.
    const int64_t sum = static_cast<int64_t>(save->GetValue<int>(key)) + count;
    save->SetValue(key, static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
}

int ProgressionSave::UnlockedObjectiveCount()
{
    return ReadCounter(c_ObjectiveCountKey);
}
void ProgressionSave::SetUnlockedObjectiveCount(int count)
{
    WriteCounter(c_ObjectiveCountKey, count);
}
void ProgressionSave::AddUnlockedObjectiveCount(int count)
{
    AddToCounter(c_ObjectiveCountKey, count);
}
int ProgressionSave::UnlockedEcoCount()
{
    return ReadCounter(c_EcoCountKey);
}
void ProgressionSave::SetUnlockedEcoCount(int count)
{
    WriteCounter(c_EcoCountKey, count);
}
void ProgressionSave::AddUnlockedEcoCount(int count)
{
    AddToCounter(c_EcoCountKey, count);
}

bool ProgressionSave::TutorialEnded()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save || DeveloperMode()) return true;
    return save->GetValue<int>(c_TutorialEnded) > 0;
}

void ProgressionSave::SetTutorialEnded(bool ended)
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save || DeveloperMode()) return;
    save->SetValue(c_TutorialEnded, ended ? 1 : 0);
}

// Needs an existing file, which the callers check first. When the save yields no list, the answer
// is a new one that the save does not know, so whoever appends to it must store it back.
ArrayList ProgressionSave::ReadList(const char* key)
{
    ArrayList list = s_SaveFile()->GetValue<ArrayList>(key);
    return list ? list : ArrayList();
}

bool ProgressionSave::GetMapUnlockingAnouncement(EMap map)
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    // Answering "already announced" here keeps a search for newly unlocked maps from finding any.
    if (!save || DeveloperMode()) return true;
    return ReadList(c_UnlockedMapsAnouncementKey).Contains(MapName(map));
}

void ProgressionSave::SetMapUnlockingAnouncement(EMap map)
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save || DeveloperMode()) return;
    const ArrayList list = ReadList(c_UnlockedMapsAnouncementKey);
    if (list.Contains(MapName(map))) return;
    list.Add(MapName(map));
    save->SetValue(c_UnlockedMapsAnouncementKey, list);
}

// Asking also records: the first call for a name answers true and adds it to the list, later calls
// answer false. Call it only when the strip will really play. Without a file nothing can be
// remembered, so kiosk mode answers true each time.
bool ProgressionSave::PlayStrip(std::string_view stripName)
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save) return DC_Launcher::Airport();
    const ArrayList list = ReadList(c_PlayedStrips);
    if (list.Contains(stripName)) return false;
    list.Add(stripName);
    save->SetValue(c_PlayedStrips, list);
    return true;
}

bool ProgressionSave::PlayCheatingIsNotPlaying()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save || save->GetValue<int>(c_PlayedCheatingIsNotPlaying) != 0) return false;
    // Marked as played in the same call that answers true, so the next call answers false.
    save->SetValue(c_PlayedCheatingIsNotPlaying, 1);
    return true;
}

bool ProgressionSave::IsAirportVoucherUnlocked()
{
    if (!s_SaveFile()) return true;
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    if (!settings)
    {
        QBTools::QBLog::LogRed("Error", "ProgressionSave.IsAirportVoucherUnlocked() failed - no Settings row");
        return false;
    }
    return GetCharacterObjectiveFound(EMap::Airport) >= settings->AirportVoucherUnlockCount;
}

// ---- the file ----

void ProgressionSave::CreateSave()
{
    if (DC_Launcher::Airport()) return;
    auto save = Engine::New<SaveFile>(c_SaveName, SaveFile::EOutputMode::Json, c_FileRevision);
    s_SaveFile() = save;
    // All keys are declared before Initialize, and FinalizeSave follows it because it works on the
    // loaded values.
    save->AddPatternEntry(c_MapsKey, Hashtable());
    save->AddPatternEntry(c_ObjectiveCountKey, 0);
    save->AddPatternEntry(c_EcoCountKey, 0);
    save->AddPatternEntry(c_UnlockedMapsAnouncementKey, ArrayList());
    save->AddPatternEntry(c_TutorialEnded, 0);
    save->AddPatternEntry(c_PlayedStrips, ArrayList());
    save->AddPatternEntry(c_PlayedCheatingIsNotPlaying, 0);
    save->Initialize();
    FinalizeSave();
}

void ProgressionSave::FinalizeSave()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save) return;
    // A fresh table hands out the declared default lists themselves; appending to them would change the defaults,
    // and a reset would bring the played strips and announcements back. Each gets an object of its own instead.
    for (const char* key : {c_UnlockedMapsAnouncementKey, c_PlayedStrips})
    {
        const ArrayList declared = SaveFile::ReadValue(save->Pattern(), key).As<ArrayList>();
        if (save->GetValue<ArrayList>(key) == declared) save->SetValue(key, declared.Clone());
    }
    // The map menu counts as announced from the start, so it is not reported as newly unlocked.
    // This comes after the cloning above, so that the name goes into the save's own list and not
    // into the defaults.
    if (!GetMapUnlockingAnouncement(EMap::MapMenu)) SetMapUnlockingAnouncement(EMap::MapMenu);
    // Taken again after each build or reset; with the old handle, the per-map setters would go on
    // editing a table the save no longer uses.
    s_Maps() = save->GetValue<Hashtable>(c_MapsKey);
}

void ProgressionSave::ResetSave()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save) return;
    // The live "Maps" may be the declared default itself, which the rebuild hands out again.
    if (s_Maps()) s_Maps().Clear();
    save->ResetSave();
    FinalizeSave();
}

// The setters have already changed the tables in place; this passes the root back to the save. It
// does not write to disk, which is left to WriteIfChanged.
void ProgressionSave::SaveMaps()
{
    const Engine::Ptr<SaveFile>& save = s_SaveFile();
    if (!save || !s_Maps() || DeveloperMode()) return;
    save->SetValue(c_MapsKey, s_Maps());
}

// ---- map-table walkers ----

Hashtable ProgressionSave::GetSubHashtable(const Hashtable& parent, std::string_view key)
{
    // Passing null through lets the walkers be chained without a test at each level: with no
    // s_Maps, GetObjective ends in null, and the entry readers take that as absent.
    if (!parent) return nullptr;
    const Value name(key);
    if (const Value* stored = parent.Find(name))
    {
        if (stored->Is<Hashtable>()) return stored->As<Hashtable>();
        // Kept as it is: a hand-edited or damaged entry is not ours to overwrite.
        QBTools::QBLog::LogRed("Error",
                               "ProgressionSave.GetSubHashtable() failed - '" + std::string(key) + "' is not a table");
        return nullptr;
    }
    // A missing table is created and attached to its parent, so that later changes to it become
    // part of the tree. Even a plain read, such as GetMapState on a map not seen before, therefore
    // leaves an empty table behind.
    Hashtable table;
    parent.Add(name, table);
    return table;
}

Hashtable ProgressionSave::GetMap(std::string_view mapName)
{
    return GetSubHashtable(s_Maps(), mapName);
}

Hashtable ProgressionSave::MapTable(EMap map)
{
    return GetMap(MapName(map));
}

Hashtable ProgressionSave::GetObjectives(std::string_view mapName)
{
    return GetSubHashtable(GetMap(mapName), c_Objectives);
}

Hashtable ProgressionSave::GetObjectivesDetails(std::string_view mapName)
{
    return GetSubHashtable(GetObjectives(mapName), c_ObjectivesDetails);
}

// The full path is s_Maps, map name, c_Objectives, c_ObjectivesDetails, objective name. The found
// counts sit one level up, directly under c_Objectives.
Hashtable ProgressionSave::GetObjective(std::string_view mapName, std::string_view objectiveName)
{
    return GetSubHashtable(GetObjectivesDetails(mapName), objectiveName);
}

// ---- per-map values ----

EMapState ProgressionSave::GetMapState(EMap map)
{
    return static_cast<EMapState>(IntEntry(MapTable(map), c_MapState).value_or(0));
}

// EndedOnce still counts as the first play; that ends when ResetMap moves the map to Replay.
bool ProgressionSave::FirstPlay(EMap map)
{
    const EMapState state = GetMapState(map);
    return state == EMapState::FirstPlay || state == EMapState::EndedOnce;
}

bool ProgressionSave::MapEnded(EMap map)
{
    return IsEnded(GetMapState(map));
}

void ProgressionSave::SetMapState(EMap map, EMapState state)
{
    if (DeveloperMode()) return;
    const Hashtable table = MapTable(map);
    if (!table) return;
    table.Set(c_MapState, static_cast<int>(state));
    SaveMaps();
}

// The states run FirstPlay, EndedOnce, then Replay by way of ResetMap, EndedAgain, and Replay
// again. A map that has already ended is left as it is, so a second call does no harm.
void ProgressionSave::EndMap(EMap map)
{
    if (DeveloperMode()) return;
    const EMapState state = GetMapState(map);
    if (state == EMapState::FirstPlay)
        SetMapState(map, EMapState::EndedOnce);
    else if (state == EMapState::Replay)
        SetMapState(map, EMapState::EndedAgain);
}

void ProgressionSave::ResetMap(EMap map)
{
    if (DeveloperMode() || !MapEnded(map)) return;
    const Hashtable table = MapTable(map);
    if (!table) return;
    table.Set(c_MapState, static_cast<int>(EMapState::Replay));
    // Removes the found counts together with the details of each objective. Best time, objective
    // totals and the unlock mark stay, and so do the global counters.
    table.Remove(c_Objectives);
    // StartPlaying resumes from this value, so without the reset a replay would carry on from the
    // previous play's time.
    table.Set(c_CurrentTime, 0.0f);
    SaveMaps();
    QBAnalytics::Custom(Const::EAnalyticEvent::ResetMap, "Map", MapName(map));
}

void ProgressionSave::UnlockLevel(EMap map)
{
    const Hashtable table = MapTable(map);
    if (!table) return;
    // Only the presence of the key matters: IsLevelUnlocked does not look at the number.
    table.Set(c_Unlocked, Engine::Random::Range(1, 250));
    SaveMaps();
}

bool ProgressionSave::IsLevelUnlocked(EMap map)
{
    return HasEntry(MapTable(map), c_Unlocked);
}

float ProgressionSave::GetBestTime(EMap map)
{
    return FloatEntry(MapTable(map), c_BestTime).value_or(-1.0f);
}

int ProgressionSave::GetCharacterObjectiveCount(EMap map)
{
    // -1 means the total is not known yet, which GetMapCompletion treats differently from a map
    // with 0 characters.
    return IntEntry(MapTable(map), c_CharacterObjectiveCount).value_or(-1);
}

void ProgressionSave::SetCharacterObjectiveCount(std::string_view mapName, int count)
{
    const Hashtable table = GetMap(mapName);
    if (!table) return;
    // The first total stored for a map stays: after 20, a call with 25 changes nothing. The
    // eco-citizen total below is overwritten on each call instead.
    if (!table.ContainsKey(c_CharacterObjectiveCount)) table.Set(c_CharacterObjectiveCount, count);
    SaveMaps();
}

int ProgressionSave::GetEcoCitizenObjectiveCount(EMap map)
{
    return IntEntry(MapTable(map), c_EcoCitizenObjectiveCount).value_or(-1);
}

void ProgressionSave::SetEcoCitizenObjectiveCount(std::string_view mapName, int count)
{
    const Hashtable table = GetMap(mapName);
    if (!table) return;
    table.Set(c_EcoCitizenObjectiveCount, count);
    SaveMaps();
}

int ProgressionSave::GetCharacterObjectiveFound(EMap map)
{
    return IntEntry(GetObjectives(MapName(map)), c_CharacterObjectiveFound).value_or(0);
}

void ProgressionSave::SetCharacterObjectiveFound(std::string_view mapName, int count)
{
    if (DeveloperMode()) return;
    const Hashtable objectives = GetObjectives(mapName);
    if (!objectives) return;
    objectives.Set(c_CharacterObjectiveFound, count);
    SaveMaps();
}

int ProgressionSave::GetEcoCitizenObjectiveFound(EMap map)
{
    return IntEntry(GetObjectives(MapName(map)), c_EcoCitizenObjectiveFound).value_or(0);
}

void ProgressionSave::SetEcoCitizenObjectiveFound(std::string_view mapName, int count)
{
    if (DeveloperMode()) return;
    const Hashtable objectives = GetObjectives(mapName);
    if (!objectives) return;
    objectives.Set(c_EcoCitizenObjectiveFound, count);
    SaveMaps();
}

bool ProgressionSave::IsObjectiveFound(std::string_view mapName, std::string_view objectiveName)
{
    return HasEntry(GetObjective(mapName, objectiveName), c_ObjectiveFound);
}

// Marks the single objective only; the found count of the map and the global counter have setters
// of their own.
void ProgressionSave::SetObjectiveFound(std::string_view mapName, std::string_view objectiveName)
{
    if (DeveloperMode()) return;
    const Hashtable objective = GetObjective(mapName, objectiveName);
    if (!objective || objective.ContainsKey(c_ObjectiveFound)) return;
    objective.Set(c_ObjectiveFound, 1);
    SaveMaps();
}

int ProgressionSave::GetMaxClueIdx(std::string_view mapName, std::string_view objectiveName)
{
    // With nothing stored, the first clue is the highest one reached.
    return IntEntry(GetObjective(mapName, objectiveName), c_MaxClueIdx).value_or(1);
}

void ProgressionSave::SetMaxClueIdx(std::string_view mapName, std::string_view objectiveName, int maxClueIdx)
{
    if (DeveloperMode()) return;
    const Hashtable objective = GetObjective(mapName, objectiveName);
    if (!objective) return;
    // The index only grows: with 3 stored, a call with 2 or 3 is ignored and one with 4 is kept.
    if (const std::optional<int> stored = IntEntry(objective, c_MaxClueIdx); stored && *stored >= maxClueIdx) return;
    objective.Set(c_MaxClueIdx, maxClueIdx);
    SaveMaps();
}

// x is the share of characters, y that of eco-citizens and z that of both together, weighted by
// their totals. With 6 of 8 characters and 1 of 2 eco-citizens found, the result is 0.75, 0.5 and
// 7 / 10 = 0.7.
Engine::Vector3 ProgressionSave::GetMapCompletion(EMap map)
{
    const int c = GetCharacterObjectiveCount(map);
    const int e = GetEcoCitizenObjectiveCount(map);
    const int fc = GetCharacterObjectiveFound(map);
    const int fe = GetEcoCitizenObjectiveFound(map);
    // 64 bits: counts read from a file may be anything.
    const int64_t total = (c < 0 || e < 0) ? -1 : static_cast<int64_t>(c) + e;
    // Stays 0 when either total is unknown, even if the other one is complete. A map with nothing
    // to find counts as complete.
    float z = 0;
    if (total == 0)
        z = 1;
    else if (total > 0)
        z = static_cast<float>(static_cast<int64_t>(fc) + fe) / static_cast<float>(total);
    return Engine::Vector3(GetCompletion(fc, c), GetCompletion(fe, e), z);
}

// An unknown count gives 0 and a count of zero gives 1, which also avoids the division by zero.
// The share is not limited: 5 found of 4 gives 1.25.
float ProgressionSave::GetCompletion(int found, int count)
{
    if (count < 0) return 0;
    if (count == 0) return 1;
    return static_cast<float>(found) / static_cast<float>(count);
}

// ---- the play timer ----

bool ProgressionSave::StartPlaying()
{
    if (DeveloperMode() || s_IsPlaying()) return false;
    const EMap map = BaseSceneManager::Map();
    // An ended map is not timed again until ResetMap has turned it into a replay.
    if (MapEnded(map)) return false;
    // A replay or a first play left unfinished resumes its time.
    s_CurrentTime() = FloatEntry(MapTable(map), c_CurrentTime).value_or(0.0f);
    s_IsPlaying() = true;
    return true;
}

void ProgressionSave::UpdateTime()
{
    if (DeveloperMode() || !s_IsPlaying()) return;
    s_CurrentTime() += Engine::Time::DeltaTime();
    // Stored on each timed frame, so that a play broken off midway can resume: at 12.5 seconds, a
    // frame of 0.02 stores 12.52.
    if (const Hashtable table = MapTable(BaseSceneManager::Map())) table.Set(c_CurrentTime, s_CurrentTime());
    SaveMaps();
}

void ProgressionSave::StopPlaying()
{
    if (DeveloperMode() || !s_IsPlaying()) return;
    const EMap map = BaseSceneManager::Map();
    // EndMap must come before this call, while the played map is still the current one; otherwise
    // no best time is taken. An unfinished play just stops, and its stored time remains for the
    // next StartPlaying.
    if (MapEnded(map)) UpdateBestTime(map);
    s_IsPlaying() = false;
}

void ProgressionSave::UpdateBestTime(EMap map)
{
    if (DeveloperMode()) return;
    const Hashtable table = MapTable(map);
    // Also covers a null table: it has no entry, so the function returns before anything is set on
    // it.
    const std::optional<float> current = FloatEntry(table, c_CurrentTime);
    // No frame was timed yet: there is no time to keep.
    if (!current) return;
    // Lower is better: with a best of 80, a time of 75 replaces it and 90 does not. The event
    // below reports the time of this play, whether or not it is the best.
    if (const std::optional<float> best = FloatEntry(table, c_BestTime); !best || *best > *current)
        table.Set(c_BestTime, *current);
    QBAnalytics::Custom(Const::EAnalyticEvent::MapTime, MapName(map),
                        Engine::Number::ToString(Engine::Number::ToInt32(*current)));
    SaveMaps();
}

// ---- the component ----

void ProgressionSave::OnCreate()
{
    QBBehaviour::OnCreate();
    CreateSave();
}

void ProgressionSave::OnAppPause(bool)
{
    // The flag is ignored, so coming back from a pause writes pending changes as well.
    WriteIfChanged();
}

void ProgressionSave::OnAppQuit()
{
    WriteIfChanged();
}

void ProgressionSave::WriteIfChanged()
{
    if (const Engine::Ptr<SaveFile>& save = s_SaveFile()) save->WriteSave();
}

void ProgressionSave::ResetForTests()
{
    // Drops the file without calling WriteSave and puts the other shared values back to their
    // state before CreateSave.
    s_SaveFile() = nullptr;
    s_Maps() = nullptr;
    s_IsPlaying() = false;
    s_CurrentTime() = 0;
}

} // namespace VUDaza
