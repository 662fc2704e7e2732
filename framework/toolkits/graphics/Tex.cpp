/*
 * Works on textures as arrays of colours, stored row by row, and builds new textures from the
 * results. Blending centres both images on a common canvas and adds two weighted terms per pixel.
 * Resizing walks the new image and samples the old one through a chosen interpolation function,
 * which reads pixels by way of At and so stays inside the image. Screenshots render one camera
 * into a temporary target, read it back and turn the result to suit the device orientation, then
 * restore the cameras.
 */
#include "framework/toolkits/graphics/Tex.h"

#include "engine/base/Mathf.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/QBLog.h"
#include "framework/util/Matht.h"

#include <algorithm>
#include <cmath>

namespace QBTools
{

namespace
{
using Engine::Color;

// The source colour at column i, row j, clamped into the image (an empty source gives clear).
Color At(int i, int j, int w, int h, const std::vector<Color>& src)
{
    // The product is taken in size_t so that large sides cannot overflow an int. An array shorter
    // than the stated size also gives s_Zero, which keeps the index below within bounds.
    if (w <= 0 || h <= 0 || src.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return Tex::s_Zero;
    i = std::clamp(i, 0, w - 1);
    j = std::clamp(j, 0, h - 1);
    return src[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
}

int Scaled(int side, float factor)
{
    // Rounds down: 5 pixels at 0.5 give 2. A small factor can give 0, which Resize then refuses.
    return Engine::Mathf::FloorToInt(static_cast<float>(side) * factor);
}
} // namespace

// Weights one term of a blend. BlendTextures calls it twice per pixel, with input being the source
// and then the destination, while src and dst stay the same in both calls.
Color Tex::ProcessColor(const Color& input, const Color& src, const Color& dst, EBlendFactor blend)
{
    switch (blend)
    {
    case EBlendFactor::Zero:
        return s_Zero;
    case EBlendFactor::One:
        return input;
    case EBlendFactor::SrcColor:
        return input * src;
    case EBlendFactor::InvSrcColor:
        return input * (s_One - src);
    case EBlendFactor::SrcAlpha:
        return input * src.a;
    case EBlendFactor::InvSrcAlpha:
        return input * (1 - src.a);
    case EBlendFactor::DestAlpha:
        return input * dst.a;
    case EBlendFactor::InvDestAlpha:
        return input * (1 - dst.a);
    case EBlendFactor::DestColor:
        return input * dst;
    case EBlendFactor::InvDestColor:
        return input * (s_One - dst);
    case EBlendFactor::SrcAlphaSat:
    {
        // With a source alpha of 0.8 over a destination alpha of 0.5, f is min(0.8, 0.5) = 0.5. It
        // scales the colour channels only; alpha passes through unchanged.
        const float f = std::min(src.a, 1 - dst.a);
        return Color(input.r * f, input.g * f, input.b * f, input.a);
    }
    }
    // Reached only by a value outside the cases above, which then acts like One.
    return input;
}

// Centres the texture on a canvas of the given size without scaling it: uncovered pixels keep
// s_Padding and overhanging ones are cut off.
std::vector<Color> Tex::GetPixels(const Texture& texture, int width, int height)
{
    std::vector<Color> canvas(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)),
                              s_Padding);
    if (!texture || width <= 0 || height <= 0) return canvas;
    const int w = texture->Width();
    const int h = texture->Height();
    const std::vector<Color> pixels = texture->GetPixels();
    // A pixel array that does not match the sides cannot be indexed by row and column, so the
    // canvas stays plain padding.
    if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return canvas;
    // Halves rounded down (toward minus infinity when the texture is larger than the canvas).
    const int x0 = static_cast<int>(std::floor((width - w) / 2.0));
    // A side of 2 on a canvas of 5 starts at floor(1.5) = 1. A side of 5 on a canvas of 2 starts
    // at floor(-1.5) = -2, so its pixels 2 and 3 are shown; integer division would give -1.
    const int y0 = static_cast<int>(std::floor((height - h) / 2.0));
    for (int j = 0; j < h; ++j)
    {
        const int y = y0 + j;
        if (y < 0 || y >= height) continue;
        for (int i = 0; i < w; ++i)
        {
            const int x = x0 + i;
            if (x < 0 || x >= width) continue;
            canvas[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                pixels[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
        }
    }
    return canvas;
}

Tex::Texture Tex::BlendTextures(const Texture& src, const Texture& dst)
{
    // Ordinary transparency: a source red of 0.8 with alpha 0.25 over a red of 0.4 gives 0.2 + 0.3
    // = 0.5.
    return BlendTextures(src, dst, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha);
}

Tex::Texture Tex::BlendTextures(const Texture& src, const Texture& dst, EBlendFactor srcFactor, EBlendFactor dstFactor)
{
    // With one input missing, the other is returned as the same texture, not a copy, so changing
    // the result changes that input too.
    if (!src) return dst;
    if (!dst) return src;
    // The larger of each side is used, so neither image is cropped.
    const int w = std::max(src->Width(), dst->Width());
    const int h = std::max(src->Height(), dst->Height());
    const std::vector<Color> s = GetPixels(src, w, h);
    const std::vector<Color> d = GetPixels(dst, w, h);
    std::vector<Color> out(s.size());
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = ProcessColor(s[k], s[k], d[k], srcFactor) + ProcessColor(d[k], s[k], d[k], dstFactor);
    auto result = Texture(Engine::New<Engine::Texture2D>(w, h, Engine::TextureFormat::ARGB32, false));
    result->SetPixels(out);
    result->Apply();
    return result;
}

void Tex::ConvertToGreyScale(const Texture& texture)
{
    // The texture is changed in place: its pixels are read, converted by the overload below and
    // written back.
    if (!texture) return;
    std::vector<Color> colors = texture->GetPixels();
    ConvertToGreyScale(colors);
    texture->SetPixels(colors);
}

void Tex::ConvertToGreyScale(std::vector<Color>& colors)
{
    for (Color& c : colors)
        c = Matht::ConvertToGreyScale(c);
}

Color Tex::WithoutInterpolation(float x, float y, int srcWidth, int srcHeight, const std::vector<Color>& src)
{
    return At(Engine::Mathf::FloorToInt(x), Engine::Mathf::FloorToInt(y), srcWidth, srcHeight, src);
}

Color Tex::LineareInterpolation(float x, float y, int srcWidth, int srcHeight, const std::vector<Color>& src)
{
    const int ix = Engine::Mathf::FloorToInt(x);
    const int iy = Engine::Mathf::FloorToInt(y);
    const float fx = x - static_cast<float>(ix);
    const int ix1 = std::min(ix + 1, srcWidth - 1);
    const int iy1 = std::min(iy + 1, srcHeight - 1);
    return At(ix, iy, srcWidth, srcHeight, src) * (1 - fx) + At(ix1, iy1, srcWidth, srcHeight, src) * fx;
}

Color Tex::BilineareInterpolation(float x, float y, int srcWidth, int srcHeight, const std::vector<Color>& src)
{
    const int ix = Engine::Mathf::FloorToInt(x);
    const int iy = Engine::Mathf::FloorToInt(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // At the last column or row the neighbour is the pixel itself: with a width of 4, x = 3.5
    // gives ix = 3 and ix1 = 3, so the edge colour holds.
    const int ix1 = std::min(ix + 1, srcWidth - 1);
    const int iy1 = std::min(iy + 1, srcHeight - 1);
    // The four weights add up to 1. With fx = 0.5 and fy = 0.25 they are 0.375, 0.375, 0.125 and
    // 0.125.
    return At(ix, iy, srcWidth, srcHeight, src) * ((1 - fx) * (1 - fy)) +
           At(ix1, iy, srcWidth, srcHeight, src) * (fx * (1 - fy)) +
           At(ix, iy1, srcWidth, srcHeight, src) * ((1 - fx) * fy) + At(ix1, iy1, srcWidth, srcHeight, src) * (fx * fy);
}

// On success the caller's handle is pointed at a new texture, while other handles to the old one
// still refer to the old size. On a refused size the handle stays as it was.
void Tex::Resize(Texture& texture, int width, int height, EInterpolation mode, Engine::TextureFormat format)
{
    if (!texture)
    {
        QBLog::LogRed("Error", "Tex.Resize - no texture");
        return;
    }
    // An unchanged size returns before format is looked at, so no conversion takes place.
    if (width == texture->Width() && height == texture->Height()) return;
    if (width < 1 || height < 1 || width > Engine::Texture2D::c_MaxSize || height > Engine::Texture2D::c_MaxSize)
    {
        QBLog::LogRed("Error", "Tex.Resize - " + std::to_string(width) + "x" + std::to_string(height) +
                                   " lies outside 1 to " + std::to_string(Engine::Texture2D::c_MaxSize) + " pixels");
        return;
    }
    const int sw = texture->Width();
    const int sh = texture->Height();
    const std::vector<Color> source = texture->GetPixels();
    // The sampler is picked once, before the loops; a mode other than the two named takes the
    // nearest lower pixel.
    const ColorInterpolation sample = mode == EInterpolation::Lineare     ? &LineareInterpolation
                                      : mode == EInterpolation::Bilineare ? &BilineareInterpolation
                                                                          : &WithoutInterpolation;
    std::vector<Color> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Old side over new side. Going from 4 to 8 columns gives 0.5, so column 5 samples x = 2.5;
    // going from 8 to 4 gives 2, so columns 0, 2, 4 and 6 are sampled and nothing is averaged over
    // the skipped ones.
    const float sx = static_cast<float>(sw) / static_cast<float>(width);
    const float sy = static_cast<float>(sh) / static_cast<float>(height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] =
                sample(sx * static_cast<float>(i), sy * static_cast<float>(j), sw, sh, source);
    auto resized = Texture(Engine::New<Engine::Texture2D>(width, height, format, false));
    resized->SetName(texture->Name());
    resized->SetPixels(out);
    resized->Apply();
    texture = std::move(resized);
}

void Tex::Resize(Texture& texture, int width, int height, EInterpolation mode)
{
    // A missing texture is ignored silently here, because its format could not be read; the
    // overload taking a format logs it.
    if (texture) Resize(texture, width, height, mode, texture->Format());
}

void Tex::Resize(Texture& texture, float fact, EInterpolation mode, Engine::TextureFormat format)
{
    Resize(texture, fact, fact, mode, format);
}

void Tex::Resize(Texture& texture, float fact, EInterpolation mode)
{
    // Two float factors select the overload that scales each side, not the one that takes pixel
    // sizes.
    Resize(texture, fact, fact, mode);
}

void Tex::Resize(Texture& texture, float widthFact, float heightFact, EInterpolation mode, Engine::TextureFormat format)
{
    // The sides cannot be read from a missing texture; the zeros merely lead to the overload that
    // logs the error, which tests the texture before the size.
    if (!texture) return Resize(texture, 0, 0, mode, format);
    Resize(texture, Scaled(texture->Width(), widthFact), Scaled(texture->Height(), heightFact), mode, format);
}

void Tex::Resize(Texture& texture, float widthFact, float heightFact, EInterpolation mode)
{
    if (!texture) return Resize(texture, 0, 0, mode);
    Resize(texture, widthFact, heightFact, mode, texture->Format());
}

// Returns a new texture of the camera's view, or null without a camera. The steps have a strict
// order: save the state, render, read back, turn, restore the cameras, and only then destroy the
// target.
Tex::Texture Tex::Screenshot(const Engine::Ptr<Engine::Camera>& camera, Engine::DeviceOrientation orientation)
{
    if (!camera)
    {
        QBLog::LogRed("Error", "Tex.Screenshot - no camera");
        return nullptr;
    }
    const int w = std::max(Engine::Screen::Width(), 1);
    const int h = std::max(Engine::Screen::Height(), 1);
    const Engine::Ptr<Engine::RenderTarget> previousTarget = camera->TargetTexture();
    auto target = Engine::Ptr<Engine::RenderTarget>(Engine::New<Engine::RenderTarget>(w, h, 24));

    // The list is held from before the switching off, since it is what tells which cameras to
    // switch on again.
    const std::vector<Engine::Ptr<Engine::Camera>> cameras = Engine::Camera::EnabledCameras();
    for (const auto& c : cameras)
        c->SetEnabled(false);
    // The camera may have been in the list just disabled, or disabled from the start.
    camera->SetEnabled(true);
    camera->SetTargetTexture(target);
    camera->Render();
    // ReadPixels is given no source, so the target has to be the active one before the read.
    Engine::RenderTarget::SetActive(target);

    auto shot = Texture(Engine::New<Engine::Texture2D>(w, h, Engine::TextureFormat::RGB24, false));
    shot->ReadPixels(Engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    shot->Apply();

    Texture turned = shot;
    if (orientation != Engine::DeviceOrientation::Portrait)
    {
        // A sideways turn swaps the sides: a 1080 by 1920 shot becomes 1920 by 1080.
        const bool sideways = orientation != Engine::DeviceOrientation::PortraitUpsideDown;
        turned = Texture(
            Engine::New<Engine::Texture2D>(sideways ? h : w, sideways ? w : h, Engine::TextureFormat::RGB24, false));
        const std::vector<Color> pixels = shot->GetPixels();
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
            {
                // For a shot of 1080 by 1920, pixel (0, 0) goes to (1079, 1919) upside down, to
                // (0, 1079) for LandscapeLeft, and to (1919, 0) for every remaining orientation.
                const Color& c = pixels[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
                if (orientation == Engine::DeviceOrientation::PortraitUpsideDown)
                    turned->SetPixel(w - 1 - i, h - 1 - j, c);
                else if (orientation == Engine::DeviceOrientation::LandscapeLeft)
                    turned->SetPixel(j, w - 1 - i, c);
                else
                    turned->SetPixel(h - 1 - j, i, c);
            }
        turned->Apply();
        // Only the turned copy is returned, so the upright one is destroyed. In portrait both
        // handles name the same texture, which is why this stays inside the branch.
        Engine::DestroyImmediate(shot);
    }

    // Disabling first and then enabling the recorded list gives this camera its earlier state
    // back: it comes on again only if it was on before the call.
    camera->SetEnabled(false);
    for (const auto& c : cameras)
        c->SetEnabled(true);
    // The camera and the active slot both let go of the temporary target before it is destroyed.
    camera->SetTargetTexture(previousTarget);
    Engine::RenderTarget::SetActive(nullptr);
    Engine::DestroyImmediate(target);
    return turned;
}

} // namespace QBTools
