#pragma once
// LevelDesignTBL: one row per map in the sheet "LevelDesign" (unlock thresholds, start camera, feature switches),
// and the rules that combine it with the progression save: which maps are locked, available, just unlocked, and
// whether the game is complete.
//
// Maps 0 (MapMenu) to 11 are the game's maps. The current map is BaseSceneManager::Map. The tables are built on first
// use and rebuilt after every successful pull.

#include "engine/base/Ptr.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "framework/data/sheets/BaseTBL.h"
#include "game/app/Const.h"

#include <map>
#include <vector>

namespace VUDaza
{

class LevelDesignTBL : public QBTools::BaseTBL
{
public:
    static constexpr const char* c_SheetName = "LevelDesign";
    // The number of the game's maps, and the index answered for a map without row.
    static constexpr int c_MapCount = static_cast<int>(Const::EMap::Count);

    Const::EMap Map = Const::EMap::MapMenu;
    bool Tutorial = false;
    // For developer mode only.
    bool CheatOnly = false;
    // Characters and gestures found on all maps together that unlock the map.
    int UnlockCharacterCount = 0;
    int UnlockGestureCount = 0;
    // Camera zoom bounds: [0] smallest, [1] largest orthographic size.
    std::vector<float> OrthoSizeBounds;
    std::vector<float> StartCamPosition;
    // [0] zoom mu, [1] move-to mu, [2] move time (seconds) of the start camera move.
    std::vector<float> StartCamMove;
    bool ColliderConstrain = false;
    bool DisplayGestureStrips = false;
    bool DisplayAirportVoucher = false;
    bool DisplayRandomInteractiveFX = false;
    // Camera moves of the magnifying glass.
    int SnifferMoveCount = 0;

    // ---- the tables ----
    // Map -> its row, and map -> the row's index (distinct maps in sheet order, from 0).
    static const std::map<Const::EMap, Engine::Ptr<LevelDesignTBL>>& s_MapToLevelDesign();
    static const std::map<Const::EMap, int>& s_MapToLevelDesignIndex();
    // Once per run: builds the tables and registers the fetch for every successful pull.
    static void Init();
    // Rebuilds the tables; the first row of a map wins. Each of maps 0 to 11 without a row logs
    // "FetchLevelDesign() is at troubles - unknown map: <map>".
    static void FetchLevelDesign();

    // ---- rows (each initialises first) ----
    // The map's row; for a map without row none, or, when asked, a blank row that is not stored (with the console
    // error "Unregistered map: <map>").
    static Engine::Ptr<LevelDesignTBL> GetLevel(Const::EMap map, bool createDefaultIfUnknown = false);
    // The row's index; c_MapCount for a map without row.
    static int GetLevelIndex(Const::EMap map);

    // Feature switches of a map; Count stands for the current map. False for a map without row (or a current map
    // that is Count itself).
    static bool IsTutorial(Const::EMap map);
    static bool IsCheatOnly(Const::EMap map);
    static bool UseColliderConstrain(Const::EMap map);
    static bool CanDisplayGestureStrips(Const::EMap map);
    static bool CanDisplayAirportVoucher(Const::EMap map);
    static bool CanDisplayRandomInteractiveFX(Const::EMap map);

    // ---- the current map's camera ----
    // OrthoSizeBounds (missing elements 0); (5, 25) without row.
    static Engine::Vector2 GetOrthoSizeBounds();
    // StartCamPosition (missing elements 0); zero without row.
    static Engine::Vector3 GetStartPosition();
    // StartCamMove[index], or `defaultValue` without row or element.
    static float GetStartCamMu(int index, float defaultValue);
    static float GetOrthoSizeMu();
    // True with the move-to mu in `mu` when there is one (0 or more); else `mu` is -1.
    static bool GetStartMoveToMu(float& mu);
    // Seconds; -1 when not set.
    static float GetStartMoveTime();

    // ---- progress rules ----
    // Locked: the map has a row, is not marked unlocked, and the characters or the gestures found are fewer than
    // its thresholds.
    static bool IsLeveLocked(Const::EMap map);
    // The maps the player may go to next, best first: maps 1 to 11 that are not locked, tutorial, developer-only,
    // current or complete; maps in FirstPlay first, then by state, by total completion, by row index.
    static std::vector<Const::EMap> GetAvailableMaps();
    // The maps whose last missing threshold the counters just reached exactly, each reported once (it is marked
    // announced); maps without thresholds are never reported.
    static std::vector<Const::EMap> GetRecentlyUnlockedMaps();
    // The available maps into `availableMaps`; true when none is left, in kiosk mode, or when the current map is
    // being played for the first time while the best available map is a replay.
    static bool GameComplete(std::vector<Const::EMap>& availableMaps);

    static void ResetForTests();

private:
    // The row of `map`, Count meaning the current map; none for a current map that is Count or a map without row.
    static Engine::Ptr<LevelDesignTBL> RowOf(Const::EMap map);
};

} // namespace VUDaza
