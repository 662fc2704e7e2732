/*
 * Turns a screen size and the scaler's settings into screen pixels per canvas unit.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/base/Mathf.h"

#include <cmath>

namespace Engine
{

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const
{
    float scale = m_ScaleFactor;
    if (m_UiScaleMode == ScaleMode::ScaleWithScreenSize)
    {
        if (!(m_ReferenceResolution.x > 0) || !(m_ReferenceResolution.y > 0) || !(screenWidth > 0) ||
            !(screenHeight > 0))
            return 1.0f;
        const float logWidth = std::log2(screenWidth / m_ReferenceResolution.x);
        const float logHeight = std::log2(screenHeight / m_ReferenceResolution.y);
        // For a 1600x600 screen and an 800x600 reference the logarithms are 1 and 0; a match of
        // 0.5 gives 2^0.5, about 1.41.
        scale = std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(m_MatchWidthOrHeight)));
    }
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

} // namespace Engine
