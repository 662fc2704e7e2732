#pragma once
// QBService_Mirvel: the scene shell of a publisher service: the player's id there and its ad-unit ids. No such
// service ships with the game: the values stay unset and the shell does nothing.

#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace VUDaza
{

class QBService_Mirvel : public Engine::Behaviour
{
public:
    QB_NESTED_ENUM(ESetup, int, QB = 0, Demo = 1)

    static std::string& OpenUserId();
    static std::string& BannerAdUnit();
    static std::string& InterstitialAdUnit();
    static std::string& RewardedAdUnit();

    void OnFirstFrame() override {}

    static void ResetForTests();
};

} // namespace VUDaza
