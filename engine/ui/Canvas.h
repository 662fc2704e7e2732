#pragma once
// Engine::Canvas: the root of a UI: the graphics below it are drawn (in hierarchy order, later over earlier) and hit
// by pointers, within their masks.
//
// Render modes:
//   ScreenSpaceOverlay  over everything, in screen pixels: the canvas's node is sized to the screen (divided by the
//                       scale factor) and placed so that world units below it are screen pixels.
//   ScreenSpaceCamera   the same rectangle, placed PlaneDistance in front of the world camera so that it fills the
//                       camera's view; drawn with that camera. Without a camera it is an overlay.
//   WorldSpace          a rectangle in the world, placed by its node; seen (and hit) through the world camera, or
//                       the main camera when none is set.
// Sorting: overlay canvases draw after (over) the others; among canvases of the same kind, by sorting order, then in
// the order they were enabled. A canvas below another one draws with its parent unless it overrides the sorting.
//
// The canvas update (ForceUpdateCanvases) places the root canvases, lays out what changed (LayoutPass) and builds
// the draw list (CanvasDrawList) that the renderer draws and hits are tested against; the event system runs it once
// per frame before dispatching pointers, and the renderer before drawing.

#include "engine/base/Enum.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Engine
{

class CanvasScaler;

class RectNode;
void RegisterUiTypes();

QB_ENUM(RenderMode, int, ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2)

class Canvas : public Behaviour
{
public:
    Canvas() = default;
    ~Canvas() override;

    Engine::RenderMode RenderMode() const { return m_RenderMode; }
    void SetRenderMode(Engine::RenderMode mode);
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    // For a nested canvas: sort on its own instead of with its parent canvas.
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool override);
    // Sorting layer of camera and world canvases among the world's renderers.
    const std::string& SortingLayerName() const { return m_SortingLayerName; }
    void SetSortingLayerName(std::string name) { m_SortingLayerName = std::move(name); }
    const Ptr<Camera>& WorldCamera() const { return m_WorldCamera; }
    void SetWorldCamera(Ptr<Camera> camera);
    // Distance of a ScreenSpaceCamera canvas in front of its camera, in world units.
    float PlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance);

    // Grows each time a canvas is enabled: later canvases sort after earlier ones of the same order.
    uint64_t EnableOrder() const { return m_EnableSerial; }

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    // The outermost enabled canvas at or above this one (this one when it is a root).
    Canvas* RootCanvas();
    // The render mode that applies: a nested canvas takes its root's.
    Engine::RenderMode EffectiveRenderMode();
    // Screen pixels per canvas unit: the CanvasScaler's on a screen-space root (1 without a scaler); world canvases
    // and nested ones report their root's.
    float ScaleFactor();
    // The camera pointers are seen through: none for an overlay (and a camera canvas without camera), the world
    // camera of a camera canvas, the world camera or else the main camera of a world canvas.
    Camera* EventCamera();

    // Places the root canvases, lays out what changed and builds the draw list (see the file comment).
    static void ForceUpdateCanvases();
    // The first two steps only: rectangles are up to date afterwards (cheap when nothing changed).
    static void UpdateLayouts();
    // The nearest enabled canvas at or above the object; null when none.
    static Canvas* Above(const SceneObject& object);
    // Enabled canvases on active objects, in the order they were enabled. Transient: it changes as canvases come
    // and go.
    static const std::vector<Canvas*>& EnabledCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterUiTypes();
    friend class CanvasDrawList;

    Engine::RenderMode m_RenderMode = Engine::RenderMode::ScreenSpaceOverlay;
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    std::string m_SortingLayerName = "Default";
    Ptr<Camera> m_WorldCamera;
    float m_PlaneDistance = 100.0f;
    uint64_t m_EnableSerial = 0;
    // The root canvas and this canvas's scaler, found again only when the world's hierarchy changed (canvases
    // are asked for them several times a frame, and finding them walks the ancestors' components).
    Canvas* m_RootCache = nullptr;
    CanvasScaler* m_ScalerCache = nullptr;
    uint64_t m_CacheVersion = ~uint64_t{0};

    void RefreshCaches();
};

} // namespace Engine
