#pragma once
// Engine::Rasterizer: the pixel operations of the frame renderer: filled triangles (plain or textured), coverage
// masks (glyphs) and lines, blended into a FrameImage on the CPU.
//
// Positions are in image pixels: x to the right from the left edge, y downward from the top edge, pixel (i, j)
// covering [i, i + 1) x [j, j + 1) and sampled at its centre. A triangle covers the pixels whose centres lie inside it;
// a centre exactly on an edge belongs to one side only (left and top edges inclusive), so two triangles that share an
// edge blend no pixel twice.
//
// Colours blend premultiplied: the source's colour times its alpha is drawn over the frame (the frame keeps its
// alpha, which stays opaque), or added to it for additive drawing. Texels are premultiplied as they are sampled, so a
// bilinear sample between a transparent and an opaque texel takes no colour from the transparent one.
//
// Stateless and allocation-free; bad input (NaN or infinite positions, empty textures, empty clip boxes) draws
// nothing.

#include "engine/base/Color.h"
#include "engine/runtime/Backend.h"

#include <cstdint>

namespace Engine
{

class Texture2D;

// Whole pixels [x0, x1) x [y0, y1) of an image, rows counted from the top. Empty when x0 >= x1 or y0 >= y1.
struct PixelBox
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    // The pixels in both boxes.
    PixelBox Intersect(const PixelBox& other) const;
    // The whole image.
    static PixelBox Of(const FrameImage& image) { return {0, 0, image.width, image.height}; }
};

// How the pixels of a triangle are coloured.
struct RasterPaint
{
    // The texture sampled at the vertices' uv; null draws the tint alone.
    const Texture2D* texture = nullptr;
    // uv outside 0..1 wraps around the texture (meshes) instead of taking the nearest edge texel (sprites, UI).
    bool repeat = false;
    // Bilinear sampling between the four nearest texels; false takes the nearest texel.
    bool bilinear = true;
    // Multiplies the texels (straight alpha).
    Color tint = Color::White();
    // 0 draws the colours, 1 their grey (luma 0.299 r + 0.587 g + 0.114 b), in between a mix.
    float grayLevel = 0.0f;
    // Alpha test (0 or more): texels whose alpha times the tint's is at or below it are not drawn, and those above
    // it are drawn opaque (their colour times the tint's, no blending). Negative: no test, everything blends.
    float alphaCut = -1.0f;
    // Added to the frame instead of drawn over it.
    bool additive = false;
    // Pixels outside are left alone.
    PixelBox clip;
};

// One corner of a triangle: its position in image pixels, q = 1 / w of its clip-space position (1 for flat drawing; it
// makes the texture mapping perspective-correct), and its uv as fractions of the texture from its top-left corner.
struct RasterVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float q = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
};

class Rasterizer
{
public:
    // Fills the triangle (either winding) with `paint`.
    static void FillTriangle(FrameImage& image, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                             const RasterPaint& paint);
    // Fills whole pixels with a colour (alpha blended), within `clip`.
    static void FillBox(FrameImage& image, const PixelBox& box, const Color& color, const PixelBox& clip);
    // Blends `color` through a coverage mask (0 none to 255 full) of `width` x `height` bytes, `pitch` bytes a row,
    // whose top-left pixel lands on image pixel (left, top), within `clip`.
    static void BlendCoverage(FrameImage& image, int left, int top, const uint8_t* coverage, int width, int height,
                              int pitch, const Color& color, const PixelBox& clip);
    // A line one pixel wide from (x0, y0) to (x1, y1) (pixel centres at .5), within `clip`.
    static void DrawLine(FrameImage& image, float x0, float y0, float x1, float y1, const Color& color,
                         const PixelBox& clip);
};

} // namespace Engine
