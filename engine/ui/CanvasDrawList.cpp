/*
 * Turns the enabled canvases into a sorted list of draw groups and their items, and tests screen
 * points against that same list. UpdateLayout places the root canvases and runs the layout; Update
 * then rebuilds the plan if the hierarchy or layout version moved, fills in matrices and clips,
 * and sorts the groups. Raycast walks the result backwards, so what is drawn last is hit first.
 * The steps share one State, so the lists returned by Groups and Items change with the next
 * update.
 */
#include "engine/ui/CanvasDrawList.h"

#include "engine/base/Mathf.h"
#include "engine/render/SortingLayer.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/World.h"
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
// The structure of what the canvases draw, kept while the hierarchy does not change: one entry per active object
// below a sorting canvas, groups contiguous and in hierarchy order, each with its parent's entry.
struct PlanNode
{
    SceneObject* object;
    const RectNode* rect; // null for a plain node
    int parent;           // -1 for a root canvas's object
    bool mask;
    // Range in State::planGraphics: an object with two enabled graphics, collected when that list
    // holds 5, gets firstGraphic 5 and graphicCount 2.
    uint32_t firstGraphic;
    uint32_t graphicCount;
};

// A run of plan entries drawn together. The canvas supplies the sorting, the root supplies mode,
// camera and world matrix; they differ for a nested canvas that sorts on its own.
struct PlanGroup
{
    Canvas* canvas;
    Canvas* root;
    size_t firstNode;
    size_t nodeCount;
};

// A nested canvas that sorts on its own, found while collecting and collected after.
struct PendingGroup
{
    SceneObject* object;
    Canvas* canvas;
    Canvas* root;
    // Plan index of the object's parent, through which the nested group still inherits matrix and
    // clip; -1 for a root canvas.
    int parent;
};

// Kept between updates, so the vectors reuse their storage instead of growing again each frame.
struct State
{
    std::vector<RectNode*> roots;
    std::vector<Canvas*> rootCanvases;
    // The plan and the versions it was made for.
    std::vector<PlanNode> plan;
    struct PlanGraphic
    {
        Graphic* graphic;
        Image* image;
        TextLabel* text;
    };
    std::vector<PlanGraphic> planGraphics;
    std::vector<PlanGroup> planGroups;
    std::vector<PendingGroup> pending;
    // All bits set, a value the counters do not start from, so the first update builds the plan.
    uint64_t planHierarchy = ~uint64_t{0};
    uint64_t planLayout = ~uint64_t{0};
    // Per update.
    std::vector<Matrix4x4> matrices;
    std::vector<std::pair<bool, Rect>> clips;
    std::vector<UiDrawGroup> groups;
    std::vector<UiDrawItem> items;
    std::vector<uint64_t> serials; // enable order of each group's canvas
    std::vector<size_t> order;
    std::vector<UiDrawGroup> sorted;
};

State& Get()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* state = new State();
    return *state;
}

// Rectangles that do not meet give an empty one, not a negative size: x ranges 0 to 10 and 20 to
// 30 give a minimum of 20 and a maximum of 10, which is raised to 20.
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
    // The parent's scale is divided out: a wanted scale of 1 under a parent scaled by 2 becomes
    // 0.5. A parent scale of zero on an axis leaves the wanted value as it is, avoiding an
    // infinite scale.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    const Vector3 localScale(divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z));
    if (!Same(node.LocalPosition(), localPosition)) node.SetLocalPosition(localPosition);
    const Quaternion& q = node.LocalRotation();
    if (q.x != localRotation.x || q.y != localRotation.y || q.z != localRotation.z || q.w != localRotation.w)
        node.SetLocalRotation(localRotation);
    if (!Same(node.LocalScale(), localScale)) node.SetLocalScale(localScale);
}

