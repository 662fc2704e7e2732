/*
 * Keeps an image in memory as 8-bit RGBA, edits it, packs several into an atlas, and reads and
 * writes image files. Rows are stored top first while pixel coordinates count y from the bottom,
 * and PixelAt converts between them. The buffer stays RGBA in every format: RGB24 and DXT1 hold
 * alpha at 255 when pixels are written, and the DXT formats run the pixels through a block encoder
 * and back to take on its losses. Writes through SetPixel, the Color overloads of SetPixels,
 * CopyPixelsFrom and ReadPixels leave m_Version alone, so Apply must follow them to raise it.
 */
#include "engine/resources/Texture2D.h"

#include "engine/base/Color32.h"
#include "engine/base/Mathf.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Player.h"

#include <png.h>
#include <stb/stb_dxt.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{

// Negative sides count as zero, and the product is taken in size_t so it does not overflow int. A
// 2x3 image gives 24 bytes.
size_t ByteCount(int width, int height)
{
    return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
}

// Write callback for stb_image_write. The context is the vector that collects the output, and
// appending keeps the result right however many pieces arrive.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool FitsMaxSize(int width, int height)
{
    return width <= Texture2D::c_MaxSize && height <= Texture2D::c_MaxSize;
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// One 565 colour of a block as 8-bit channels, each widened by repeating its top bits.
std::array<int, 3> Expand565(uint16_t v)
{
    const int r = (v >> 11) & 31;
    const int g = (v >> 5) & 63;
    const int b = v & 31;
    // Repeating the top bits keeps both ends of the range exact: red 31 gives 248 | 7 = 255, and 0
    // stays 0.
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// Decodes the 8-byte colour half of a block into the 16 pixels (alpha left alone unless the block says transparent).
void DecodeColourBlock(const uint8_t* block, uint8_t* rgba, bool opaqueOnly)
{
    const auto c0v = static_cast<uint16_t>(block[0] | block[1] << 8);
    const auto c1v = static_cast<uint16_t>(block[2] | block[3] << 8);
    const auto c0 = Expand565(c0v);
    const auto c1 = Expand565(c1v);
    std::array<std::array<int, 4>, 4> palette{};
    for (int k = 0; k < 3; ++k)
    {
        palette[0][k] = c0[k];
        palette[1][k] = c1[k];
        // The order of the two endpoints selects the mode. First greater than second means two
        // blended colours at thirds, so channels 0 and 255 give 85 and 170; otherwise there is one
        // midpoint and a transparent black. opaqueOnly forces the first mode whatever the order.
        if (c0v > c1v || opaqueOnly)
        {
            palette[2][k] = (2 * c0[k] + c1[k]) / 3;
            palette[3][k] = (c0[k] + 2 * c1[k]) / 3;
        }
        else
        {
            palette[2][k] = (c0[k] + c1[k]) / 2;
            palette[3][k] = 0;
        }
    }
    palette[0][3] = palette[1][3] = palette[2][3] = 255;
    palette[3][3] = (c0v > c1v || opaqueOnly) ? 255 : 0;
    // Sixteen 2-bit palette indices, with the first pixel in the lowest bits.
    const uint32_t bits = static_cast<uint32_t>(block[4]) | static_cast<uint32_t>(block[5]) << 8 |
                          static_cast<uint32_t>(block[6]) << 16 | static_cast<uint32_t>(block[7]) << 24;
    for (int i = 0; i < 16; ++i)
    {
        const auto& p = palette[(bits >> (2 * i)) & 3];
        for (int k = 0; k < 3; ++k)
            rgba[i * 4 + k] = static_cast<uint8_t>(p[k]);
        // Alpha is written only for a transparent entry, so the caller must have filled in the
        // alpha of the other pixels.
        if (p[3] == 0) rgba[i * 4 + 3] = 0;
    }
}

// Decodes the 8-byte alpha half of a block into the alpha bytes of 16 pixels, leaving colour
// alone. With a0 > a1 there are six blends: 70 and 0 give 60, 50, 40, 30, 20, 10. Otherwise there
// are four, so 0 and 50 give 10, 20, 30, 40, and entries 6 and 7 keep their initial 0 and 255.
void DecodeAlphaBlock(const uint8_t* block, uint8_t* rgba)
{
    const int a0 = block[0];
    const int a1 = block[1];
    std::array<int, 8> alpha{a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1)
        for (int i = 2; i < 8; ++i)
            alpha[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    else
        for (int i = 2; i < 6; ++i)
            alpha[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
    // Sixteen 3-bit indices fill 48 bits, which is why six bytes are gathered into a 64-bit value
    // before any index is taken.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        rgba[i * 4 + 3] = static_cast<uint8_t>(alpha[(bits >> (3 * i)) & 7]);
}

} // namespace

Texture2D::Texture2D(int width, int height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0)), m_Pixels(ByteCount(width, height), 0)
{
}

// Starts as an empty 0x0 texture, so a size that Reinitialize refuses leaves a valid empty texture
// that still carries the requested format.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) : Texture2D(0, 0)
{
    (void)mipChain;
    m_Format = format;
    Reinitialize(width, height, format);
}

// Resizes and blanks the texture. An oversized request is refused before any member changes, so
// the old image survives a false return.
bool Texture2D::Reinitialize(int width, int height, TextureFormat format)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!FitsMaxSize(width, height))
    {
        Console::LogError("Texture2D: " + SizeText(width, height) + " is larger than " +
                          SizeText(c_MaxSize, c_MaxSize));
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_Pixels.assign(ByteCount(width, height), 0);
    // The blank fill sets alpha to 0, but RGB24 has no alpha and must read as opaque.
    if (format == TextureFormat::RGB24)
        for (size_t at = 3; at < m_Pixels.size(); at += 4)
            m_Pixels[at] = 255;
    ++m_Version;
    return true;
}

// Address of a pixel with y counted from the bottom. In a 4x3 image, (1, 0) lies in storage row 2,
// at pixel 2 * 4 + 1 = 9 and so byte 36. Nothing is checked here: callers clamp or test the
// coordinates first, and the pointer is good only until m_Pixels is reallocated.
uint8_t* Texture2D::PixelAt(int x, int y)
{
    return m_Pixels.data() + (static_cast<size_t>(m_Height - 1 - y) * static_cast<size_t>(m_Width) + x) * 4;
}

const uint8_t* Texture2D::PixelAt(int x, int y) const
{
    return m_Pixels.data() + (static_cast<size_t>(m_Height - 1 - y) * static_cast<size_t>(m_Width) + x) * 4;
}

void Texture2D::Store(uint8_t* at, const Color& color) const
{
    const Color32 c(color);
    at[0] = c.r;
    at[1] = c.g;
    at[2] = c.b;
    // Formats without alpha store 255 whatever the given colour holds, so later reads see an
    // opaque pixel.
    at[3] = m_Format == TextureFormat::RGB24 || m_Format == TextureFormat::DXT1 ? 255 : c.a;
}

bool Texture2D::CheckReadable() const
{
    if (m_Readable) return true;
    Console::LogError("Texture2D '" + Name() + "' is not readable");
    return false;
}

// Coordinates outside the image read the nearest edge pixel. The size test must come first, since
// clamping to a range that ends at -1 is undefined. Empty and unreadable textures give a clear
// colour.
Color Texture2D::GetPixel(int x, int y) const
{
    if (m_Width <= 0 || m_Height <= 0 || !CheckReadable()) return Color::Clear();
    const uint8_t* p = PixelAt(std::clamp(x, 0, m_Width - 1), std::clamp(y, 0, m_Height - 1));
    return Color32(p[0], p[1], p[2], p[3]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    if (m_Width <= 0 || m_Height <= 0 || !CheckReadable()) return Color::Clear();
    // Pixel centres lie at half-pixel positions.
    const float x = (std::isfinite(u) ? u : 0.0f) * static_cast<float>(m_Width) - 0.5f;
    // A NaN or infinite coordinate is taken as 0, because it could not be converted to a pixel
    // index.
    const float y = (std::isfinite(v) ? v : 0.0f) * static_cast<float>(m_Height) - 0.5f;
    const int x0 = Mathf::FloorToInt(x);
    const int y0 = Mathf::FloorToInt(y);
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);
    const Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    const Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return Color::LerpUnclamped(a, b, fy);
}

// Unlike GetPixel, a position outside the image is ignored without a log line rather than moved to
// the edge.
void Texture2D::SetPixel(int x, int y, const Color& color)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || !CheckReadable()) return;
    Store(PixelAt(x, y), color);
}

