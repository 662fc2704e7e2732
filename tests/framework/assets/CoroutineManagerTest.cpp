/*
 * Checks when delayed callbacks and routines run, and what ends them early: a scene unload, a
 * destroyed owner, an explicit stop, an exception or the application quitting. The fixture's
 * Done() makes callbacks that append a name and the current frame to m_Done, so comparing that
 * list covers order and timing at once. Time moves on through RunFrames(), so a test starts its
 * routines, runs frames, and then reads m_Done together with the manager's table of registered
 * routines.
 */
#include "framework/assets/CoroutineManager.h"

#include "engine/base/Exception.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::Value;
using QBTools::CoroutineManager;
using Mode = QBTools::CoroutineManager::ERoutinePersistanceMode;
using testing::ElementsAre;

class Keeper : public QBTools::QBBehaviour
{
};

class CoroutineManagerTest : public QuorvaneTest::PlayerTest
{
protected:
    CoroutineManagerTest()
    {
        Engine::Application::SetContentPath(m_Content.Path());
        m_Content.Write("Scenes/Harbour.json", R"([{ "name": "Quay" }])");
    }

    // Notes "name@frame" when called.
    CoroutineManager::DoneCallback Done(const std::string& name)
    {
        // The frame is read when the callback runs, not when it is made. The name is captured by
        // value because the callback outlives this call.
        return [this, name] { m_Done.push_back(name + "@" + std::to_string(Engine::Time::FrameCount())); };
    }

    Ptr<Keeper> MakeOwner(bool keptAcrossLoads)
    {
        const auto object = Engine::SceneObject::Create("Owner");
        if (keptAcrossLoads) Engine::DontDestroyOnLoad(object);
        return object->AddComponent<Keeper>();
    }

    QuorvaneTest::TempDir m_Content;
    std::vector<std::string> m_Done;
};

TEST_F(CoroutineManagerTest, DelaysCallBackWhenTheirWaitEnds)
{
    // A wait of zero or less calls back before the function returns. No routine is left to stop,
    // so the handle is none.
    EXPECT_TRUE(CoroutineManager::Delay(0, Done("0 s")).IsNone());
    CoroutineManager::DelayFrames(-3, Done("-3 frames"));
    CoroutineManager::DelayRealtime(-1, Done("-1 real s"));
    CoroutineManager::DelayOneFrame(Done("one frame"));
    CoroutineManager::DelayFrames(3, Done("3 frames"));
    CoroutineManager::Delay(0.25f, Done("0.25 s"));
    EXPECT_THAT(m_Done, ElementsAre("0 s@0", "-3 frames@0", "-1 real s@0")) << "inside the calls";
    // Calls that name no mode count as Mode::Scene. The three immediate calls never stay in the
    // table, which leaves one frame, 3 frames and 0.25 s.
    EXPECT_EQ(CoroutineManager::RegisteredCount(Mode::Scene), 3u);

    // The expected frames fit a step of 1/64 s: 0.25 s x 64 = frame 16.
    RunFrames(20);
    EXPECT_THAT(m_Done, ElementsAre("0 s@0", "-3 frames@0", "-1 real s@0", "one frame@1", "3 frames@3", "0.25 s@16"));
    EXPECT_EQ(CoroutineManager::RegisteredCount(), 0u);

    // Game time stands still at time scale 0; real time goes on.
    m_Done.clear();
    Engine::Time::SetTimeScale(0);
    CoroutineManager::Delay(0.125f, Done("paused"));
    CoroutineManager::DelayRealtime(0.125f, Done("real"));
    // The real-time wait starts at frame 20 and takes 0.125 x 64 = 8 frames, hence 28. The
    // game-time wait makes no progress and stays registered.
    RunFrames(20);
    EXPECT_THAT(m_Done, ElementsAre("real@28"));
    EXPECT_EQ(CoroutineManager::RegisteredCount(), 1u);

    const auto host = CoroutineManager::Instance();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->GetSceneObject()->Name(), "QBTools.CoroutineManager");
}

