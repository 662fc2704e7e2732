/*
 * Casts rays at world-space shapes and finds how deeply two of them touch. Raycast and Touch pick
 * a routine by kind: Round is a segment with a radius, Box an oriented box, and Mesh is tested by
 * triangle for rays but by its bounding box for contacts. Ray directions must be unit vectors,
 * because the ray parameter is returned as the distance. UpdateBounds derives bounds from the
 * placement fields, and RayEntersBox is a cheaper test on plain minimum and maximum corners.
 */
#include "engine/physics/WorldShape.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{

namespace
{

// Squared lengths, determinants and direction components below this count as zero, which keeps
// them out of divisions. It is absolute, not relative to the shapes' size.
constexpr float c_Parallel = 1e-12f;

float Clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// Fraction along a -> b of the point of that segment closest to p.
float ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 ab = b - a;
    const float length2 = ab.SqrMagnitude();
    return length2 > 0.0f ? Clamp01(Vector3::Dot(p - a, ab) / length2) : 0.0f;
}

// The closest points of segments p1-q1 and p2-q2 (the classic clamped solution).
void ClosestBetweenSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                            Vector3& c2)
{
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.SqrMagnitude();
    const float e = d2.SqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= c_Parallel && e <= c_Parallel)
    {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= c_Parallel)
        t = Clamp01(f / e);
    else
    {
        const float c = Vector3::Dot(d1, r);
        if (e <= c_Parallel)
            s = Clamp01(-c / a);
        else
        {
            const float b = Vector3::Dot(d1, d2);
            const float denominator = a * e - b * b;
            // Solves for the endless lines, then clamps s to the first segment. Parallel lines
            // have no single answer, so s starts at 0 and t is fitted to it.
            s = denominator > c_Parallel ? Clamp01((b * f - c * e) / denominator) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the second segment it is pinned to that end, and s must be solved
            // again for the pinned point, or the pair would not be the closest.
            if (t < 0.0f)
            {
                t = 0.0f;
                s = Clamp01(-c / a);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Any unit vector, for touching shapes whose centres coincide.
Vector3 FallbackNormal(const Vector3& preferred)
{
    const Vector3 n = preferred.Normalized();
    return n.SqrMagnitude() > 0.5f ? n : Vector3::Up();
}

// Signed distance from p to a box (negative inside) and the box's outward direction there.
float SignedDistanceToBox(const Vector3& p, const WorldShape& box, Vector3& normal)
{
    const Vector3 rel = p - box.center;
    float q[3], d[3];
    for (int i = 0; i < 3; ++i)
    {
        q[i] = Vector3::Dot(rel, box.axes[i]);
        d[i] = std::fabs(q[i]) - box.half[i];
    }
    // Outside, the overshoots past the faces add up as a vector: for an axis-aligned box with
    // halves of 1, a point at (4, 5, 0) gives distance 5 and normal (0.6, 0.8, 0).
    if (d[0] > 0.0f || d[1] > 0.0f || d[2] > 0.0f)
    {
        Vector3 outside;
        for (int i = 0; i < 3; ++i)
            if (d[i] > 0.0f) outside += box.axes[i] * (q[i] < 0.0f ? -d[i] : d[i]);
        const float distance = outside.Magnitude();
        normal = distance > 0.0f ? outside / distance : box.axes[0];
        return distance;
    }
    // Inside, the largest d belongs to the nearest face, the shortest way out: (0.9, 0, 0) in the
    // same box gives -0.1 and the +x axis.
    int deepest = 0;
    for (int i = 1; i < 3; ++i)
        if (d[i] > d[deepest]) deepest = i;
    normal = box.axes[deepest] * (q[deepest] < 0.0f ? -1.0f : 1.0f);
    return d[deepest];
}

// The box form of a shape in contact tests: a mesh meets others by its world bounds.
WorldShape AsBox(const WorldShape& shape)
{
    if (shape.kind != WorldShape::Kind::Mesh) return shape;
    WorldShape box;
    box.kind = WorldShape::Kind::Box;
    box.center = shape.bounds.center;
    box.half = shape.bounds.extents;
    box.bounds = shape.bounds;
    return box;
}

bool RoundAgainstRound(const WorldShape& first, const WorldShape& second, float margin, ShapeContact& contact)
{
    Vector3 p1, p2;
    ClosestBetweenSegments(first.a, first.b, second.a, second.b, p1, p2);
    const Vector3 gap = p1 - p2;
    const float distance = gap.Magnitude();
    // Positive depth is overlap, negative a gap. A gap below the margin still counts: radii 1 and
    // 0.5 at distance 1.52 give -0.02, which passes with margin 0.05.
    contact.depth = first.radius + second.radius - distance;
    if (contact.depth <= -margin) return false;
    contact.normal = distance > 1e-7f ? gap / distance : FallbackNormal((first.a + first.b) - (second.a + second.b));
    contact.point = p2 + contact.normal * second.radius;
    return true;
}

bool RoundAgainstBox(const WorldShape& round, const WorldShape& box, float margin, ShapeContact& contact)
{
    // The signed distance to a convex box is convex along the segment: a golden-section search finds its minimum.
    const auto at = [&](float t) { return round.a + (round.b - round.a) * t; };
    Vector3 normal;
    float best = 0.0f;
    if ((round.b - round.a).SqrMagnitude() > 0.0f)
    {
        constexpr float c_Golden = 0.618034f;
        float lo = 0.0f, hi = 1.0f;
        float x1 = hi - c_Golden * (hi - lo), x2 = lo + c_Golden * (hi - lo);
        float f1 = SignedDistanceToBox(at(x1), box, normal), f2 = SignedDistanceToBox(at(x2), box, normal);
        // Each round keeps 0.618 of the interval and reuses one sample, because 0.618 squared is
        // about 1 - 0.618, so one new distance is enough.
        for (int i = 0; i < 40; ++i)
        {
            if (f1 < f2)
            {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - c_Golden * (hi - lo);
                f1 = SignedDistanceToBox(at(x1), box, normal);
            }
            else
            {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + c_Golden * (hi - lo);
                f2 = SignedDistanceToBox(at(x2), box, normal);
            }
        }
        best = (lo + hi) * 0.5f;
        // The ends, where the search cannot quite reach.
        for (const float end : {0.0f, 1.0f})
            if (SignedDistanceToBox(at(end), box, normal) < SignedDistanceToBox(at(best), box, normal)) best = end;
    }
    // The search left `normal` at its last sample, so distance and normal are taken again at the
    // chosen point.
    const Vector3 p = at(best);
    const float distance = SignedDistanceToBox(p, box, normal);
    // An axis point inside the box has a negative distance, so the depth exceeds the radius:
    // radius 0.5 and distance -0.2 give 0.7.
    contact.depth = round.radius - distance;
    if (contact.depth <= -margin) return false;
    contact.normal = normal;
    contact.point = p - normal * distance;
    return true;
}

// Half the extent of a box along a unit axis.
float Reach(const WorldShape& box, const Vector3& axis)
{
    return box.half.x * std::fabs(Vector3::Dot(box.axes[0], axis)) +
           box.half.y * std::fabs(Vector3::Dot(box.axes[1], axis)) +
           box.half.z * std::fabs(Vector3::Dot(box.axes[2], axis));
}

bool BoxAgainstBox(const WorldShape& first, const WorldShape& second, float margin, ShapeContact& contact)
{
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    const Vector3 between = first.center - second.center;
    float leastOverlap = std::numeric_limits<float>::infinity();
    Vector3 leastAxis = Vector3::Up();
    // False means the axis separates the boxes by the margin or more, which ends the whole test;
    // otherwise the axis of least overlap is remembered.
    const auto test = [&](const Vector3& candidate, float bias)
    {
        const float length = candidate.Magnitude();
        // Parallel edges have a cross product near zero, which gives no usable axis, so it is
        // passed over rather than divided by its length.
        if (length < 1e-6f) return true;
        const Vector3 axis = candidate / length;
        const float distance = Vector3::Dot(between, axis);
        const float overlap = Reach(first, axis) + Reach(second, axis) - std::fabs(distance);
        if (overlap <= -margin) return false;
        // Edge axes give way to face axes on near ties, so resting boxes push along their faces.
        if (overlap + bias < leastOverlap)
        {
            leastOverlap = overlap + bias;
            leastAxis = distance < 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(first.axes[i], 0.0f) || !test(second.axes[i], 0.0f)) return false;
    // The bias at work: a face overlap of 0.2 beats an edge overlap of 0.19995, which is scored as
    // 0.20005.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(first.axes[i], second.axes[j]), 1e-4f)) return false;
    // For aligned boxes with halves of 1, the first centred at y = 1.9 above the second at 0, the
    // normal is up, the depth 0.1 and the point's y is 1.9 - 1 + 0.1 = 1, the second's top.
    contact.normal = leastAxis;
    contact.depth = leastOverlap;
    // On the second's surface below the first's deepest face along the normal: an estimate, enough for reports.
    contact.point = first.center - leastAxis * Reach(first, leastAxis) + leastAxis * contact.depth;
    return true;
}

bool RaycastBox(const WorldShape& box, const Vector3& origin, const Vector3& direction, float maxDistance,
                ShapeHit& hit)
{
    const Vector3 rel = origin - box.center;
    float nearest = -std::numeric_limits<float>::infinity();
    float farthest = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 1.0f;
    // The ray is inside the box between its latest entry and earliest exit over the three pairs of
    // faces. From x = -5 towards +x at a centred box with halves of 1, it enters at 4, leaves at 6
    // and the normal is -x.
    for (int i = 0; i < 3; ++i)
    {
        const float o = Vector3::Dot(rel, box.axes[i]);
        const float d = Vector3::Dot(direction, box.axes[i]);
        const float h = box.half[i];
        if (std::fabs(d) < c_Parallel)
        {
            if (o < -h || o > h) return false;
            continue;
        }
        float t1 = (-h - o) / d;
        float t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > nearest)
        {
            nearest = t1;
            nearAxis = i;
            nearSign = d > 0.0f ? -1.0f : 1.0f;
        }
        farthest = std::min(farthest, t2);
        if (nearest > farthest) return false;
    }
    // Starting inside (or in a slab the ray runs along): the box is around the origin and is not hit.
    if (nearAxis < 0 || nearest < 0.0f || nearest > maxDistance) return false;
    hit.distance = nearest;
    hit.normal = box.axes[nearAxis] * nearSign;
    return true;
}

bool RaycastSphere(const Vector3& center, float radius, const Vector3& origin, const Vector3& direction,
                   float& distance)
{
    const Vector3 rel = origin - center;
    // A unit direction makes the quadratic's leading factor 1. A ball of radius 1 centred 5 ahead
    // gives b = -5, c = 24, discriminant 1 and t = 4.
    const float b = Vector3::Dot(rel, direction);
    const float c = rel.SqrMagnitude() - radius * radius;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    const float t = -b - std::sqrt(discriminant);
    // The smaller root is negative when the ball is behind the ray or around its origin; both
    // count as a miss.
    if (t < 0.0f) return false;
    distance = t;
    return true;
}

bool RaycastRound(const WorldShape& round, const Vector3& origin, const Vector3& direction, float maxDistance,
                  ShapeHit& hit)
{
    const float r = round.radius;
    const Vector3 onAxis = round.a + (round.b - round.a) * ClosestOnSegment(origin, round.a, round.b);
    // From outside, the nearest entry into either ball or the cylinder is on the capsule's
    // surface; from inside, one part's entry could lie within another part.
    if ((origin - onAxis).SqrMagnitude() < r * r) return false; // around the origin
    float best = std::numeric_limits<float>::infinity();
    float t = 0.0f;
    if (RaycastSphere(round.a, r, origin, direction, t)) best = t;
    if (RaycastSphere(round.b, r, origin, direction, t)) best = std::min(best, t);
    const Vector3 axis = round.b - round.a;
    const float length = axis.Magnitude();
    if (length > 0.0f)
    {
        // The cylinder between the caps.
        const Vector3 unit = axis / length;
        const Vector3 rel = origin - round.a;
        // Dropping the parts along the axis leaves a ray against a circle. A slanting ray's
        // dirSide is shorter than 1, so qa stays in the formula.
        const Vector3 relSide = rel - unit * Vector3::Dot(rel, unit);
        const Vector3 dirSide = direction - unit * Vector3::Dot(direction, unit);
        const float qa = dirSide.SqrMagnitude();
        if (qa > c_Parallel)
        {
            const float qb = Vector3::Dot(relSide, dirSide);
            const float qc = relSide.SqrMagnitude() - r * r;
            const float discriminant = qb * qb - qa * qc;
            if (discriminant >= 0.0f)
            {
                const float tc = (-qb - std::sqrt(discriminant)) / qa;
                // Crossings past the ends lie on the endless cylinder but not on the capsule;
                // there the balls decide.
                const float along = Vector3::Dot(rel + direction * tc, unit);
                if (tc >= 0.0f && along >= 0.0f && along <= length) best = std::min(best, tc);
            }
        }
    }
    // `best` stays infinite when nothing was met, even for a ray without a distance limit.
    if (std::isinf(best) || !(best <= maxDistance)) return false;
    const Vector3 point = origin + direction * best;
    const Vector3 nearest = round.a + axis * ClosestOnSegment(point, round.a, round.b);
    hit.distance = best;
    hit.normal = FallbackNormal(point - nearest);
    return true;
}

bool RaycastMesh(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
                 ShapeHit& hit)
{
    if (!shape.mesh) return false;
    const std::vector<Vector3>& vertices = shape.mesh->Vertices();
    const std::vector<int32_t>& triangles = shape.mesh->Triangles();
    // In the node's space the ray keeps its parameter: a point t along it is the world point t along the world ray.
    const Vector3 o = shape.toLocal.MultiplyPoint3x4(origin);
    // The length must stay as it is: in a node scaled by 2 it is 0.5, and normalizing it would
    // make t count local units.
    const Vector3 d = shape.toLocal.MultiplyVector(direction);
    float best = maxDistance;
    bool found = false;
    Vector3 bestNormal;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const auto i0 = static_cast<size_t>(triangles[i]);
        const auto i1 = static_cast<size_t>(triangles[i + 1]);
        const auto i2 = static_cast<size_t>(triangles[i + 2]);
        // A negative index becomes a huge unsigned value, so the upper check catches it too.
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) continue;
        const Vector3& v0 = vertices[i0];
        const Vector3 e1 = vertices[i1] - v0;
        const Vector3 e2 = vertices[i2] - v0;
        // Front faces only: clockwise seen from the ray (in a mirrored node, counter-clockwise).
        const Vector3 normal = Vector3::Cross(e1, e2);
        const float facing = Vector3::Dot(d, normal) * (shape.mirrored ? -1.0f : 1.0f);
        if (!(facing < 0.0f)) continue;
        const Vector3 p = Vector3::Cross(d, e2);
        const float determinant = Vector3::Dot(e1, p);
        if (std::fabs(determinant) < c_Parallel) continue;
        const float inverse = 1.0f / determinant;
        const Vector3 s = o - v0;
        // u and v weigh the second and third corners; the hit is inside when neither is negative
        // and their sum is at most 1.
        const float u = Vector3::Dot(s, p) * inverse;
        if (u < 0.0f || u > 1.0f) continue;
        const Vector3 q = Vector3::Cross(s, e1);
        const float v = Vector3::Dot(d, q) * inverse;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = Vector3::Dot(e2, q) * inverse;
        // `best` starts at maxDistance, so a hit exactly there still counts; among equal hits the
        // first triangle wins.
        if (t < 0.0f || t > best || (found && t == best)) continue;
        best = t;
        found = true;
        bestNormal = normal;
    }
    if (!found) return false;
    // Normals go to world space by the inverse transpose.
    Vector3 n = shape.toLocal.Transpose().MultiplyVector(bestNormal).Normalized();
    // The transform keeps the sign of Dot(d, normal), which is positive for the faces accepted in
    // a mirrored node, so their normals are turned here.
    if (Vector3::Dot(n, direction) > 0.0f) n = -n;
    hit.distance = best;
    hit.normal = n;
    return true;
}

} // namespace

