#pragma once
// AdaptativePerfComp: the display's vertical-sync count and target frame rate, from the player's performance level
// (MainSave::Battery). HighPerf runs at full rate, LowPerf at saving rate (half the refresh rate), and Adaptative at
// full rate only while something moves: for half a second of scaled time after the last touch, and in every frame in
// which some part asked for it (NeedPerfs) and no background state vetoed it (DontNeedPerfs).
//
// One instance lives in the application root's component container, ahead of the managers and the state machines;
// every other part talks to it through the static calls. A request or veto made anywhere in a frame is resolved at
// the component's next pass and then forgotten. All state is static. Main thread only.
//
//   rootContainer->AddQBComponent<AdaptativePerfComp>();   // applies the saved level at once
//   AdaptativePerfComp::NeedPerfs();                       // full rate for the coming pass (a camera flight)
//   AdaptativePerfComp::DontNeedPerfs();                   // a state in the background under a popup

#include "framework/core/QBObject.h"

namespace VUDaza
{

class AdaptativePerfComp : public QBTools::QBObject
{
public:
    // Seconds of full rate after a touch.
    static constexpr float c_PostInputTime = 0.5f;
    // Vertical-sync counts of the two modes.
    static constexpr int c_FullRateSyncCount = 1;
    static constexpr int c_SavingRateSyncCount = 2;

    // Asks for full rate for the coming pass.
    static void NeedPerfs();
    // Vetoes full rate for the coming pass; a veto wins over any request.
    static void DontNeedPerfs();
    // Applies the mode in force: sync count 1 (full) or 2 (saving), and a target frame rate of the integer part of
    // (refresh rate + 0.2) divided by the sync count; a refresh rate of 0 or less keeps the target. With
    // `refreshCurrentPerf` the mode is first read again from the save (full rate only for HighPerf). The settings
    // screens call it with refresh set when the player picks a level.
    static void SetupPerfs(bool refreshCurrentPerf);

    // The mode in force: true for full rate.
    static bool CurrentPerfNeed();

    // Applies the saved level (SetupPerfs with refresh).
    void Initialize() override;
    // In Adaptative mode only: the touch timer (UpdateInputs), then the mode for this pass (UpdateAdaptativePerfs).
    // In every mode, the requests and vetoes are forgotten afterwards.
    void FrameUpdate() override;

    // Full rate for c_PostInputTime of scaled time after the input manager last held a touch.
    static void UpdateInputs();
    // Switches mode when the resolved need differs from the one in force.
    static void UpdateAdaptativePerfs();
    // A request and no veto since the last pass.
    static bool ResolveNeedPerf();

    static void ResetForTests();
};

} // namespace VUDaza