// Sizes a screen-space root to its pixels divided by the scale factor, then scales the node back
// up. At 1920 by 1080 and a factor of 2 the size is 960 by 540 units, and the world scale of 2
// makes it cover 1920 by 1080 again. World canvases keep the placement of their node.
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
        // The pivot is the middle of the rectangle, so half the screen size puts its lower left
        // corner at the world origin.
        PlaceInWorld(*node, Vector3(pixels.x * 0.5f, pixels.y * 0.5f, 0.0f), Quaternion::Identity(), scale);
        return;
    }
    // In front of the camera, filling its view at the plane distance.
    const Node& eye = camera->GetNode();
    const float distance = canvas.PlaneDistance();
    // Height of the view in world units at the plane. A 60 degree field of view at distance 100
    // gives 2 * 100 * tan(30), about 115.5; over 1080 pixels that is about 0.107 units per pixel.
    // An orthographic view does not depend on the distance.
    const float viewHeight = camera->Orthographic()
                                 ? 2.0f * camera->OrthographicSize()
                                 : 2.0f * distance * Mathf::Tan(camera->FieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float worldPerPixel = pixels.y > 0 ? viewHeight / pixels.y : 1.0f;
    PlaceInWorld(*node, eye.Position() + eye.Forward() * distance, eye.Rotation(), scale * worldPerPixel);
}

// Finds the enabled canvas that makes an object start its own group, or null. The search starts at
// 1 because the first component is the node.
Canvas* OverridingCanvas(const SceneObject& object)
{
    const auto& components = object.Components();
    for (size_t i = 1; i < components.size(); ++i)
        if (auto* canvas = dynamic_cast<Canvas*>(components[i].Get());
            canvas && !canvas->IsDestroyed() && canvas->IsActiveAndEnabled() && canvas->OverrideSorting())
            return canvas;
    return nullptr;
}

// Adds an object and its active descendants to the plan, depth first. A parent is pushed before
// its children, which Fill relies on when it reads the parent's matrix and clip by index.
void Collect(State& s, SceneObject& object, int parent, Canvas* root, bool isGroupTop)
{
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    // The top of a group skips this test; otherwise an overriding canvas would be put off again
    // each time its own turn came.
    if (!isGroupTop)
        if (Canvas* canvas = OverridingCanvas(object))
        {
            s.pending.push_back(PendingGroup{&object, canvas, root, parent});
            // The whole subtree leaves the current group and is collected when BuildPlan reaches
            // the pending entry.
            return;
        }
    PlanNode node{&object, RectNode::Of(object), parent, false, static_cast<uint32_t>(s.planGraphics.size()), 0};
    // The node itself (the first component) draws nothing.
    const auto& components = object.Components();
    for (size_t i = 1; i < components.size(); ++i)
    {
        Component* component = components[i].Get();
        if (component->IsDestroyed()) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(component))
        {
            // A graphic on a plain node has no rectangle to fill and is left out.
            if (node.rect && graphic->IsActiveAndEnabled())
            {
                s.planGraphics.push_back(
                    State::PlanGraphic{graphic, dynamic_cast<Image*>(graphic), dynamic_cast<TextLabel*>(graphic)});
                ++node.graphicCount;
            }
        }
        else if (auto* mask = dynamic_cast<RectMask*>(component); mask && mask->IsActiveAndEnabled())
            node.mask = true;
    }
    const int index = static_cast<int>(s.plan.size());
    // Pushed by value, so the mask flag and graphic count must be final by now.
    s.plan.push_back(node);
    for (const auto& child : object.GetNode().Children())
        Collect(s, *child.Get(), index, root, false);
}

void BuildPlan(State& s)
{
    s.plan.clear();
    s.planGraphics.clear();
    s.planGroups.clear();
    s.pending.clear();
    for (Canvas* canvas : s.rootCanvases)
        s.pending.push_back(PendingGroup{canvas->Owner(), canvas, canvas, -1});
    // Collect may append to the list while it is being walked, so the loop goes by index and
    // rereads the size. The entry is copied because an append can move the storage.
    for (size_t i = 0; i < s.pending.size(); ++i)
    {
        const PendingGroup p = s.pending[i];
        const size_t first = s.plan.size();
        Collect(s, *p.object, p.parent, p.root, true);
        s.planGroups.push_back(PlanGroup{p.canvas, p.root, first, s.plan.size() - first});
    }
}

