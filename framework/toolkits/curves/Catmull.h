#pragma once
// Catmull: one uniform Catmull-Rom segment through four points, running from P1 (t = 0) to P2 (t = 1) and bending
// as P0 and P3 ask. UpdateP3 slides the segment one point along a longer sequence.
//
//   auto seg = Engine::New<Catmull>(from, almostBy, to);   // a path from `from` to `to`
//   std::vector<Engine::Vector3> points;
//   seg->Sample(&points, 8, true);                          // 9 points, the last one at `to`

#include "engine/base/Vector3.h"
#include "framework/core/QBObject.h"

#include <memory>
#include <vector>

namespace QBTools
{

class Catmull : public QBObject
{
public:
    Catmull() = default;
    Catmull(const Engine::Vector3& p0, const Engine::Vector3& p1, const Engine::Vector3& p2, const Engine::Vector3& p3);
    // From `from` to `to`, bending as if it came from and went toward the reflections of `almostBy`
    // (P0 = 2 from - almostBy, P3 = 2 to - almostBy).
    Catmull(const Engine::Vector3& from, const Engine::Vector3& almostBy, const Engine::Vector3& to);

    // The point at t (0 gives P1, 1 gives P2).
    Engine::Vector3 ComputeValue(float t) const;
    // Appends the points at t = i / sampleAmount for i = 0 to sampleAmount - 1, and at t = 1 too when pushLast.
    // No list, or a sampleAmount of 0 or less, is refused with an "Error" line.
    void Sample(std::vector<Engine::Vector3>* points, int sampleAmount, bool pushLast) const;
    // The same into a shared list, made first when there is none.
    void Sample(std::shared_ptr<std::vector<Engine::Vector3>>& points, int sampleAmount, bool pushLast) const;
    // P0 takes P1, P1 takes P2, P2 takes P3 and P3 the new point.
    void UpdateP3(const Engine::Vector3& p3);

    const Engine::Vector3& P0() const { return m_P0; }
    void SetP0(const Engine::Vector3& p) { m_P0 = p; }
    const Engine::Vector3& P1() const { return m_P1; }
    void SetP1(const Engine::Vector3& p) { m_P1 = p; }
    const Engine::Vector3& P2() const { return m_P2; }
    void SetP2(const Engine::Vector3& p) { m_P2 = p; }
    const Engine::Vector3& P3() const { return m_P3; }
    void SetP3(const Engine::Vector3& p) { m_P3 = p; }

private:
    Engine::Vector3 m_P0;
    Engine::Vector3 m_P1;
    Engine::Vector3 m_P2;
    Engine::Vector3 m_P3;
};

} // namespace QBTools
