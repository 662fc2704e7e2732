#pragma once
// Engine::FrameLook: what a material changes in how the frame renderer draws a renderer or a graphic: its "_Color"
// (multiplies the drawn colour), its "_AlphaTest" (texels whose alpha is at or below it are cut, the others drawn
// opaque), its "_GrayLevel"
// (0 colours to 1 grey) and additive blending for "Particles/Additive". No material: the shader defaults of
// "Sprites/Default" (white, nothing cut, colours, blended by alpha).

#include "engine/base/Color.h"
#include "engine/render/Rasterizer.h"

namespace Engine
{

class Material;

struct FrameLook
{
    Color color = Color::White();
    float alphaCut = -1.0f; // negative: nothing cut
    float grayLevel = 0.0f;
    bool additive = false;

    static FrameLook Of(const Material* material);
    // A drawn colour with the material's colour on it.
    Color Tint(const Color& drawn) const { return drawn * color; }
    // The paint of a drawing in `drawn` colour within `clip` (no texture yet).
    RasterPaint Paint(const Color& drawn, const PixelBox& clip) const;
};

} // namespace Engine