// The box around a rectangle's corners in canvas space.
Rect CanvasBox(const Matrix4x4& toCanvas, const Rect& r)
{
    Vector3 p = toCanvas.MultiplyPoint3x4(Vector3(r.XMin(), r.YMin(), 0));
    float xmin = p.x, xmax = p.x, ymin = p.y, ymax = p.y;
    // The first corner is already in the box. Bit 0 of i picks the x side and bit 1 the y side: 1
    // is right bottom, 2 left top, 3 right top. Testing all four keeps the box correct for a
    // rotated rectangle.
    for (int i = 1; i < 4; ++i)
    {
        p = toCanvas.MultiplyPoint3x4(Vector3(i & 1 ? r.XMax() : r.XMin(), i & 2 ? r.YMax() : r.YMin(), 0));
        xmin = Mathf::Min(xmin, p.x);
        xmax = Mathf::Max(xmax, p.x);
        ymin = Mathf::Min(ymin, p.y);
        ymax = Mathf::Max(ymax, p.y);
    }
    return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

// Draws the plan with this frame's matrices: the part that runs every update.
void Fill(State& s)
{
    s.matrices.resize(s.plan.size());
    s.clips.resize(s.plan.size());
    for (const PlanGroup& pg : s.planGroups)
    {
        UiDrawGroup g;
        g.canvas = pg.canvas;
        g.root = pg.root;
        g.mode = pg.root->EffectiveRenderMode();
        g.camera = pg.root->EventCamera();
        g.sortingLayerValue = SortingLayer::GetLayerValueFromName(pg.canvas->SortingLayerName());
        g.sortingOrder = pg.canvas->SortingOrder();
        // Item matrices end at the root canvas, so the root's world matrix applies to nested
        // groups as well.
        g.canvasToWorld = pg.root->GetNode().LocalToWorldMatrix();
        g.firstItem = s.items.size();
        for (size_t i = pg.firstNode; i < pg.firstNode + pg.nodeCount; ++i)
        {
            const PlanNode& node = s.plan[i];
            const Node& n = node.object->GetNode();
            const bool top = node.parent < 0;
            // The root's own placement is left to canvasToWorld, hence the identity. The top of a
            // nested group has a parent index and continues from that parent's matrix, which was
            // filled with an earlier group.
            s.matrices[i] = top ? Matrix4x4::Identity()
                                : s.matrices[static_cast<size_t>(node.parent)] *
                                      Matrix4x4::TRS(n.LocalPosition(), n.LocalRotation(), n.LocalScale());
            auto clip = top ? std::pair<bool, Rect>(false, Rect()) : s.clips[static_cast<size_t>(node.parent)];
            if (node.mask && node.rect)
            {
                // The mask also clips graphics on its own object, as the clip is narrowed before
                // the items are made. A rotated mask clips to the box around it.
                const Rect box = CanvasBox(s.matrices[i], node.rect->Rect());
                clip = {true, clip.first ? Intersect(clip.second, box) : box};
            }
            s.clips[i] = clip;
            for (uint32_t k = 0; k < node.graphicCount; ++k)
            {
                const State::PlanGraphic& graphic = s.planGraphics[node.firstGraphic + k];
                UiDrawItem item;
                item.graphic = graphic.graphic;
                item.image = graphic.image;
                item.text = graphic.text;
                item.localToCanvas = s.matrices[i];
                item.clipped = clip.first;
                item.clip = clip.second;
                item.greyed = node.object->Layer() == Graphic::c_InactiveLayer;
                s.items.push_back(item);
            }
        }
        g.itemCount = s.items.size() - g.firstItem;
        s.groups.push_back(g);
        s.serials.push_back(pg.canvas->EnableOrder());
    }
}
} // namespace

