/*
 * Evaluates a Catmull-Rom segment as a cubic polynomial and appends evenly spaced values of t to a
 * list. The four points are the only state, so sampling and then calling UpdateP3 in turn walks a
 * longer path.
 */
#include "framework/toolkits/curves/Catmull.h"

#include "framework/core/QBLog.h"

#include <cstdint>
#include <string>

namespace QBTools
{

using Engine::Vector3;

Catmull::Catmull(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
    : m_P0(p0), m_P1(p1), m_P2(p2), m_P3(p3)
{
}

// On one axis, from 0 by 1 to 4 gives P0 = -1 and P3 = 7.
Catmull::Catmull(const Vector3& from, const Vector3& almostBy, const Vector3& to)
    : m_P0(2.0f * from - almostBy), m_P1(from), m_P2(to), m_P3(2.0f * to - almostBy)
{
}

// The slope is (P2 - P0) / 2 at t = 0 and (P3 - P1) / 2 at t = 1, so segments chained by UpdateP3
// meet without a kink.
Vector3 Catmull::ComputeValue(float t) const
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * m_P1 + (m_P2 - m_P0) * t + (2.0f * m_P0 - 5.0f * m_P1 + 4.0f * m_P2 - m_P3) * t2 +
                   (3.0f * m_P1 - m_P0 - 3.0f * m_P2 + m_P3) * t3);
}

void Catmull::Sample(std::vector<Vector3>* points, int sampleAmount, bool pushLast) const
{
    if (!points)
    {
        QBLog::Log("Error", "Catmull.Sample() failed - List<Vector3> points is null");
        return;
    }
    if (sampleAmount <= 0)
    {
        QBLog::Log("Error",
                   "Catmull.Sample() failed - sampleAmount must be positive and non null to prevent division by zero "
                   "- sampleAmount: " +
                       std::to_string(sampleAmount));
        return;
    }
    const float step = 1.0f / static_cast<float>(sampleAmount);
    // Counted in 64 bits because the largest int plus one would overflow.
    const int64_t count = pushLast ? int64_t{sampleAmount} + 1 : sampleAmount;
    for (int64_t i = 0; i < count; ++i)
        points->push_back(ComputeValue(step * static_cast<float>(i)));
}

void Catmull::Sample(std::shared_ptr<std::vector<Vector3>>& points, int sampleAmount, bool pushLast) const
{
    if (!points) points = std::make_shared<std::vector<Vector3>>();
    Sample(points.get(), sampleAmount, pushLast);
}

void Catmull::UpdateP3(const Vector3& p3)
{
    // Each point is read before it is overwritten, so this order matters.
    m_P0 = m_P1;
    m_P1 = m_P2;
    m_P2 = m_P3;
    m_P3 = p3;
}

} // namespace QBTools
