/*
 * Turns a sprite, its node's rectangle and the fill settings into a list of triangles, and gives
 * the layout the sprite's size. BuildMesh takes the rectangle from DrawRect, then either emits one
 * quad, possibly shortened, or hands over to AddRadial for a fan around a pivot. Both take texture
 * coordinates from UvAt against the uncut rectangle, so a fill uncovers the sprite without
 * squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/base/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectNode.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine
{

namespace
{
// Reads the scaler on the root canvas, not the nearest one. Without a canvas or scaler, or with a
// value that is not positive, the result is 100.
float ReferencePixelsPerUnit(const Image& image)
{
    Canvas* canvas = image.GetCanvas();
    if (!canvas) return 100.0f;
    const Ptr<CanvasScaler> scaler = canvas->RootCanvas()->GetComponent<CanvasScaler>();
    return scaler && scaler->ReferencePixelsPerUnit() > 0 ? scaler->ReferencePixelsPerUnit() : 100.0f;
}

// Where a ray from `from` (inside or on the rectangle) at `degrees` leaves the rectangle.
Vector2 Exit(const Rect& r, const Vector2& from, float degrees)
{
    const float radians = degrees * Mathf::Deg2Rad;
    const Vector2 d(Mathf::Cos(radians), Mathf::Sin(radians));
    // Tolerances grow with the rectangle. A side the start point already lies on gives a distance
    // near 0 and is skipped, so the ray runs on to the far side.
    const float scale = Mathf::Max(1.0f, Mathf::Max(r.width, r.height));
    float t = Mathf::Infinity;
    if (Mathf::Abs(d.x) > 1e-6f)
    {
        const float tx = ((d.x > 0 ? r.XMax() : r.XMin()) - from.x) / d.x;
        if (tx > 1e-6f * scale) t = Mathf::Min(t, tx);
    }
    if (Mathf::Abs(d.y) > 1e-6f)
    {
        const float ty = ((d.y > 0 ? r.YMax() : r.YMin()) - from.y) / d.y;
        if (ty > 1e-6f * scale) t = Mathf::Min(t, ty);
    }
    if (!std::isfinite(t)) return from;
    const Vector2 p = from + d * t;
    // Clamping removes rounding error, so the point never falls outside the rectangle.
    return Vector2(Mathf::Clamp(p.x, r.XMin(), r.XMax()), Mathf::Clamp(p.y, r.YMin(), r.YMax()));
}

float Wrap360(float degrees)
{
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    return a;
}
} // namespace

void Image::SetSprite(Ptr<Engine::Sprite> sprite)
{
    if (m_Sprite == sprite) return;
    m_Sprite = std::move(sprite);
    // The preferred size comes from the sprite, so a new one needs a new layout; the fill setters
    // don't affect layout sizes.
    LayoutPass::MarkDirty();
}

void Image::SetFillAmount(float amount)
{
    // NaN counts as empty.
    m_FillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

Rect Image::DrawRect() const
{
    const RectNode* node = GetRectNode();
    if (!node) return Rect();
    Rect r = node->Rect();
    // The negated comparisons also turn away NaN sizes, for which a plain <= 0 would be false.
    if (!m_PreserveAspect || !m_Sprite || !(m_Sprite->Rect().width > 0) || !(m_Sprite->Rect().height > 0)) return r;
    const float spriteAspect = m_Sprite->Rect().width / m_Sprite->Rect().height;
    if (!(r.height > 0)) return r;
    const Vector2 center = r.Center();
    // A square sprite in a 200 by 100 node is narrowed to 100 by 100; in a 100 by 200 node its
    // height is cut instead.
    if (r.width / r.height > spriteAspect)
        r.width = r.height * spriteAspect;
    else
        r.height = r.width / spriteAspect;
    r.SetCenter(center);
    return r;
}

Vector2 Image::UvAt(const Rect& rect, const Vector2& point) const
{
    // Fractions of the sprite's rectangle, then of its texture (v from the top row down).
    const float fx = rect.width != 0 ? (point.x - rect.x) / rect.width : 0.0f;
    const float fy = rect.height != 0 ? (point.y - rect.y) / rect.height : 0.0f;
    if (!m_Sprite || !m_Sprite->Texture() || m_Sprite->Texture()->Width() <= 0 || m_Sprite->Texture()->Height() <= 0)
        return Vector2(fx, 1.0f - fy);
    const float w = static_cast<float>(m_Sprite->Texture()->Width());
    const float h = static_cast<float>(m_Sprite->Texture()->Height());
    const Rect s = m_Sprite->Rect();
    // Node y grows upward but texture v grows downward, hence 1 - fy. For a 32 by 32 sprite at
    // (32, 0) in a 64 by 64 texture, the bottom-left point gives (0.5, 0.5).
    return Vector2((s.x + fx * s.width) / w, (s.y + (1.0f - fy) * s.height) / h);
}

void Image::AddRadial(std::vector<Vertex>& out, const Rect& r) const
{
    // Brings any origin into 0 to 3, negative ones too (-1 becomes 3), so it can index the tables
    // below.
    const int origin = ((m_FillOrigin % 4) + 4) % 4;
    Vector2 pivot = r.Center();
    float start = 0;
    float sweep = 360.0f;
    switch (m_FillMethod)
    {
    case Engine::FillMethod::Radial90:
    {
        static constexpr std::array<float, 4> inward{45.0f, -45.0f, -135.0f, 135.0f};
        const std::array<Vector2, 4> corners{Vector2(r.XMin(), r.YMin()), Vector2(r.XMin(), r.YMax()),
                                             Vector2(r.XMax(), r.YMax()), Vector2(r.XMax(), r.YMin())};
        pivot = corners[static_cast<size_t>(origin)];
        sweep = 90.0f;
        // The table holds the diagonal into the rectangle, and the sweep starts 45 degrees to one
        // side of it. From the bottom-left corner, clockwise starts at 90 (up the left edge) and
        // ends at 0 (along the bottom).
        start = inward[static_cast<size_t>(origin)] + (m_FillClockwise ? 45.0f : -45.0f);
        break;
    }
    case Engine::FillMethod::Radial180:
    {
        static constexpr std::array<float, 4> inward{90.0f, 0.0f, -90.0f, 180.0f};
        const std::array<Vector2, 4> edges{Vector2(r.Center().x, r.YMin()), Vector2(r.XMin(), r.Center().y),
                                           Vector2(r.Center().x, r.YMax()), Vector2(r.XMax(), r.Center().y)};
        pivot = edges[static_cast<size_t>(origin)];
        sweep = 180.0f;
        // From the bottom edge, clockwise starts at 180 (left) and passes up and over to 0
        // (right).
        start = inward[static_cast<size_t>(origin)] + (m_FillClockwise ? 90.0f : -90.0f);
        break;
    }
    default:
    {
        static constexpr std::array<float, 4> from{-90.0f, 0.0f, 90.0f, 180.0f};
        start = from[static_cast<size_t>(origin)];
        break;
    }
    }
    // Clockwise is toward smaller angles.
    const float direction = m_FillClockwise ? -1.0f : 1.0f;
    const float span = sweep * m_FillAmount;

    // The fan: the start point on the border, the corners the sweep passes, the end point.
    std::array<std::pair<float, Vector2>, 6> rim{};
    size_t count = 0;
    rim[count++] = {0.0f, Exit(r, pivot, start)};
    const std::array<Vector2, 4> corners{Vector2(r.XMin(), r.YMin()), Vector2(r.XMin(), r.YMax()),
                                         Vector2(r.XMax(), r.YMax()), Vector2(r.XMax(), r.YMin())};
    for (const Vector2& c : corners)
    {
        const Vector2 d = c - pivot;
        // In Radial90 the pivot is itself a corner, and has no direction from itself.
        if (d.SqrMagnitude() < 1e-12f) continue;
        const float angle = Mathf::Atan2(d.y, d.x) * Mathf::Rad2Deg;
        const float offset = Wrap360((angle - start) * direction);
        // Corners at either end of the sweep are left out, since the start and end points already
        // cover them. A square with Radial360, origin 0, clockwise and amount 0.5 starts at -90
        // with a span of 180: bottom-left is at offset 45, top-left at 135, and the other two, at
        // 225 and 315, are dropped. That gives three triangles.
        if (offset > 1e-3f && offset < span - 1e-3f) rim[count++] = {offset, c};
    }
    // At most four corners: an insertion sort by their offset along the sweep.
    for (size_t i = 2; i < count; ++i)
        for (size_t j = i; j > 1 && rim[j].first < rim[j - 1].first; --j)
            std::swap(rim[j], rim[j - 1]);
    rim[count++] = {span, Exit(r, pivot, start + direction * span)};
    for (size_t i = 0; i + 1 < count; ++i)
    {
        out.push_back(Vertex{pivot, UvAt(r, pivot)});
        out.push_back(Vertex{rim[i].second, UvAt(r, rim[i].second)});
        out.push_back(Vertex{rim[i + 1].second, UvAt(r, rim[i + 1].second)});
    }
}

void Image::BuildMesh(std::vector<Vertex>& out) const
{
    out.clear();
    Rect r = DrawRect();
    if (!(r.width > 0) || !(r.height > 0)) return;
    const bool filled = m_Type == ImageType::Filled;
    if (filled && m_FillAmount <= 0.0f) return;
    // Kept uncut for the texture coordinates. Horizontal at 0.25 from the right of a 100 wide
    // rectangle draws x 75 to 100 with the last quarter of the sprite.
    const Rect full = r;
    if (filled && m_FillAmount < 1.0f)
    {
        if (m_FillMethod == Engine::FillMethod::Horizontal)
        {
            const float w = r.width * m_FillAmount;
            // The origin side stays fixed, so x has to move before the width shrinks, while XMax
            // still gives the old right edge.
            if (m_FillOrigin == 1) r.x = r.XMax() - w;
            r.width = w;
        }
        else if (m_FillMethod == Engine::FillMethod::Vertical)
        {
            const float h = r.height * m_FillAmount;
            if (m_FillOrigin == 1) r.y = r.YMax() - h;
            r.height = h;
        }
        else
        {
            AddRadial(out, full);
            return;
        }
    }
    const Vertex bl{Vector2(r.XMin(), r.YMin()), UvAt(full, Vector2(r.XMin(), r.YMin()))};
    const Vertex tl{Vector2(r.XMin(), r.YMax()), UvAt(full, Vector2(r.XMin(), r.YMax()))};
    const Vertex tr{Vector2(r.XMax(), r.YMax()), UvAt(full, Vector2(r.XMax(), r.YMax()))};
    const Vertex br{Vector2(r.XMax(), r.YMin()), UvAt(full, Vector2(r.XMax(), r.YMin()))};
    out.insert(out.end(), {bl, tl, tr, tr, br, bl});
}

void Image::SetNativeSize()
{
    RectNode* node = GetRectNode();
    // Without a sprite the node keeps its size instead of collapsing to the preferred size of 0.
    if (!node || !m_Sprite) return;
    node->SetSizeAlongAnchors(0, LayoutPreferredSize(0));
    node->SetSizeAlongAnchors(1, LayoutPreferredSize(1));
}

float Image::LayoutMinSize(int) const
{
    return 0.0f;
}

float Image::LayoutPreferredSize(int axis) const
{
    if (!m_Sprite) return 0.0f;
    const float ppu = m_Sprite->PixelsPerUnit() > 0 ? m_Sprite->PixelsPerUnit() : Sprite::c_DefaultPixelsPerUnit;
    const float pixels = axis == 0 ? m_Sprite->Rect().width : m_Sprite->Rect().height;
    // A sprite 200 pixels wide at 200 pixels per unit, with a reference of 100, is 100 canvas
    // units wide.
    return pixels * ReferencePixelsPerUnit(*this) / ppu;
}

float Image::LayoutFlexibleSize(int) const
{
    return -1.0f;
}

} // namespace Engine
