// The framework's FrameUpdate pass over a tree of 10,000 active objects (depth 3), against a baseline loop of direct
// virtual calls over the same objects.

#include "framework/core/QBObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

class Leaf : public QBTools::QBObject
{
public:
    void FrameUpdate() override
    {
        ++m_Ticks;
        QBTools::QBObject::FrameUpdate();
    }
    // Out of line, so the baseline pays a real call per object as the pass does.
    [[gnu::noinline]] virtual void Tick() { ++m_Ticks; }
    uint64_t m_Ticks = 0;
};

// 10,000 objects under one root: 100 branches of 99 leaves (root + 100 + 9,900 = 10,001 nodes, depth 3).
struct Tree
{
    Engine::Ptr<Leaf> root = Engine::New<Leaf>();
    std::vector<Leaf*> flat;

    Tree()
    {
        flat.push_back(root.Get());
        for (int b = 0; b < 100; ++b)
        {
            auto branch = root->AddQBComponent<Leaf>();
            flat.push_back(branch.Get());
            for (int l = 0; l < 99; ++l)
                flat.push_back(branch->AddQBComponent<Leaf>().Get());
        }
    }
};

void FrameworkPass(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state)
        tree.root->FrameUpdate();
    benchmark::DoNotOptimize(tree.root->m_Ticks);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.flat.size()));
}
BENCHMARK(FrameworkPass);

// The same objects, visited by a flat loop of direct virtual calls that do the same work per object.
void DirectVirtualCalls(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state)
        for (Leaf* leaf : tree.flat)
            leaf->Tick();
    benchmark::DoNotOptimize(tree.root->m_Ticks);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.flat.size()));
}
BENCHMARK(DirectVirtualCalls);

} // namespace
