#pragma once
// Engine::CanvasDrawList: what the canvases draw this frame, in drawing order, and the pointer hit test against it.
// Built by the canvas update (Canvas::ForceUpdateCanvases); read by the renderer and the event system.
//
// Spaces: an item's matrix takes its node's local space to its canvas space (the local space of its root canvas's
// node); the group's matrix takes canvas space to the world, which for an overlay canvas is screen pixels. Clip
// rectangles (from RectMasks) are in canvas space.
//
// The lists and the pointers in them are valid until the next canvas update; their storage is kept, so a stable UI
// allocates nothing.

#include "engine/base/Matrix4x4.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace Engine
{

class Image;
class TextLabel;

// One graphic to draw.
struct UiDrawItem
{
    Graphic* graphic = nullptr;
    Image* image = nullptr;    // when the graphic is an image
    TextLabel* text = nullptr; // when it is a label
    Matrix4x4 localToCanvas;
    bool clipped = false; // a RectMask above it: draw only inside `clip`
    Rect clip;
    bool greyed = false; // on layer 20 ("UIInactive")
};

// The graphics of one sorting canvas (a root canvas, or a nested canvas that overrides the sorting).
struct UiDrawGroup
{
    Canvas* canvas = nullptr; // the canvas that sorts the group
    Canvas* root = nullptr;   // its root canvas, whose node's space is the canvas space
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    Camera* camera = nullptr; // what it is seen through; null for an overlay
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    Matrix4x4 canvasToWorld;
    size_t firstItem = 0; // into Items()
    size_t itemCount = 0;
};

// A graphic under a screen point. Safe to keep: the references test false once their objects are destroyed.
struct UiRaycastHit
{
    Ptr<Graphic> graphic;
    Ptr<SceneObject> object;
    Ptr<Canvas> canvas; // the sorting canvas
    Ptr<Camera> camera;
    Vector2 screenPosition;
    Vector3 worldPosition;
};

class CanvasDrawList
{
public:
    // What Canvas::ForceUpdateCanvases does.
    static void Update();
    // What Canvas::UpdateLayouts does: root canvases placed, layout run where it changed.
    static void UpdateLayout();
    // Groups in drawing order: camera and world canvases first (by sorting layer, then order), overlays last (by
    // order); ties in the order the canvases were enabled.
    static const std::vector<UiDrawGroup>& Groups();
    // Items of every group; a group's items are contiguous and in drawing order (hierarchy order).
    static const std::vector<UiDrawItem>& Items();

    // The graphics under a screen point that take hits (raycast targets off layer 20, inside their masks), topmost
    // first, into `out` (cleared first). Reads the lists as the last update left them, or updates them first when
    // objects came or went since.
    static void Raycast(const Vector2& screenPoint, std::vector<UiRaycastHit>& out);
};

} // namespace Engine
