#pragma once
// Engine::Texture2D: an image as 8-bit RGBA pixels, rows from the top row down, named after its file. Made from a
// .png or .jpg resource, from encoded bytes (Decode), or blank (then filled with SetPixels).
//
// Decoding refuses images wider or taller than c_MaxSize pixels, so a crafted header cannot ask for gigabytes.
//
// Colour access (GetPixel, SetPixels of Color) counts rows from the bottom row, as texture coordinates do: pixel
// (x, y) is column x of row y from the bottom; colour arrays run row by row from the bottom row (index y x width + x).
// A colour becomes 8 bits per channel clamped to [0, 1], times 255, rounded half to even. Writes outside the image
// are ignored; reads outside it clamp to the nearest edge pixel.
//
// The format says what the pixels may hold: RGB24 keeps alpha at 255, DXT1 and DXT5 hold what survives block
// compression (their pixels are the decoded blocks, so reading back shows the loss). Apply() marks the pixels as
// changed (Version() counts the changes) and recompresses a DXT texture.

#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/resources/ResourceFile.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// Pixel formats: 8-bit RGBA, 8-bit RGB (opaque), and the 4x4 block compressions DXT1 (colour, 1-bit alpha) and DXT5
// (colour and alpha).
QB_ENUM(TextureFormat, int, RGB24 = 3, ARGB32 = 5, DXT1 = 10, DXT5 = 12)
// How a drawing samples the texture: the nearest pixel, or a blend of the four nearest.
QB_ENUM(FilterMode, int, Point = 0, Bilinear = 1, Trilinear = 2)
// What a drawing samples beyond the 0 to 1 coordinates: the texture repeated, or its edge pixels.
QB_ENUM(TextureWrapMode, int, Repeat = 0, Clamp = 1)

class Texture2D : public Object
{
public:
    static constexpr int c_MaxSize = 8192;

    // A transparent black texture; sizes below 0 count as 0.
    Texture2D(int width, int height);
    // A transparent black texture of `format` (RGB24: opaque black). Sizes past c_MaxSize are refused with an error
    // line and give an empty texture. Mipmaps are not kept: `mipChain` is accepted and ignored.
    Texture2D(int width, int height, TextureFormat format, bool mipChain);
    // `rgba` must hold width x height x 4 bytes (checked: a wrong size leaves a transparent texture of that size).
    Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // A copy of the pixels and settings, under the same name and a new instance id.
    Texture2D(const Texture2D& source) = default;
    ~Texture2D() override = default;

    TextureFormat Format() const { return m_Format; }
    Engine::FilterMode FilterMode() const { return m_FilterMode; }
    void SetFilterMode(Engine::FilterMode mode) { m_FilterMode = mode; }
    TextureWrapMode WrapMode() const { return m_WrapMode; }
    void SetWrapMode(TextureWrapMode mode) { m_WrapMode = mode; }
    // False after Apply(..., true): the pixels are no longer read or written (an error line each time).
    bool IsReadable() const { return m_Readable; }
    // Number of Apply calls (and byte-level SetPixels) so far; a backend uploads again when it changes.
    uint32_t Version() const { return m_Version; }

    // The colour at (x, y), bottom row first, clamped into the image; clear for an empty or unreadable texture.
    Color GetPixel(int x, int y) const;
    // The colour at normalised (u, v), blended from the four nearest pixels.
    Color GetPixelBilinear(float u, float v) const;
    // Sets one pixel; outside the image nothing happens.
    void SetPixel(int x, int y, const Color& color);
    // Every pixel, row by row from the bottom row; empty for an unreadable texture.
    std::vector<Color> GetPixels() const;
    // The block of `width` x `height` pixels at (x, y); empty (logged) when it leaves the image.
    std::vector<Color> GetPixels(int x, int y, int width, int height) const;
    // Every pixel from `colors` (width x height of them, bottom row first); false (logged) for another count.
    bool SetPixels(std::span<const Color> colors);
    // The block of `width` x `height` pixels at (x, y) from `colors`; the parts outside the image are skipped.
    bool SetPixels(int x, int y, int width, int height, std::span<const Color> colors);
    // Copies every pixel of `source` with its bottom-left corner at (destX, destY), as they are (no colour
    // conversion); the parts outside this texture are skipped, and RGB24 or DXT1 keep alpha opaque. False (logged)
    // when either texture is not readable.
    bool CopyPixelsFrom(const Texture2D& source, int destX, int destY);
    // Marks the pixels changed (recompressing a DXT texture); `makeNoLongerReadable` ends pixel access.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // Compresses to DXT1 (RGB24) or DXT5 (any other format with alpha); the pixels become the decoded blocks.
    void Compress(bool highQuality);
    // Reallocates to `width` x `height` in `format`, transparent black; false (logged) past c_MaxSize.
    bool Reinitialize(int width, int height, TextureFormat format);
    // Copies the `source` rectangle (pixels from the bottom left) of the active render target (RenderTarget), or of
    // the screen frame when none is active, into this texture at (destX, destY). Parts outside either are skipped.
    void ReadPixels(const Rect& source, int destX, int destY);

    // Packs `textures` into this texture: it becomes the smallest power-of-two sides that hold them all (at most
    // `maximumAtlasSize` a side), `padding` pixels apart, ARGB32. Gives one rectangle per texture, in order, in
    // normalised coordinates (bottom-left origin); a missing or unreadable texture gets an empty rectangle. When they
    // do not fit, an error line and an empty list, and the texture is left as it was.
    std::vector<Rect> PackTextures(std::span<const Ptr<Texture2D>> textures, int padding, int maximumAtlasSize = 2048);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // width x height x 4 bytes, top row first.
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    // The pixel bytes to write in place (drawing, blits): width x height x 4 bytes, top row first. Valid until the
    // size changes; Apply() afterwards marks the change.
    std::span<uint8_t> WritablePixels() { return m_Pixels; }
    // Replaces every pixel; false (nothing changed) when `rgba` is not width x height x 4 bytes.
    bool SetPixels(std::span<const uint8_t> rgba);

    // The image as a PNG file; an empty array when it cannot be encoded.
    ByteArray EncodeToPNG() const;
    static ByteArray EncodePNG(int width, int height, std::span<const uint8_t> rgba);

    // A texture from PNG or JPEG bytes; nullptr with `error` set when the bytes are no image this decoder reads.
    static Ptr<Texture2D> Decode(std::string name, std::string_view bytes, std::string& error);

    // For Resources::Load.
    static std::span<const std::string_view> ResourceExtensions();
    static Ptr<Texture2D> FromResource(ResourceFile file);

protected:
    // The bytes of pixel (x, y), bottom row first; (x, y) must lie inside.
    uint8_t* PixelAt(int x, int y);
    const uint8_t* PixelAt(int x, int y) const;
    // Writes through the format's limits: RGB24 keeps alpha opaque.
    void Store(uint8_t* at, const Color& color) const;
    bool CheckReadable() const;

private:
    void RoundTripBlocks();

    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
    TextureFormat m_Format = TextureFormat::ARGB32;
    Engine::FilterMode m_FilterMode = Engine::FilterMode::Bilinear;
    TextureWrapMode m_WrapMode = TextureWrapMode::Repeat;
    bool m_Readable = true;
    bool m_HighQuality = false;
    uint32_t m_Version = 0;
};

} // namespace Engine
