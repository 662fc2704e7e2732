#include "engine/ui/CanvasDrawList.h"

#include "engine/base/Mathf.h"
#include "engine/render/SortingLayer.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
// A subtree still to walk: the root canvas's node, or a nested canvas that sorts on its own.
struct Pending
{
    SceneObject* object;
    Canvas* canvas;
    Canvas* root;
    Matrix4x4 toCanvas;
    bool clipped;
    Rect clip;
};

struct State
{
    std::vector<UiDrawGroup> groups;
    std::vector<UiDrawItem> items;
    std::vector<Pending> pending;
    std::vector<RectNode*> roots;
    std::vector<uint64_t> serials; // enable order of each group's canvas
    std::vector<size_t> order;
    std::vector<UiDrawGroup> sorted;
};

State& Get()
{
    static State state;
    return state;
}

Rect Intersect(const Rect& a, const Rect& b)
{
    const float xmin = Mathf::Max(a.XMin(), b.XMin());
    const float ymin = Mathf::Max(a.YMin(), b.YMin());
    const float xmax = Mathf::Min(a.XMax(), b.XMax());
    const float ymax = Mathf::Min(a.YMax(), b.YMax());
    return Rect::MinMaxRect(xmin, ymin, Mathf::Max(xmin, xmax), Mathf::Max(ymin, ymax));
}

bool Same(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Sets a node's world placement (the screen-space canvases ignore their parents' placement). Values already in
// place are not written again, so that a still canvas leaves the transform caches of the world alone.
void PlaceInWorld(RectNode& node, const Vector3& position, const Quaternion& rotation, float scale)
{
    const Node* parent = node.Parent();
    const Vector3 localPosition = parent ? parent->InverseTransformPoint(position) : position;
    const Quaternion localRotation = parent ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation;
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1, 1, 1);
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    const Vector3 localScale(divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z));
    if (!Same(node.LocalPosition(), localPosition)) node.SetLocalPosition(localPosition);
    const Quaternion& q = node.LocalRotation();
    if (q.x != localRotation.x || q.y != localRotation.y || q.z != localRotation.z || q.w != localRotation.w)
        node.SetLocalRotation(localRotation);
    if (!Same(node.LocalScale(), localScale)) node.SetLocalScale(localScale);
}

