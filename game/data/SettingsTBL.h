#pragma once
// SettingsTBL: the game's general tuning, the single row of the sheet "Settings": display times and sizes, partner
// and voucher links, the Airport voucher threshold, random effects and tutorial timings.

#include "engine/base/Color.h"
#include "engine/base/Ptr.h"
#include "framework/data/sheets/BaseTBL.h"

#include <string>
#include <vector>

namespace VUDaza
{

class SettingsTBL : public QBTools::BaseTBL
{
public:
    static constexpr const char* c_SheetName = "Settings";

    // Reload the active scene after a successful pull.
    bool ReloadSceneOnPullData = false;
    float ColliderSizeMin = 0;
    // Seconds.
    float GestureFirstDisplayTime = 0;
    float GestureSecondDisplayTime = 0;
    // Size factors.
    float ObjectiveSpriteSizeCoef = 0;
    float MapSelectorSpriteSizeCoefOnBars = 0;
    float MapSelectorSpriteSizeCoefOnMapMenu = 0;
    float EcoCitizenGestureSpriteSizeCoef = 0;
    float GroupSpritesSizeCoef = 0;
    float GroupKeySpriteSizeCoef = 0;
    // Seconds.
    float BinSoundMaxTime = 0;
    // Partner links.
    std::string OmbrelUrl_GooglePlay;
    std::string OmbrelUrl_AppStore;
    std::string OmbrelUrl_Youtube;
    std::string AirportVoucherUrl;
    // Characters to find on the Airport map before the voucher opens.
    int AirportVoucherUnlockCount = 0;
    // Seconds between two random effects: [0] shortest, [1] longest.
    std::vector<float> RandomInteractiveFXTime;
    float RandomInteractiveFXScreenMargin = 0;
    bool DisplayRandomInteractiveFXOnCheat = false;
    // Seconds.
    float TutorialInfoDisplayTime = 0;
    float TutorialInfoHeartBeatTime = 0;
    float TutorialRandomClueTime = 0;
    float AutoScrollAnimReferenceTime = 0;
    // Red, green, blue, alpha as 0 to 255.
    std::vector<int32_t> FillerColorFirstPlay;
    std::vector<int32_t> FillerColorReplay;

    // The stored row, fetched (and the fetch registered) while none is stored; none while the sheet has no row.
    static Engine::Ptr<SettingsTBL> Instance();
    static void Init();
    // The sheet's first row becomes the stored one; an empty sheet keeps the previous row.
    static void FetchSettings();

    // The filler colour of a first play or of a replay (a missing channel is 255).
    Engine::Color GetFillerColor(bool firstPlay) const;

    static void ResetForTests();
};

} // namespace VUDaza
