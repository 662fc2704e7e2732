// The player at the edges of its life: a frame count past 32 bits, and a player kept in static storage that tears the
// world down while the process exits.

#include "engine/render/Camera.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{

class Host : public Engine::Behaviour
{
};

Engine::Routine WaitFrames(int* resumed)
{
    while (true)
    {
        co_await Engine::NextFrame{};
        ++*resumed;
    }
}

// A loop without frame pacing reaches 2^31 frames in minutes: the count goes on in 64 bits, its 32-bit form starts
// again at 0, and a routine waiting for the next frame still gets it.
class FrameCountTest : public QuorvaneTest::PlayerTest
{
};

TEST_F(FrameCountTest, TheFrameCountGoesOnPast32Bits)
{
    const auto object = Engine::SceneObject::Create("Host");
    int resumed = 0;
    Engine::RoutineScheduler::Start(*object->AddComponent<Host>(), WaitFrames(&resumed));
    RunFrames(1);
    Engine::MutableTimeState().frameCount = std::numeric_limits<int32_t>::max() - 1;
    RunFrames(1);
    EXPECT_EQ(Engine::Time::FrameCount(), std::numeric_limits<int32_t>::max());
    const int before = resumed;
    RunFrames(2);
    EXPECT_EQ(Engine::Time::FrameCount64(), int64_t{1} << 31 | 1);
    EXPECT_EQ(Engine::Time::FrameCount(), 1) << "the low 31 bits";
    EXPECT_EQ(resumed, before + 2) << "one resume a frame, across the wrap";
}

// Tears down at exit, after main() returned: its hooks still log, its camera leaves the camera list.
class LogsAtTeardown : public Engine::Behaviour
{
public:
    void OnTeardown() override { Engine::Console::Log("torn down at exit"); }
};

// The player outlives the test: the process ends only after its destructor ran on the engine's statics. A world
// destroyed first made this exit crash; LeakSanitizer checks the exit too.
TEST(PlayerLifetimeTest, APlayerInStaticStorageEndsCleanlyAtExit)
{
    static Engine::Player player;
    const auto object = Engine::SceneObject::Create("Kept");
    object->AddComponent<LogsAtTeardown>();
    object->AddComponent<Engine::Camera>();
    Engine::DontDestroyOnLoad(object);
    Engine::RoutineScheduler::Start(*object->AddComponent<Host>(),
                                    []() -> Engine::Routine
                                    {
                                        while (true)
                                            co_await Engine::NextFrame{};
                                    }());
    player.RunFrame(1.0f / 60);
    EXPECT_EQ(Engine::Time::FrameCount(), 1);
}

} // namespace
