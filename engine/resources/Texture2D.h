#pragma once
// Engine::Texture2D: an image as 8-bit RGBA pixels, rows from the top row down, named after its file. Made from a
// .png or .jpg resource, from encoded bytes (Decode), or blank (then filled with SetPixels).
//
// Decoding refuses images wider or taller than c_MaxSize pixels, so a crafted header cannot ask for gigabytes.

#include "engine/base/Array.h"
#include "engine/resources/ResourceFile.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Texture2D : public Object
{
public:
    static constexpr int c_MaxSize = 8192;

    // A transparent black texture; sizes below 0 count as 0.
    Texture2D(int width, int height);
    // `rgba` must hold width x height x 4 bytes (checked: a wrong size leaves a transparent texture of that size).
    Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // width x height x 4 bytes, top row first.
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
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

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

} // namespace Engine