void PlaceRoot(Canvas& canvas)
{
    RectNode* node = canvas.Owner() ? RectNode::Of(*canvas.Owner()) : nullptr;
    if (!node) return;
    const RenderMode mode = canvas.EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return;
    const float scale = canvas.ScaleFactor();
    Vector2 pixels(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    Camera* camera = mode == RenderMode::ScreenSpaceCamera ? canvas.EventCamera() : nullptr;
    if (camera) pixels = camera->PixelRect().Size();
    node->SetAnchorMin(Vector2(0, 0));
    node->SetAnchorMax(Vector2(0, 0));
    node->SetPivot(Vector2(0.5f, 0.5f));
    node->SetSizeDelta(pixels / scale);
    if (!camera)
    {
        PlaceInWorld(*node, Vector3(pixels.x * 0.5f, pixels.y * 0.5f, 0.0f), Quaternion::Identity(), scale);
        return;
    }
    // In front of the camera, filling its view at the plane distance.
    const Node& eye = camera->GetNode();
    const float distance = canvas.PlaneDistance();
    const float viewHeight = camera->Orthographic()
                                 ? 2.0f * camera->OrthographicSize()
                                 : 2.0f * distance * Mathf::Tan(camera->FieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float worldPerPixel = pixels.y > 0 ? viewHeight / pixels.y : 1.0f;
    PlaceInWorld(*node, eye.Position() + eye.Forward() * distance, eye.Rotation(), scale * worldPerPixel);
}

void Walk(State& s, SceneObject& object, size_t group, const Matrix4x4& toCanvas, bool clipped, Rect clip,
          bool isGroupTop)
{
    if (!object.ActiveInHierarchy()) return;
    RectNode* rect = RectNode::Of(object);
    if (!isGroupTop)
        for (const auto& canvas : object.GetComponents<Canvas>())
            if (canvas->IsActiveAndEnabled() && canvas->OverrideSorting())
            {
                s.pending.push_back(Pending{&object, canvas.Get(), s.groups[group].root, toCanvas, clipped, clip});
                return;
            }
    if (rect)
        for (const auto& mask : object.GetComponents<RectMask>())
            if (mask->IsActiveAndEnabled())
            {
                const Rect r = rect->Rect();
                Vector3 p = toCanvas.MultiplyPoint3x4(Vector3(r.XMin(), r.YMin(), 0));
                float xmin = p.x, xmax = p.x, ymin = p.y, ymax = p.y;
                for (int i = 1; i < 4; ++i)
                {
                    p = toCanvas.MultiplyPoint3x4(Vector3(i & 1 ? r.XMax() : r.XMin(), i & 2 ? r.YMax() : r.YMin(), 0));
                    xmin = Mathf::Min(xmin, p.x);
                    xmax = Mathf::Max(xmax, p.x);
                    ymin = Mathf::Min(ymin, p.y);
                    ymax = Mathf::Max(ymax, p.y);
                }
                const Rect box = Rect::MinMaxRect(xmin, ymin, xmax, ymax);
                clip = clipped ? Intersect(clip, box) : box;
                clipped = true;
                break;
            }
    if (rect)
        for (const auto& c : object.Components())
        {
            auto* graphic = dynamic_cast<Graphic*>(c.Get());
            if (!graphic || !graphic->IsActiveAndEnabled()) continue;
            UiDrawItem item;
            item.graphic = graphic;
            item.image = dynamic_cast<Image*>(graphic);
            item.text = dynamic_cast<TextLabel*>(graphic);
            item.localToCanvas = toCanvas;
            item.clipped = clipped;
            item.clip = clip;
            item.greyed = object.Layer() == Graphic::c_InactiveLayer;
            s.items.push_back(item);
            ++s.groups[group].itemCount;
        }
    for (const auto& child : object.GetNode().Children())
    {
        const Node& n = child->GetNode();
        const Matrix4x4 childToCanvas = toCanvas * Matrix4x4::TRS(n.LocalPosition(), n.LocalRotation(), n.LocalScale());
        Walk(s, *child.Get(), group, childToCanvas, clipped, clip, false);
    }
}

void StartGroup(State& s, const Pending& p)
{
    UiDrawGroup g;
    g.canvas = p.canvas;
    g.root = p.root;
    g.mode = p.root->EffectiveRenderMode();
    g.camera = p.root->EventCamera();
    g.sortingLayerValue = SortingLayer::GetLayerValueFromName(p.canvas->SortingLayerName());
    g.sortingOrder = p.canvas->SortingOrder();
    g.canvasToWorld = p.root->GetNode().LocalToWorldMatrix();
    g.firstItem = s.items.size();
    s.groups.push_back(g);
    s.serials.push_back(p.canvas->EnableOrder());
    Walk(s, *p.object, s.groups.size() - 1, p.toCanvas, p.clipped, p.clip, true);
}
} // namespace

void CanvasDrawList::UpdateLayout()
{
    State& s = Get();
    // Root canvases, placed first: their sizes feed the layout.
    s.roots.clear();
    s.pending.clear();
    for (Canvas* canvas : Canvas::EnabledCanvases())
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
        {
            PlaceRoot(*canvas);
            if (RectNode* node = RectNode::Of(*canvas->Owner())) s.roots.push_back(node);
            s.pending.push_back(Pending{canvas->Owner(), canvas, canvas, Matrix4x4::Identity(), false, Rect()});
        }
    LayoutPass::Run(s.roots);
}

void CanvasDrawList::Update()
{
    State& s = Get();
    UpdateLayout();

    s.groups.clear();
    s.items.clear();
    s.serials.clear();
    // Nested canvases that sort on their own are found while walking and walked after.
    for (size_t i = 0; i < s.pending.size(); ++i)
    {
        const Pending p = s.pending[i];
        StartGroup(s, p);
    }

    s.order.resize(s.groups.size());
    for (size_t i = 0; i < s.order.size(); ++i)
        s.order[i] = i;
    std::sort(s.order.begin(), s.order.end(),
              [&s](size_t a, size_t b)
              {
                  const UiDrawGroup& x = s.groups[a];
                  const UiDrawGroup& y = s.groups[b];
                  const bool xo = x.mode == RenderMode::ScreenSpaceOverlay;
                  const bool yo = y.mode == RenderMode::ScreenSpaceOverlay;
                  if (xo != yo) return !xo;
                  if (!xo && x.sortingLayerValue != y.sortingLayerValue)
                      return x.sortingLayerValue < y.sortingLayerValue;
                  if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
                  if (s.serials[a] != s.serials[b]) return s.serials[a] < s.serials[b];
                  return a < b;
              });
    s.sorted.clear();
    for (size_t i : s.order)
        s.sorted.push_back(s.groups[i]);
    s.groups.swap(s.sorted);
}

const std::vector<UiDrawGroup>& CanvasDrawList::Groups()
{
    return Get().groups;
}

const std::vector<UiDrawItem>& CanvasDrawList::Items()
{
    return Get().items;
}

void CanvasDrawList::Raycast(const Vector2& screenPoint, std::vector<UiRaycastHit>& out)
{
    out.clear();
    const State& s = Get();
    for (size_t g = s.groups.size(); g-- > 0;)
    {
        const UiDrawGroup& group = s.groups[g];
        const RectNode* root = group.root && group.root->Owner() ? RectNode::Of(*group.root->Owner()) : nullptr;
        if (!root) continue;
        Vector2 canvasPoint;
        if (!RectNode::ScreenPointToLocalPointInRectangle(*root, screenPoint, group.camera, canvasPoint)) continue;
        for (size_t i = group.firstItem + group.itemCount; i-- > group.firstItem;)
        {
            const UiDrawItem& item = s.items[i];
            if (item.greyed || !item.graphic->RaycastTarget()) continue;
            if (item.clipped && !item.clip.Contains(canvasPoint)) continue;
            const Vector3 local =
                item.localToCanvas.Inverse().MultiplyPoint3x4(Vector3(canvasPoint.x, canvasPoint.y, 0));
            if (!std::isfinite(local.x) || !std::isfinite(local.y)) continue;
            if (!item.graphic->HitsLocalPoint(Vector2(local.x, local.y))) continue;
            UiRaycastHit hit;
            hit.graphic = Ptr<Graphic>::FromThis(item.graphic);
            hit.object = item.graphic->GetSceneObject();
            hit.canvas = Ptr<Canvas>::FromThis(group.canvas);
            hit.camera = Ptr<Camera>::FromThis(group.camera);
            hit.screenPosition = screenPoint;
            hit.worldPosition = group.canvasToWorld.MultiplyPoint3x4(Vector3(canvasPoint.x, canvasPoint.y, 0));
            out.push_back(std::move(hit));
        }
    }
}

} // namespace Engine
