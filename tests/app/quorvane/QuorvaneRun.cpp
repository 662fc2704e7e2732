/*
 * Decodes PNG files into RGBA bytes that tests can compare, and names the executable they start. A
 * failed read or decode gives an empty Picture, for which At answers 0 everywhere, so callers
 * check the size first.
 */
#include "tests/app/quorvane/QuorvaneRun.h"

#include "engine/io/FileSystem.h"

#include <stb/stb_image.h>

namespace QuorvaneTest
{

std::string QuorvaneExecutable()
{
    return QUORVANE_EXECUTABLE;
}

uint32_t Picture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Four bytes per pixel, row by row: at width 64, (0, 31) starts at byte 31 * 64 * 4 = 7936.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

Picture ReadPng(const std::string& path)
{
    Picture picture;
    const auto bytes = Engine::FileSystem::ReadFile(path);
    if (!bytes || bytes->size() > static_cast<size_t>(INT32_MAX)) return picture;
    int width = 0, height = 0, channels = 0;
    // The last argument forces four channels, whatever the file holds, which the size of the copy
    // below relies on.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                            static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (!pixels) return picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return picture;
}

} // namespace QuorvaneTest
