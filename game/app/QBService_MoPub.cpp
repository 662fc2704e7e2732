/*
 * Creation copies one of two configured id sets into process-wide lists, which outlive the shell
 * and hold the choice of the last one created.
 */
#include "game/app/QBService_MoPub.h"

namespace VUDaza
{

QBService_MoPub::AdUnits& QBService_MoPub::BannerAdUnits()
{
    static AdUnits units;
    return units;
}

QBService_MoPub::AdUnits& QBService_MoPub::InterstitialAdUnits()
{
    static AdUnits units;
    return units;
}

QBService_MoPub::AdUnits& QBService_MoPub::RewardedAdUnits()
{
    static AdUnits units;
    return units;
}

void QBService_MoPub::OnCreate()
{
    // One choice drives all three lists, so demonstration and studio ids never mix.
    const bool demo = m_Setup == ESetup::Demo;
    BannerAdUnits() = demo ? Demo_BannerAdUnits : QB_BannerAdUnits;
    InterstitialAdUnits() = demo ? Demo_InterstitialAdUnits : QB_InterstitialAdUnits;
    RewardedAdUnits() = demo ? Demo_RewardedAdUnits : QB_RewardedAdUnits;
}

void QBService_MoPub::ResetForTests()
{
    BannerAdUnits().clear();
    InterstitialAdUnits().clear();
    RewardedAdUnits().clear();
}

} // namespace VUDaza
