/*
 * Gathers touches, requests and vetoes during a frame and turns them into a vertical-sync count
 * and a target frame rate. The static calls share one PerfState, so callers need no instance. In
 * Adaptative mode, FrameUpdate runs the touch timer before resolving the mode, because the timer
 * raises its own request through NeedPerfs. The flags are cleared last, once they have been read.
 */
#include "game/app/AdaptativePerfComp.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "framework/input/Uninput.h"
#include "game/data/MainSave.h"

namespace VUDaza
{

namespace
{
struct PerfState
{
    // Remaining full-rate time after the last touch; below 0 when none is left.
    float postInputTime = -1.0f;
    bool needPerfs = false;
    bool dontNeedPerfs = false;
    bool currentPerfNeed = false;
};

PerfState& State()
{
    static PerfState state;
    return state;
}
} // namespace

void AdaptativePerfComp::NeedPerfs()
{
    State().needPerfs = true;
}

void AdaptativePerfComp::DontNeedPerfs()
{
    State().dontNeedPerfs = true;
}

bool AdaptativePerfComp::CurrentPerfNeed()
{
    return State().currentPerfNeed;
}

void AdaptativePerfComp::SetupPerfs(bool refreshCurrentPerf)
{
    PerfState& s = State();
    // Adaptative and LowPerf both start in saving mode.
    if (refreshCurrentPerf) s.currentPerfNeed = MainSave::Battery() == Const::EBattery::HighPerf;
    const int syncCount = s.currentPerfNeed ? c_FullRateSyncCount : c_SavingRateSyncCount;
    Engine::Screen::SetVSyncCount(syncCount);
    const double refreshRate = Engine::Screen::RefreshRate();
    if (refreshRate > 0)
    {
        // 59.94 Hz counts as 60.
        const int hertz = Engine::Mathf::FloorToInt(static_cast<float>(refreshRate + 0.2));
        // Integer division drops the remainder: 59.94 Hz gives 60 at full rate and 30 when saving,
        // while 75 Hz gives 37 when saving.
        Engine::Application::SetTargetFrameRate(hertz / syncCount);
    }
}

void AdaptativePerfComp::Initialize()
{
    QBObject::Initialize();
    SetupPerfs(true);
}

void AdaptativePerfComp::FrameUpdate()
{
    QBObject::FrameUpdate();
    if (MainSave::Battery() == Const::EBattery::Adaptative)
    {
        UpdateInputs();
        UpdateAdaptativePerfs();
    }
    PerfState& s = State();
    // Clearing outside the Adaptative branch keeps a request made under HighPerf or LowPerf from
    // surviving into a later switch to Adaptative.
    s.needPerfs = false;
    s.dontNeedPerfs = false;
}

void AdaptativePerfComp::UpdateInputs()
{
    PerfState& s = State();
    if (QBTools::Uninput::TouchCount() > 0) s.postInputTime = c_PostInputTime;
    if (s.postInputTime > 0)
    {
        NeedPerfs();
        // Subtracting after the request keeps the touch's own pass at full rate. With 0.2 s frames
        // the timer reads 0.5, 0.3 and 0.1, giving three requests before it falls below 0.
        s.postInputTime -= Engine::Time::DeltaTime();
    }
}

bool AdaptativePerfComp::ResolveNeedPerf()
{
    const PerfState& s = State();
    return s.needPerfs && !s.dontNeedPerfs;
}

void AdaptativePerfComp::UpdateAdaptativePerfs()
{
    const bool need = ResolveNeedPerf();
    PerfState& s = State();
    if (need == s.currentPerfNeed) return;
    s.currentPerfNeed = need;
    // Passing true would read the save again and, as the level is Adaptative here, reset the mode
    // just stored to saving.
    SetupPerfs(false);
}

void AdaptativePerfComp::ResetForTests()
{
    State() = PerfState{};
}

} // namespace VUDaza
