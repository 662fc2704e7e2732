#include "engine/ui/LayoutPass.h"

#include "engine/scene/World.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectNode.h"

namespace Engine
{

namespace
{
struct State
{
    bool running = false;
    uint64_t version = 1;
    uint64_t laidOutVersion = 0;
    uint64_t laidOutHierarchy = ~uint64_t{0};
    uint64_t runs = 0;
    std::vector<RectNode*> nodes; // pre-order, kept from run to run
};

State& Get()
{
    static State state;
    return state;
}

bool Runs(const Component& c)
{
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->IsActiveAndEnabled();
}

void Collect(SceneObject& object, std::vector<RectNode*>& out)
{
    if (!object.ActiveInHierarchy()) return;
    if (RectNode* rect = RectNode::Of(object)) out.push_back(rect);
    for (const auto& child : object.GetNode().Children())
        Collect(*child.Get(), out);
}
} // namespace

bool LayoutPass::Running()
{
    return Get().running;
}

void LayoutPass::MarkDirty()
{
    ++Get().version;
}

uint64_t LayoutPass::RunCount()
{
    return Get().runs;
}

void LayoutPass::Run(const std::vector<RectNode*>& roots, bool force)
{
    State& s = Get();
    if (s.running) return;
    const uint64_t hierarchy = World::Get().HierarchyVersion();
    if (!force && s.version == s.laidOutVersion && hierarchy == s.laidOutHierarchy) return;
    s.nodes.clear();
    for (RectNode* root : roots)
        if (root && root->Owner()) Collect(*root->Owner(), s.nodes);
    for (RectNode* rect : s.nodes)
        rect->Sync();

    s.running = true;
    for (int axis = 0; axis < 2; ++axis)
    {
        for (size_t i = s.nodes.size(); i-- > 0;)
            for (const auto& c : s.nodes[i]->Owner()->Components())
                if (auto* source = dynamic_cast<LayoutSource*>(c.Get()); source && Runs(*c.Get()))
                    source->CalculateLayoutInput(axis);
        for (RectNode* rect : s.nodes)
        {
            const auto& components = rect->Owner()->Components();
            for (int pass = 0; pass < 2; ++pass)
                for (const auto& c : components)
                    if (auto* controller = dynamic_cast<LayoutController*>(c.Get());
                        controller && controller->ControlsSelf() == (pass == 0) && Runs(*c.Get()))
                        controller->SetLayout(axis);
        }
    }
    s.running = false;
    for (RectNode* rect : s.nodes)
        rect->Apply();
    ++s.runs;
    s.laidOutVersion = s.version;
    s.laidOutHierarchy = World::Get().HierarchyVersion();
}

} // namespace Engine
