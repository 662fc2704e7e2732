/*
 * Keeps one settings row for the whole process, fetched on first request and replaced by later
 * pulls through the registered fetch.
 */
#include "game/data/SettingsTBL.h"

#include "game/data/RowFetch.h"

namespace VUDaza
{

namespace
{
Engine::Ptr<SettingsTBL>& Stored()
{
    static Engine::Ptr<SettingsTBL> instance;
    return instance;
}
} // namespace

Engine::Ptr<SettingsTBL> SettingsTBL::Instance()
{
    if (!Stored()) Init();
    return Stored();
}

void SettingsTBL::Init()
{
    FetchSettings();
    RowFetch::RegisterOnce(&SettingsTBL::FetchSettings);
}

void SettingsTBL::FetchSettings()
{
    RowFetch::FirstRow(Stored(), c_SheetName);
}

Engine::Color SettingsTBL::GetFillerColor(bool firstPlay) const
{
    return GetColor(firstPlay ? FillerColorFirstPlay : FillerColorReplay);
}

void SettingsTBL::ResetForTests()
{
    // Drops the row only; the pull registration stays, and the next Instance call fetches again.
    Stored() = nullptr;
}

} // namespace VUDaza
