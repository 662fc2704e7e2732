/*
 * Rasterises a camera's view on the CPU into the pixels of a render target. Draw clears the
 * viewport, sets up the projection, orders the renderers by queue and then draw order, and hands
 * each to DrawMesh or DrawSprite. Both project their vertices and pass triangles to FillTriangle,
 * which samples and blends each covered pixel. There is no depth buffer, so what is drawn later
 * covers what came before. Pixel y counts from the bottom while rows are stored from the top,
 * hence the flipped row index at each access. Static scratch lists limit drawing to one thread at
 * a time.
 */
#include "engine/render/TargetRenderer.h"

#include "engine/base/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Engine
{

namespace
{

// Materials of a queue below this draw opaque (the "AlphaTest" queue and later blend).
constexpr int c_FirstBlendedQueue = 2500;

// One vertex on the target: pixel position from the bottom-left corner, 1/depth for perspective-correct
// interpolation, and its attributes divided by depth.
struct ScreenVertex
{
    float x = 0;
    float y = 0;
    // Stays 1 in an orthographic view, where the interpolation becomes plain linear.
    float invDepth = 1;
    float u = 0;
    float v = 0;
    Color color;
};

// What one drawing samples and how.
struct Paint
{
    // Borrowed: the material or sprite must keep the texture alive while triangles are filled.
    // Null paints the tint alone.
    const Texture2D* texture = nullptr;
    Vector2 offset = Vector2(0, 0);
    Vector2 scale = Vector2(1, 1);
    Color tint = Color::White();
    bool opaque = false;
};

// The target's pixels and the viewport's pixel spans.
struct Canvas
{
    // Four bytes per pixel, red first, top row first.
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The spans are half open: x0 and y0 are drawn, x1 and y1 are not.
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// The camera's projection for the target: camera space (looking down -z) to viewport fractions.
struct View
{
    Matrix4x4 worldToCamera;
    bool orthographic = true;
    float halfHeight = 1; // orthographic half height, or tan(fov / 2) for perspective
    float aspect = 1;     // viewport width over height
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
};

// Outside Clamp mode only the fraction remains: -0.25 becomes 0.75. The result can be exactly 1,
// so callers must limit the texel index they derive from it.
float Wrap(float t, TextureWrapMode mode)
{
    if (mode == TextureWrapMode::Clamp) return std::clamp(t, 0.0f, 1.0f);
    return t - std::floor(t);
}

Color Texel(const Texture2D& texture, int x, int y)
{
    const int w = texture.Width();
    const int h = texture.Height();
    if (texture.WrapMode() == TextureWrapMode::Repeat)
    {
        // The remainder of a negative number is negative in C++, so w is added before the second
        // remainder: x = -1 with w = 4 gives 3.
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
    }
    else
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
    }
    // Texel row 0 is the bottom one, stored last: with h = 4, y = 0 reads stored row 3.
    const uint8_t* p = texture.Pixels().data() + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + x) * 4;
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

Color Sample(const Paint& paint, float u, float v)
{
    const Texture2D* t = paint.texture;
    // Also protects Texel, whose remainder and clamp need a width and height of at least 1.
    if (!t || t->Width() <= 0 || t->Height() <= 0 || !t->IsReadable()) return paint.tint;
    u = paint.offset.x + u * paint.scale.x;
    v = paint.offset.y + v * paint.scale.y;
    // Converting an infinite or NaN coordinate to an int would be undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return Color::Clear();
    const auto w = static_cast<float>(t->Width());
    const auto h = static_cast<float>(t->Height());
    if (t->FilterMode() == FilterMode::Point)
    {
        const float wu = Wrap(u, t->WrapMode());
        const float wv = Wrap(v, t->WrapMode());
        // At u = 1 with a width of 4 the floor gives 4, one past the last texel; the limit brings
        // it back to 3.
        return Texel(*t, std::min(Mathf::FloorToInt(wu * w), t->Width() - 1),
                     std::min(Mathf::FloorToInt(wv * h), t->Height() - 1)) *
               paint.tint;
    }
    // Bilinear: texel centres at half-pixel positions; neighbours follow the wrap mode.
    const float x = Wrap(u, t->WrapMode()) * w - 0.5f;
    const float y = Wrap(v, t->WrapMode()) * h - 0.5f;
    // With w = 4, u = 0.5 gives x = 1.5: texels 1 and 2, half each. At u = 0, x is -0.5 and the
    // pair is texels -1 and 0; Texel turns -1 into 3 when repeating and into 0 when clamping.
    const int ix = Mathf::FloorToInt(x);
    const int iy = Mathf::FloorToInt(y);
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);
    const Color a = Color::LerpUnclamped(Texel(*t, ix, iy), Texel(*t, ix + 1, iy), fx);
    const Color b = Color::LerpUnclamped(Texel(*t, ix, iy + 1), Texel(*t, ix + 1, iy + 1), fx);
    return Color::LerpUnclamped(a, b, fy) * paint.tint;
}

uint8_t ToByte(float c)
{
    return static_cast<uint8_t>(Mathf::RoundToInt(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

void Blend(uint8_t* dst, const Color& src, bool opaque)
{
    if (opaque)
    {
        dst[0] = ToByte(src.r);
        dst[1] = ToByte(src.g);
        dst[2] = ToByte(src.b);
        dst[3] = 255;
        return;
    }
    // Source over destination. The stored colour is not divided by the resulting alpha: full red
    // at alpha 0.2 over a cleared black pixel stores red 51 and alpha 51. Over an opaque pixel the
    // alpha stays 255.
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const float keep = 1.0f - a;
    dst[0] = ToByte(src.r * a + dst[0] / 255.0f * keep);
    dst[1] = ToByte(src.g * a + dst[1] / 255.0f * keep);
    dst[2] = ToByte(src.b * a + dst[2] / 255.0f * keep);
    dst[3] = ToByte(a + dst[3] / 255.0f * keep);
}

// Edge function: twice the signed area of (a, b, p).
float Edge(const ScreenVertex& a, const ScreenVertex& b, float px, float py)
{
    // Positive when p lies left of the direction a to b. For a (0,0), b (4,0) and p (0,4) it is
    // 16, twice the area of 8.
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Pixels on an edge belong to one of the two triangles that share it: those on a left or bottom edge (of a triangle
// turned counter-clockwise).
bool OwnsEdge(const ScreenVertex& a, const ScreenVertex& b)
{
    // Neighbours turned the same way walk their shared edge in opposite directions, so exactly one
    // of them owns it. Without this rule a pixel centre on the edge would be blended twice or not
    // at all.
    return (b.y < a.y) || (b.y == a.y && b.x > a.x);
}

// Tests the centre of each pixel in the triangle's bounding box against the three edges. The
// vertices come by value because two of them may be swapped here.
void FillTriangle(Canvas& canvas, ScreenVertex a, ScreenVertex b, ScreenVertex c, const Paint& paint)
{
    float area = Edge(a, b, c.x, c.y);
    // Written as a negation so that a NaN area is rejected together with a degenerate one, before
    // the division by area.
    if (!(std::fabs(area) > 1e-12f)) return;
    if (area < 0)
    {
        // Turns a clockwise triangle counter-clockwise, as the inside test and OwnsEdge expect.
        // Both faces of a mesh are therefore drawn.
        std::swap(b, c);
        area = -area;
    }
    const float minX = std::min({a.x, b.x, c.x});
    const float maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y});
    const float maxY = std::max({a.y, b.y, c.y});
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
    // Limiting the box to the viewport is what keeps the writes inside the pixel buffer. An x
    // range of 2.3 to 5.1 visits pixels 2 to 5.
    const int px0 = std::max(canvas.x0, Mathf::FloorToInt(minX));
    const int px1 = std::min(canvas.x1, Mathf::CeilToInt(maxX));
    const int py0 = std::max(canvas.y0, Mathf::FloorToInt(minY));
    const int py1 = std::min(canvas.y1, Mathf::CeilToInt(maxY));
    const bool ownsAB = OwnsEdge(a, b);
    const bool ownsBC = OwnsEdge(b, c);
    const bool ownsCA = OwnsEdge(c, a);
    const float inv = 1.0f / area;
    for (int py = py0; py < py1; ++py)
    {
        const float cy = static_cast<float>(py) + 0.5f;
        uint8_t* row = canvas.pixels + static_cast<size_t>(canvas.height - 1 - py) * canvas.width * 4;
        for (int px = px0; px < px1; ++px)
        {
            const float cx = static_cast<float>(px) + 0.5f;
            // Each value belongs to the vertex opposite its edge. The three add up to area, so
            // after scaling by inv they are weights that sum to 1.
            const float wa = Edge(b, c, cx, cy);
            const float wb = Edge(c, a, cx, cy);
            const float wc = Edge(a, b, cx, cy);
            if (wa < 0 || wb < 0 || wc < 0) continue;
            if ((wa == 0 && !ownsBC) || (wb == 0 && !ownsCA) || (wc == 0 && !ownsAB)) continue;
            const float la = wa * inv;
            const float lb = wb * inv;
            const float lc = wc * inv;
            // 1/depth is linear on the screen, while u, v and colour are not. Halfway between
            // depth 1 (u = 0) and depth 3 (u = 1), z is 2/3 and depth 1.5, so u is (1/3 * 0.5) *
            // 1.5 = 0.25 rather than 0.5.
            const float z = la * a.invDepth + lb * b.invDepth + lc * c.invDepth;
            const float depth = z != 0 ? 1.0f / z : 1.0f;
            const float u = (la * a.u + lb * b.u + lc * c.u) * depth;
            const float v = (la * a.v + lb * b.v + lc * c.v) * depth;
            const Color vertex = (a.color * la + b.color * lb + c.color * lc) * depth;
            Blend(row + static_cast<size_t>(px) * 4, Sample(paint, u, v) * vertex, paint.opaque);
        }
    }
}

// Projects a world point; false when the camera cannot draw it (behind its near plane or past its far plane).
bool Project(const View& view, const Canvas& canvas, const Vector3& world, ScreenVertex& out)
{
    const Vector3 p = view.worldToCamera.MultiplyPoint3x4(world);
    const float depth = -p.z;
    // The negated comparison rejects a NaN depth too.
    if (!(depth <= view.farPlane)) return false;
    float nx;
    float ny;
    if (view.orthographic)
    {
        nx = p.x / (view.halfHeight * view.aspect);
        ny = p.y / view.halfHeight;
        out.invDepth = 1.0f;
    }
    else
    {
        // The perspective division needs a positive depth, even when the near plane is set to zero
        // or less.
        if (!(depth >= view.nearPlane) || depth <= 0) return false;
        // halfHeight is the tangent here, so the visible half height grows with depth: with a
        // tangent of 1, a point 5 away and 5 up lands on the top edge, ny = 1.
        nx = p.x / (depth * view.halfHeight * view.aspect);
        ny = p.y / (depth * view.halfHeight);
        out.invDepth = 1.0f / depth;
    }
    // Maps -1..1 onto the viewport's pixels: nx = 0 in a span from 100 to 300 gives x = 200.
    // Points beyond the edges are kept, and FillTriangle cuts them off.
    out.x = static_cast<float>(canvas.x0) + (nx * 0.5f + 0.5f) * static_cast<float>(canvas.x1 - canvas.x0);
    out.y = static_cast<float>(canvas.y0) + (ny * 0.5f + 0.5f) * static_cast<float>(canvas.y1 - canvas.y0);
    return std::isfinite(out.x) && std::isfinite(out.y);
}

Paint PaintOf(const Renderer& renderer, bool useMaterialColor)
{
    Paint paint;
    const Ptr<Material>& material = renderer.SharedMaterial();
    if (material)
    {
        const Ptr<Texture2D> texture = material->MainTexture();
        paint.texture = texture ? texture.Get() : nullptr;
        paint.offset = material->GetTextureOffset(Material::c_MainTexture);
        paint.scale = material->GetTextureScale(Material::c_MainTexture);
        if (useMaterialColor && material->HasProperty(Material::c_Color)) paint.tint = material->Color();
        paint.opaque = material->RenderQueue() < c_FirstBlendedQueue;
    }
    // Comes last so that the block's colour replaces the material's, and it applies without a
    // material as well.
    if (const auto color = renderer.PropertyBlock().GetColor(Material::c_Color)) paint.tint = *color;
    return paint;
}

// Without a material the queue comes from the default shader of the renderer's kind; an unknown
// shader name counts as transparent.
int QueueOf(const Renderer& renderer)
{
    const Ptr<Material>& material = renderer.SharedMaterial();
    if (material) return material->RenderQueue();
    const Ptr<Shader> shader = Shader::Find(renderer.DefaultShaderName());
    return shader ? shader->RenderQueue() : 3000;
}

void DrawMesh(Canvas& canvas, const View& view, const Renderer& renderer, const Mesh& mesh)
{
    const Matrix4x4 toWorld = renderer.GetNode().LocalToWorldMatrix();
    const Paint paint = PaintOf(renderer, true);
    const auto& vertices = mesh.Vertices();
    const auto& uv = mesh.Uv();
    const auto& colors = mesh.Colors();
    const auto& triangles = mesh.Triangles();
    // Kept between calls to reuse their storage; each call refills the entries it uses.
    static std::vector<ScreenVertex> projected;
    static std::vector<uint8_t> visible;
    projected.resize(vertices.size());
    visible.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        ScreenVertex& s = projected[i];
        // A vertex that fails to project may keep values from an earlier mesh, so its entry must
        // not be used unless visible is 1.
        visible[i] = Project(view, canvas, toWorld.MultiplyPoint3x4(vertices[i]), s) ? 1 : 0;
        // The uv and colour lists may be shorter than the vertex list; the missing entries become
        // (0, 0) and white.
        const Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
        s.u = t.x * s.invDepth;
        s.v = t.y * s.invDepth;
        s.color = (i < colors.size() ? colors[i] : Color::White()) * s.invDepth;
    }
    // Adding 2 to t, rather than subtracting it from the unsigned size, keeps an empty list from
    // wrapping around. One or two leftover indices are ignored.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const auto a = static_cast<size_t>(triangles[t]);
        const auto b = static_cast<size_t>(triangles[t + 1]);
        const auto c = static_cast<size_t>(triangles[t + 2]);
        // A negative index becomes a huge size_t and fails the same test.
        if (a >= projected.size() || b >= projected.size() || c >= projected.size()) continue;
        // Triangles are not cut at the near or far plane: one rejected corner drops the whole
        // triangle.
        if (!visible[a] || !visible[b] || !visible[c]) continue;
        FillTriangle(canvas, projected[a], projected[b], projected[c], paint);
    }
}

void DrawSprite(Canvas& canvas, const View& view, const SpriteRenderer& renderer)
{
    const Ptr<Sprite>& sprite = renderer.Sprite();
    if (!sprite || !sprite->Texture()) return;
    const Texture2D& texture = *sprite->Texture().Get();
    const Rect local = renderer.LocalRect();
    const Rect pixels = sprite->Rect();
    // At least 1, because the texture coordinates are divided by it.
    const auto tw = static_cast<float>(std::max(texture.Width(), 1));
    const auto th = static_cast<float>(std::max(texture.Height(), 1));
    // The sprite rectangle counts from the texture's top-left corner; texture coordinates from its bottom-left.
    float u0 = pixels.x / tw;
    float u1 = (pixels.x + pixels.width) / tw;
    // In a texture 100 high, a sprite at y = 10 with height 20 gets v0 = 0.7 and v1 = 0.9.
    float v0 = 1.0f - (pixels.y + pixels.height) / th;
    float v1 = 1.0f - pixels.y / th;
    // LocalRect has already moved the rectangle for the flip; swapping the coordinates mirrors the
    // image inside it. Both are needed.
    if (renderer.FlipX()) std::swap(u0, u1);
    if (renderer.FlipY()) std::swap(v0, v1);
    Paint paint = PaintOf(renderer, true);
    // The sprite's own texture and rectangle override the material's texture, offset and scale. Of
    // the material or property block only the tint counts, multiplied by the renderer's colour,
    // and a sprite blends whatever its queue.
    paint.texture = &texture;
    paint.offset = Vector2(0, 0);
    paint.scale = Vector2(1, 1);
    paint.tint = paint.tint * renderer.Color();
    paint.opaque = false;
    const Matrix4x4 toWorld = renderer.GetNode().LocalToWorldMatrix();
    const Vector3 corners[4] = {Vector3(local.x, local.y, 0), Vector3(local.x + local.width, local.y, 0),
                                Vector3(local.x, local.y + local.height, 0),
                                Vector3(local.x + local.width, local.y + local.height, 0)};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    ScreenVertex s[4];
    for (int i = 0; i < 4; ++i)
    {
        if (!Project(view, canvas, toWorld.MultiplyPoint3x4(corners[i]), s[i])) return;
        s[i].u = us[i] * s[i].invDepth;
        s[i].v = vs[i] * s[i].invDepth;
        s[i].color = Color::White() * s[i].invDepth;
    }
    // The corners run bottom-left, bottom-right, top-left, top-right. Both triangles share the
    // diagonal from 1 to 2, where OwnsEdge prevents a doubly blended seam.
    FillTriangle(canvas, s[0], s[2], s[1], paint);
    FillTriangle(canvas, s[1], s[2], s[3], paint);
}

// Rounds a viewport border to a whole pixel within 0..size, with NaN giving 0. Two views that meet
// at 0.5 of a width of 101 both get 51, so they neither overlap nor leave a gap.
int Edge(float at, int size)
{
    if (!(at > 0.0f)) return 0;
    if (!(at < static_cast<float>(size))) return size;
    return static_cast<int>(std::lround(at));
}

} // namespace

void TargetRenderer::Draw(const Camera& camera, RenderTarget& target)
{
    if (target.Width() <= 0 || target.Height() <= 0 || !target.IsCreated()) return;
    Canvas canvas;
    canvas.pixels = target.WritablePixels().data();
    canvas.width = target.Width();
    canvas.height = target.Height();
    const Rect r = camera.Rect();
    const auto w = static_cast<float>(canvas.width);
    const auto h = static_cast<float>(canvas.height);
    if (!(r.width > 0) || !(r.height > 0)) return;
    canvas.x0 = Edge(r.x * w, canvas.width);
    canvas.x1 = Edge((r.x + r.width) * w, canvas.width);
    canvas.y0 = Edge(r.y * h, canvas.height);
    canvas.y1 = Edge((r.y + r.height) * h, canvas.height);
    // An empty viewport must end here, since its height divides the aspect ratio below.
    if (canvas.x0 >= canvas.x1 || canvas.y0 >= canvas.y1) return;

    // Skybox clears to the background colour as well; with other flags the earlier pixels remain
    // under the new drawing.
    if (camera.ClearFlags() == CameraClearFlags::SolidColor || camera.ClearFlags() == CameraClearFlags::Skybox)
    {
        const Color& c = camera.BackgroundColor();
        const uint8_t fill[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        for (int y = canvas.y0; y < canvas.y1; ++y)
        {
            uint8_t* row = canvas.pixels + static_cast<size_t>(canvas.height - 1 - y) * canvas.width * 4;
            for (int x = canvas.x0; x < canvas.x1; ++x)
                std::memcpy(row + static_cast<size_t>(x) * 4, fill, 4);
        }
    }

    View view;
    view.worldToCamera = camera.WorldToCameraMatrix();
    view.orthographic = camera.Orthographic();
    // Taken from the rounded viewport, not the whole target, so shapes keep their proportions in a
    // partial view.
    view.aspect = static_cast<float>(canvas.x1 - canvas.x0) / static_cast<float>(canvas.y1 - canvas.y0);
    // The limits keep the tangent finite and above zero; a field of view of 60 degrees gives about
    // 0.577.
    view.halfHeight = camera.Orthographic()
                          ? camera.OrthographicSize()
                          : Mathf::Tan(Mathf::Clamp(camera.FieldOfView(), 1e-3f, 179.9f) * 0.5f * Mathf::Deg2Rad);
    // Project divides by this value; the test also catches NaN.
    if (!(std::fabs(view.halfHeight) > 1e-6f)) return;
    view.nearPlane = camera.NearClipPlane();
    view.farPlane = camera.FarClipPlane();

    static std::vector<Renderer*> drawOrder;
    Renderer::CollectDrawOrder(camera, drawOrder, camera.CullingMask());
    // Render queue first, the draw order within a queue: an insertion sort keeps ties in place and allocates
    // nothing once the list has grown.
    static std::vector<std::pair<int, Renderer*>> order;
    order.clear();
    for (Renderer* renderer : drawOrder)
    {
        const std::pair<int, Renderer*> entry(QueueOf(*renderer), renderer);
        auto at = order.end();
        // The strict comparison stops behind entries of the same queue: queues 3000, 2000, 3000
        // end as 2000, then the first 3000, then the second.
        while (at != order.begin() && (at - 1)->first > entry.first)
            --at;
        order.insert(at, entry);
    }
    for (const auto& [queue, renderer] : order)
    {
        // The concrete type selects the drawing routine; a renderer of another kind is skipped.
        if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer))
        {
            const Ptr<Mesh> m = mesh->Mesh();
            if (m) DrawMesh(canvas, view, *renderer, *m.Get());
        }
        else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer))
        {
            if (skinned->SharedMesh()) DrawMesh(canvas, view, *renderer, *skinned->SharedMesh().Get());
        }
        else if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer))
            DrawSprite(canvas, view, *sprite);
    }
    target.Apply();
}

} // namespace Engine