std::vector<Color> Texture2D::GetPixels() const
{
    return GetPixels(0, 0, m_Width, m_Height);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int width, int height) const
{
    std::vector<Color> colors;
    if (!CheckReadable()) return colors;
    // Subtracting x from the width, once x is known not to be negative, avoids the overflow that x
    // + width could have. The earlier tests in this condition must stay ahead of it.
    if (x < 0 || y < 0 || width < 0 || height < 0 || width > m_Width - x || height > m_Height - y)
    {
        Console::LogError("Texture2D '" + Name() + "': the block " + SizeText(width, height) + " at (" +
                          std::to_string(x) + ", " + std::to_string(y) + ") leaves the image");
        return colors;
    }
    // The result runs from the bottom row up, left to right, which is the order SetPixels expects
    // back.
    colors.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
        {
            const uint8_t* p = PixelAt(x + i, y + j);
            colors.push_back(Color32(p[0], p[1], p[2], p[3]));
        }
    return colors;
}

bool Texture2D::SetPixels(std::span<const Color> colors)
{
    if (colors.size() != static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height))
    {
        Console::LogError("Texture2D '" + Name() + "': " + std::to_string(colors.size()) + " colours given for " +
                          SizeText(m_Width, m_Height) + " pixels");
        return false;
    }
    return SetPixels(0, 0, m_Width, m_Height, colors);
}

