/*
 * Stretches a texture over a render target by computing each target pixel in turn, then applies
 * the target once after the last write.
 */
#include "engine/render/Graphics.h"

#include "engine/base/Mathf.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Console.h"

namespace Engine
{

void Graphics::Blit(const Ptr<Texture2D>& source, const Ptr<RenderTarget>& target)
{
    const Ptr<RenderTarget> into = target ? target : RenderTarget::Active();
    if (!source || !into)
    {
        Console::LogError(std::string("Graphics.Blit: no ") + (source ? "target" : "source"));
        return;
    }
    // An unreadable or empty source returns without an error line and leaves the target as it was.
    if (!source->IsReadable() || source->Width() <= 0 || source->Height() <= 0) return;
    const int w = into->Width();
    const int h = into->Height();
    const bool point = source->FilterMode() == FilterMode::Point;
    const auto sw = static_cast<float>(source->Width());
    const auto sh = static_cast<float>(source->Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Sampling at pixel centres keeps the stretch even: from 2 texels to 4 pixels, x = 1
            // gives u = 0.375 and texel 0, x = 2 gives u = 0.625 and texel 1.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            // A same-sized point copy reads each pixel exactly.
            into->SetPixel(x, y,
                           point ? source->GetPixel(Mathf::FloorToInt(u * sw), Mathf::FloorToInt(v * sh))
                                 : source->GetPixelBilinear(u, v));
        }
    into->Apply();
}

} // namespace Engine
