// The trajectory component's fixed-step refresh of a 300-entry trajectory (default end condition DefinedFrame at
// 300 frames), against a bare loop of the same step rule into a preallocated array, the least such a refresh could
// cost. Both count the heap allocations made inside the timed loop through a counting operator new.

#include "bench/AllocationCounter.h"
#include "engine/base/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/toolkits/physics/PhysicPredictionComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using Engine::Vector3;

constexpr int c_Entries = 300;
constexpr float c_Step = 0.02f;
const Vector3 c_Start(0, 500, 0);
const Vector3 c_Launch(3, 10, 0);

void ReportAllocations(benchmark::State& state, int64_t allocations)
{
    state.counters["allocs_per_refresh"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * c_Entries);
}

// The default end condition depends on the elapsed time alone; YUnderZero tests the position at every step (from
// 500 units up, the throw lands after the 300 entries).
void ComponentFixedStepRefresh(benchmark::State& state)
{
    const auto condition = static_cast<QBTools::PhysicPredictionComponent::EDefaultEndCondition>(state.range(0));
    Engine::Time::SetFixedDeltaTime(c_Step);
    Engine::Player player(std::make_unique<Engine::HeadlessBackend>());
    auto object = Engine::SceneObject::Create("Thrower");
    object->GetNode().SetPosition(c_Start);
    object->SetActive(false);
    auto component = object->AddComponent<QBTools::PhysicPredictionComponent>();
    component->SetDefinedFrame(c_Entries);
    component->SetMaxFrameCount(c_Entries);
    component->SetDefaultEndCondition(condition);
    component->SetWantedVelocity(c_Launch);
    component->SetPredict(true);
    object->SetActive(true);
    player.RunFrame(c_Step); // creation and first frame
    player.RunFrame(c_Step); // a first refresh in the player's fixed step; the frame time stays the step
    const auto& trajectory = component->TrajectoryPos();
    if (trajectory.size() != static_cast<size_t>(c_Entries) || trajectory[c_Entries - 2] == trajectory.back())
        state.SkipWithError("the trajectory does not hold 300 steps");

    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
    {
        component->OnFixedStep();
        benchmark::DoNotOptimize(component->TrajectoryPos().data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, QuorvaneBench::AllocationCount() - before);
}
BENCHMARK(ComponentFixedStepRefresh)
    ->ArgName("condition")
    ->Arg(static_cast<int>(QBTools::PhysicPredictionComponent::EDefaultEndCondition::DefinedFrame))
    ->Arg(static_cast<int>(QBTools::PhysicPredictionComponent::EDefaultEndCondition::YUnderZero));

// The step rule alone: position += velocity x dt + g x dt^2 / 2, velocity += g x dt, 300 times.
void BareStepLoop(benchmark::State& state)
{
    const Vector3 gravity = Engine::Physics::Gravity();
    const Vector3 shift = gravity * (c_Step * c_Step) / 2.0f;
    const Vector3 gain = gravity * c_Step;
    std::vector<Vector3> trajectory(c_Entries);
    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
    {
        Vector3 position = c_Start;
        Vector3 velocity = c_Launch;
        benchmark::DoNotOptimize(position);
        for (Vector3& entry : trajectory)
        {
            position = position + velocity * c_Step + shift;
            velocity = velocity + gain;
            entry = position;
        }
        benchmark::DoNotOptimize(trajectory.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, QuorvaneBench::AllocationCount() - before);
}
BENCHMARK(BareStepLoop);

} // namespace
