#pragma once
// QBService_MoPub: the scene shell of an ad-mediation service: two configured sets of ad-unit ids (the studio's and
// a demonstration set) and the choice between them. No such service ships with the game; nothing reads the ids.

#include "engine/base/Enum.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace VUDaza
{

class QBService_MoPub : public Engine::Behaviour
{
public:
    QB_NESTED_ENUM(ESetup, int, QB = 0, Demo = 1)

    using AdUnits = std::vector<std::string>;

    // The chosen set, filled at creation.
    static AdUnits& BannerAdUnits();
    static AdUnits& InterstitialAdUnits();
    static AdUnits& RewardedAdUnits();

    AdUnits Demo_BannerAdUnits = {"4f1c7d2e9a6b4c03b8e5d1a7f2c96e40"};
    AdUnits Demo_InterstitialAdUnits = {"a93e5b17c2d84f6e9b0a3c5d7e1f2846"};
    AdUnits Demo_RewardedAdUnits = {"0d7b3e9f1a2c4b5d8e6f7a9c3b1d2e54", "e25c8a4f6b1d3e7a9c0f2b4d6a8e1c37"};
    AdUnits QB_BannerAdUnits = {"7c2a9e4b1d6f3a8c5e0b2d4f6a9c1e38"};
    AdUnits QB_InterstitialAdUnits = {"b81f4d6a3c9e2b7d5a0c8e1f3b6d4a92"};
    AdUnits QB_RewardedAdUnits = {"3e6a1c8f5b2d9e4a7c0b6d3f8a1e5c26"};
    ESetup m_Setup = ESetup::QB;

    // Copies the chosen set into the static lists.
    void OnCreate() override;

    static void ResetForTests();
};

} // namespace VUDaza