// Writes a block given bottom row first. The colour count must match the block exactly, but the
// block may hang over the image: parts outside are skipped and the call still returns true.
bool Texture2D::SetPixels(int x, int y, int width, int height, std::span<const Color> colors)
{
    if (!CheckReadable()) return false;
    if (width < 0 || height < 0 || colors.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    {
        Console::LogError("Texture2D '" + Name() + "': " + std::to_string(colors.size()) + " colours given for a " +
                          SizeText(width, height) + " block");
        return false;
    }
    for (int j = 0; j < height; ++j)
    {
        // Positions are summed in 64 bits so that offsets near the int limits do not wrap. With x
        // = -1 and width 3, columns 0 and 1 take the block's second and third colours, as the
        // index into colors still uses the full block width.
        const int64_t row = static_cast<int64_t>(y) + j;
        if (row < 0 || row >= m_Height) continue;
        for (int i = 0; i < width; ++i)
        {
            const int64_t column = static_cast<int64_t>(x) + i;
            if (column < 0 || column >= m_Width) continue;
            Store(PixelAt(static_cast<int>(column), static_cast<int>(row)),
                  colors[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)]);
        }
    }
    return true;
}

bool Texture2D::CopyPixelsFrom(const Texture2D& source, int destX, int destY)
{
    if (!CheckReadable() || !source.CheckReadable()) return false;
    // The columns of the source that land inside, in 64 bits so that no offset wraps.
    const int64_t firstColumn = std::max<int64_t>(0, -static_cast<int64_t>(destX));
    // A source 10 wide placed at destX = -3 in an image 8 wide gives first column 3 and end column
    // 10, so 7 columns land at 0 to 6. At destX = 5 the range is 0 to 3.
    const int64_t endColumn = std::min<int64_t>(source.m_Width, static_cast<int64_t>(m_Width) - destX);
    // No overlap counts as success with nothing to copy; false is kept for unreadable textures.
    if (firstColumn >= endColumn) return true;
    const bool opaque = m_Format == TextureFormat::RGB24 || m_Format == TextureFormat::DXT1;
    const auto bytes = static_cast<size_t>(endColumn - firstColumn) * 4;
    for (int j = 0; j < source.m_Height; ++j)
    {
        const int64_t row = static_cast<int64_t>(destY) + j;
        if (row < 0 || row >= m_Height) continue;
        uint8_t* to = PixelAt(static_cast<int>(destX + firstColumn), static_cast<int>(row));
        std::memcpy(to, source.PixelAt(static_cast<int>(firstColumn), j), bytes);
        // The row copy brings the source's alpha along, so it is overwritten when this format has
        // none.
        if (opaque)
            for (size_t at = 3; at < bytes; at += 4)
                to[at] = 255;
    }
    return true;
}

