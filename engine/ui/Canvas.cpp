/*
 * Keeps the list of enabled canvases and answers, for one canvas, which root it belongs to and
 * what mode, scale and camera follow from that root. OnEnable and OnDisable maintain the list,
 * which the canvas update walks to find the roots. The questions about mode, scale and camera go
 * through RootCanvas, whose answer is cached against the world's hierarchy version. The update
 * itself is handed to CanvasDrawList.
 */
#include "engine/ui/Canvas.h"

#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutPass.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
// Raw links: a canvas leaves the list when it is disabled, before its teardown, and at the latest in its destructor.
std::vector<Canvas*>& EnabledList()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* canvases = new std::vector<Canvas*>();
    return *canvases;
}

uint64_t& EnableCounter()
{
    static uint64_t counter = 0;
    return counter;
}

void Forget(Canvas* canvas)
{
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}
} // namespace

Canvas::~Canvas()
{
    Forget(this);
}

void Canvas::SetRenderMode(Engine::RenderMode mode)
{
    if (m_RenderMode == mode) return;
    m_RenderMode = mode;
    LayoutPass::MarkDirty();
}

void Canvas::SetOverrideSorting(bool override)
{
    if (m_OverrideSorting == override) return;
    m_OverrideSorting = override;
    LayoutPass::MarkDirty();
}

void Canvas::SetWorldCamera(Ptr<Camera> camera)
{
    m_WorldCamera = std::move(camera);
    LayoutPass::MarkDirty();
}

void Canvas::SetPlaneDistance(float distance)
{
    if (m_PlaneDistance == distance) return;
    m_PlaneDistance = distance;
    LayoutPass::MarkDirty();
}

bool Canvas::IsRootCanvas() const
{
    // The cast is needed because RootCanvas may refresh the caches.
    return const_cast<Canvas*>(this)->RootCanvas() == this;
}

Canvas* Canvas::RootCanvas()
{
    RefreshCaches();
    return m_RootCache;
}

// Climbs from the owner's parent to the top without stopping at the first canvas, so the last one
// found, the outermost, wins. With enabled canvases A above B above C, C first takes B and then A.
// The raw pointers are kept for one hierarchy version and looked up again after it moves.
void Canvas::RefreshCaches()
{
    const uint64_t version = World::Get().HierarchyVersion();
    if (m_CacheVersion == version) return;
    Canvas* root = this;
    const SceneObject* o = Owner();
    while (o)
    {
        const Node* parent = o->GetNode().Parent();
        o = parent ? parent->Owner() : nullptr;
        if (!o) break;
        for (const auto& c : o->Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.Get()); canvas && canvas->IsActiveAndEnabled())
            {
                root = canvas;
                // Leaves the component loop only; the climb goes on.
                break;
            }
    }
    m_RootCache = root;
    m_ScalerCache = GetComponent<CanvasScaler>().Get();
    m_CacheVersion = version;
}

Engine::RenderMode Canvas::EffectiveRenderMode()
{
    Canvas* root = RootCanvas();
    // Mode and camera are both read from the root; a nested canvas's own values play no part.
    if (root->m_RenderMode == Engine::RenderMode::ScreenSpaceCamera && !root->m_WorldCamera)
        return Engine::RenderMode::ScreenSpaceOverlay;
    return root->m_RenderMode;
}

float Canvas::ScaleFactor()
{
    Canvas* root = RootCanvas();
    // Goes one level deep, since the outermost canvas is its own root.
    if (root != this) return root->ScaleFactor();
    if (EffectiveRenderMode() == Engine::RenderMode::WorldSpace) return 1.0f;
    RefreshCaches();
    const CanvasScaler* scaler = m_ScalerCache;
    if (!scaler || !scaler->IsActiveAndEnabled()) return 1.0f;
    return scaler->ComputeScaleFactor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

Camera* Canvas::EventCamera()
{
    Canvas* root = RootCanvas();
    switch (EffectiveRenderMode())
    {
    case Engine::RenderMode::ScreenSpaceCamera:
        // Not null here: EffectiveRenderMode has already turned a camera canvas without a camera
        // into an overlay.
        return root->m_WorldCamera.Get();
    case Engine::RenderMode::WorldSpace:
        if (root->m_WorldCamera && root->m_WorldCamera->IsActiveAndEnabled()) return root->m_WorldCamera.Get();
        return Camera::Main().Get();
    default:
        return nullptr;
    }
}

void Canvas::ForceUpdateCanvases()
{
    CanvasDrawList::Update();
}

void Canvas::UpdateLayouts()
{
    CanvasDrawList::UpdateLayout();
}

Canvas* Canvas::Above(const SceneObject& object)
{
    for (const SceneObject* o = &object; o;)
    {
        for (const auto& c : o->Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.Get()); canvas && canvas->IsActiveAndEnabled()) return canvas;
        const Node* parent = o->GetNode().Parent();
        o = parent ? parent->Owner() : nullptr;
    }
    return nullptr;
}

const std::vector<Canvas*>& Canvas::EnabledCanvases()
{
    return EnabledList();
}

void Canvas::OnEnable()
{
    // Dropping an existing entry first keeps the canvas in the list once, and its place at the end
    // agrees with its new, higher serial.
    Forget(this);
    EnabledList().push_back(this);
    m_EnableSerial = ++EnableCounter();
}

void Canvas::OnDisable()
{
    Forget(this);
}

} // namespace Engine
