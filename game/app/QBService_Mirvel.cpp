/*
 * Each id is a process-wide string, empty until someone assigns it through the returned reference.
 * ResetForTests empties the strings in place, so references already taken stay valid.
 */
#include "game/app/QBService_Mirvel.h"

namespace VUDaza
{

std::string& QBService_Mirvel::OpenUserId()
{
    static std::string id;
    return id;
}

std::string& QBService_Mirvel::BannerAdUnit()
{
    static std::string id;
    return id;
}

std::string& QBService_Mirvel::InterstitialAdUnit()
{
    static std::string id;
    return id;
}

std::string& QBService_Mirvel::RewardedAdUnit()
{
    static std::string id;
    return id;
}

void QBService_Mirvel::ResetForTests()
{
    OpenUserId().clear();
    BannerAdUnit().clear();
    InterstitialAdUnit().clear();
    RewardedAdUnit().clear();
}

} // namespace VUDaza
