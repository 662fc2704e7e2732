/*
 * Keeps one row per map and each row's rank in two shared tables, refilled together from the
 * sheet, and answers questions about maps from them. GetLevel and GetLevelIndex initialise the
 * tables on demand, whereas the two table accessors return them as they stand. The camera getters
 * read the current map's row through RowOf. The progress rules combine rows with ProgressionSave:
 * locks filter GetAvailableMaps, whose sorted list feeds GameComplete, while
 * GetRecentlyUnlockedMaps also writes to the save.
 */
#include "game/data/LevelDesignTBL.h"

#include "engine/runtime/Console.h"
#include "game/app/DC_Launcher.h"
#include "game/data/ProgressionSave.h"
#include "game/data/RowFetch.h"
#include "game/gameplay/BaseSceneManager.h"

#include <algorithm>
#include <tuple>

namespace VUDaza
{

using Const::EMap;
using Const::EMapState;

namespace
{
struct Tables
{
    bool initialized = false;
    std::map<EMap, Engine::Ptr<LevelDesignTBL>> rows;
    std::map<EMap, int> indices;
};

Tables& State()
{
    static Tables tables;
    return tables;
}

// The game's maps, MapMenu (0) to VallonDesAuffes (11).
std::vector<EMap> GameMaps()
{
    std::vector<EMap> maps;
    for (int i = 0; i < LevelDesignTBL::c_MapCount; ++i)
        maps.push_back(static_cast<EMap>(i));
    return maps;
}
} // namespace

// ---- the tables ----

const std::map<EMap, Engine::Ptr<LevelDesignTBL>>& LevelDesignTBL::s_MapToLevelDesign()
{
    return State().rows;
}

const std::map<EMap, int>& LevelDesignTBL::s_MapToLevelDesignIndex()
{
    return State().indices;
}

void LevelDesignTBL::Init()
{
    if (State().initialized) return;
    State().initialized = true;
    FetchLevelDesign();
    RowFetch::RegisterOnce(&LevelDesignTBL::FetchLevelDesign);
}

void LevelDesignTBL::FetchLevelDesign()
{
    Tables& tables = State();
    // Both tables are emptied together, so a map dropped from the sheet keeps neither a row nor a
    // rank.
    tables.rows.clear();
    tables.indices.clear();
    int index = 0;
    for (const Engine::Ptr<LevelDesignTBL>& row : QBTools::TBL::GetSheet<LevelDesignTBL>(c_SheetName))
    {
        // The first row of a map wins, and a repeated one uses up no rank: rows A, B, A, C give A
        // 0, B 1, C 2.
        if (!tables.rows.emplace(row->Map, row).second) continue;
        tables.indices.emplace(row->Map, index++);
    }
    if (tables.rows.size() == static_cast<size_t>(c_MapCount)) return;
    for (const EMap map : GameMaps())
        if (!tables.rows.contains(map))
            Engine::Console::LogError("FetchLevelDesign() is at troubles - unknown map: " + Engine::EnumName(map));
}

// ---- rows ----

Engine::Ptr<LevelDesignTBL> LevelDesignTBL::GetLevel(EMap map, bool createDefaultIfUnknown)
{
    Init();
    if (const auto it = State().rows.find(map); it != State().rows.end()) return it->second;
    if (!createDefaultIfUnknown) return nullptr;
    // The default row isn't stored in the table, so each such call logs again and returns a new
    // object.
    Engine::Console::LogError("Unregistered map: " + Engine::EnumName(map));
    return Engine::Ptr<LevelDesignTBL>(Engine::New<LevelDesignTBL>());
}

int LevelDesignTBL::GetLevelIndex(EMap map)
{
    Init();
    const auto it = State().indices.find(map);
    // A map without a row gets c_MapCount as its rank, which GetAvailableMaps uses as a sort key.
    return it != State().indices.end() ? it->second : c_MapCount;
}

Engine::Ptr<LevelDesignTBL> LevelDesignTBL::RowOf(EMap map)
{
    // Count stands for the current map. It can still be Count after this line, when there is no
    // current map, and then no row is looked up.
    if (map == EMap::Count) map = BaseSceneManager::Map();
    if (map == EMap::Count) return nullptr;
    return GetLevel(map);
}

bool LevelDesignTBL::IsTutorial(EMap map)
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(map);
    // Without a row the answer is false, as in the other row flags below.
    return row && row->Tutorial;
}

bool LevelDesignTBL::IsCheatOnly(EMap map)
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(map);
    return row && row->CheatOnly;
}

bool LevelDesignTBL::UseColliderConstrain(EMap map)
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(map);
    return row && row->ColliderConstrain;
}

bool LevelDesignTBL::CanDisplayGestureStrips(EMap map)
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(map);
    return row && row->DisplayGestureStrips;
}

bool LevelDesignTBL::CanDisplayAirportVoucher(EMap map)
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(map);
    return row && row->DisplayAirportVoucher;
}

bool LevelDesignTBL::CanDisplayRandomInteractiveFX(EMap map)
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(map);
    return row && row->DisplayRandomInteractiveFX;
}

// ---- the current map's camera ----

Engine::Vector2 LevelDesignTBL::GetOrthoSizeBounds()
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(EMap::Count);
    return row ? GetVector2(row->OrthoSizeBounds) : Engine::Vector2(5, 25);
}

Engine::Vector3 LevelDesignTBL::GetStartPosition()
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(EMap::Count);
    return row ? GetVector3(row->StartCamPosition) : Engine::Vector3(0, 0, 0);
}

