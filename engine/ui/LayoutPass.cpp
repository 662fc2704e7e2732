/*
 * Flattens the active hierarchy into one pre-order list and replays it, so a run needs no
 * recursion after Collect. MarkDirty and the world's hierarchy version decide whether Run has
 * work; Run then collects, measures backwards through the list, sets rectangles forwards, and
 * applies them. While it is running, CachedSources lends out the collected sources, which spares
 * the size queries a component scan. All of it shares one static State.
 */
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
    // Starts ahead of laidOutVersion, so the first run is not skipped as unchanged.
    uint64_t version = 1;
    uint64_t laidOutVersion = 0;
    uint64_t laidOutHierarchy = ~uint64_t{0};
    uint64_t runs = 0;
    // Kept from run to run: the nodes in pre-order, each with its sources and controllers.
    struct Entry
    {
        // Sources and controllers are kept as index ranges, since pointers into the vectors would
        // dangle when they grow during collection.
        RectNode* rect;
        uint32_t firstSource, sourceCount;
        uint32_t firstController, controllerCount; // self controllers first
    };
    std::vector<Entry> nodes;
    std::vector<LayoutSource*> sources;
    std::vector<LayoutController*> controllers;
};

State& Get()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* state = new State();
    return *state;
}

// A component that is not a Behaviour has no enabled state to ask for and counts as running.
bool Runs(const Component& c)
{
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->IsActiveAndEnabled();
}

} // namespace

// An inactive or destroyed object cuts off its whole subtree. An object without a RectNode gets no
// entry, but its children are still visited.
void LayoutPass::Collect(SceneObject& object)
{
    State& s = Get();
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    if (RectNode* rect = RectNode::Of(object))
    {
        State::Entry e{rect, static_cast<uint32_t>(s.sources.size()), 0, static_cast<uint32_t>(s.controllers.size()),
                       0};
        // Self controllers first; the node itself (the first component) is neither.
        const auto& components = object.Components();
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 1; i < components.size(); ++i)
            {
                Component* c = components[i].Get();
                auto* source = pass == 0 ? dynamic_cast<LayoutSource*>(c) : nullptr;
                auto* controller = dynamic_cast<LayoutController*>(c);
                // Pass 0 keeps the controllers that control themselves, pass 1 the others. Sources
                // are taken in pass 0 alone, so none is listed twice.
                if (controller && controller->ControlsSelf() != (pass == 0)) controller = nullptr;
                if ((!source && !controller) || c->IsDestroyed() || !Runs(*c)) continue;
                if (source)
                {
                    s.sources.push_back(source);
                    ++e.sourceCount;
                }
                if (controller)
                {
                    s.controllers.push_back(controller);
                    ++e.controllerCount;
                }
            }
        // The stamp is the number this run will have once it ends, because runs is raised only
        // then. It makes entries left by earlier runs recognisable as stale.
        rect->m_LayoutRun = s.runs + 1;
        rect->m_LayoutEntry = static_cast<uint32_t>(s.nodes.size());
        s.nodes.push_back(e);
    }
    for (const auto& child : object.GetNode().Children())
        Collect(*child.Get());
}

bool LayoutPass::Running()
{
    return Get().running;
}

void LayoutPass::MarkDirty()
{
    ++Get().version;
}

bool LayoutPass::CachedSources(const RectNode& rect, std::span<LayoutSource* const>& sources)
{
    const State& s = Get();
    // The run stamp and the index must both hold before the entry is read; the pointer comparison
    // after it confirms that the slot belongs to this very node.
    if (!s.running || rect.m_LayoutRun != s.runs + 1 || rect.m_LayoutEntry >= s.nodes.size()) return false;
    const State::Entry& e = s.nodes[rect.m_LayoutEntry];
    if (e.rect != &rect) return false;
    sources = std::span<LayoutSource* const>(s.sources.data() + e.firstSource, e.sourceCount);
    return true;
}

uint64_t LayoutPass::Version()
{
    return Get().version;
}

uint64_t LayoutPass::RunCount()
{
    return Get().runs;
}

void LayoutPass::Run(const std::vector<RectNode*>& roots, bool force)
{
    State& s = Get();
    // A call from inside a source or controller returns here, as it would otherwise clear the
    // lists being walked.
    if (s.running) return;
    const uint64_t hierarchy = World::Get().HierarchyVersion();
    if (!force && s.version == s.laidOutVersion && hierarchy == s.laidOutHierarchy) return;
    s.nodes.clear();
    s.sources.clear();
    s.controllers.clear();
    for (RectNode* root : roots)
        if (root && root->Owner() && root->Owner()->ActiveInHierarchy()) Collect(*root->Owner());
    for (const State::Entry& e : s.nodes)
        e.rect->Sync();

    s.running = true;
    for (int axis = 0; axis < 2; ++axis)
    {
        // Walking pre-order backwards reaches children before their parents, so a group can add up
        // sizes that are already calculated. Axis 0 is also set completely before axis 1 is
        // measured, which lets heights depend on final widths.
        for (size_t i = s.nodes.size(); i-- > 0;)
            for (uint32_t k = 0; k < s.nodes[i].sourceCount; ++k)
                s.sources[s.nodes[i].firstSource + k]->CalculateLayoutInput(axis);
        for (const State::Entry& e : s.nodes)
            for (uint32_t k = 0; k < e.controllerCount; ++k)
                s.controllers[e.firstController + k]->SetLayout(axis);
    }
    s.running = false;
    for (const State::Entry& e : s.nodes)
        e.rect->Apply();
    ++s.runs;
    // Both versions are read after the work, so changes made by the run itself count as laid out
    // and do not trigger another one.
    s.laidOutVersion = s.version;
    s.laidOutHierarchy = World::Get().HierarchyVersion();
}

} // namespace Engine
