#include "tools/quorvane-art/Png.h"

#include <stb_image_write.h>

namespace QuorvaneArt
{

namespace
{

void Append(void* context, void* data, int size)
{
    if (size > 0) static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::string EncodePng(const Canvas& canvas, bool opaque)
{
    const std::vector<uint8_t> pixels = opaque ? canvas.Rgb8() : canvas.Rgba8();
    const int channels = opaque ? 3 : 4;
    std::string png;
    // The compression level and filter choice are stb's defaults, read only: the bytes depend on nothing else.
    stbi_write_png_to_func(&Append, &png, canvas.Width(), canvas.Height(), channels, pixels.data(),
                           canvas.Width() * channels);
    return png;
}

std::string EncodeRgbaPng(const std::vector<uint8_t>& rgba, int width, int height)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return {};
    std::string png;
    stbi_write_png_to_func(&Append, &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

} // namespace QuorvaneArt