float LevelDesignTBL::GetStartCamMu(int index, float defaultValue)
{
    const Engine::Ptr<LevelDesignTBL> row = RowOf(EMap::Count);
    // The list may be shorter than the three entries read below. With a single entry,
    // GetOrthoSizeMu uses it, while the start move's target and time both fall back to -1.
    if (!row || index < 0 || static_cast<size_t>(index) >= row->StartCamMove.size()) return defaultValue;
    return row->StartCamMove[static_cast<size_t>(index)];
}

float LevelDesignTBL::GetOrthoSizeMu()
{
    return GetStartCamMu(0, 0.5f);
}

bool LevelDesignTBL::GetStartMoveToMu(float& mu)
{
    // A negative value means no start move, and 0 is a valid target. The output is written in both
    // cases, so it's meaningful only when the result is true.
    mu = GetStartCamMu(1, -1.0f);
    return mu >= 0;
}

float LevelDesignTBL::GetStartMoveTime()
{
    return GetStartCamMu(2, -1.0f);
}

// ---- progress rules ----

bool LevelDesignTBL::IsLeveLocked(EMap map)
{
    const Engine::Ptr<LevelDesignTBL> row = GetLevel(map);
    // A map without a row counts as unlocked, and an unlock recorded in the save overrides the
    // thresholds.
    if (!row || ProgressionSave::IsLevelUnlocked(map)) return false;
    // Both thresholds must be met: with 5 characters and 3 gestures required, 5 and 2 still leave
    // the map locked.
    if (ProgressionSave::UnlockedObjectiveCount() < row->UnlockCharacterCount) return true;
    return ProgressionSave::UnlockedEcoCount() < row->UnlockGestureCount;
}

std::vector<EMap> LevelDesignTBL::GetAvailableMaps()
{
    struct Candidate
    {
        EMap map;
        EMapState state;
        float completion;
        int index;

        // A total order (a strict weak ordering for std::sort): FirstPlay first, then state, completion, row index,
        // and the map itself for maps without row.
        auto Key() const
        {
            // Tuples compare from left to right and false sorts before true, which puts FirstPlay
            // in front whatever its enum value. Within one state the less complete map comes
            // first: 0.3 before 0.6.
            return std::make_tuple(state != EMapState::FirstPlay, static_cast<int>(state), completion, index,
                                   static_cast<int>(map));
        }
    };
    const EMap current = BaseSceneManager::Map();
    std::vector<Candidate> candidates;
    for (const EMap map : GameMaps())
    {
        if (map == EMap::MapMenu || map == current) continue;
        if (IsLeveLocked(map) || IsTutorial(map) || IsCheatOnly(map)) continue;
        const float completion = ProgressionSave::GetMapCompletion(map).z;
        // Written as a negation so that a NaN completion is dropped as well; in the sort key it
        // would break the ordering.
        if (!(completion < 1)) continue;
        candidates.push_back({map, ProgressionSave::GetMapState(map), completion, GetLevelIndex(map)});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.Key() < b.Key(); });
    std::vector<EMap> maps;
    maps.reserve(candidates.size());
    for (const Candidate& c : candidates)
        maps.push_back(c.map);
    return maps;
}

std::vector<EMap> LevelDesignTBL::GetRecentlyUnlockedMaps()
{
    std::vector<EMap> unlocked;
    for (const EMap map : GameMaps())
    {
        // A map is announced once: those already marked in the save are passed over.
        if (ProgressionSave::GetMapUnlockingAnouncement(map)) continue;
        const Engine::Ptr<LevelDesignTBL> row = GetLevel(map);
        // A map with no threshold above 0 was never locked by progress, so there is nothing to
        // announce.
        if (!row || (row->UnlockCharacterCount <= 0 && row->UnlockGestureCount <= 0)) continue;
        const int characters = ProgressionSave::UnlockedObjectiveCount();
        const int gestures = ProgressionSave::UnlockedEcoCount();
        // One count must equal its threshold while the other has reached its own. With 5
        // characters and 3 gestures required, 5 and 3, 5 and 4, or 6 and 3 qualify, but 6 and 4
        // don't.
        const bool charactersJustReached =
            characters == row->UnlockCharacterCount && gestures >= row->UnlockGestureCount;
        const bool gesturesJustReached = characters >= row->UnlockCharacterCount && gestures == row->UnlockGestureCount;
        if (!charactersJustReached && !gesturesJustReached) continue;
        // The mark is written while the list is built, so a second call no longer returns this
        // map; the caller has to use the result it gets.
        ProgressionSave::SetMapUnlockingAnouncement(map);
        unlocked.push_back(map);
    }
    return unlocked;
}

bool LevelDesignTBL::GameComplete(std::vector<EMap>& availableMaps)
{
    // The list is filled before any return, so the caller can use it whatever the answer.
    availableMaps = GetAvailableMaps();
    if (availableMaps.empty() || DC_Launcher::Airport()) return true;
    const EMapState current = ProgressionSave::GetMapState(BaseSceneManager::Map());
    // The front entry has the lowest sort key. If it isn't FirstPlay, no available map is.
    const EMapState best = ProgressionSave::GetMapState(availableMaps.front());
    // With maps still available outside the airport case, the current map must be in FirstPlay or
    // EndedOnce, so one already in Replay or EndedAgain gives false.
    return (current == EMapState::FirstPlay || current == EMapState::EndedOnce) &&
           (best == EMapState::Replay || best == EMapState::EndedAgain);
}

void LevelDesignTBL::ResetForTests()
{
    // This clears the initialized flag too, so the next Init fetches again.
    State() = Tables();
}

} // namespace VUDaza