TEST_F(CoroutineManagerTest, ASceneUnloadStopsTheSceneRoutinesWithoutALivingOwner)
{
    const Ptr<Keeper> kept = MakeOwner(true);
    const Ptr<Keeper> local = MakeOwner(false);
    // Four routines with the same wait differ in owner and mode alone, so whatever is missing
    // after the load was stopped for one of those two reasons.
    const Value unowned = CoroutineManager::DelayFrames(10, Done("unowned"));
    const Value keptOwner = CoroutineManager::DelayFrames(10, Done("kept owner"), kept);
    const Value localOwner = CoroutineManager::DelayFrames(10, Done("local owner"), local);
    const Value persistent = CoroutineManager::DelayFrames(10, Done("persistent"), nullptr, Mode::Persistent);

    ASSERT_TRUE(Engine::SceneManager::LoadScene("Harbour"));
    RunFrames(1);
    // The variable still exists, but a Ptr tests false once its object is destroyed.
    EXPECT_FALSE(local) << "torn down with its scene";
    EXPECT_FALSE(CoroutineManager::IsRegistered(unowned));
    EXPECT_TRUE(CoroutineManager::IsRegistered(keptOwner));
    EXPECT_FALSE(CoroutineManager::IsRegistered(localOwner));
    EXPECT_TRUE(CoroutineManager::IsRegistered(persistent));

    RunFrames(12);
    EXPECT_THAT(m_Done, ElementsAre("kept owner@10", "persistent@10"));
    EXPECT_TRUE(CoroutineManager::Instance()) << "the host is kept across loads";
}

Engine::Routine Immediate(int* runs)
{
    ++*runs;
    co_return;
}

// Suspends once before throwing, so the exception leaves the routine in a later frame and not
// inside StartRoutine().
Engine::Routine FailsNextFrame()
{
    co_await Engine::NextFrame{};
    throw Engine::InvalidOperationException("routine failure");
}

TEST_F(CoroutineManagerTest, StoppedOrFailedRoutinesLeaveTheTablesWithoutCallingBack)
{
    const Value stopped = CoroutineManager::DelayFrames(2, Done("stopped"));
    CoroutineManager::StopRoutine(stopped);
    EXPECT_FALSE(CoroutineManager::IsRegistered(stopped));

    const Value ended = CoroutineManager::DelayOneFrame(Done("ended"));
    const Ptr<Keeper> owner = MakeOwner(false);
    // Persistent mode protects a routine from scene unloads, not from the loss of its owner: this
    // one must never call back.
    CoroutineManager::DelayFrames(2, Done("owner gone"), owner, Mode::Persistent);
    Engine::Destroy(owner->GetSceneObject());
    const Value failing = CoroutineManager::StartRoutine(FailsNextFrame(), Done("failed"));
    int runs = 0;
    // The body never suspends, so it runs and calls back inside StartRoutine(). The handle
    // returned is a real one, but it is already out of the table.
    const Value immediate = CoroutineManager::StartRoutine(Immediate(&runs), Done("immediate"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(immediate.IsNone());
    EXPECT_FALSE(CoroutineManager::IsRegistered(immediate)) << "it ended inside its start";

    RunFrames(3);
    EXPECT_THAT(m_Done, ElementsAre("immediate@0", "ended@1"));
    EXPECT_FALSE(CoroutineManager::IsRegistered(failing));
    EXPECT_TRUE(m_Log.Contains("routine failure"));
    EXPECT_EQ(CoroutineManager::RegisteredCount(), 0u);

    // Handles that no longer run, and values that are no handles: nothing.
    CoroutineManager::StopRoutine(ended);
    CoroutineManager::StopRoutine(stopped);
    CoroutineManager::StopRoutine(Value());
    CoroutineManager::StopRoutine(Value(42));
    EXPECT_THAT(m_Done, ElementsAre("immediate@0", "ended@1"));
}

TEST_F(CoroutineManagerTest, QuittingStopsEveryRoutine)
{
    const Ptr<Keeper> kept = MakeOwner(true);
    CoroutineManager::DelayFrames(5, Done("scene"), kept);
    CoroutineManager::DelayRealtime(5, Done("persistent"), nullptr, Mode::Persistent);
    CoroutineManager::Delay(5, Done("unowned"));
    EXPECT_EQ(CoroutineManager::RegisteredCount(), 3u);

    // Quitting stops scene and persistent routines alike, and none of them calls back, not even
    // the one whose owner is still alive.
    m_Player->Quit();
    EXPECT_EQ(CoroutineManager::RegisteredCount(), 0u);
    EXPECT_EQ(Engine::RoutineScheduler::RunningCount(), 0);
    EXPECT_TRUE(m_Done.empty());
}

} // namespace
