#pragma once
// MapMenuSoundifierTBL: the map menu's voice-over timing, the single row of the sheet "MapMenuSoundifier".

#include "engine/base/Ptr.h"
#include "framework/data/sheets/BaseTBL.h"
#include "game/app/Const.h"

#include <vector>

namespace VUDaza
{

class MapMenuSoundifierTBL : public QBTools::BaseTBL
{
public:
    static constexpr const char* c_SheetName = "MapMenuSoundifier";

    float Volume = 0;
    // Seconds before the first voice.
    float StartTime = 0;
    std::vector<Const::ECharacterSound> FirstCharacterSounds;
    std::vector<Const::EEcoCitizenGesture> EcoGestures;
    std::vector<Const::ECharacterSound> Characters;
    // Seconds between two voices: [0] shortest, [1] longest.
    std::vector<float> TimeRange;

    // The stored row, fetched (and the fetch registered) while none is stored; none while the sheet has no row.
    static Engine::Ptr<MapMenuSoundifierTBL> Instance();
    static void Init();
    // The sheet's first row becomes the stored one; an empty sheet keeps the previous row.
    static void FetchMapMenuSoundifier();

    static void ResetForTests();
};

} // namespace VUDaza
