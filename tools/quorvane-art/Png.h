#pragma once
// PNG encoding of a canvas through stb_image_write.

#include "tools/quorvane-art/Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuorvaneArt
{

// The canvas as PNG bytes: RGBA with transparency, or RGB when opaque is set (maps and strip pages).
std::string EncodePng(const Canvas& canvas, bool opaque);
// Raw 8-bit RGBA pixels, rows from the top, as PNG bytes.
std::string EncodeRgbaPng(const std::vector<uint8_t>& rgba, int width, int height);

} // namespace QuorvaneArt
