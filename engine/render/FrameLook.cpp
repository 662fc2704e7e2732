/*
 * Reads a material into a small set of plain values, which Paint then joins with the colour and
 * clip box of a single draw.
 */
#include "engine/render/FrameLook.h"

#include "engine/render/Material.h"

namespace Engine
{

namespace
{
constexpr std::string_view c_AlphaTest = "_AlphaTest";
constexpr std::string_view c_GrayLevel = "_GrayLevel";
constexpr std::string_view c_Additive = "Particles/Additive";
} // namespace

FrameLook FrameLook::Of(const Material* material)
{
    FrameLook look;
    // Without a material the look keeps its default members.
    if (!material) return look;
    look.color = material->Color();
    if (material->HasProperty(c_AlphaTest)) look.alphaCut = material->GetFloat(c_AlphaTest);
    if (material->HasProperty(c_GrayLevel)) look.grayLevel = material->GetFloat(c_GrayLevel);
    // The match is on the exact shader name; a material without a shader is not additive.
    look.additive = material->Shader() && material->Shader()->Name() == c_Additive;
    return look;
}

RasterPaint FrameLook::Paint(const Color& drawn, const PixelBox& clip) const
{
    RasterPaint paint;
    paint.tint = Tint(drawn);
    paint.alphaCut = alphaCut;
    paint.grayLevel = grayLevel;
    paint.additive = additive;
    paint.clip = clip;
    return paint;
}

} // namespace Engine
