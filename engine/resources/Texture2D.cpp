#include "engine/resources/Texture2D.h"

#include "engine/runtime/Console.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <climits>

namespace Engine
{

namespace
{

size_t ByteCount(int width, int height)
{
    return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

Texture2D::Texture2D(int width, int height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0)), m_Pixels(ByteCount(width, height), 0)
{
}

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba) : Texture2D(width, height)
{
    SetName(std::move(name));
    if (rgba.size() == m_Pixels.size())
        m_Pixels = std::move(rgba);
    else
        Console::LogError("Texture2D: " + std::to_string(rgba.size()) + " bytes given for a " +
                          std::to_string(m_Width) + "x" + std::to_string(m_Height) + " texture");
}

bool Texture2D::SetPixels(std::span<const uint8_t> rgba)
{
    if (rgba.size() != m_Pixels.size()) return false;
    std::copy(rgba.begin(), rgba.end(), m_Pixels.begin());
    return true;
}

ByteArray Texture2D::EncodeToPNG() const
{
    return EncodePNG(m_Width, m_Height, m_Pixels);
}

ByteArray Texture2D::EncodePNG(int width, int height, std::span<const uint8_t> rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() != ByteCount(width, height) || width > INT_MAX / 4) return ByteArray();
    std::vector<uint8_t> png;
    // stb reads the pixels without changing them; its interface is not const-correct.
    const int ok =
        stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, const_cast<uint8_t*>(rgba.data()), width * 4);
    if (!ok) return ByteArray();
    return ByteArray(std::move(png));
}

Ptr<Texture2D> Texture2D::Decode(std::string name, std::string_view bytes, std::string& error)
{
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
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels)
    {
        error = std::string("broken image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + ByteCount(width, height));
    stbi_image_free(pixels);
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
    Ptr<Texture2D> texture = Decode(std::move(file.name), file.bytes, error);
    if (!texture) Console::LogError("Resources.Load() failed - '" + file.path + "': " + error);
    return texture;
}

} // namespace Engine
