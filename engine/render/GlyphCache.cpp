/*
 * Draws single glyphs into a FrameImage, rasterising each with FreeType once and blending the
 * stored coverage on later draws. Draw rejects unusable input, asks CurrentFace for the open font,
 * has Find fetch or make the bitmap, and passes its pixels to Rasterizer. The coverage of all
 * glyphs lies in the one byte vector m_Coverage, which map entries point into by offset, so both
 * containers must be emptied together.
 */
#include "engine/render/GlyphCache.h"

#include "engine/runtime/Console.h"
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace Engine
{

struct GlyphCache::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string path;
    int quarterPixels = 0; // the size set on the face

    // The face goes before its library: FT_Done_FreeType also destroys the faces it still owns, so
    // the other order would free the face twice.
    ~Face()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace
{

bool IsBlank(char32_t codepoint)
{
    return codepoint == U' ' || codepoint == U'\t' || codepoint == 0xA0 || codepoint < 0x20 ||
           (codepoint >= 0x7F && codepoint < 0xA0);
}

} // namespace

GlyphCache::GlyphCache() = default;
GlyphCache::~GlyphCache() = default;

// A failed open still leaves m_Face holding the path with a null face, so later glyphs neither
// retry the file nor log again until the path changes.
GlyphCache::Face* GlyphCache::CurrentFace()
{
    const Font& font = Font::Default();
    if (font.IsFallback()) return nullptr;
    if (m_Face && m_Face->path == font.Path()) return m_Face->face ? m_Face.get() : nullptr;
    // Cache keys do not name the font, so glyphs of the previous file have to go before another is
    // opened.
    m_Bitmaps.clear();
    m_Coverage.clear();
    m_Face = std::make_unique<Face>();
    m_Face->path = font.Path();
    FT_Error error = FT_Init_FreeType(&m_Face->library);
    if (!error) error = FT_New_Face(m_Face->library, font.Path().c_str(), 0, &m_Face->face);
    if (error)
    {
        if (m_Face->face) FT_Done_Face(m_Face->face);
        m_Face->face = nullptr;
        Console::LogError("GlyphCache: FreeType cannot read '" + font.Path() + "' (error " + std::to_string(error) +
                          "); text draws as boxes");
        return nullptr;
    }
    return m_Face.get();
}

const GlyphCache::Bitmap& GlyphCache::Find(Face& face, char32_t codepoint, int quarterPixels)
{
    // Codepoint above, size in the low 16 bits: 'A' (0x41) at 12 pixels is 48 quarters (0x30), key
    // 0x410030. Draw caps sizes at 512 pixels, 2048 quarters, so the size cannot spill into the
    // codepoint.
    const uint64_t key = (uint64_t{codepoint} << 16) | static_cast<uint64_t>(quarterPixels);
    if (const auto it = m_Bitmaps.find(key); it != m_Bitmaps.end()) return it->second;
    // This ends the life of references returned earlier; Draw is done with its bitmap before it
    // calls Find again.
    if (m_Bitmaps.size() >= c_MaxGlyphs)
    {
        m_Bitmaps.clear();
        m_Coverage.clear();
    }
    Bitmap bitmap;
    bitmap.offset = m_Coverage.size();
    ++m_Rasterised;
    // A quarter pixel is 16 units of 1/64: 12.25 pixels is 49 quarters, or 784 units. If FreeType
    // refuses the size, the old one stays recorded and the load below is skipped.
    if (face.quarterPixels != quarterPixels)
    {
        // 26.6 fixed point at 72 dpi: points are pixels.
        if (FT_Set_Char_Size(face.face, 0, static_cast<FT_F26Dot6>(quarterPixels) * 16, 72, 72) == 0)
            face.quarterPixels = quarterPixels;
    }
    // Positions come from the layout, so hinting may only shape the outline, never move it.
    if (face.quarterPixels == quarterPixels &&
        FT_Load_Char(face.face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0)
    {
        const FT_GlyphSlot slot = face.face->glyph;
        const FT_Bitmap& source = slot->bitmap;
        // Other pixel formats and bottom-up rows (negative pitch) leave the bitmap at 0 by 0,
        // which Draw skips.
        if (source.pixel_mode == FT_PIXEL_MODE_GRAY && source.buffer && source.width > 0 && source.rows > 0 &&
            source.pitch >= static_cast<int>(source.width))
        {
            bitmap.left = slot->bitmap_left;
            bitmap.top = slot->bitmap_top;
            bitmap.width = static_cast<int>(source.width);
            bitmap.height = static_cast<int>(source.rows);
            for (unsigned row = 0; row < source.rows; ++row)
            {
                // Source rows may be padded to the pitch; they are stored without padding, so Draw
                // passes the width as the stride.
                const uint8_t* line = source.buffer + static_cast<size_t>(row) * static_cast<size_t>(source.pitch);
                m_Coverage.insert(m_Coverage.end(), line, line + source.width);
            }
        }
    }
    // Empty results are kept too, so a glyph that failed to load is not tried on each draw.
    return m_Bitmaps.emplace(key, bitmap).first->second;
}

void GlyphCache::Draw(FrameImage& image, char32_t codepoint, float pixelSize, float penX, float baselineY,
                      const Color& color, const PixelBox& clip)
{
    // The negated comparison also turns away a NaN size.
    if (IsBlank(codepoint) || !(pixelSize >= 0.5f) || !std::isfinite(penX) || !std::isfinite(baselineY)) return;
    // Far off the frame: nothing to draw, and the pixel positions below stay in range.
    const float reach = 2.0f * c_MaxPixelSize;
    if (penX < -reach || baselineY < -reach || penX > static_cast<float>(image.width) + reach ||
        baselineY > static_cast<float>(image.height) + reach)
        return;
    const float size = std::min(pixelSize, c_MaxPixelSize);
    const int pen = static_cast<int>(std::lround(penX));
    const int baseline = static_cast<int>(std::lround(baselineY));
    Face* face = CurrentFace();
    if (!face)
    {
        // The fallback metric's box: 0.55 em wide, the ascender high.
        const int width = std::max(1, static_cast<int>(std::lround(0.55f * size)) - 1);
        const int height = std::max(1, static_cast<int>(std::lround(0.76f * size)));
        const int top = baseline - height;
        Rasterizer::FillBox(image, {pen, top, pen + width, top + 1}, color, clip);
        Rasterizer::FillBox(image, {pen, baseline - 1, pen + width, baseline}, color, clip);
        Rasterizer::FillBox(image, {pen, top, pen + 1, baseline}, color, clip);
        Rasterizer::FillBox(image, {pen + width - 1, top, pen + width, baseline}, color, clip);
        return;
    }
    // 12.3 pixels becomes 49 quarters, so it shares its bitmap with 12.25.
    const int quarterPixels = static_cast<int>(std::lround(size * 4.0f));
    const Bitmap& bitmap = Find(*face, codepoint, quarterPixels);
    if (bitmap.width < 1 || bitmap.height < 1) return;
    // The data pointer is taken after Find, which may reallocate m_Coverage. With y downward, a
    // baseline of 100 and a top of 9 put the first row at 91.
    Rasterizer::BlendCoverage(image, pen + bitmap.left, baseline - bitmap.top, m_Coverage.data() + bitmap.offset,
                              bitmap.width, bitmap.height, bitmap.width, color, clip);
}

} // namespace Engine