// Finishes a run of pixel edits. The block round trip goes before the version rises, so the new
// version stands for the final pixels. Making the texture unreadable only clears a flag; the pixel
// buffer stays.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    (void)updateMipmaps;
    if (m_Format == TextureFormat::DXT1 || m_Format == TextureFormat::DXT5) RoundTripBlocks();
    ++m_Version;
    if (makeNoLongerReadable) m_Readable = false;
}

// Moves to a block format, RGB24 to DXT1 and other uncompressed formats to DXT5, while a texture
// already in a block format keeps it. The quality choice is remembered for later Apply calls.
void Texture2D::Compress(bool highQuality)
{
    if (!CheckReadable()) return;
    if (m_Format != TextureFormat::DXT1 && m_Format != TextureFormat::DXT5)
        m_Format = m_Format == TextureFormat::RGB24 ? TextureFormat::DXT1 : TextureFormat::DXT5;
    m_HighQuality = highQuality;
    RoundTripBlocks();
    ++m_Version;
}

// Encodes each 4x4 block and decodes it straight back into m_Pixels, so the image shows block
// compression losses while staying RGBA. Every format but DXT5 is handled as DXT1, so callers set
// the format first.
void Texture2D::RoundTripBlocks()
{
    const bool alpha = m_Format == TextureFormat::DXT5;
    std::array<uint8_t, 64> source{};
    std::array<uint8_t, 16> block{};
    std::array<uint8_t, 64> decoded{};
    for (int by = 0; by < m_Height; by += 4)
        for (int bx = 0; bx < m_Width; bx += 4)
        {
            // Rows of the storage, top row first; a block past the edge repeats the edge pixels.
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                {
                    // In an image 6 wide, the block starting at column 4 reads columns 4, 5, 5, 5.
                    // The repeated pixel belongs to the same block, so blocks already written back
                    // do not affect it.
                    const int x = std::min(bx + i, m_Width - 1);
                    const int row = std::min(by + j, m_Height - 1);
                    std::memcpy(&source[static_cast<size_t>(j * 4 + i) * 4],
                                m_Pixels.data() + (static_cast<size_t>(row) * m_Width + x) * 4, 4);
                }
            stb_compress_dxt_block(block.data(), source.data(), alpha ? 1 : 0,
                                   m_HighQuality ? STB_DXT_HIGHQUAL : STB_DXT_NORMAL);
            decoded = source;
            if (alpha)
            {
                // A DXT5 block holds alpha in its first 8 bytes and colour in the last 8. The
                // colour pass is told to be opaque, so it leaves the decoded alpha in place.
                DecodeAlphaBlock(block.data(), decoded.data());
                DecodeColourBlock(block.data() + 8, decoded.data(), true);
            }
            else
            {
                for (int i = 0; i < 16; ++i)
                    decoded[static_cast<size_t>(i) * 4 + 3] = 255;
                // Four-colour mode is forced because a block of one colour can have equal
                // endpoints, which would otherwise select the mode with a transparent black entry.
                DecodeColourBlock(block.data(), decoded.data(), true);
            }
            // Only pixels inside the image are written back; the repeated edge pixels are dropped.
            for (int j = 0; j < 4 && by + j < m_Height; ++j)
                for (int i = 0; i < 4 && bx + i < m_Width; ++i)
                    std::memcpy(m_Pixels.data() + (static_cast<size_t>(by + j) * m_Width + bx + i) * 4,
                                &decoded[static_cast<size_t>(j * 4 + i) * 4], 4);
        }
}

