#pragma once
// SoundVolumeTBL: volume coefficients of some sounds by sound name, the single row of the sheet "SoundVolume".

#include "framework/data/sheets/BaseTBL.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace VUDaza
{

class SoundVolumeTBL : public QBTools::BaseTBL
{
public:
    static constexpr const char* c_SheetName = "SoundVolume";

    // Each the coefficient of the sound of that name.
    float Harvest = 0;
    float Fire = 0;
    float MapMoveTo = 0;
    float MapSelected = 0;
    float Solar = 0;
    float Poo = 0;
    float EcoCitizenComplete = 0;
    float Bin = 0;

    using SoundNameToVolume = std::map<std::string, float, std::less<>>;

    // Column name -> coefficient; absent before Init.
    static const std::optional<SoundNameToVolume>& s_SoundNameToVolume();
    // A new empty table, the fetch, and the fetch registered for every successful pull.
    static void Init();
    // The table takes the first row's eight coefficients; without a row it stays empty.
    static void FetchTBL();
    // The coefficient stored under that exact name (initialising first when the table is absent), else 1.
    static float GetVolumeCoef(std::string_view soundName);

    static void ResetForTests();
};

} // namespace VUDaza
