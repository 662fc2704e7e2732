// The canvas update of a list of 200 rows (an image and a label each, in a fitted vertical layout): once the UI is
// still (what every frame of a menu costs: root placement, a layout check, the draw list), and with one label's text
// changed each time (a full layout), beside a bare walk of the same hierarchy that multiplies the node matrices into
// a list, the least a draw list could cost.

#include "engine/EngineTypes.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/ContentFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlainTextLabel.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Engine;

constexpr int c_Rows = 200;

struct RowList
{
    std::unique_ptr<Player> player;
    Ptr<SceneObject> canvas;
    std::vector<Ptr<PlainTextLabel>> labels;

    RowList()
    {
        RegisterEngineTypes();
        player = std::make_unique<Player>(std::make_unique<HeadlessBackend>());
        canvas = RectNode::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        const auto content = RectNode::CreateObject("Content", canvas);
        content->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
        content->AddComponent<ContentFitter>()->SetVerticalFit(ContentFitter::FitMode::PreferredSize);
        for (int i = 0; i < c_Rows; ++i)
        {
            const auto row = RectNode::CreateObject("Row" + std::to_string(i), content);
            row->AddComponent<Image>();
            auto label = RectNode::CreateObject("Text", row)->AddComponent<PlainTextLabel>();
            label->SetText("Row number " + std::to_string(i));
            labels.push_back(label);
        }
        Canvas::ForceUpdateCanvases();
    }
};

void CanvasUpdateStill(benchmark::State& state)
{
    RowList list;
    for (auto _ : state)
    {
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(CanvasDrawList::Items().data());
    }
    if (CanvasDrawList::Items().size() != 2 * c_Rows) state.SkipWithError("the rows are not all drawn");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CanvasDrawList::Items().size()));
}
BENCHMARK(CanvasUpdateStill);

void CanvasUpdateAfterATextChange(benchmark::State& state)
{
    RowList list;
    int flip = 0;
    for (auto _ : state)
    {
        list.labels[c_Rows / 2]->SetText((++flip & 1) ? "Changed" : "Row number 100");
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(CanvasDrawList::Items().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CanvasDrawList::Items().size()));
}
BENCHMARK(CanvasUpdateAfterATextChange);

void Walk(const SceneObject& object, const Matrix4x4& toCanvas, std::vector<Matrix4x4>& out)
{
    out.push_back(toCanvas);
    for (const auto& child : object.GetNode().Children())
    {
        const Node& n = child->GetNode();
        Walk(*child, toCanvas * Matrix4x4::TRS(n.LocalPosition(), n.LocalRotation(), n.LocalScale()), out);
    }
}

void BareHierarchyWalk(benchmark::State& state)
{
    RowList list;
    std::vector<Matrix4x4> matrices;
    for (auto _ : state)
    {
        matrices.clear();
        Walk(*list.canvas, Matrix4x4::Identity(), matrices);
        benchmark::DoNotOptimize(matrices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(matrices.size()));
}
BENCHMARK(BareHierarchyWalk);

} // namespace
