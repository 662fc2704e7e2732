#pragma once
// Tex: texture operations on the processor: a screenshot of one camera turned to the device's orientation, blending
// two textures with blend factors, conversion to grey and resizing with three sampling modes. Colour arrays hold a
// texture's pixels row by row from the bottom row (index y x width + x).

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Texture2D.h"

#include <vector>

namespace QBTools
{

class Tex
{
public:
    using Texture = Engine::Ptr<Engine::Texture2D>;
    using Color = Engine::Color;

    // The factors, and the order, of the classic fixed-function blend state.
    QB_NESTED_ENUM(EBlendFactor, int, Zero = 0, One = 1, SrcColor = 2, InvSrcColor = 3, SrcAlpha = 4, InvSrcAlpha = 5,
                   DestAlpha = 6, InvDestAlpha = 7, DestColor = 8, InvDestColor = 9, SrcAlphaSat = 10)
    // "Lineare" blends towards the diagonal neighbour by the horizontal fraction only.
    QB_NESTED_ENUM(EInterpolation, int, None = 0, Lineare = 1, Bilineare = 2)
    using ColorInterpolation = Color (*)(float x, float y, int srcWitdh, int srcHeight,
                                         const std::vector<Color>& srcColors);

    static constexpr Color s_Zero = Color(0, 0, 0, 0);
    static constexpr Color s_One = Color(1, 1, 1, 1);
    // Transparent white: what a canvas holds around the texture.
    static constexpr Color s_Padding = Color(1, 1, 1, 0);

    // The camera alone, drawn into a screen-sized target and read back as an RGB24 texture turned to `orientation`
    // (landscape orientations swap the sides). The enabled cameras, the camera's target and the active target are
    // as they were afterwards.
    static Texture Screenshot(const Engine::Ptr<Engine::Camera>& camera, Engine::DeviceOrientation orientation);

    // `src` over `dst` with SrcAlpha and InvSrcAlpha. A missing texture gives the other one itself.
    static Texture BlendTextures(const Texture& src, const Texture& dst);
    // Every pixel ProcessColor(S, S, D, srcFactor) + ProcessColor(D, S, D, dstFactor), unclamped, on canvases of the
    // larger width and height; a new ARGB32 texture.
    static Texture BlendTextures(const Texture& src, const Texture& dst, EBlendFactor srcFactor,
                                 EBlendFactor dstFactor);
    // A width x height canvas of s_Padding with the texture's pixels centred in it (parts outside the canvas cut
    // off); all padding for a missing texture.
    static std::vector<Color> GetPixels(const Texture& texture, int width, int height);
    // `input` multiplied by the factor of `src` and `dst`.
    static Color ProcessColor(const Color& input, const Color& src, const Color& dst, EBlendFactor blend);

    // Greys the pixels (0.2125 r + 0.7154 g + 0.0721 b, alpha kept); the texture form leaves Apply to the caller.
    static void ConvertToGreyScale(const Texture& texture);
    static void ConvertToGreyScale(std::vector<Color>& colors);

    // Replaces `texture` by a width x height copy in `format` sampled as `mode` says; the same size changes nothing.
    // Sizes below 1 or past Texture2D::c_MaxSize, and a missing texture, are refused with an error line.
    static void Resize(Texture& texture, int width, int height, EInterpolation mode, Engine::TextureFormat format);
    static void Resize(Texture& texture, int width, int height, EInterpolation mode);
    // Sides times `fact` (or each side times its own factor), rounded down.
    static void Resize(Texture& texture, float fact, EInterpolation mode, Engine::TextureFormat format);
    static void Resize(Texture& texture, float fact, EInterpolation mode);
    static void Resize(Texture& texture, float widthFact, float heightFact, EInterpolation mode,
                       Engine::TextureFormat format);
    static void Resize(Texture& texture, float widthFact, float heightFact, EInterpolation mode);

    static Color WithoutInterpolation(float x, float y, int srcWidth, int srcHeight, const std::vector<Color>& src);
    static Color LineareInterpolation(float x, float y, int srcWidth, int srcHeight, const std::vector<Color>& src);
    static Color BilineareInterpolation(float x, float y, int srcWidth, int srcHeight, const std::vector<Color>& src);
};

} // namespace QBTools
