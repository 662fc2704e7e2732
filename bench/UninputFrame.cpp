// The input manager's frame step with ten live, moving touches on a mobile platform, against a plain copy of its
// three 20-record tables, the least a step that rebuilds them could cost. Both count the heap allocations made
// inside the timed loop (after the first step), through a counting operator new.

#include "bench/AllocationCounter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "framework/core/Singleton.h"
#include "framework/data/localization/UIWrapper.h"
#include "framework/input/Uninput.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using QBTools::Uninput;

// A player whose input snapshot holds ten touches that moved this frame, and the input manager that has seen them
// begin and move.
struct TenTouches
{
    std::unique_ptr<Engine::Player> player;
    Engine::Ptr<Uninput> input;
    int inputEvents = 0;

    TenTouches()
    {
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        player = std::make_unique<Engine::Player>(std::make_unique<Engine::HeadlessBackend>());
        auto& backend = static_cast<Engine::HeadlessBackend&>(player->GetBackend());
        using QBTools::UI::UIWrapper;
        UIWrapper::SetCurrentEventSystemIsNull(UIWrapper::CurrentEventSystemIsNullDlg([] { return false; }));
        UIWrapper::SetIsPointerOverUiWithParam(UIWrapper::IsPointerOverUiWithParamDlg([](int) { return false; }));
        input = QBTools::Singleton<Uninput>::Instance();
        // The battery saver's handler.
        Uninput::OnInputEvent() = Uninput::InputEventHandler([this] { ++inputEvents; });
        for (int f = 0; f < 10; ++f)
            backend.TouchDown(f, Engine::Vector2(100.0f * static_cast<float>(f), 100));
        Frame();
        for (int f = 0; f < 10; ++f)
            backend.TouchMove(f, Engine::Vector2(100.0f * static_cast<float>(f) + 30, 130));
        Frame();
    }

    void Frame()
    {
        player->RunFrame(1.0f / 60);
        input->FrameUpdate();
    }

    // The next frame number over the same snapshot: only the input manager's step runs.
    void Step()
    {
        ++Engine::MutableTimeState().frameCount;
        input->FrameUpdate();
    }
};

void UninputFrameStep(benchmark::State& state)
{
    TenTouches touches;
    touches.Step(); // the first step of the timed shape
    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
    {
        touches.Step();
        benchmark::ClobberMemory();
    }
    const int64_t allocations = QuorvaneBench::AllocationCount() - before;
    if (Uninput::TouchCount() != 10 || touches.inputEvents == 0) state.SkipWithError("the ten touches were lost");
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UninputFrameStep);

// The raw, previous and final tables copied record by record, as a step that rebuilt them would at least do.
void PlainCopyOfThreeTables(benchmark::State& state)
{
    Uninput::TouchTable sources[3]{};
    Uninput::TouchTable targets[3]{};
    for (auto& table : sources)
        for (int i = 0; i < 10; ++i)
        {
            table[static_cast<size_t>(i)].FingerID = i;
            table[static_cast<size_t>(i)].Phase = Uninput::EPhase::Moved;
        }
    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
    {
        for (int t = 0; t < 3; ++t)
        {
            benchmark::DoNotOptimize(sources[t]);
            targets[t] = sources[t];
            benchmark::DoNotOptimize(targets[t]);
        }
        benchmark::ClobberMemory();
    }
    const int64_t allocations = QuorvaneBench::AllocationCount() - before;
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PlainCopyOfThreeTables);

} // namespace