// Copies a rectangle from the active render target or, when there is none, from a captured frame
// of the running player. Source and destination both count y from the bottom, and pixels outside
// either image are skipped.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY)
{
    if (!CheckReadable()) return;
    const Ptr<RenderTarget> active = RenderTarget::Active();
    // Declared out here because pixels may point into it until the copy ends.
    FrameImage frame;
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    if (active)
    {
        pixels = active->Pixels().data();
        width = active->Width();
        height = active->Height();
    }
    else if (Player* player = Player::Current())
    {
        frame = player->GetBackend().CaptureFrame();
        pixels = frame.rgba.data();
        width = frame.width;
        height = frame.height;
    }
    if (!pixels)
    {
        Console::LogError("Texture2D.ReadPixels: no render target is active and no player runs");
        return;
    }
    const int x0 = Mathf::RoundToInt(source.x);
    const int y0 = Mathf::RoundToInt(source.y);
    const int w = Mathf::RoundToInt(source.width);
    const int h = Mathf::RoundToInt(source.height);
    // A zero or negative size simply copies nothing.
    for (int j = 0; j < h; ++j)
    {
        const int64_t sy = static_cast<int64_t>(y0) + j;
        const int64_t dy = static_cast<int64_t>(destY) + j;
        if (sy < 0 || sy >= height || dy < 0 || dy >= m_Height) continue;
        for (int i = 0; i < w; ++i)
        {
            const int64_t sx = static_cast<int64_t>(x0) + i;
            const int64_t dx = static_cast<int64_t>(destX) + i;
            if (sx < 0 || sx >= width || dx < 0 || dx >= m_Width) continue;
            // The source rows are also stored top first, so y is flipped against the source's own
            // height, as PixelAt does for the destination.
            const uint8_t* from =
                pixels +
                (static_cast<size_t>(height - 1 - sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 4;
            uint8_t* to = PixelAt(static_cast<int>(dx), static_cast<int>(dy));
            std::memcpy(to, from, 4);
            if (m_Format == TextureFormat::RGB24 || m_Format == TextureFormat::DXT1) to[3] = 255;
        }
    }
}

// Packs the textures into this one and returns, in input order, where each landed as fractions of
// the page. A null, empty or unreadable texture keeps its place in the result with a default Rect.
// When the set does not fit, the result is empty and this texture is unchanged.
std::vector<Rect> Texture2D::PackTextures(std::span<const Ptr<Texture2D>> textures, int padding, int maximumAtlasSize)
{
    std::vector<Rect> result;
    const int pad = std::max(padding, 0);
    const int maxSide = std::clamp(maximumAtlasSize, 1, c_MaxSize);
    std::vector<stbrp_rect> rects(textures.size());
    int64_t area = 0;
    int widest = 1;
    int tallest = 1;
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const Texture2D* t = textures[i] ? textures[i].Get() : nullptr;
        const bool usable = t && t->m_Readable && t->m_Width > 0 && t->m_Height > 0;
        if (t && !usable) Console::LogError("Texture2D.PackTextures: '" + t->Name() + "' is empty or not readable");
        rects[i].id = static_cast<int>(i);
        // The padding is added to the right and top of each image. A width of 0 marks an entry to
        // pass over in the later steps.
        rects[i].w = usable ? t->m_Width + pad : 0;
        rects[i].h = usable ? t->m_Height + pad : 0;
        area += static_cast<int64_t>(rects[i].w) * rects[i].h;
        widest = std::max(widest, rects[i].w);
        tallest = std::max(tallest, rects[i].h);
    }
    // Padding after the last texture of a row or column is not needed: the page may end there.
    const auto pow2 = [](int64_t n)
    {
        // Smallest power of two that reaches n, so 300 gives 512, and anything up to 1 gives 1.
        // Growth stops once c_MaxSize is reached.
        int p = 1;
        while (p < n && p < c_MaxSize)
            p *= 2;
        return p;
    };
    std::vector<stbrp_node> nodes;
    // The first page tried is at least as wide as the widest image, as tall as the tallest, and
    // near the total area. Two 100x100 images with padding 2 cover 20808 pixels, whose root rounds
    // up to 145, so the search starts at 256.
    int side = pow2(std::max<int64_t>(
        {widest - pad, tallest - pad, static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(area))))}));
    bool packed = false;
    for (; side <= maxSide; side *= 2)
    {
        // The packer works on a page larger by one padding, which lets the last image's padding
        // hang over the edge. It needs at least as many nodes as the page is wide to place widths
        // exactly.
        nodes.resize(static_cast<size_t>(side + pad));
        stbrp_context context;
        stbrp_init_target(&context, side + pad, side + pad, nodes.data(), static_cast<int>(nodes.size()));
        // The packer returns 1 only when every rectangle was placed, and it restores the input
        // order, so rects[i] still belongs to textures[i].
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1)
        {
            packed = true;
            break;
        }
    }
    if (!packed)
    {
        Console::LogError("Texture2D.PackTextures: " + std::to_string(textures.size()) + " textures do not fit in " +
                          SizeText(maxSide, maxSide));
        return result;
    }
    // The page is cut down to what was used, each side on its own: used extents of 202 by 100 give
    // a 256x128 page.
    int usedWidth = 1;
    int usedHeight = 1;
    for (const stbrp_rect& r : rects)
        if (r.w > 0)
        {
            usedWidth = std::max(usedWidth, r.x + r.w - pad);
            usedHeight = std::max(usedHeight, r.y + r.h - pad);
        }
    const int width = std::min(pow2(usedWidth), side);
    const int height = std::min(pow2(usedHeight), side);
    // Sources are read before this texture is reallocated when one of them is this very texture.
    const bool packsItself =
        std::any_of(textures.begin(), textures.end(), [this](const Ptr<Texture2D>& t) { return t && t.Get() == this; });
    std::vector<std::vector<uint8_t>> copies(packsItself ? textures.size() : 0);
    for (size_t i = 0; i < copies.size(); ++i)
        if (rects[i].w > 0) copies[i] = textures[i]->m_Pixels;
    // This clears the whole page, so padding and gaps end up transparent black. It also discards
    // this texture's old pixels, so the copies must be made before it.
    Reinitialize(width, height, TextureFormat::ARGB32);
    result.reserve(textures.size());
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const stbrp_rect& r = rects[i];
        if (r.w == 0)
        {
            result.emplace_back();
            continue;
        }
        const int w = r.w - pad;
        const int h = r.h - pad;
        const std::vector<uint8_t>& from = packsItself ? copies[i] : textures[i]->m_Pixels;
        // Rows are placed from the bottom up while the source is stored top first: for a height of
        // 4, j = 0 reads storage row 3.
        for (int j = 0; j < h; ++j)
            std::memcpy(PixelAt(r.x, r.y + j), from.data() + static_cast<size_t>(h - 1 - j) * w * 4,
                        static_cast<size_t>(w) * 4);
        // An image 128 wide at x = 128 on a 256 page gives x 0.5 and width 0.5. The padding is
        // left out of the returned area.
        result.emplace_back(static_cast<float>(r.x) / width, static_cast<float>(r.y) / height,
                            static_cast<float>(w) / width, static_cast<float>(h) / height);
    }
    // The images were written after Reinitialize raised the version, so it has to rise again.
    Apply();
    return result;
}

