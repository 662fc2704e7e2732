#pragma once
// MonetizationTBL: the advertising and rate-prompt policy, the single row of the sheet "Monetization", and the rules
// built on it.

#include "engine/base/Ptr.h"
#include "framework/data/sheets/BaseTBL.h"

#include <vector>

namespace VUDaza
{

class MonetizationTBL : public QBTools::BaseTBL
{
public:
    static constexpr const char* c_SheetName = "Monetization";

    // No advertisement at all.
    bool SkipAds = false;
    bool SkipBannerAds = false;
    float NoThanksTime = 0;
    float StoreNoThanksTime = 0;
    int InterstitialFoundInterval = 0;
    // Seconds.
    float InterstitialTimeIntervalMin = 0;
    float InterstitialTimeIntervalMax = 0;
    float InterstitialExtraTime = 0;
    // The values of the rate counter at which the rate prompt is shown.
    std::vector<int32_t> RateGameFrequency;
    int RateGameDefaultValue = 0;
    int RateGameStoreThreshold = 0;

    // The stored row, fetched (and the fetch registered) while none is stored; none while the sheet has no row.
    static Engine::Ptr<MonetizationTBL> Instance();
    static void Init();
    // The sheet's first row becomes the stored one; an empty sheet keeps the previous row.
    static void FetchMonetization();

    // One more rate opportunity: false, changing nothing, once the player asked never to be asked again (counter -1,
    // also the answer with no save file); else the counter grows by one and the answer is whether the prompt shows
    // at the new value.
    static bool RateGame();
    // An advertisement may play: never when `optional`; else only with an ad provider, ads not skipped by the sheet,
    // and kiosk mode off.
    static bool CanPlayAds(bool optional = false);
    static bool CanShowBanner();
    // True unless kiosk mode is on.
    static bool CanShowSolution();

    static void ResetForTests();
};

} // namespace VUDaza
