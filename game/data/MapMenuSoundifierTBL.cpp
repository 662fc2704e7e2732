/*
 * Keeps the first row of its sheet in a static pointer, fetched on first use and refreshed through
 * RowFetch.
 */
#include "game/data/MapMenuSoundifierTBL.h"

#include "game/data/RowFetch.h"

namespace VUDaza
{

namespace
{
Engine::Ptr<MapMenuSoundifierTBL>& Stored()
{
    static Engine::Ptr<MapMenuSoundifierTBL> instance;
    return instance;
}
} // namespace

Engine::Ptr<MapMenuSoundifierTBL> MapMenuSoundifierTBL::Instance()
{
    // Init can run repeatedly while the sheet has no row, hence the RegisterOnce in it.
    if (!Stored()) Init();
    return Stored();
}

void MapMenuSoundifierTBL::Init()
{
    FetchMapMenuSoundifier();
    RowFetch::RegisterOnce(&MapMenuSoundifierTBL::FetchMapMenuSoundifier);
}

void MapMenuSoundifierTBL::FetchMapMenuSoundifier()
{
    RowFetch::FirstRow(Stored(), c_SheetName);
}

void MapMenuSoundifierTBL::ResetForTests()
{
    Stored() = nullptr;
}

} // namespace VUDaza