// Takes over RGBA bytes stored top row first. A byte count that does not match the size is logged
// and replaced by a blank image, so the buffer always fits the dimensions that PixelAt relies on.
Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0))
{
    SetName(std::move(name));
    // The given pixels are taken as they are: no blank buffer of the same size first (a map picture is 15 MB).
    if (rgba.size() == ByteCount(width, height))
        m_Pixels = std::move(rgba);
    else
    {
        Console::LogError("Texture2D: " + std::to_string(rgba.size()) + " bytes given for a " +
                          std::to_string(m_Width) + "x" + std::to_string(m_Height) + " texture");
        m_Pixels.assign(ByteCount(width, height), 0);
    }
}

// Replaces the whole buffer with raw RGBA bytes in storage order, top row first. It raises the
// version itself, so no Apply is needed; a wrong length returns false and changes nothing.
bool Texture2D::SetPixels(std::span<const uint8_t> rgba)
{
    if (rgba.size() != m_Pixels.size()) return false;
    std::copy(rgba.begin(), rgba.end(), m_Pixels.begin());
    ++m_Version;
    return true;
}

ByteArray Texture2D::EncodeToPNG() const
{
    return EncodePNG(m_Width, m_Height, m_Pixels);
}

ByteArray Texture2D::EncodePNG(int width, int height, std::span<const uint8_t> rgba)
{
    // The width limit keeps the row stride, width * 4, within int. Bad input gives an empty
    // ByteArray, as does a failed encode.
    if (width <= 0 || height <= 0 || rgba.size() != ByteCount(width, height) || width > INT_MAX / 4) return ByteArray();
    std::vector<uint8_t> png;
    // stb reads the pixels without changing them; its interface is not const-correct.
    const int ok =
        stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, const_cast<uint8_t*>(rgba.data()), width * 4);
    if (!ok) return ByteArray();
    return ByteArray(std::move(png));
}

