#pragma once
// Engine::GlyphCache: the glyphs of the UI font (Font::Default()'s file, the one text is measured with) rasterised
// with FreeType at the pixel sizes text is drawn at, and kept, so that a frame that draws the texts of the last one
// rasterises and allocates nothing.
//
// Sizes are kept to a quarter pixel. The cache holds at most c_MaxGlyphs glyphs; past that it starts again empty
// (a text whose size animates would otherwise grow it without end). Without the font file (Font::IsFallback) each
// glyph that is not a space draws as the outline of its box, as wide as the fallback metric's advance.
//
// Main thread only.

#include "engine/base/Color.h"
#include "engine/render/Rasterizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{

class GlyphCache
{
public:
    static constexpr size_t c_MaxGlyphs = 4096;
    // Glyphs are drawn from 1 to this many pixels per em; larger sizes draw at it.
    static constexpr float c_MaxPixelSize = 512.0f;

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Draws a glyph of `pixelSize` pixels per em with its pen at (penX, baselineY) in image pixels (y downward), in
    // `color`, within `clip`.
    void Draw(FrameImage& image, char32_t codepoint, float pixelSize, float penX, float baselineY, const Color& color,
              const PixelBox& clip);
    // Glyphs rasterised since the cache was made (a test and benchmark figure: it stops growing once text is warm).
    uint64_t RasterisedCount() const { return m_Rasterised; }

private:
    struct Face;
    // A rasterised glyph: its coverage in m_Coverage, placed relative to the pen (left: pixels right of it, top:
    // pixels above the baseline).
    struct Bitmap
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        size_t offset = 0;
    };
    // The face of the default font's file, opened again when that file changed; null without one.
    Face* CurrentFace();
    const Bitmap& Find(Face& face, char32_t codepoint, int quarterPixels);

    std::unique_ptr<Face> m_Face;
    std::unordered_map<uint64_t, Bitmap> m_Bitmaps;
    std::vector<uint8_t> m_Coverage;
    uint64_t m_Rasterised = 0;
};

} // namespace Engine
