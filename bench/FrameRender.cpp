// One 1280 x 720 frame drawn on the CPU: the window test scene (two cameras, a sprite, a canvas of images, a label and
// a mask) with 200 more sprites in the world and a canvas of 50 images and 10 labels over it, against the frame's
// clear alone (the least a frame costs: every pixel written once). Both count the heap allocations made inside the
// timed loop (after the first frame).

#include "bench/AllocationCounter.h"
#include "engine/EngineTypes.h"
#include "engine/io/FileSystem.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlainTextLabel.h"
#include "engine/ui/RectNode.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace
{

using namespace Engine;

// Builds one static scene and draws it again and again. BusyScene fills the active world through
// its constructor, and FrameRenderBusyScene then calls RenderScreen on a renderer of its own; no
// player frame runs in between, so the timing covers drawing and not updates. Each benchmark does
// one pass before it reads the allocation count, which keeps first-use growth out of the per-frame
// figure. FrameClearOnly needs no scene, since it hands the size straight to BeginFrame.
constexpr int c_Width = 1280;
constexpr int c_Height = 720;

// Owns the player for as long as the scene is drawn. The constructor does not stop when the window
// test scene fails to load, so a caller must check `loaded` before measuring.
struct BusyScene
{
    std::unique_ptr<Player> player;
    bool loaded = false;

    BusyScene()
    {
        // Registration comes before the load, because the scene file names its components by type
        // string.
        RegisterEngineTypes();
        player = std::make_unique<Player>(std::make_unique<HeadlessBackend>());
        Screen::SetResolution(c_Width, c_Height);
        loaded = LoadWindowTest();
        const Ptr<Sprite> star = Resources::Load<Sprite>("Art/UI/Star");
        // A grid of 20 columns by 10 rows: sprite 47 is in column 7, row 2, at x = 7 * 0.85 - 8 =
        // -2.05 and y = 2 * 0.9 - 4.2 = -2.4.
        for (int i = 0; i < 200; ++i)
        {
            auto object = SceneObject::Create("Sprite" + std::to_string(i));
            object->GetNode().SetPosition(
                Vector3(static_cast<float>(i % 20) * 0.85f - 8.0f, static_cast<float>(i / 20) * 0.9f - 4.2f, 0));
            auto renderer = object->AddComponent<SpriteRenderer>();
            renderer->SetSprite(star);
            // Red rises and blue falls with the index, so no two sprites share a tint. Every third
            // one is translucent, which makes the frame blend as well as overwrite.
            renderer->SetColor(Color(0.2f + 0.004f * static_cast<float>(i), 0.5f, 1.0f - 0.004f * static_cast<float>(i),
                                     i % 3 == 0 ? 0.6f : 1.0f));
            // Seven interleaved orders, so neighbours in the grid differ in order and creation
            // order is not the sorting order.
            renderer->SetSortingOrder(i % 7);
        }
        auto canvas = RectNode::CreateObject("Busy Canvas");
        canvas->AddComponent<Canvas>()->SetSortingOrder(1);
        for (int i = 0; i < 50; ++i)
        {
            auto node = RectNode::Of(RectNode::CreateObject("Image" + std::to_string(i), canvas));
            node->SetAnchorMin(Vector2(0, 0));
            node->SetAnchorMax(Vector2(0, 0));
            node->SetSizeDelta(Vector2(96, 96));
            node->SetAnchoredPosition(
                Vector2(60.0f + static_cast<float>(i % 10) * 120.0f, 80.0f + static_cast<float>(i / 10) * 110.0f));
            auto image = node->GetSceneObject()->AddComponent<Image>();
            // Even images carry the star and odd ones have no sprite. The half-transparent ones
            // (1, 5, 9 and so on) are odd, so they fall among those without a sprite.
            if (i % 2 == 0) image->SetSprite(star);
            image->SetColor(Color(1, 1, 1, i % 4 == 1 ? 0.5f : 1.0f));
        }
        for (int i = 0; i < 10; ++i)
        {
            auto node = RectNode::Of(RectNode::CreateObject("Label" + std::to_string(i), canvas));
            node->SetAnchorMin(Vector2(0, 0));
            node->SetAnchorMax(Vector2(0, 0));
            node->SetSizeDelta(Vector2(300, 40));
            node->SetAnchoredPosition(
                Vector2(200.0f + static_cast<float>(i % 3) * 320.0f, 640.0f - static_cast<float>(i / 3) * 50.0f));
            auto label = node->GetSceneObject()->AddComponent<PlainTextLabel>();
            label->SetFontSize(24);
            label->SetText("Label <color=#FF8000>number</color> " + std::to_string(i));
        }
    }

    // The window test scene without its application objects (the root and the screen report live in app/).
    static bool LoadWindowTest()
    {
        // A missing file, malformed JSON or a root that is not an array gives false; with
        // exceptions off, the parser returns a discarded value, which is no array.
        const std::optional<std::string> text = FileSystem::ReadFile(SceneFile::ScenePath("WindowTest"));
        if (!text) return false;
        nlohmann::json objects = nlohmann::json::parse(*text, nullptr, false);
        if (!objects.is_array()) return false;
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& object : objects)
        {
            bool application = false;
            // One component with the application prefix drops its whole object; an object with no
            // component list is kept.
            for (const auto& component : object.value("components", nlohmann::json::array()))
                application = application || component.value("type", "").starts_with("QuorvaneApp.");
            if (!application) kept.push_back(object);
        }
        std::string error;
        const auto description = SceneFile::Parse(kept.dump(), "WindowTest.json", error);
        // Instantiation is skipped when the parse gave nothing, and creating no objects counts as
        // a failure too.
        return description &&
               !SceneFile::Instantiate(*description, World::Get().ActiveScene().Get(), nullptr, error).empty();
    }
};

void FrameRenderBusyScene(benchmark::State& state)
{
    BusyScene scene;
    if (!scene.loaded)
    {
        state.SkipWithError("the window test scene did not load");
        return;
    }
    FrameRenderer renderer;
    renderer.RenderScreen(); // the first frame: buffers grow, glyphs are rasterised
    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
    {
        renderer.RenderScreen();
        benchmark::DoNotOptimize(renderer.Image().rgba.data());
        benchmark::ClobberMemory();
    }
    // Taken before the counters are filled, as adding those may itself allocate.
    const int64_t allocations = QuorvaneBench::AllocationCount() - before;
    // The total is divided by the iterations: 500 allocations over 100 frames report 5.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["glyphs_rasterised"] = static_cast<double>(renderer.RasterisedGlyphs());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrameRenderBusyScene)->Unit(benchmark::kMillisecond);

// The frame's clear alone, at the same size: what every frame pays before anything is drawn.
void FrameClearOnly(benchmark::State& state)
{
    FrameRenderer renderer;
    // Sizes the image once outside the count, so the loop clears a buffer already at these
    // dimensions.
    renderer.BeginFrame(c_Width, c_Height);
    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
    {
        renderer.BeginFrame(c_Width, c_Height);
        // Makes the pixels observable, so that the compiler cannot drop the writes being timed.
        benchmark::DoNotOptimize(renderer.Image().rgba.data());
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(QuorvaneBench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrameClearOnly)->Unit(benchmark::kMillisecond);

} // namespace
