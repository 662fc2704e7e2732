#pragma once
// Engine::LayoutPass: lays the canvases out again after a change. Changes that matter (rectangle sizes, anchors and
// pivots, texts and sprites, layout settings, and anything in the hierarchy: objects made, moved, activated,
// destroyed, behaviours enabled) mark the layout dirty; the canvas update runs this pass before hit tests and before
// drawing, and it does nothing while nothing changed.
//
// One run, for each root canvas, over its active RectNodes: for axis 0 then axis 1, every LayoutSource computes its
// sizes (children first), then every LayoutController sets rectangles (parents first, a node's content fitter before
// its layout group). Rectangles set during the run move their nodes once, at its end.

#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{

class LayoutSource;
class RectNode;
class SceneObject;

class LayoutPass
{
public:
    // True while a run sets rectangles.
    static bool Running();
    // Something that changes the layout changed.
    static void MarkDirty();
    // Grows with every MarkDirty.
    static uint64_t Version();
    // Lays out the hierarchies of `roots` when the layout is dirty or the hierarchy changed since the last run, or
    // always with `force`.
    static void Run(const std::vector<RectNode*>& roots, bool force = false);
    // Number of runs that laid something out (tests use it to see that a stable UI is left alone).
    static uint64_t RunCount();
    // During a run: the enabled layout sources of a node the run lays out, read once at its start; false for any
    // other node (the caller then looks at the node's components).
    static bool CachedSources(const RectNode& rect, std::span<LayoutSource* const>& sources);

private:
    // Lists the active RectNodes at and below `object` (whose parent is active) with their sources and controllers.
    static void Collect(SceneObject& object);
};

} // namespace Engine