namespace ShapeGeometry
{

// A miss leaves `hit` as it was.
bool Raycast(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance, ShapeHit& hit)
{
    switch (shape.kind)
    {
    case WorldShape::Kind::Box:
        return RaycastBox(shape, origin, direction, maxDistance, hit);
    case WorldShape::Kind::Round:
        return RaycastRound(shape, origin, direction, maxDistance, hit);
    case WorldShape::Kind::Mesh:
        return RaycastMesh(shape, origin, direction, maxDistance, hit);
    }
    return false;
}

bool Touch(const WorldShape& first, const WorldShape& second, float margin, ShapeContact& contact)
{
    const bool firstRound = first.kind == WorldShape::Kind::Round;
    const bool secondRound = second.kind == WorldShape::Kind::Round;
    if (firstRound && secondRound) return RoundAgainstRound(first, second, margin, contact);
    if (firstRound) return RoundAgainstBox(first, AsBox(second), margin, contact);
    if (secondRound)
    {
        // An upright box with halves of 1 at the origin and a ball of radius 0.5 at y = 1.4 give
        // depth 0.1 and a point at y = 1; after the turn the point is at 0.9, the ball's lowest,
        // and the normal is down.
        if (!RoundAgainstBox(second, AsBox(first), margin, contact)) return false;
        // Seen from the other side: the normal turns, the point moves to the round shape's surface.
        contact.point -= contact.normal * contact.depth;
        contact.normal = -contact.normal;
        return true;
    }
    return BoxAgainstBox(AsBox(first), AsBox(second), margin, contact);
}

// `inverse` holds 1 / direction per axis. Because `nearest` starts at 0, an origin inside the box
// passes with entry 0, whereas RaycastBox reports no hit from inside.
bool RayEntersBox(const Vector3& min, const Vector3& max, const Vector3& origin, const Vector3& inverse,
                  float maxDistance, float& entry)
{
    float nearest = 0.0f;
    float farthest = maxDistance;
    for (int i = 0; i < 3; ++i)
    {
        // An infinite inverse times a zero offset would be NaN, so a parallel axis is decided by
        // position alone.
        if (std::isinf(inverse[i]))
        {
            if (origin[i] < min[i] || origin[i] > max[i]) return false;
            continue;
        }
        float t1 = (min[i] - origin[i]) * inverse[i];
        float t2 = (max[i] - origin[i]) * inverse[i];
        if (t1 > t2) std::swap(t1, t2);
        nearest = std::max(nearest, t1);
        farthest = std::min(farthest, t2);
        if (nearest > farthest) return false;
    }
    entry = nearest;
    return true;
}

void UpdateBounds(WorldShape& shape)
{
    if (shape.kind == WorldShape::Kind::Round)
    {
        const Vector3 r(shape.radius, shape.radius, shape.radius);
        shape.bounds.SetMinMax(Vector3::Min(shape.a, shape.b) - r, Vector3::Max(shape.a, shape.b) + r);
        return;
    }
    Vector3 extents;
    // Absolute values make each axis widen the bounds whichever way it points: a cube with halves
    // of 1 turned 45 degrees about z gets extents (1.414, 1.414, 1).
    for (int i = 0; i < 3; ++i)
    {
        const Vector3& axis = shape.axes[i];
        extents += Vector3(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)) * shape.half[i];
    }
    shape.bounds.center = shape.center;
    shape.bounds.extents = extents;
}

} // namespace ShapeGeometry

} // namespace Engine
