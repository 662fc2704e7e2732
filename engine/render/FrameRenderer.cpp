/*
 * Turns cameras and their world renderers into pixels of m_Image. ViewOf reduces a camera to
 * matrices and a pixel box, and the sprite, mesh and particle methods build clip-space corners
 * from them and pass every triangle through DrawClipTriangle, the one place here that cuts,
 * divides by w and calls the rasteriser. BeginFrame has to come first, since it sizes the image
 * and forgets the last view; DrawCamera and EndFrame do nothing while the image is empty. Later
 * drawing covers earlier drawing, so the order of calls decides what is on top.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/base/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameLook.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{

// A span of whole pixels [begin, end) along one axis of `size` pixels, from a rectangle's edges in pixels. Edges round
// to the nearest pixel boundary, so two cameras that split the screen share no pixel and leave none out.
struct PixelSpan
{
    int begin = 0;
    int end = 0;
};

// Both edges go through the same rounding, so a shared edge gives the same pixel boundary to both
// neighbours. With 101 pixels split at 50.5, the first camera gets [0, 51) and the second [51,
// 101).
PixelSpan SpanOf(float from, float length, int size)
{
    // A camera of no, negative or NaN width or height sees nothing.
    if (!(length > 0.0f)) return {};
    const auto edge = [size](float at)
    {
        // The comparisons are negated so that NaN lands here as well. Clamping before lround also
        // keeps huge values out of the conversion to int.
        if (!(at > 0.0f)) return 0; // negative or NaN
        if (!(at < static_cast<float>(size))) return size;
        return static_cast<int>(std::lround(at));
    };
    return {edge(from), edge(from + length)};
}

// Writes the first row pixel by pixel, then copies it to the rows below. Nothing is clipped here,
// so the box must lie inside the image; ViewOf ensures that through SpanOf's clamping. Alpha is
// written as 255 whatever the colour holds.
void Fill(FrameImage& image, const PixelBox& box, const Color32& colour)
{
    if (box.Empty()) return;
    const uint8_t pixel[4] = {colour.r, colour.g, colour.b, 255};
    const auto stride = static_cast<size_t>(image.width) * 4;
    uint8_t* first = image.rgba.data() + static_cast<size_t>(box.y0) * stride + static_cast<size_t>(box.x0) * 4;
    const auto rowBytes = static_cast<size_t>(box.x1 - box.x0) * 4;
    for (size_t at = 0; at < rowBytes; at += 4)
        std::memcpy(first + at, pixel, 4);
    for (int row = box.y0 + 1; row < box.y1; ++row)
        std::memcpy(first + static_cast<size_t>(row - box.y0) * stride, first, rowBytes);
}

// The w of 1 makes p a point, so the matrix's translation applies to it.
Vector4 ToClip(const Matrix4x4& m, const Vector3& p)
{
    return m * Vector4(p.x, p.y, p.z, 1.0f);
}

} // namespace

FrameRenderer::FrameRenderer() = default;
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::BeginFrame(int width, int height)
{
    m_Image.width = std::max(width, 1);
    m_Image.height = std::max(height, 1);
    const size_t bytes = static_cast<size_t>(m_Image.width) * static_cast<size_t>(m_Image.height) * 4;
    // Resizing keeps old pixels and, when shrinking, the storage too, so the loop below has to
    // repaint the whole image.
    m_Image.rgba.resize(bytes);
    uint8_t* data = m_Image.rgba.data();
    static constexpr uint8_t c_Black[4] = {0, 0, 0, 255};
    for (size_t at = 0; at < bytes; at += 4)
        std::memcpy(data + at, c_Black, 4);
    // The stored view belongs to the previous frame and perhaps to another image size;
    // DrawDebugLines must not fall back on it before a camera has been drawn.
    m_HasLastView = false;
    Canvas::ForceUpdateCanvases();
}

// The float rectangle stays uncut while the box is cut to the frame. A camera reaching past the
// frame's edge therefore keeps its scale and merely loses the pixels outside.
FrameRenderer::View FrameRenderer::ViewOf(const Camera& camera) const
{
    View view;
    view.worldToCamera = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    view.worldToClip = view.projection * view.worldToCamera;
    const Rect pixels = camera.PixelRect();
    view.left = pixels.x;
    view.bottom = pixels.y;
    view.width = pixels.width;
    view.height = pixels.height;
    const PixelSpan columns = SpanOf(pixels.x, pixels.width, m_Image.width);
    const PixelSpan rows = SpanOf(pixels.y, pixels.height, m_Image.height);
    // Rows change direction here, so the end of the span becomes the top. In a 720-pixel-high
    // image, a camera at y = 0 with height 180 has rows [0, 180) and covers image rows 540 to 719.
    view.box = {columns.begin, m_Image.height - rows.end, columns.end, m_Image.height - rows.begin};
    if (columns.begin >= columns.end || rows.begin >= rows.end) view.box = {};
    return view;
}

void FrameRenderer::DrawCamera(const Camera& camera)
{
    // Without a BeginFrame there is no pixel storage to draw into.
    if (m_Image.rgba.empty()) return;
    const View view = ViewOf(camera);
    switch (camera.ClearFlags())
    {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        Fill(m_Image, view.box, Color32(camera.BackgroundColor()));
        break;
    case CameraClearFlags::Depth:
    case CameraClearFlags::Nothing:
        break;
    }
    // Stored before the empty test, so the last camera counts even when it covers no pixels;
    // DrawDebugLines makes its own test of the box.
    m_LastView = view;
    m_HasLastView = true;
    if (view.box.Empty()) return;
    // m_Renderers is shared scratch, collected anew for this camera and used up by the loop below
    // before another camera needs it.
    Renderer::CollectDrawOrder(camera, m_Renderers, camera.CullingMask());
    for (Renderer* renderer : m_Renderers)
        DrawRenderer(view, *renderer);
    DrawCanvases(&camera, &view);
}

void FrameRenderer::EndFrame()
{
    if (m_Image.rgba.empty()) return;
    // Two nulls select the overlay groups and map their points straight to screen pixels instead
    // of through a camera.
    DrawCanvases(nullptr, nullptr);
    DrawGui();
    DrawDebugLines();
}

void FrameRenderer::RenderScreen()
{
    BeginFrame(Screen::Width(), Screen::Height());
    Camera::CollectDrawOrder(m_Cameras);
    for (Camera* camera : m_Cameras)
    {
        // A camera with a render target draws into it (Camera::RenderAll), not onto the screen.
        const Ptr<RenderTarget>& target = camera->TargetTexture();
        // A target that has been destroyed counts as none, so its camera draws onto the screen
        // again.
        if (target && !target->IsDestroyed()) continue;
        DrawCamera(*camera);
    }
    EndFrame();
}

void FrameRenderer::DrawRenderer(const View& view, Renderer& renderer)
{
    // The three kinds the engine has; a renderer of another kind draws nothing.
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer))
        DrawSprite(view, *sprite);
    else if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer))
        DrawMesh(view, *mesh);
    else if (auto* particles = dynamic_cast<ParticleSystem*>(&renderer))
        DrawParticles(view, *particles);
}

void FrameRenderer::DrawSprite(const View& view, SpriteRenderer& renderer)
{
    const Ptr<Sprite>& sprite = renderer.Sprite();
    // A sprite without a texture draws nothing, unlike a UI image without a sprite, which
    // DrawImage fills with plain colour.
    if (!sprite || !sprite->Texture()) return;
    const Texture2D& texture = *sprite->Texture().Get();
    if (texture.Width() < 1 || texture.Height() < 1) return;
    const FrameLook look = FrameLook::Of(renderer.SharedMaterial().Get());
    RasterPaint paint = look.Paint(renderer.Color(), view.box);
    paint.texture = &texture;

    const Rect local = renderer.LocalRect();
    const Rect& pixels = sprite->Rect();
    const auto width = static_cast<float>(texture.Width());
    const auto height = static_cast<float>(texture.Height());
    // The rectangle's corners (flips included) take the sprite's texels mirrored the same way.
    float uLeft = pixels.x / width, uRight = (pixels.x + pixels.width) / width;
    // Sprite rectangles count texels from the top-left here, so v grows downwards. In a
    // 256-texel-high texture, y = 64 and height 32 give vTop 0.25 and vBottom 0.375.
    float vTop = pixels.y / height, vBottom = (pixels.y + pixels.height) / height;
    if (renderer.FlipX()) std::swap(uLeft, uRight);
    if (renderer.FlipY()) std::swap(vTop, vBottom);
    const Matrix4x4 toClip = view.worldToClip * renderer.GetNode().LocalToWorldMatrix();
    const auto corner = [&toClip](float x, float y, float u, float v)
    {
        const Vector4 c = ToClip(toClip, Vector3(x, y, 0.0f));
        return ClipVertex{c.x, c.y, c.z, c.w, u, v};
    };
    const ClipVertex bottomLeft = corner(local.XMin(), local.YMin(), uLeft, vBottom);
    const ClipVertex bottomRight = corner(local.XMax(), local.YMin(), uRight, vBottom);
    const ClipVertex topRight = corner(local.XMax(), local.YMax(), uRight, vTop);
    const ClipVertex topLeft = corner(local.XMin(), local.YMax(), uLeft, vTop);
    // The two triangles share the diagonal from bottom left to top right and wind the same way
    // round.
    DrawClipTriangle(view, bottomLeft, bottomRight, topRight, paint);
    DrawClipTriangle(view, bottomLeft, topRight, topLeft, paint);
}

void FrameRenderer::DrawMesh(const View& view, MeshRenderer& renderer)
{
    const Ptr<Mesh> mesh = renderer.Mesh();
    if (!mesh) return;
    const Material* material = renderer.SharedMaterial().Get();
    const FrameLook look = FrameLook::Of(material);
    RasterPaint paint = look.Paint(Color::White(), view.box);
    const Ptr<Texture2D> texture = renderer.MainTexture();
    paint.texture = texture.Get();
    paint.repeat = true;
    Vector2 offset(0, 0), scale(1, 1);
    if (material)
    {
        // Applied to the uv before v is turned over, so tiling counts from the texture's bottom.
        // With uv.y 0.25, scale 2 and offset 0.1, t.y is 0.6 and the v handed on is 0.4.
        offset = material->GetTextureOffset(Material::c_MainTexture);
        scale = material->GetTextureScale(Material::c_MainTexture);
    }
    const std::vector<Vector3>& vertices = mesh->Vertices();
    const std::vector<Vector2>& uv = mesh->Uv();
    const std::vector<int32_t>& triangles = mesh->Triangles();
    const Matrix4x4 toClip = view.worldToClip * renderer.GetNode().LocalToWorldMatrix();
    // Each vertex is transformed once, however many triangles use it. The corners keep the mesh's
    // numbering, so the triangle indices fit them directly.
    m_MeshCorners.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        const Vector4 c = ToClip(toClip, vertices[i]);
        // Mesh uv count from the texture's bottom-left corner; the rasteriser's from its top-left one.
        const Vector2 t =
            i < uv.size() ? Vector2(offset.x + uv[i].x * scale.x, offset.y + uv[i].y * scale.y) : Vector2(0, 0);
        m_MeshCorners[i] = ClipVertex{c.x, c.y, c.z, c.w, t.x, 1.0f - t.y};
    }
    const size_t count = vertices.size();
    // The bound leaves out one or two spare indices at the end of the list.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const auto a = static_cast<size_t>(triangles[i]);
        const auto b = static_cast<size_t>(triangles[i + 1]);
        const auto c = static_cast<size_t>(triangles[i + 2]);
        // The mesh keeps its indices valid; a negative one turns huge here and is passed over all the same.
        if (a >= count || b >= count || c >= count) continue;
        DrawClipTriangle(view, m_MeshCorners[a], m_MeshCorners[b], m_MeshCorners[c], paint);
    }
}

void FrameRenderer::DrawParticles(const View& view, ParticleSystem& system)
{
    if (system.ParticleCount() == 0) return;
    const Material* material = system.SharedMaterial().Get();
    const FrameLook look = FrameLook::Of(material);
    RasterPaint paint = look.Paint(Color::White(), view.box);
    const Ptr<Texture2D> texture = material ? material->MainTexture() : Ptr<Texture2D>();
    paint.texture = texture.Get();
    const bool local = system.SimulationSpace() == ParticleSystemSimulationSpace::Local;
    // Local particles move with their node, so its matrix comes first; otherwise the positions are
    // already in world space.
    const Matrix4x4 toCamera = local ? view.worldToCamera * system.GetNode().LocalToWorldMatrix() : view.worldToCamera;
    for (const ParticleSystem::Particle& particle : system.Particles())
    {
        const float half = 0.5f * system.SizeOf(particle);
        // Written this way round, the test also drops a NaN size.
        if (!(half > 0.0f)) continue;
        // The paint is shared by the whole system; its tint is the only part that changes from one
        // particle to the next.
        paint.tint = look.Tint(system.ColorOf(particle));
        // A square facing the camera, in camera space.
        const Vector3 centre = toCamera.MultiplyPoint3x4(particle.position);
        // The offsets are added after the move into camera space, so rotating the node or the
        // camera never tilts the square.
        const auto corner = [&](float dx, float dy, float u, float v)
        {
            const Vector4 c = view.projection * Vector4(centre.x + dx, centre.y + dy, centre.z, 1.0f);
            return ClipVertex{c.x, c.y, c.z, c.w, u, v};
        };
        const ClipVertex bottomLeft = corner(-half, -half, 0, 1), bottomRight = corner(half, -half, 1, 1);
        const ClipVertex topRight = corner(half, half, 1, 0), topLeft = corner(-half, half, 0, 0);
        DrawClipTriangle(view, bottomLeft, bottomRight, topRight, paint);
        DrawClipTriangle(view, bottomLeft, topRight, topLeft, paint);
    }
}

// Cuts the polygon by one plane after another, each pass reading the previous pass's result, then
// draws what is left as a fan. The sides of the view are not cut here; the clip box in the paint
// limits those.
void FrameRenderer::DrawClipTriangle(const View& view, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                                     const RasterPaint& paint)
{
    // Each plane adds at most one corner: three planes make at most six.
    std::array<ClipVertex, 8> polygon{a, b, c};
    std::array<ClipVertex, 8> next{};
    size_t count = 3;
    // Inside when >= 0: the near plane, the far plane, and w kept above zero for a camera whose near plane is not.
    const auto distances =
        std::array{+[](const ClipVertex& v) { return v.z + v.w; }, +[](const ClipVertex& v) { return v.w - v.z; },
                   +[](const ClipVertex& v) { return v.w - 1.0e-5f; }};
    for (const auto distance : distances)
    {
        size_t out = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const ClipVertex& p = polygon[i];
            const ClipVertex& q = polygon[(i + 1) % count];
            const float dp = distance(p), dq = distance(q);
            // One corner that is not finite drops the whole triangle, as no crossing point could
            // be worked out from it.
            if (!std::isfinite(dp) || !std::isfinite(dq)) return;
            if (dp >= 0) next[out++] = p;
            if ((dp >= 0) != (dq >= 0))
            {
                // The share of the way from p to q at which the distance reaches zero: 3 and -1
                // give 0.75. One side is negative and the other is not, so the divisor is not
                // zero. Texture coordinates are mixed before the division by w, where they still
                // change linearly along the edge.
                const float t = dp / (dp - dq);
                const auto mix = [t](float x, float y) { return x + (y - x) * t; };
                next[out++] = ClipVertex{mix(p.x, q.x), mix(p.y, q.y), mix(p.z, q.z),
                                         mix(p.w, q.w), mix(p.u, q.u), mix(p.v, q.v)};
            }
        }
        count = out;
        if (count < 3) return;
        polygon = next;
    }
    const auto toPixels = [&](const ClipVertex& v)
    {
        const float q = 1.0f / v.w;
        // Maps -1..1 across the camera's rectangle. With left 640 and width 640, an x / w of 0.5
        // lands at 640 + 0.75 * 640 = 1120.
        const float x = view.left + (v.x * q * 0.5f + 0.5f) * view.width;
        const float y = view.bottom + (v.y * q * 0.5f + 0.5f) * view.height;
        return RasterVertex{x, static_cast<float>(m_Image.height) - y, q, v.u, v.v};
    };
    // Cutting a triangle by planes leaves a convex polygon, so a fan from corner 0 covers it: four
    // corners give 0-1-2 and 0-2-3.
    const RasterVertex first = toPixels(polygon[0]);
    RasterVertex previous = toPixels(polygon[1]);
    for (size_t i = 2; i < count; ++i)
    {
        const RasterVertex current = toPixels(polygon[i]);
        Rasterizer::FillTriangle(m_Image, first, previous, current, paint);
        previous = current;
    }
}

// Handles single points, so nothing is cut: only w is tested, and a point beyond the far plane
// still projects. When w is too small or NaN, x and y keep their old values.
bool FrameRenderer::Project(const View& view, const Vector3& world, float& x, float& y) const
{
    const Vector4 c = ToClip(view.worldToClip, world);
    if (!(c.w > 1.0e-5f)) return false;
    x = view.left + (c.x / c.w * 0.5f + 0.5f) * view.width;
    y = static_cast<float>(m_Image.height) - (view.bottom + (c.y / c.w * 0.5f + 0.5f) * view.height);
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace Engine
