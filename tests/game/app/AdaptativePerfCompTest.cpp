#include "game/app/AdaptativePerfComp.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "framework/core/MobileMain.h"
#include "framework/input/Uninput.h"
#include "tests/game/data/GameDataFixture.h"

namespace
{

using Engine::Vector2;
using QBTools::Uninput;
using VUDaza::AdaptativePerfComp;
using VUDaza::MainSave;
using VUDaza::Const::EBattery;

// The root on "CoreSystems" with the two saves, the component in the root's container as the game's root holds it
// (ahead of the managers, so it reads the touch table of the frame before), and touches through the input manager.
class AdaptativePerfCompTest : public GameDataTests::GameDataFixture
{
protected:
    AdaptativePerfCompTest()
    {
        Uninput::SetUseRemoteTestDevice(true);
        Uninput::SetDetectMouseOverUI(false);
    }
    ~AdaptativePerfCompTest() override
    {
        AdaptativePerfComp::ResetForTests();
        Uninput::ResetForTests();
        QBTools::MobileMain::ResetForTests();
    }

    void Start(EBattery battery, double refreshRate)
    {
        Engine::Screen::SetRefreshRate(refreshRate);
        const Engine::Ptr<Engine::SceneObject> core = CreateCoreSystems();
        MainSave::SetBattery(battery);
        const auto root = core->AddComponent<QBTools::MobileMain>();
        root->ComponentContainer()->AddQBComponent<AdaptativePerfComp>();
    }

    static bool FullRate() { return Engine::Screen::VSyncCount() == 1; }
};

struct ModeCase
{
    EBattery battery;
    bool touch, need, veto;
    bool full;
    double refreshRate = 60.0;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << Engine::EnumName(c.battery) << (c.touch ? " touch" : "") << (c.need ? " need" : "")
        << (c.veto ? " veto" : "") << " at " << c.refreshRate << " Hz";
}

std::vector<ModeCase> ModeCases()
{
    const ModeCase cases[] = {
        {EBattery::Adaptative, false, false, false, false}, {EBattery::Adaptative, true, false, false, true},
        {EBattery::Adaptative, false, true, false, true},   {EBattery::Adaptative, true, true, true, false},
        {EBattery::Adaptative, true, false, true, false},   {EBattery::Adaptative, false, false, true, false},
        {EBattery::HighPerf, false, false, false, true},    {EBattery::HighPerf, true, true, true, true},
        {EBattery::LowPerf, true, true, false, false},      {EBattery::LowPerf, false, false, false, false},
    };
    std::vector<ModeCase> all;
    for (const double refreshRate : {60.0, 60000.0 / 1001.0})
        for (ModeCase c : cases)
        {
            c.refreshRate = refreshRate;
            all.push_back(c);
        }
    return all;
}

class AdaptativePerfModeTest : public AdaptativePerfCompTest, public testing::WithParamInterface<ModeCase>
{
};

TEST_P(AdaptativePerfModeTest, TheModeFollowsTheLevelTouchesRequestsAndVetoes)
{
    const ModeCase& c = GetParam();
    Start(c.battery, c.refreshRate);
    RunFrames(1);
    if (c.touch) Backend().TouchDown(1, Vector2(500, 500));
    RunFrames(1); // the input manager's table now holds the touch
    if (c.need) AdaptativePerfComp::NeedPerfs();
    if (c.veto) AdaptativePerfComp::DontNeedPerfs();
    RunFrames(1);
    EXPECT_EQ(Engine::Screen::VSyncCount(), c.full ? 1 : 2);
    // 59.94 Hz counts as 60.
    EXPECT_EQ(Engine::Application::TargetFrameRate(), c.full ? 60 : 30);
    EXPECT_EQ(AdaptativePerfComp::CurrentPerfNeed(), c.full);

    // A request or veto is forgotten after one pass; a touch lasts half a second after the lift.
    if (c.touch) Backend().TouchUp(1, Vector2(500, 500));
    RunFrames(64);
    EXPECT_EQ(FullRate(), c.battery == EBattery::HighPerf) << "a second later";
}

INSTANTIATE_TEST_SUITE_P(Cases, AdaptativePerfModeTest, testing::ValuesIn(ModeCases()));

TEST_F(AdaptativePerfCompTest, ARefreshRateOfZeroKeepsTheTargetAndChangesOnlyTheSyncCount)
{
    Start(EBattery::Adaptative, 60.0);
    RunFrames(1);
    EXPECT_EQ(Engine::Screen::VSyncCount(), 2);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);

    Engine::Screen::SetRefreshRate(0.0);
    AdaptativePerfComp::NeedPerfs();
    RunFrames(1);
    EXPECT_EQ(Engine::Screen::VSyncCount(), 1);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);

    // The settings screens apply a newly picked level with refresh set.
    Engine::Screen::SetRefreshRate(120.0);
    MainSave::SetBattery(EBattery::HighPerf);
    AdaptativePerfComp::SetupPerfs(true);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 120);
}

TEST_F(AdaptativePerfCompTest, ATapKeepsFullRateForHalfASecondOfScaledTimeAfterTheLift)
{
    Start(EBattery::Adaptative, 60.0);
    // Half speed: half a second of scaled time is a whole second of frames.
    Engine::Time::SetTimeScale(0.5f);
    RunFrames(1);
    EXPECT_FALSE(FullRate());
    Backend().TouchDown(1, Vector2(500, 500));
    RunFrames(2);
    EXPECT_TRUE(FullRate()) << "from the pass after the touch";
    Backend().TouchUp(1, Vector2(500, 500));
    RunFrames(1);

    // The frame after the lift the table still holds the leaving touch; from the next one on, the time runs out.
    const float liftTime = Engine::Time::TimeSinceStart();
    float savingAfter = -1;
    for (int frame = 0; frame < 200 && savingAfter < 0; ++frame)
    {
        RunFrames(1);
        if (!FullRate()) savingAfter = Engine::Time::TimeSinceStart() - liftTime;
    }
    const float step = 1.0f / 128.0f;
    EXPECT_GT(savingAfter, 0.5f);
    EXPECT_LE(savingAfter, 0.5f + 3 * step);
}

} // namespace
