#include "framework/util/IntBufferedRandom.h"

#include "engine/base/Number.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QBTools
{

namespace
{

// The occurrence count of the i-th of n values (n >= 2) on the bell of AddGaussianValueRange.
int GaussianCount(int i, int n, int maxOccurenceCount, float centre)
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
    return Engine::Number::ToInt32((static_cast<double>(maxOccurenceCount) - 1.0) * w + 1.0);
}

} // namespace

void IntBufferedRandom::AddValueRange(int min, int max, int occurenceCount)
{
    if (occurenceCount <= 0 || max <= min) return;
    const int64_t total = (static_cast<int64_t>(max) - min) * occurenceCount;
    if (!Fits(SourceValues().size(), total, "AddValueRange")) return;
    for (int v = min; v < max; ++v)
        AddValue(v, occurenceCount, false);
}

void IntBufferedRandom::AddGaussianValueRange(int min, int max, int maxOccurenceCount, float gaussianCenter)
{
    const float centre = std::clamp(gaussianCenter, 0.1f, 0.9f);
    const int64_t width = static_cast<int64_t>(max) - min;
    if (width < 2)
    {
        AddValueRange(min, max, 1);
        return;
    }
    // Every value gets at least one occurrence, so a range wider than the bound is refused before any count is made.
    if (!Fits(SourceValues().size(), width, "AddGaussianValueRange")) return;
    const int n = static_cast<int>(width);
    int64_t total = 0;
    for (int i = 0; i < n; ++i)
        total += std::max(GaussianCount(i, n, maxOccurenceCount, centre), 0);
    if (!Fits(SourceValues().size(), total, "AddGaussianValueRange")) return;
    for (int i = 0; i < n; ++i)
        AddValue(min + i, GaussianCount(i, n, maxOccurenceCount, centre), false);
}

} // namespace QBTools
