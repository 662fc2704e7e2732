#include "framework/util/QBLehmer.h"

#include "engine/runtime/Random.h"
#include "framework/core/QBLog.h"

#include <algorithm>
#include <cmath>

namespace QBTools
{

QBLehmer::QBLehmer()
{
    // The float range tops out at 2^31, one past the modulus, which still steps to a non-zero seed.
    m_Seed = static_cast<uint32_t>(std::clamp(Engine::Random::Range(1.0f, 2147483648.0f), 1.0f, 2147483648.0f));
}

int32_t QBLehmer::IntValue()
{
    m_Seed = Next(m_Seed);
    return static_cast<int32_t>(m_Seed);
}

float QBLehmer::FloatValue()
{
    m_Seed = Next(m_Seed);
    return ToFloat(m_Seed);
}

int32_t QBLehmer::Range(int32_t min, int32_t max)
{
    if (min >= max) return min;
    m_Seed = Next(m_Seed);
    const int64_t width = int64_t{max} - min;
    return static_cast<int32_t>(min + static_cast<int64_t>(m_Seed % static_cast<uint64_t>(width)));
}

float QBLehmer::Range(float min, float max)
{
    if (!(min < max)) return min;
    m_Seed = Next(m_Seed);
    return ToUnitRange(m_Seed, min, max);
}

void QBLehmer::SetSeed(int32_t seed)
{
    if (seed <= 0 || static_cast<uint32_t>(seed) == c_Mod)
    {
        QBLog::Log("Error", "Lehmer.Seed failed - 0 is a forbidden seed value!");
        return;
    }
    m_Seed = static_cast<uint32_t>(seed);
}

float QBLehmer::ToFloat(uint32_t value)
{
    return static_cast<float>(value) * (1.0f / 2147483648.0f);
}

float QBLehmer::ToUnitRange(uint32_t value, float min, float max)
{
    const float unit = std::fmod(ToFloat(value), 1.0f);
    if (min == 0.0f && max == 1.0f) return unit;
    // Other ranges scale the same uniform value; rounding may reach max, which the range excludes.
    const float result = min + (max - min) * unit;
    return result < max ? result : std::nextafter(max, min);
}

} // namespace QBTools
