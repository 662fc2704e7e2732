// The application root's idle frame: the core scene after start-up, with the application machine holding the game
// state and the game machine holding the map-menu state, against Player::RunFrame over an empty scene. Both count
// the heap allocations made inside the timed loop through a counting operator new.

#include "engine/EngineTypes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/app/GameAppState.h"
#include "game/app/Main.h"

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

namespace
{

constexpr float c_Frame = 1.0f / 60;

// One player for the whole run (the benchmark functions are called several times each, the empty scene's first),
// ended by main before the process's statics go.
std::unique_ptr<Engine::Player>& PlayerSlot()
{
    static std::unique_ptr<Engine::Player> player;
    return player;
}

Engine::Player& ThePlayer()
{
    std::unique_ptr<Engine::Player>& player = PlayerSlot();
    if (player) return *player;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-bench-root";
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Prefs::SetInMemory(true);
    Engine::RegisterEngineTypes();
    QBTools::RegisterFrameworkTypes();
    VUDaza::RegisterGameTypes();
    Engine::HeadlessBackend::Options options;
    options.inMemoryPrefs = true;
    player = std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>(options));
    return *player;
}

void Measure(benchmark::State& state, Engine::Player& player)
{
    for (int i = 0; i < 10; ++i)
        player.RunFrame(c_Frame);
    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
    {
        player.RunFrame(c_Frame);
        benchmark::ClobberMemory();
    }
    const int64_t allocations = QuorvaneBench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}

// The frame loop over an empty scene: what every frame costs before any behaviour runs.
void EmptySceneFrame(benchmark::State& state)
{
    Measure(state, ThePlayer());
}
BENCHMARK(EmptySceneFrame);

// The core scene with its root idle: the game state on top of the application machine, the map menu's state on top
// of the game machine.
void RootIdleFrame(benchmark::State& state)
{
    Engine::Player& player = ThePlayer();
    static const bool started = [&player]
    {
        Engine::SceneManager::LoadScene("CoreSystems");
        for (int i = 0; i < 60; ++i)
            player.RunFrame(c_Frame);
        return true;
    }();
    (void)started;
    const Engine::Ptr<VUDaza::GameAppState> game = VUDaza::GameAppState::ActiveInstance();
    if (!game || !game->GetGameFsm(0) || !game->GetGameFsm(0)->TopState())
    {
        state.SkipWithError("the game did not reach the map menu");
        return;
    }
    Measure(state, player);
}
BENCHMARK(RootIdleFrame);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::unique_ptr<Engine::Player>& player = PlayerSlot())
    {
        player->Quit();
        player->Shutdown();
        player.reset();
    }
    return 0;
}
