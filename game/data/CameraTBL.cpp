/*
 * Keeps the camera row in one shared pointer that Instance fills on demand and the registered
 * fetch refreshes.
 */
#include "game/data/CameraTBL.h"

#include "game/data/RowFetch.h"

namespace VUDaza
{

namespace
{
Engine::Ptr<CameraTBL>& Stored()
{
    static Engine::Ptr<CameraTBL> instance;
    return instance;
}
} // namespace

Engine::Ptr<CameraTBL> CameraTBL::Instance()
{
    // While the sheet gives no row, each call tries the fetch again.
    if (!Stored()) Init();
    return Stored();
}

void CameraTBL::Init()
{
    FetchCamera();
    RowFetch::RegisterOnce(&CameraTBL::FetchCamera);
}

void CameraTBL::FetchCamera()
{
    RowFetch::FirstRow(Stored(), c_SheetName);
}

float CameraTBL::GetSnifferMu(int objectiveCount) const
{
    // An empty list must leave here, before the modulo by its size. With 3 entries, move 4 takes
    // entry 1 and move -1 takes entry 2.
    if (SnifferMoveMus.empty()) return 0.5f;
    const int count = static_cast<int>(SnifferMoveMus.size());
    // Never a negative index, whatever the count.
    const int index = ((objectiveCount % count) + count) % count;
    return SnifferMoveMus[static_cast<size_t>(index)];
}

void CameraTBL::ResetForTests()
{
    Stored() = nullptr;
}

} // namespace VUDaza
