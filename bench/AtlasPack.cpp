// Packing 500 textures of 8 to 256 pixels a side (seeded) into atlases, three ways in the same run: the engine's
// packer (Texture2D::PackTextures, skyline placement), AtlasMaker's tree road (AtlasMaker::Process without export:
// binary-tree pages in name order), and a naive shelf packer written here (tallest first, rows left to right). Each
// copies the pixels into its pages. The "fill" counter is the textures' area over the pages' area.

#include "engine/resources/Texture2D.h"
#include "framework/toolkits/graphics/AtlasMaker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace
{

using Engine::Ptr;
using Engine::Texture2D;

constexpr int c_Count = 500;
constexpr int c_MaxSide = 8192;

const std::vector<Ptr<Texture2D>>& Inputs()
{
    static const std::vector<Ptr<Texture2D>> inputs = []
    {
        std::vector<Ptr<Texture2D>> list;
        uint32_t seed = 20261227u;
        const auto next = [&seed](int lo, int hi)
        {
            seed = seed * 1664525u + 1013904223u;
            return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
        };
        for (int i = 0; i < c_Count; ++i)
        {
            const int w = next(8, 256);
            const int h = next(8, 256);
            std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, static_cast<uint8_t>(i));
            list.push_back(Ptr<Texture2D>(Engine::New<Texture2D>("t" + std::to_string(i), w, h, std::move(rgba))));
        }
        return list;
    }();
    return inputs;
}

double TextureArea()
{
    double area = 0;
    for (const auto& t : Inputs())
        area += static_cast<double>(t->Width()) * t->Height();
    return area;
}

int Pow2(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Tallest first; rows left to right in a page of the smallest power-of-two width that could hold the area; the page
// height is the rows' total, rounded up to a power of two.
double ShelfPack(std::vector<uint8_t>& page)
{
    const auto& inputs = Inputs();
    std::vector<size_t> order(inputs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return inputs[a]->Height() > inputs[b]->Height(); });
    const int width = Pow2(static_cast<int>(std::ceil(std::sqrt(TextureArea()))));
    struct Place
    {
        int x, y;
    };
    std::vector<Place> places(inputs.size());
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (size_t i : order)
    {
        const Texture2D& t = *inputs[i].Get();
        if (x + t.Width() > width)
        {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        places[i] = {x, y};
        x += t.Width();
        rowHeight = std::max(rowHeight, t.Height());
    }
    const int height = Pow2(y + rowHeight);
    // A new page each time, as the engine packer's atlas is.
    page = std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const Texture2D& t = *inputs[i].Get();
        for (int row = 0; row < t.Height(); ++row)
            std::memcpy(page.data() + (static_cast<size_t>(places[i].y + row) * width + places[i].x) * 4,
                        t.Pixels().data() + static_cast<size_t>(row) * t.Width() * 4,
                        static_cast<size_t>(t.Width()) * 4);
    }
    return TextureArea() / (static_cast<double>(width) * height);
}

void BM_EnginePacker(benchmark::State& state)
{
    const auto& inputs = Inputs();
    double fill = 0;
    for (auto _ : state)
    {
        Texture2D atlas(1, 1);
        const std::vector<Engine::Rect> rects = atlas.PackTextures(inputs, 0, c_MaxSide);
        if (rects.size() != inputs.size()) state.SkipWithError("the engine packer failed");
        fill = TextureArea() / (static_cast<double>(atlas.Width()) * atlas.Height());
        benchmark::DoNotOptimize(atlas.Pixels().data());
    }
    state.counters["fill"] = fill;
}
BENCHMARK(BM_EnginePacker)->Unit(benchmark::kMillisecond);

void BM_ShelfPacker(benchmark::State& state)
{
    std::vector<uint8_t> page;
    double fill = 0;
    for (auto _ : state)
    {
        fill = ShelfPack(page);
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["fill"] = fill;
}
BENCHMARK(BM_ShelfPacker)->Unit(benchmark::kMillisecond);

void BM_TreeRoad(benchmark::State& state)
{
    QBTools::AtlasMaker::s_SizeMax = c_MaxSide;
    double fill = 0;
    for (auto _ : state)
    {
        std::vector<QBTools::AtlasMaker::STexture> list;
        for (const auto& t : Inputs())
            list.push_back({t, Engine::Vector2(0, 0), -1});
        Ptr<Texture2D> first;
        const auto pages = QBTools::AtlasMaker::Process(list, false, first, "");
        double pageArea = 0;
        for (const auto& p : pages)
            pageArea += static_cast<double>(p->Width()) * p->Height();
        fill = TextureArea() / pageArea;
        benchmark::DoNotOptimize(first.Get());
    }
    state.counters["fill"] = fill;
}
BENCHMARK(BM_TreeRoad)->Unit(benchmark::kMillisecond);

} // namespace
