/*
 * Decides when the rate prompt, advertisements and solutions may appear, combining the stored
 * sheet row with the settings save, the ad provider and the kiosk switch. Instance fetches the row
 * on demand and may still answer none, so the rules that use it test for that.
 */
#include "game/data/MonetizationTBL.h"

#include "game/app/DC_Launcher.h"
#include "game/app/QBAds.h"
#include "game/data/MainSave.h"
#include "game/data/RowFetch.h"

#include <algorithm>
#include <climits>

namespace VUDaza
{

namespace
{
Engine::Ptr<MonetizationTBL>& Stored()
{
    static Engine::Ptr<MonetizationTBL> instance;
    return instance;
}

// The game runs on phones only: every device counts as a smartphone.
constexpr bool c_IsSmartPhone = true;
} // namespace

Engine::Ptr<MonetizationTBL> MonetizationTBL::Instance()
{
    if (!Stored()) Init();
    return Stored();
}

void MonetizationTBL::Init()
{
    FetchMonetization();
    RowFetch::RegisterOnce(&MonetizationTBL::FetchMonetization);
}

void MonetizationTBL::FetchMonetization()
{
    RowFetch::FirstRow(Stored(), c_SheetName);
}

bool MonetizationTBL::RateGame()
{
    const int rate = MainSave::Rate();
    if (rate == -1) return false;
    // The counter stops at the largest int instead of wrapping to "never ask again".
    const int next = rate == INT_MAX ? rate : rate + 1;
    // Stored before the row is looked up, so an opportunity counts even when there is no row. With
    // a frequency of {3, 10}, a counter of 2 becomes 3 and the prompt shows; the next call makes
    // it 4 and it does not.
    MainSave::SetRate(next);
    const Engine::Ptr<MonetizationTBL> row = Instance();
    if (!row) return false;
    const std::vector<int32_t>& frequency = row->RateGameFrequency;
    return std::find(frequency.begin(), frequency.end(), next) != frequency.end();
}

bool MonetizationTBL::CanPlayAds(bool optional)
{
    if (optional || !QBAds::HasImplementation()) return false;
    const Engine::Ptr<MonetizationTBL> row = Instance();
    return row && !row->SkipAds && c_IsSmartPhone && !DC_Launcher::Airport();
}

bool MonetizationTBL::CanShowBanner()
{
    return false;
}

bool MonetizationTBL::CanShowSolution()
{
    return !DC_Launcher::Airport();
}

void MonetizationTBL::ResetForTests()
{
    Stored() = nullptr;
}

} // namespace VUDaza