namespace
{

bool IsPng(std::string_view bytes)
{
    // The length is given explicitly, and input shorter than the signature compares unequal.
    static constexpr std::string_view c_Signature("\x89PNG\r\n\x1a\n", 8);
    return bytes.substr(0, c_Signature.size()) == c_Signature;
}

} // namespace

// Makes a texture from the bytes of an image file, or returns nullptr with error set and nothing
// logged. PNG goes through libpng and the rest through stb_image; both paths end in tightly packed
// RGBA, top row first.
Ptr<Texture2D> Texture2D::Decode(std::string name, std::string_view bytes, std::string& error)
{
    // stb_image takes the length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
    {
        error = bytes.empty() ? "no image bytes" : "image file too large";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // This reads only the header, so the size limit below is applied before any pixel memory is
    // allocated.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    {
        error = std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > c_MaxSize || height > c_MaxSize)
    {
        error = "image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is larger than " +
                std::to_string(c_MaxSize) + "x" + std::to_string(c_MaxSize);
        return nullptr;
    }
    std::vector<uint8_t> rgba;
    if (IsPng(bytes))
    {
        // libpng inflates row by row straight into the texture's pixels: a map picture costs its own size once,
        // where a whole-image decoder holds the inflated rows and the pixels at the same time, then a copy.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        {
            error = std::string("broken image (") + image.message + ")";
            png_image_free(&image);
            return nullptr;
        }
        // Setting the format between the two read calls makes libpng convert palette, grey or
        // 16-bit images to 8-bit RGBA.
        image.format = PNG_FORMAT_RGBA;
        // The buffer is sized from libpng's own reading of the header, since libpng is what fills
        // it.
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        rgba.resize(ByteCount(width, height));
        // A row stride of 0 means tightly packed rows, top first, which matches the storage
        // layout.
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        {
            error = std::string("broken image (") + image.message + ")";
            png_image_free(&image);
            return nullptr;
        }
    }
    else
    {
        // Asking for 4 channels makes the buffer RGBA; channels still reports what the file holds,
        // so it must not be used for the size.
        stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
        if (!pixels)
        {
            error = std::string("broken image (") + stbi_failure_reason() + ")";
            return nullptr;
        }
        rgba.assign(pixels, pixels + ByteCount(width, height));
        // The buffer belongs to stb_image and is released once its pixels are copied.
        stbi_image_free(pixels);
    }
    return Ptr<Texture2D>(New<Texture2D>(std::move(name), width, height, std::move(rgba)));
}

std::span<const std::string_view> Texture2D::ResourceExtensions()
{
    static constexpr std::array<std::string_view, 2> c_Extensions = {".png", ".jpg"};
    return c_Extensions;
}

Ptr<Texture2D> Texture2D::FromResource(ResourceFile file)
{
    std::string error;
    // Only the name is moved out of file, so its bytes stay alive for the decoder and its path for
    // the log line.
    Ptr<Texture2D> texture = Decode(std::move(file.name), file.bytes, error);
    if (!texture) Console::LogError("Resources.Load() failed - '" + file.path + "': " + error);
    return texture;
}

} // namespace Engine
