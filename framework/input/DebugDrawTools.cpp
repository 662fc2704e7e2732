/*
 * Computes arrow and cross shapes and sends them out as single debug lines. The public arrow
 * overloads fill in a size of 1 where none is given and end in Arrow or WideArrow, directly or
 * through WithMargin, which first pulls the ends in. Both shapes take their geometry from
 * Direction and Side, and both finish with Head.
 */
#include "framework/input/DebugDrawTools.h"

#include "engine/render/DebugDraw.h"

#include <cmath>

namespace QBTools
{

namespace
{

using Engine::Vector3;

void Head(const Vector3& target, const Vector3& d, const Vector3& s, float size)
{
    // For an arrow along x to (5, 0, 0) with size 1, d is (1, 0, 0) and s is (0, 0, 1), so the two
    // strokes end at (4, 0, 1) and (4, 0, -1).
    Engine::DebugDraw::Line(target, target - (d - s) * size);
    Engine::DebugDraw::Line(target, target - (d + s) * size);
}

void Arrow(const Vector3& origin, const Vector3& target, float size)
{
    const Vector3 d = DebugDrawTools::Direction(origin, target);
    Engine::DebugDraw::Line(origin, target);
    Head(target, d, DebugDrawTools::Side(d), size);
}

void WideArrow(const Vector3& origin, const Vector3& target, float size)
{
    const Vector3 d = DebugDrawTools::Direction(origin, target);
    const Vector3 s = DebugDrawTools::Side(d);
    // Each shaft stops exactly at the outer end of a head stroke, so the outline joins up.
    Engine::DebugDraw::Line(origin - s * size, target - (d + s) * size);
    Engine::DebugDraw::Line(origin + s * size, target - (d - s) * size);
    Head(target, d, s, size);
}

// Draws an arrow whose ends move `margin` inward when it is longer than twice the margin.
void WithMargin(float margin, Vector3 origin, Vector3 target, float size,
                void (*draw)(const Vector3&, const Vector3&, float))
{
    // Taken before the ends move. With margin 1, a length of 3 shrinks to 1, while a length of 2
    // stays whole, as it would shrink to a point.
    const Vector3 d = DebugDrawTools::Direction(origin, target);
    if ((target - origin).SqrMagnitude() > 4 * margin * margin)
    {
        origin += d * margin;
        target -= d * margin;
    }
    draw(origin, target, size);
}

} // namespace

Vector3 DebugDrawTools::Direction(const Vector3& origin, const Vector3& target)
{
    const Vector3 delta = target - origin;
    const float length = delta.Magnitude();
    // The zero result avoids dividing by a tiny length. Side then returns zero too, and the head
    // collapses onto the target.
    return length < 0.00001f ? Vector3::Zero() : delta / length;
}

Vector3 DebugDrawTools::Side(const Vector3& direction)
{
    // The orthonormal frame of (d, up): up made perpendicular to d, then their cross product.
    if (direction.SqrMagnitude() == 0) return Vector3::Zero();
    // For d = (0.6, 0.8, 0) the dot product is 0.8, leaving (-0.48, 0.36, 0), which is
    // perpendicular to d.
    Vector3 up = Vector3::Up() - direction * Vector3::Dot(direction, Vector3::Up());
    // Along the up axis any perpendicular serves.
    if (up.SqrMagnitude() < 1e-12f) up = Vector3::Forward() - direction * Vector3::Dot(direction, Vector3::Forward());
    return Vector3::Cross(direction, up.Normalized()).Normalized();
}

void DebugDrawTools::DrawArrow(const Vector3& origin, const Vector3& target)
{
    Arrow(origin, target, 1);
}

void DebugDrawTools::DrawArrow(const Vector3& origin, const Vector3& target, float arrowSize)
{
    Arrow(origin, target, arrowSize);
}

void DebugDrawTools::DrawArrow(float margin, const Vector3& origin, const Vector3& target)
{
    DrawArrow(margin, origin, target, 1);
}

void DebugDrawTools::DrawArrow(float margin, const Vector3& origin, const Vector3& target, float arrowSize)
{
    WithMargin(margin, origin, target, arrowSize, &Arrow);
}

void DebugDrawTools::DrawWideArrow(const Vector3& origin, const Vector3& target)
{
    WideArrow(origin, target, 1);
}

void DebugDrawTools::DrawWideArrow(const Vector3& origin, const Vector3& target, float arrowSize)
{
    WideArrow(origin, target, arrowSize);
}

void DebugDrawTools::DrawWideArrow(float margin, const Vector3& origin, const Vector3& target)
{
    DrawWideArrow(margin, origin, target, 1);
}

void DebugDrawTools::DrawWideArrow(float margin, const Vector3& origin, const Vector3& target, float arrowSize)
{
    WithMargin(margin, origin, target, arrowSize, &WideArrow);
}

void DebugDrawTools::DrawCross(const Vector3& center, float radius, const Engine::Color& color)
{
    // The colour is not put back, so arrows drawn afterwards use it too.
    Engine::DebugDraw::SetColor(color);
    const float r = std::fabs(radius);
    Engine::DebugDraw::Line(center + Vector3(r, 0, 0), center - Vector3(r, 0, 0));
    Engine::DebugDraw::Line(center + Vector3(0, r, 0), center - Vector3(0, r, 0));
}

} // namespace QBTools
