// Tearing down many objects at once, as quitting or unloading a scene does: N top-level objects with a behaviour
// each, N children under one parent, and N framework objects counted by the object counter. Each case is timed for
// several N, so the time per object shows whether the cost grows linearly (flat per object) or faster.
//
//   bench_Teardown --benchmark_filter=TopLevel

#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/core/ObjectCounter.h"
#include "framework/core/QBObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

class Marker : public Engine::Behaviour
{
public:
    void OnTeardown() override { ++s_TornDown; }
    static inline int64_t s_TornDown = 0;
};

std::unique_ptr<Engine::Player> NewPlayer()
{
    Engine::HeadlessBackend::Options options;
    options.inMemoryPrefs = true;
    return std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>(options));
}

// N objects at the top of the active scene, each started by one frame, then the whole world torn down.
void TopLevelObjects(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto player = NewPlayer();
        for (int i = 0; i < count; ++i)
            Engine::SceneObject::Create("Object")->AddComponent<Marker>();
        player->RunFrame(1.0f / 60);
        state.ResumeTiming();
        player->Shutdown();
        state.PauseTiming();
        player.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per object"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TopLevelObjects)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// N children of one object, destroyed with it.
void ChildrenOfOneObject(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto player = NewPlayer();
        const auto parent = Engine::SceneObject::Create("Parent");
        for (int i = 0; i < count; ++i)
            Engine::SceneObject::Create("Child", &parent->GetNode())->AddComponent<Marker>();
        player->RunFrame(1.0f / 60);
        state.ResumeTiming();
        Engine::DestroyImmediate(parent);
        state.PauseTiming();
        player.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ChildrenOfOneObject)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// N framework objects made and dropped while the object counter runs: each birth and death is tracked.
void CountedFrameworkObjects(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    QBTools::ObjectCounter::SetActive(true);
    for (auto _ : state)
    {
        std::vector<Engine::Ptr<QBTools::QBObject>> objects;
        objects.reserve(count);
        for (size_t i = 0; i < count; ++i)
            objects.push_back(Engine::New<QBTools::QBObject>());
        objects.clear();
    }
    QBTools::ObjectCounter::SetActive(false);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(CountedFrameworkObjects)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
