#include "framework/util/IntBufferedRandom.h"

#include "engine/base/Number.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QBTools
{

void IntBufferedRandom::AddValueRange(int min, int max, int occurenceCount)
{
    for (int v = min; v < max; ++v)
        AddValue(v, occurenceCount, false);
}

void IntBufferedRandom::AddGaussianValueRange(int min, int max, int maxOccurenceCount, float gaussianCenter)
{
    const float centre = std::clamp(gaussianCenter, 0.1f, 0.9f);
    const int64_t width = static_cast<int64_t>(max) - min;
    const int n = width > 0 ? static_cast<int>(std::min<int64_t>(width, INT32_MAX)) : 0;
    if (n < 2)
    {
        AddValueRange(min, max, 1);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        float x = static_cast<float>(i) / static_cast<float>(n - 1);
        float offset = 0.0f;
        if (x < centre)
            x /= centre;
        else
        {
            x = (x - centre) / (1.0f - centre);
            offset = 0.5f;
        }
        const double u = x >= 0.0f ? offset + 0.5f * std::min(x, 1.0f) : offset;
        // In double, so the value at the centre reaches exactly maxOccurenceCount.
        const double w = std::clamp(std::cos(2.0 * std::numbers::pi * u + std::numbers::pi) * 0.5 + 0.5, 0.0, 1.0);
        const int count = Engine::Number::ToInt32((static_cast<double>(maxOccurenceCount) - 1.0) * w + 1.0);
        AddValue(min + i, count, false);
    }
}

} // namespace QBTools
