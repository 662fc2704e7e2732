/*
 * Turns the sheet's first row into a map from sound name to coefficient, so that a volume can be
 * looked up by string. The first lookup builds the map, and later successful pulls refill it
 * through the registered fetch.
 */
#include "game/data/SoundVolumeTBL.h"

#include "game/data/RowFetch.h"

#include <array>
#include <utility>

namespace VUDaza
{

namespace
{
std::optional<SoundVolumeTBL::SoundNameToVolume>& Table()
{
    static std::optional<SoundVolumeTBL::SoundNameToVolume> table;
    return table;
}

// The float columns, in declaration order.
constexpr std::array<std::pair<const char*, float SoundVolumeTBL::*>, 8> c_Columns{{
    {"Harvest", &SoundVolumeTBL::Harvest},
    {"Fire", &SoundVolumeTBL::Fire},
    {"MapMoveTo", &SoundVolumeTBL::MapMoveTo},
    {"MapSelected", &SoundVolumeTBL::MapSelected},
    {"Solar", &SoundVolumeTBL::Solar},
    {"Poo", &SoundVolumeTBL::Poo},
    {"EcoCitizenComplete", &SoundVolumeTBL::EcoCitizenComplete},
    {"Bin", &SoundVolumeTBL::Bin},
}};
} // namespace

const std::optional<SoundVolumeTBL::SoundNameToVolume>& SoundVolumeTBL::s_SoundNameToVolume()
{
    return Table();
}

void SoundVolumeTBL::Init()
{
    // Filled before the fetch so that GetVolumeCoef can dereference the table even when the sheet
    // has no row.
    Table().emplace();
    FetchTBL();
    RowFetch::RegisterOnce(&SoundVolumeTBL::FetchTBL);
}

void SoundVolumeTBL::FetchTBL()
{
    SoundNameToVolume& table = Table() ? *Table() : Table().emplace();
    // Cleared before the row check: a pull that brings no row drops the old coefficients, and each
    // lookup then gives 1.
    table.clear();
    const std::vector<Engine::Ptr<SoundVolumeTBL>> rows = QBTools::TBL::GetSheet<SoundVolumeTBL>(c_SheetName);
    if (rows.empty()) return;
    for (const auto& [name, member] : c_Columns)
        table[name] = (*rows.front()).*member;
}

float SoundVolumeTBL::GetVolumeCoef(std::string_view soundName)
{
    if (!Table()) Init();
    const auto it = Table()->find(soundName);
    // A stored 0 is returned as 0; only a missing name gives 1.
    return it != Table()->end() ? it->second : 1.0f;
}

void SoundVolumeTBL::ResetForTests()
{
    Table().reset();
}

} // namespace VUDaza