// Rebuilds the list of roots on each call. A canvas without a RectNode takes no part in the layout
// but stays among the root canvases, since objects below it may still have rectangles.
void CanvasDrawList::UpdateLayout()
{
    State& s = Get();
    // Root canvases, placed first: their sizes feed the layout.
    s.roots.clear();
    s.rootCanvases.clear();
    for (Canvas* canvas : Canvas::EnabledCanvases())
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
        {
            PlaceRoot(*canvas);
            if (RectNode* node = RectNode::Of(*canvas->Owner())) s.roots.push_back(node);
            s.rootCanvases.push_back(canvas);
        }
    LayoutPass::Run(s.roots);
}

void CanvasDrawList::Update()
{
    State& s = Get();
    // Runs before the versions are compared, so that a change made during the layout is seen by
    // the plan check below.
    UpdateLayout();

    // The structure changes with the hierarchy (objects, activity, enabled components) or a canvas setting.
    const uint64_t hierarchy = World::Get().HierarchyVersion();
    if (hierarchy != s.planHierarchy || LayoutPass::Version() != s.planLayout)
    {
        BuildPlan(s);
        s.planHierarchy = hierarchy;
        s.planLayout = LayoutPass::Version();
    }
    s.groups.clear();
    s.items.clear();
    s.serials.clear();
    Fill(s);

    // Indices are sorted instead of groups because serials runs parallel to groups; moving the
    // groups during the sort would break that pairing.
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
                  // Groups that are not overlays come first and so lie underneath: a camera canvas
                  // of order 50 still draws before an overlay of order 0.
                  if (xo != yo) return !xo;
                  // Sorting layers count between camera and world canvases only; overlays go
                  // straight to the sorting order.
                  if (!xo && x.sortingLayerValue != y.sortingLayerValue)
                      return x.sortingLayerValue < y.sortingLayerValue;
                  if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
                  if (s.serials[a] != s.serials[b]) return s.serials[a] < s.serials[b];
                  // std::sort does not keep equal elements in order, so the index settles what is
                  // left.
                  return a < b;
              });
    s.sorted.clear();
    for (size_t i : s.order)
        s.sorted.push_back(s.groups[i]);
    // Items stay where they are, since each group refers to them by index range. The unsorted
    // groups end up in the spare vector, which is cleared on the next update.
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

// Collects the hits under a point, frontmost first: groups and the items within them are walked
// from last to first.
void CanvasDrawList::Raycast(const Vector2& screenPoint, std::vector<UiRaycastHit>& out)
{
    out.clear();
    // Objects made or destroyed since the last update (a handler may have done it): the lists are made again first,
    // so that no hit reaches a graphic that is gone.
    if (World::Get().HierarchyVersion() != Get().planHierarchy || LayoutPass::Version() != Get().planLayout) Update();
    const State& s = Get();
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty list is skipped.
    for (size_t g = s.groups.size(); g-- > 0;)
    {
        const UiDrawGroup& group = s.groups[g];
        const RectNode* root = group.root && group.root->Owner() ? RectNode::Of(*group.root->Owner()) : nullptr;
        if (!root) continue;
        Vector2 canvasPoint;
        // Yields the point in the root's local space, the space of the clips and of localToCanvas.
        // A group whose rectangle cannot take the point is passed over.
        if (!RectNode::ScreenPointToLocalPointInRectangle(*root, screenPoint, group.camera, canvasPoint)) continue;
        for (size_t i = group.firstItem + group.itemCount; i-- > group.firstItem;)
        {
            const UiDrawItem& item = s.items[i];
            if (item.greyed || !item.graphic->RaycastTarget()) continue;
            // Clips are in canvas space, so this comes before the matrix inverse and spares it for
            // items masked out at the point.
            if (item.clipped && !item.clip.Contains(canvasPoint)) continue;
            const Vector3 local =
                item.localToCanvas.Inverse().MultiplyPoint3x4(Vector3(canvasPoint.x, canvasPoint.y, 0));
            // A matrix that cannot be inverted, such as one with a zero scale, may give infinite
            // or undefined coordinates; these count as a miss.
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
