#pragma once
// Engine::FrameRenderer: draws the screen into an RGBA image on the CPU, the same way on every backend, so that a
// headless screenshot and the window show the same pixels.
//
// A frame: BeginFrame (opaque black, what shows where no camera draws; the canvases brought up to date), DrawCamera
// for each enabled camera in depth order, then EndFrame for what lies over every camera. Each camera draws into its
// pixel rectangle (Camera::PixelRect, cut to the frame):
//   1. its clear: SolidColor and Skybox fill the rectangle with the background colour (there is no sky); Depth and
//      Nothing leave the colour alone. The frame stays opaque: a background colour's alpha is not kept;
//   2. the world renderers on the layers of its culling mask, in draw order (Renderer::CollectDrawOrder), through its
//      projection, cut at its near and far planes: sprites, meshes (their material's main texture mapped by their
//      uv, wrapping), particles (squares facing the camera, by alpha or added for "Particles/Additive");
//   3. the camera and world-space canvases seen through it, in the canvases' order.
// EndFrame draws the overlay canvases, then the immediate GUI's draw list (Gui::DrawList), then, while debug drawing
// is on, the debug lines through the main camera (or the last camera drawn when there is no main camera).
//
// Drawing: everything blends by alpha over what is below (premultiplied, see Rasterizer); textures are sampled
// bilinearly. A colour multiplies the texels: a sprite's renderer colour or a graphic's draw colour, times the
// material's "_Color". Materials carrying "_AlphaTest" cut the texels whose alpha is at or below it and draw the
// others opaque, as alpha-tested drawing does (a threshold texture shows a sharp edge); "_GrayLevel"
// mixes the colours towards their grey (0 colours, 1 grey), and graphics on layer 20 ("UIInactive") draw fully grey.
// Canvas graphics are cut at their RectMasks (the box of the mask's rectangle on the screen). Labels draw each glyph
// of their layout, rasterised from the font file they are measured with, at the layout's pen position and size, in
// the glyph's colour (Glyph::ColorIn). GUI text, measured with the GUI's fixed metric, draws each character centred
// in its cell of the line.
//
// Rows run top row first, as image files and windows store them, while the engine's pixel rectangles count from the
// bottom-left corner: a rectangle at y = 0 covers the image's last rows.
//
// Memory: every list the drawing needs is kept from frame to frame, so a frame like the last one allocates nothing.
// Main thread only.

#include "engine/base/Matrix4x4.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Rasterizer.h"
#include "engine/runtime/Backend.h"
#include "engine/ui/Image.h"

#include <vector>

namespace Engine
{

class Camera;
class Renderer;
class SpriteRenderer;
class MeshRenderer;
class ParticleSystem;
class TextLabel;
struct UiDrawGroup;
struct UiDrawItem;

class FrameRenderer
{
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Starts a frame of `width` x `height` pixels (at least 1 each), all opaque black, and brings the canvases up to
    // date. Allocates only when the frame grows past any size it had before.
    void BeginFrame(int width, int height);
    // Draws what `camera` sees into the frame begun last.
    void DrawCamera(const Camera& camera);
    // Draws what lies over every camera (overlay canvases, GUI, debug lines) into the frame begun last.
    void EndFrame();
    // The whole screen now: a frame of the screen's size with every enabled camera drawn in depth order (enabling
    // order on equal depths) and the overlays, for a backend that renders only when someone reads the frame.
    void RenderScreen();

    // The frame drawn so far. The reference stays valid until the next BeginFrame.
    const FrameImage& Image() const { return m_Image; }
    // The glyphs this renderer rasterised so far (they are kept: warm text rasterises nothing).
    uint64_t RasterisedGlyphs() const { return m_Glyphs.RasterisedCount(); }

private:
    // How one camera maps the world onto the frame.
    struct View
    {
        Matrix4x4 worldToCamera;
        Matrix4x4 projection;
        Matrix4x4 worldToClip;
        float left = 0, bottom = 0, width = 0, height = 0; // the camera's pixel rectangle
        PixelBox box;                                      // the same, in image rows
    };
    // A corner in clip space with its texture coordinates.
    struct ClipVertex
    {
        float x, y, z, w, u, v;
    };

    View ViewOf(const Camera& camera) const;
    void DrawRenderer(const View& view, Renderer& renderer);
    void DrawSprite(const View& view, SpriteRenderer& sprite);
    void DrawMesh(const View& view, MeshRenderer& mesh);
    void DrawParticles(const View& view, ParticleSystem& particles);
    // A triangle in clip space, cut at the near and far planes, then drawn.
    void DrawClipTriangle(const View& view, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                          const RasterPaint& paint);
    // A world-space point to image pixels (y down); false behind the camera.
    bool Project(const View& view, const Vector3& world, float& x, float& y) const;

    // Canvases: the groups that draw with `camera` (null: the overlays).
    void DrawCanvases(const Camera* camera, const View* view);
    void DrawItem(const UiDrawGroup& group, const UiDrawItem& item, const View* view);
    void DrawImage(const Matrix4x4& toWorld, const UiDrawItem& item, const View* view, const RasterPaint& paint);
    void DrawLabel(const Matrix4x4& toWorld, const UiDrawItem& item, const View* view, const RasterPaint& paint);
    // A point of a canvas (in its world space: screen pixels for an overlay) to image pixels.
    bool CanvasPoint(const Vector3& world, const View* view, float& x, float& y) const;

    void DrawGui();
    void DrawDebugLines();

    FrameImage m_Image;
    GlyphCache m_Glyphs;
    // Per-frame scratch, kept for its storage.
    std::vector<Camera*> m_Cameras;
    std::vector<Renderer*> m_Renderers;
    std::vector<Image::Vertex> m_ImageMesh;
    std::vector<ClipVertex> m_MeshCorners;
    // The view of the last camera drawn this frame, for the debug lines without a main camera.
    View m_LastView;
    bool m_HasLastView = false;
};

} // namespace Engine
