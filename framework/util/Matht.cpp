// Sections, in the order of Matht.h: segments, circles and areas; interpolation and smoothing; angles and
// rotations; component operations; comparisons, numbers and ratings.

#include "framework/util/Matht.h"

#include "engine/base/Exception.h"
#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "engine/base/Quaternion.h"

#include <cmath>
#include <limits>
#include <utility>

namespace QBTools
{

using Engine::Color;
using Engine::Mathf;
using Engine::Vector2;
using Engine::Vector3;

namespace
{
constexpr float c_Deg2Rad = 0.017453292f;
constexpr float c_Rad2Deg = 57.29578f;
// Beyond this magnitude an angle is reduced with an exact remainder before the steps of 360, so that a huge angle
// (where adding 360 changes nothing) cannot loop for ever.
constexpr float c_ExactReductionAbove = 360.0f * 1024.0f;

// One axis of the bounding-box rejection of SegmentsIntersect.
bool OutsideOnAxis(float a1, float a2, float b3, float b4, float bDelta)
{
    // The first segment's ends come in either order and are sorted here. The second's are ordered
    // by the sign of bDelta, which is b3 - b4: when positive, b4 is the low end. Spans that only
    // touch are not outside.
    const float lo = a1 < a2 ? a1 : a2;
    const float hi = a1 < a2 ? a2 : a1;
    if (bDelta > 0.0f) return hi < b4 || b3 < lo;
    return hi < b3 || b4 < lo;
}
} // namespace

// --- Segments, circles and areas ---

Matht::EResult Matht::SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                        float p, float& x, float& y)
{
    // Cleared first, so results other than Intersect leave the point at (0, 0).
    x = 0.0f;
    y = 0.0f;
    const float ax = x2 - x1;
    // The second segment's deltas run from its end to its start, the opposite of ax and ay. The
    // signs in f, d and e depend on this.
    const float bx = x3 - x4;
    if (OutsideOnAxis(x1, x2, x3, x4, bx)) return EResult::DontIntersect;
    const float ay = y2 - y1;
    const float by = y3 - y4;
    if (OutsideOnAxis(y1, y2, y3, y4, by)) return EResult::DontIntersect;
    // d / f is the position of the crossing along the first segment and e / f along the second,
    // both from 0 to 1 on the segments. For (0,0)-(2,2) and (0,2)-(2,0), f is -8 and d and e are
    // -4, so both positions are 0.5 and the crossing is (1, 1).
    const float f = ay * bx - ax * by;
    const float d = (x1 - x3) * by - (y1 - y3) * bx;
    const float e = ax * (y1 - y3) - ay * (x1 - x3);
    // The range tests compare against f instead of dividing, so they must flip with its sign. An f
    // of exactly zero takes the else branch, where d and e must both be zero: parallel segments on
    // separate lines end as DontIntersect, and those on one line reach the Parallel test.
    if (f > 0.0f)
    {
        if (d < 0.0f || d > f || e < 0.0f || e > f) return EResult::DontIntersect;
    }
    else if (d > 0.0f || d < f || e > 0.0f || e < f)
        return EResult::DontIntersect;
    // Must stay ahead of the divisions. p has to be above zero for an f of zero to be caught here.
    if (Mathf::Abs(f) < p) return EResult::Parallel;
    x = x1 + d * ax / f;
    y = y1 + d * ay / f;
    return EResult::Intersect;
}

Matht::EResult Matht::SegmentsIntersect(const Vector2& seg1Start, const Vector2& seg1End, const Vector2& seg2Start,
                                        const Vector2& seg2End, float p, Vector2& intersect)
{
    return SegmentsIntersect(seg1Start.x, seg1Start.y, seg1End.x, seg1End.y, seg2Start.x, seg2Start.y, seg2End.x,
                             seg2End.y, p, intersect.x, intersect.y);
}

Matht::EResult Matht::SegmentsIntersectXY(const Vector3& seg1Start, const Vector3& seg1End, const Vector3& seg2Start,
                                          const Vector3& seg2End, float p, Vector3& intersect)
{
    float x = 0.0f;
    float y = 0.0f;
    const EResult r = SegmentsIntersect(seg1Start.x, seg1Start.y, seg1End.x, seg1End.y, seg2Start.x, seg2Start.y,
                                        seg2End.x, seg2End.y, p, x, y);
    // The axis outside the tested plane is set to 0, not interpolated along the segments. The XZ
    // and YZ forms do the same with their own missing axis.
    intersect = Vector3(x, y, 0.0f);
    return r;
}

Matht::EResult Matht::SegmentsIntersectXZ(const Vector3& seg1Start, const Vector3& seg1End, const Vector3& seg2Start,
                                          const Vector3& seg2End, float p, Vector3& intersect)
{
    float x = 0.0f;
    float z = 0.0f;
    const EResult r = SegmentsIntersect(seg1Start.x, seg1Start.z, seg1End.x, seg1End.z, seg2Start.x, seg2Start.z,
                                        seg2End.x, seg2End.z, p, x, z);
    intersect = Vector3(x, 0.0f, z);
    return r;
}

Matht::EResult Matht::SegmentsIntersectYZ(const Vector3& seg1Start, const Vector3& seg1End, const Vector3& seg2Start,
                                          const Vector3& seg2End, float p, Vector3& intersect)
{
    float y = 0.0f;
    float z = 0.0f;
    const EResult r = SegmentsIntersect(seg1Start.y, seg1Start.z, seg1End.y, seg1End.z, seg2Start.y, seg2Start.z,
                                        seg2End.y, seg2End.z, p, y, z);
    intersect = Vector3(0.0f, y, z);
    return r;
}

// Built from two flat tests, one on the XY projections and one on the XZ projections; YZ is not
// consulted. Each test supplies the coordinates of its own plane.
Matht::EResult Matht::SegmentsIntersect(const Vector3& seg1Start, const Vector3& seg1End, const Vector3& seg2Start,
                                        const Vector3& seg2End, float p, Vector3& intersect)
{
    Vector3 xy;
    Vector3 xz;
    const EResult rxy = SegmentsIntersectXY(seg1Start, seg1End, seg2Start, seg2End, p, xy);
    const EResult rxz = SegmentsIntersectXZ(seg1Start, seg1End, seg2Start, seg2End, p, xz);
    switch (rxy)
    {
    // Segments that lie along one line when seen in XY cannot be told apart there, so the XZ
    // answer is taken whole, including its y of 0.
    case EResult::Parallel:
        intersect = xz;
        return rxz;
    case EResult::Intersect:
        intersect = rxz == EResult::Intersect ? Vector3(xy.x, xy.y, xz.z) : xy;
        return EResult::Intersect;
    case EResult::DontIntersect:
        break;
    }
    if (rxz == EResult::Parallel)
    {
        intersect = xy;
        return EResult::DontIntersect;
    }
    intersect = xz;
    return rxz;
}

bool Matht::CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2)
{
    float dx, dy, dr, d, delta;
    return CircleSegmentIntersect(cx, cy, r, x1, y1, x2, y2, dx, dy, dr, d, delta);
}

// Tests the endless line through the two points, not just the stretch between them. Coordinates
// are taken relative to the centre; dr is the squared length, d the cross product of the two ends,
// and delta the discriminant: negative for a miss, zero for a tangent, positive for two crossings.
bool Matht::CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2, float& dx,
                                   float& dy, float& dr, float& d, float& delta)
{
    dx = (x2 - cx) - (x1 - cx);
    dy = (y2 - cy) - (y1 - cy);
    dr = dx * dx + dy * dy;
    d = (x1 - cx) * (y2 - cy) - (y1 - cy) * (x2 - cx);
    delta = r * r * dr - d * d;
    return delta >= 0.0f;
}

// Both points lie on the endless line and may fall beyond the segment's ends. The ends must
// differ, because dr is the divisor. For a unit circle at the origin and (-2,0)-(2,0), dr is 16, d
// is 0 and delta is 16, which gives (1, 0) and (-1, 0). A tangent yields the same point twice.
bool Matht::CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2, float& i1x,
                                   float& i1y, float& i2x, float& i2y)
{
    float dx, dy, dr, d, delta;
    if (!CircleSegmentIntersect(cx, cy, r, x1, y1, x2, y2, dx, dy, dr, d, delta))
    {
        i1x = i1y = i2x = i2y = 0.0f;
        return false;
    }
    // A dy of zero counts as positive. With a sign of 0 the root term would vanish for horizontal
    // lines and both points would fall together.
    const float s = dy >= 0.0f ? 1.0f : -1.0f;
    const float root = Mathf::Sqrt(delta);
    const float absDy = Mathf::Abs(dy);
    i1x = cx + (d * dy + s * dx * root) / dr;
    i1y = cy + (-d * dx + absDy * root) / dr;
    i2x = cx + (d * dy - s * dx * root) / dr;
    i2y = cy + (-d * dx - absDy * root) / dr;
    return true;
}

bool Matht::CircleSegmentIntersect(const Vector2& center, float radius, const Vector2& segStart, const Vector2& segEnd)
{
    return CircleSegmentIntersect(center.x, center.y, radius, segStart.x, segStart.y, segEnd.x, segEnd.y);
}

bool Matht::CircleSegmentIntersect(const Vector2& center, float radius, const Vector2& segStart, const Vector2& segEnd,
                                   Vector2& inter1, Vector2& inter2)
{
    return CircleSegmentIntersect(center.x, center.y, radius, segStart.x, segStart.y, segEnd.x, segEnd.y, inter1.x,
                                  inter1.y, inter2.x, inter2.y);
}

bool Matht::CircleSegmentIntersectXZ(const Vector3& center, float radius, const Vector3& segStart,
                                     const Vector3& segEnd)
{
    return CircleSegmentIntersect(center.x, center.z, radius, segStart.x, segStart.z, segEnd.x, segEnd.z);
}

bool Matht::CircleSegmentIntersectXZ(const Vector3& center, float radius, const Vector3& segStart,
                                     const Vector3& segEnd, Vector3& inter1, Vector3& inter2)
{
    float i1x, i1z, i2x, i2z;
    const bool hit = CircleSegmentIntersect(center.x, center.z, radius, segStart.x, segStart.z, segEnd.x, segEnd.z, i1x,
                                            i1z, i2x, i2z);
    // These are zero on a miss, since the flat overload clears its outputs before returning false.
    inter1 = Vector3(i1x, 0.0f, i1z);
    inter2 = Vector3(i2x, 0.0f, i2z);
    return hit;
}

bool Matht::CircleSegmentIntersectXY(const Vector3& center, float radius, const Vector3& segStart,
                                     const Vector3& segEnd)
{
    return CircleSegmentIntersect(center.x, center.y, radius, segStart.x, segStart.y, segEnd.x, segEnd.y);
}

bool Matht::CircleSegmentIntersectXY(const Vector3& center, float radius, const Vector3& segStart,
                                     const Vector3& segEnd, Vector3& inter1, Vector3& inter2)
{
    float i1x, i1y, i2x, i2y;
    const bool hit = CircleSegmentIntersect(center.x, center.y, radius, segStart.x, segStart.y, segEnd.x, segEnd.y, i1x,
                                            i1y, i2x, i2y);
    inter1 = Vector3(i1x, i1y, 0.0f);
    inter2 = Vector3(i2x, i2y, 0.0f);
    return hit;
}

// p is a corner and q and r are its two neighbours. The point is written as p + u * (q - p) + v *
// (r - p) and lies inside when u and v are both in [0, 1], edges included. With p (0,0), q (4,0),
// r (0,2) and point (1,1), det is 8, u is 0.25 and v is 0.5.
bool Matht::ParallelogramContainsPoint(float px, float py, float qx, float qy, float rx, float ry, float ax, float ay)
{
    const float det = Determinant(qx - px, qy - py, rx - px, ry - py);
    const float u = Determinant(ax - px, ay - py, rx - px, ry - py) / det;
    const float v = Determinant(qx - px, qy - py, ax - px, ay - py) / det;
    // A flat parallelogram has a det of zero, so u and v become infinite or NaN and these
    // comparisons answer false.
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

bool Matht::ParallelogramContainsPoint(const Vector2& p, const Vector2& q, const Vector2& r, const Vector2& a)
{
    return ParallelogramContainsPoint(p.x, p.y, q.x, q.y, r.x, r.y, a.x, a.y);
}

bool Matht::ParallelogramContainsPointXZ(const Vector3& p, const Vector3& q, const Vector3& r, const Vector3& a)
{
    return ParallelogramContainsPoint(p.x, p.z, q.x, q.z, r.x, r.z, a.x, a.z);
}

bool Matht::ParallelogramContainsPointXY(const Vector3& p, const Vector3& q, const Vector3& r, const Vector3& a)
{
    return ParallelogramContainsPoint(p.x, p.y, q.x, q.y, r.x, r.y, a.x, a.y);
}

// For each edge, multiplies the side on which the point lies by the side of the opposite vertex.
// The product is not negative when both are on the same side, so clockwise and counter-clockwise
// triangles work alike and a point on an edge counts as inside.
bool Matht::IsInTriangle(const Vector2& point, const Vector2& vertexA, const Vector2& vertexB, const Vector2& vertexC)
{
    const float s1 =
        Determinant(vertexB - vertexA, point - vertexA) * Determinant(vertexB - vertexA, vertexC - vertexA);
    const float s2 =
        Determinant(vertexA - vertexC, point - vertexC) * Determinant(vertexA - vertexC, vertexB - vertexC);
    const float s3 =
        Determinant(vertexB - vertexC, point - vertexC) * Determinant(vertexB - vertexC, vertexA - vertexC);
    // All three products are zero when the vertices lie on one line, and such a triangle contains
    // nothing. A point on a corner of a real triangle still leaves one product positive.
    if (s1 == 0.0f && s2 == 0.0f && s3 == 0.0f) return false;
    return s1 >= 0.0f && s2 >= 0.0f && s3 >= 0.0f;
}

// Returns a signed number, not a flag: positive on the left of the direction a to b with y
// pointing up, negative on the right, zero on the line. For a (0,0), b (1,0) and p (0,1) it is 1.
// Its size is twice the area of the triangle a, b, p.
float Matht::IsInLeftSide(const Vector2& a, const Vector2& b, const Vector2& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool Matht::IsBetween(const Vector3& v, const Vector3& c1, const Vector3& c2, float p)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        const float value = v[axis] - p;
        // The two corners may be given in any order, even mixed from axis to axis.
        const float lo = Mathf::Min(c1[axis], c2[axis]);
        const float hi = Mathf::Max(c1[axis], c2[axis]);
        // Written as a negation so that a NaN component is rejected too.
        if (!(value >= lo && value <= hi)) return false;
    }
    return true;
}

// Pulls an outside point towards the centre of the area until it meets the border; an inside point
// comes back unchanged. With a centre of (0,0), width 4 and height 2, (8,2) first becomes (4,1) on
// the top edge, is still too wide, and ends as (2, 0.5).
Vector2 Matht::ClipToRect(const Vector2& point, const Engine::Rect& area)
{
    const Vector2 center = area.Center();
    float x = point.x;
    float y = point.y;
    if (y < area.YMin() || y > area.YMin() + area.height)
    {
        const float c = y >= area.YMin() ? 1.0f : -1.0f;
        // Uses the old y, so x must be moved before y is overwritten. Being outside the vertical
        // range keeps y away from the centre, so the divisor is not zero; c cancels its sign below
        // the area.
        x = center.x + area.height / 2.0f * (x - center.x) / (y - center.y) * c;
        y = c == -1.0f ? area.YMin() : area.YMin() + area.height;
    }
    if (x < area.XMin() || x > area.XMin() + area.width)
    {
        // Starts from the point as already moved by the vertical step, which lies on the same ray
        // from the centre, so the direction is kept.
        const float c = x >= area.XMin() ? 1.0f : -1.0f;
        return {c == -1.0f ? area.XMin() : area.XMin() + area.width,
                center.y + area.width / 2.0f * (y - center.y) / (x - center.x) * c};
    }
    return {x, y};
}

// Drops the point onto the segment's line and clamps to the ends. For (0,0,0)-(4,0,0) and point
// (1,3,0), ratio is 4 / 16 = 0.25, the projection is (1,0,0) and the result is 9. inSeg is true
// only when no clamping was needed; a ratio of exactly 0 or 1 still counts.
float Matht::GetSqrDistance(const Vector3& segStart, const Vector3& segEnd, const Vector3& point, bool& inSeg,
                            float& ratio, Vector3& projection)
{
    inSeg = false;
    const Vector3 segment = segEnd - segStart;
    // Despite its name this is the squared length, which is what the ratio needs as divisor.
    const float length = segment.SqrMagnitude();
    // Start and end practically coincide, so the division is avoided and the segment is treated as
    // its start point, with inSeg left false.
    if (length < Mathf::Epsilon)
    {
        ratio = 0.0f;
        projection = segStart;
        return (point - segStart).SqrMagnitude();
    }
    ratio = Vector3::Dot(segment, point - segStart) / length;
    if (ratio < 0.0f)
    {
        ratio = 0.0f;
        projection = segStart;
        return (point - segStart).SqrMagnitude();
    }
    if (ratio > 1.0f)
    {
        ratio = 1.0f;
        projection = segEnd;
        return (point - segEnd).SqrMagnitude();
    }
    inSeg = true;
    projection = segStart + segment * ratio;
    return (point - projection).SqrMagnitude();
}

float Matht::GetDistance(const Vector3& segStart, const Vector3& segEnd, const Vector3& point, bool& inSeg,
                         float& ratio, Vector3& projection)
{
    // The outputs are those of the squared form; only the returned distance gets the root.
    return Mathf::Sqrt(GetSqrDistance(segStart, segEnd, point, inSeg, ratio, projection));
}

float Matht::SquareDist(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return dx * dx + dy * dy;
}

float Matht::SquareDistXY(const Vector3& from, const Vector3& to)
{
    return SquareDist(from.x, from.y, to.x, to.y);
}

float Matht::SquareDistXZ(const Vector3& from, const Vector3& to)
{
    return SquareDist(from.x, from.z, to.x, to.z);
}

bool Matht::AreNearXY(const Vector3& a, const Vector3& b, float minSqrDist)
{
    // The limit is a squared distance and is exclusive: pass 4 for points less than 2 apart.
    return SquareDistXY(a, b) < minSqrDist;
}

bool Matht::AreNearXZ(const Vector3& a, const Vector3& b, float minSqrDist)
{
    return SquareDistXZ(a, b) < minSqrDist;
}

float Matht::AngleBetweenSegments(const Vector3& seg1Start, const Vector3& seg1End, const Vector3& seg2Start,
                                  const Vector3& seg2End)
{
    // Only the directions from start to end count, not where the segments lie; swapping the ends
    // of one of them changes the angle.
    return Vector3::Angle(seg1End - seg1Start, seg2End - seg2Start);
}

// Finds a and b of y = a * x + b. (1,3) and (3,7) give a = 2 and b = 1. The points need different
// x values, as a vertical line has no such form.
void Matht::GetLineEquationCoef(const Vector2& pointA, const Vector2& pointB, float& a, float& b)
{
    a = (pointB.y - pointA.y) / (pointB.x - pointA.x);
    b = pointA.y - pointA.x * a;
}

// --- Interpolation and smoothing ---

float Matht::GetMu(float min, float max, float f, float epsilon, float subEpsilonMu)
{
    // A range too narrow to divide by gives the caller's fallback. Otherwise the result is not
    // clamped: 25 in [10, 20] gives 1.5.
    if (Mathf::Abs(max - min) <= epsilon) return subEpsilonMu;
    return (f - min) / (max - min);
}

float Matht::ComputeSubT(float t, float offset, float scale)
{
    // Progress within a window of a longer timeline that starts at offset and lasts scale: 0
    // before it, 1 after it. With offset 0.25 and scale 0.5, a t of 0.5 gives 0.5. scale must not
    // be zero.
    return Mathf::Clamp01((t - offset) / scale);
}

float Matht::LinearInterpolation01(float inValue, float outMin, float outMax)
{
    // Not clamped: an inValue outside [0, 1] goes past outMin or outMax on the same line. The
    // clamped counterpart is Lerp.
    return outMin + inValue * (outMax - outMin);
}

Vector2 Matht::LinearInterpolation01(const Vector2& inValue, const Vector2& outMin, const Vector2& outMax)
{
    return {LinearInterpolation01(inValue.x, outMin.x, outMax.x), LinearInterpolation01(inValue.y, outMin.y, outMax.y)};
}

Vector3 Matht::LinearInterpolation01(const Vector3& inValue, const Vector3& outMin, const Vector3& outMax)
{
    return {LinearInterpolation01(inValue.x, outMin.x, outMax.x), LinearInterpolation01(inValue.y, outMin.y, outMax.y),
            LinearInterpolation01(inValue.z, outMin.z, outMax.z)};
}

float Matht::LinearInterpolation(float inValue, float inMin, float inMax)
{
    // The inverse of LinearInterpolation01: gives the position of inValue within the input range,
    // unclamped. Unlike GetMu it has no fallback, so inMin and inMax must differ.
    return (inValue - inMin) / (inMax - inMin);
}

Vector2 Matht::LinearInterpolation(const Vector2& inValue, const Vector2& inMin, const Vector2& inMax)
{
    return {LinearInterpolation(inValue.x, inMin.x, inMax.x), LinearInterpolation(inValue.y, inMin.y, inMax.y)};
}

Vector3 Matht::LinearInterpolation(const Vector3& inValue, const Vector3& inMin, const Vector3& inMax)
{
    return {LinearInterpolation(inValue.x, inMin.x, inMax.x), LinearInterpolation(inValue.y, inMin.y, inMax.y),
            LinearInterpolation(inValue.z, inMin.z, inMax.z)};
}

float Matht::LinearInterpolation(float inValue, float inMin, float inMax, float outMin, float outMax)
{
    // Maps one range onto another in a single step: 5 in [0, 10] onto [100, 200] gives 150. Values
    // outside the input range extrapolate, and either range may run downwards, but inMin and inMax
    // must differ.
    return outMin + (inValue - inMin) * (outMax - outMin) / (inMax - inMin);
}

Vector2 Matht::LinearInterpolation(const Vector2& inValue, const Vector2& inMin, const Vector2& inMax,
                                   const Vector2& outMin, const Vector2& outMax)
{
    return {LinearInterpolation(inValue.x, inMin.x, inMax.x, outMin.x, outMax.x),
            LinearInterpolation(inValue.y, inMin.y, inMax.y, outMin.y, outMax.y)};
}

Vector3 Matht::LinearInterpolation(const Vector3& inValue, const Vector3& inMin, const Vector3& inMax,
                                   const Vector3& outMin, const Vector3& outMax)
{
    return {LinearInterpolation(inValue.x, inMin.x, inMax.x, outMin.x, outMax.x),
            LinearInterpolation(inValue.y, inMin.y, inMax.y, outMin.y, outMax.y),
            LinearInterpolation(inValue.z, inMin.z, inMax.z, outMin.z, outMax.z)};
}

Vector3 Matht::LinearInterpolation01XY(const Vector3& inValue, const Vector3& outMin, const Vector3& outMax)
{
    // z is taken from inValue as it stands. The other XY forms do likewise, and the XZ forms pass
    // y through.
    return {LinearInterpolation01(inValue.x, outMin.x, outMax.x), LinearInterpolation01(inValue.y, outMin.y, outMax.y),
            inValue.z};
}

Vector3 Matht::LinearInterpolationXY(const Vector3& inValue, const Vector3& inMin, const Vector3& inMax)
{
    return {LinearInterpolation(inValue.x, inMin.x, inMax.x), LinearInterpolation(inValue.y, inMin.y, inMax.y),
            inValue.z};
}

Vector3 Matht::LinearInterpolationXY(const Vector3& inValue, const Vector3& inMin, const Vector3& inMax,
                                     const Vector3& outMin, const Vector3& outMax)
{
    return {LinearInterpolation(inValue.x, inMin.x, inMax.x, outMin.x, outMax.x),
            LinearInterpolation(inValue.y, inMin.y, inMax.y, outMin.y, outMax.y), inValue.z};
}

Vector3 Matht::LinearInterpolation01XZ(const Vector3& inValue, const Vector3& outMin, const Vector3& outMax)
{
    return {LinearInterpolation01(inValue.x, outMin.x, outMax.x), inValue.y,
            LinearInterpolation01(inValue.z, outMin.z, outMax.z)};
}

Vector3 Matht::LinearInterpolationXZ(const Vector3& inValue, const Vector3& inMin, const Vector3& inMax)
{
    return {LinearInterpolation(inValue.x, inMin.x, inMax.x), inValue.y,
            LinearInterpolation(inValue.z, inMin.z, inMax.z)};
}

Vector3 Matht::LinearInterpolationXZ(const Vector3& inValue, const Vector3& inMin, const Vector3& inMax,
                                     const Vector3& outMin, const Vector3& outMax)
{
    return {LinearInterpolation(inValue.x, inMin.x, inMax.x, outMin.x, outMax.x), inValue.y,
            LinearInterpolation(inValue.z, inMin.z, inMax.z, outMin.z, outMax.z)};
}

Color Matht::LinearInterpolation(const Color& inValue, float outMin, float outMax)
{
    // Each channel is itself the position between outMin and outMax, so this follows the 01 form
    // although its name lacks the suffix. A channel of 0.5 mapped onto 0.2 and 0.6 becomes 0.4.
    return {LinearInterpolation01(inValue.r, outMin, outMax), LinearInterpolation01(inValue.g, outMin, outMax),
            LinearInterpolation01(inValue.b, outMin, outMax), LinearInterpolation01(inValue.a, outMin, outMax)};
}

Color Matht::LinearInterpolationRGB(const Color& inValue, float outMin, float outMax)
{
    // Alpha is kept out of the mapping, so recolouring does not change transparency.
    return {LinearInterpolation01(inValue.r, outMin, outMax), LinearInterpolation01(inValue.g, outMin, outMax),
            LinearInterpolation01(inValue.b, outMin, outMax), inValue.a};
}

Color Matht::LinearInterpolation(const Color& inValue, const Color& outMin, const Color& outMax)
{
    return {LinearInterpolation01(inValue.r, outMin.r, outMax.r), LinearInterpolation01(inValue.g, outMin.g, outMax.g),
            LinearInterpolation01(inValue.b, outMin.b, outMax.b), LinearInterpolation01(inValue.a, outMin.a, outMax.a)};
}

Color Matht::LinearInterpolationRGB(const Color& inValue, const Color& outMin, const Color& outMax)
{
    return {LinearInterpolation01(inValue.r, outMin.r, outMax.r), LinearInterpolation01(inValue.g, outMin.g, outMax.g),
            LinearInterpolation01(inValue.b, outMin.b, outMax.b), inValue.a};
}

Vector2 Matht::Lerp(const Vector2& from, const Vector2& to, float f)
{
    // The clamp keeps the result between the two ends, where LinearInterpolation01 would run past
    // them.
    const float t = Mathf::Clamp01(f);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

Vector3 Matht::Lerp(const Vector3& from, const Vector3& to, float f)
{
    const float t = Mathf::Clamp01(f);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

// A cubic curve from y1 (mu 0) to y2 (mu 1); y0 and y3 only bend it. For 0, 1, 2, 3 and mu 0.5 the
// coefficients are 2, -3 and 2, and the result is 1.5. mu is not clamped.
float Matht::Cerp(float y0, float y1, float y2, float y3, float mu)
{
    const float a0 = y3 - y2 - y0 + y1;
    const float a1 = y0 - y1 - a0;
    const float a2 = y2 - y0;
    const float mu2 = mu * mu;
    return a0 * mu * mu2 + a1 * mu2 + a2 * mu + y1;
}

float Matht::SmoothValue(float currentValue, float wantedValue, float smoothCoef)
{
    // Covers a fixed share of the remaining gap on each call: from 0 to 100 with 0.5 it gives 50,
    // then 75 when fed back. The speed thus depends on how often it is called.
    return currentValue + (wantedValue - currentValue) * smoothCoef;
}

float Matht::SmoothAngle(float startAngle, float angleToReach, float smoothCoef)
{
    // Takes the shorter way round. From 350 to 10, d is -340, so d + 360 = 20 is chosen; with a
    // coefficient of 0.5 the sum is 360, which is brought back to 0. Only one turn either way is
    // tried, so the inputs should be less than a full turn apart.
    const float d = angleToReach - startAngle;
    float chosen = d;
    if (Mathf::Abs(d + 360.0f) < Mathf::Abs(chosen)) chosen = d + 360.0f;
    if (Mathf::Abs(d - 360.0f) < Mathf::Abs(chosen)) chosen = d - 360.0f;
    float angle = startAngle + chosen * smoothCoef;
    LimitAngleRange360(angle);
    return angle;
}

float Matht::Slerp(float from, float to, float t)
{
    // Eases a plain number along half a sine wave, slow at both ends; it is not a rotation blend.
    // A t of 0.25 gives about 0.146 and 0.5 gives 0.5. The later Clamp01 keeps rounding in the
    // sine from overshooting the ends.
    const float s = t < 0.0f ? 0.0f : (Mathf::Sin((Mathf::Min(t, 1.0f) - 0.5f) * 3.1415927f) + 1.0f) * 0.5f;
    return from + (to - from) * Mathf::Clamp01(s);
}

float Matht::LimitValue(float value, float min, float max)
{
    // The upper bound is applied last, so max wins if min is greater than max.
    return Mathf::Min(Mathf::Max(value, min), max);
}

// --- Angles and rotations ---

void Matht::LimitAngleRange360(float& angle)
{
    // No remainder exists for infinity, and adding or subtracting 360 would never change it, so
    // the loops below would not end. A NaN fails all the comparisons and stays NaN.
    if (std::isinf(angle))
    {
        angle = 0.0f;
        return;
    }
    if (Mathf::Abs(angle) > c_ExactReductionAbove) angle = std::fmod(angle, 360.0f);
    // The order of the two loops matters. A tiny negative angle plus 360 can round to exactly 360,
    // and the second loop then turns it into 0, keeping the result below 360.
    while (angle < 0.0f)
        angle += 360.0f;
    while (angle >= 360.0f)
        angle -= 360.0f;
}

// The angle from one vector to the other, signed by whether their cross product points along up or
// against it. Swapping from and to flips the sign.
float Matht::ComputeOrientedAngle(const Vector3& from, const Vector3& to, const Vector3& up)
{
    const float angle = Vector3::Angle(from, to);
    const Vector3 cross = Vector3::Cross(from, to);
    // Nearly parallel or opposite vectors have a cross product too short to show a side, so the
    // angle is returned unsigned. The threshold applies to the raw vectors, so very short inputs
    // fall under it as well.
    if (cross.SqrMagnitude() < 9.9999994e-11f) return angle;
    const float side = Vector3::Dot(up, cross);
    // A side of exactly zero, when up lies in the plane of the two vectors, makes the whole result
    // 0.
    const float sign = side > 0.0f ? 1.0f : (side < 0.0f ? -1.0f : 0.0f);
    return angle * sign;
}

float Matht::ComputeOrientedAngle(const Vector2& from, const Vector2& to)
{
    const float angle = Vector2::Angle(from, to);
    // Measures clockwise with y pointing up, over a full turn instead of with a sign. From (0,1)
    // to (1,0) gives 90; from (1,0) to (0,1) the cross product is 1 and the result is 270.
    if (from.x * to.y - from.y * to.x > 0.0f) return 360.0f - angle;
    return angle;
}

Vector2 Matht::RotateRad(const Vector2& v, float angle)
{
    const float c = Mathf::Cos(angle);
    const float s = Mathf::Sin(angle);
    // Counter-clockwise for positive angles with y up: (1,0) turned by a quarter becomes (0,1).
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

Vector2 Matht::RotateDeg(const Vector2& v, float angle)
{
    return RotateRad(v, angle * c_Deg2Rad);
}

Vector3 Matht::RotateRadXY(const Vector3& v, float angle)
{
    const float c = Mathf::Cos(angle);
    const float s = Mathf::Sin(angle);
    // z is dropped to 0, unlike the XY scale and add helpers, which keep it.
    return {v.x * c - v.y * s, v.y * c + v.x * s, 0.0f};
}

Vector3 Matht::RotateDegXY(const Vector3& v, float angle)
{
    return RotateRadXY(v, angle * c_Deg2Rad);
}

Vector3 Matht::RotateRadXZ(const Vector3& v, float angle)
{
    const float c = Mathf::Cos(angle);
    const float s = Mathf::Sin(angle);
    // A positive angle turns +z towards +x: (0,0,1) by a quarter becomes (1,0,0). GetRotationRadXZ
    // measures in the same sense, so the two must change together. y is dropped to 0.
    return {v.x * c + v.z * s, 0.0f, v.z * c - v.x * s};
}

Vector3 Matht::RotateDegXZ(const Vector3& v, float angle)
{
    return RotateRadXZ(v, angle * c_Deg2Rad);
}

float Matht::GetRotationRad(const Vector2& v)
{
    // A vector shorter than about 0.03 has no dependable direction and counts as angle 0. This
    // also keeps a zero length out of the division below.
    if (v.x * v.x + v.y * v.y < 0.001f) return 0.0f;
    const float angle = Mathf::Acos(v.x / v.Magnitude());
    // The arc cosine only covers 0 to pi, so the sign of y picks the half: (0,-1) gives minus a
    // quarter turn.
    return v.y < 0.0f ? -angle : angle;
}

float Matht::GetRotationDeg(const Vector2& v)
{
    return GetRotationRad(v) * c_Rad2Deg;
}

float Matht::GetRotationRadXY(const Vector3& v)
{
    if (v.SqrMagnitude() < 0.001f) return 0.0f;
    const Vector2 n = Vector2(v.x, v.y).Normalized();
    const float angle = Mathf::Acos(n.x);
    return n.y < 0.0f ? -angle : angle;
}

float Matht::GetRotationDegXY(const Vector3& v)
{
    return GetRotationRadXY(v) * c_Rad2Deg;
}

float Matht::GetRotationRadXZ(const Vector3& v)
{
    if (v.SqrMagnitude() < 0.001f) return 0.0f;
    const Vector3 n = Vector3(v.x, 0.0f, v.z).Normalized();
    // Zero is along +z and not +x as in the XY form; the sign follows x.
    const float angle = Mathf::Acos(n.z);
    return n.x < 0.0f ? -angle : angle;
}

float Matht::GetRotationDegXZ(const Vector3& v)
{
    return GetRotationRadXZ(v) * c_Rad2Deg;
}

void Matht::RotateVector(Vector3& v, const Vector3& axe, float angle)
{
    // Replaces v in place, while the overload below leaves its input alone and returns the turned
    // vector.
    v = Engine::Quaternion::AngleAxis(angle, axe) * v;
}

Vector3 Matht::RotateVector(const Vector3& v, const Vector3& axe, float angle)
{
    return Engine::Quaternion::AngleAxis(angle, axe) * v;
}

// --- Component operations ---

Vector3 Matht::ScaleXY(const Vector3& a, const Vector3& b)
{
    // Components outside the named plane come from the first argument and are never combined with
    // the second. This holds for the scale, add and subtract helpers that follow, with alpha in
    // that role for colours.
    return {a.x * b.x, a.y * b.y, a.z};
}
Vector3 Matht::ScaleXY(const Vector3& a, float f)
{
    return {a.x * f, a.y * f, a.z};
}
Vector3 Matht::ScaleXZ(const Vector3& a, const Vector3& b)
{
    return {a.x * b.x, a.y, a.z * b.z};
}
Vector3 Matht::ScaleXZ(const Vector3& a, float f)
{
    return {a.x * f, a.y, a.z * f};
}
Vector3 Matht::AddXY(const Vector3& a, const Vector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z};
}
Vector3 Matht::AddXY(const Vector3& a, float f)
{
    return {a.x + f, a.y + f, a.z};
}
Vector3 Matht::AddXZ(const Vector3& a, const Vector3& b)
{
    return {a.x + b.x, a.y, a.z + b.z};
}
Vector3 Matht::AddXZ(const Vector3& a, float f)
{
    return {a.x + f, a.y, a.z + f};
}
Vector3 Matht::SubstractXY(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z};
}
Vector3 Matht::SubstractXZ(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y, a.z - b.z};
}
Color Matht::ScaleRGB(const Color& c, float f)
{
    // Channels are not clamped, so a factor above 1 can push them past 1; SubstractRGB can
    // likewise take them below 0.
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Color Matht::ScaleRGB(const Color& a, const Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a};
}
Color Matht::AddRGB(const Color& a, float b)
{
    return {a.r + b, a.g + b, a.b + b, a.a};
}
Color Matht::AddRGB(const Color& a, const Color& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a};
}
Color Matht::SubstractRGB(const Color& a, const Color& b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a};
}

Color Matht::ConvertToGreyScale(const Color& color)
{
    // Green weighs most and blue least. The weights add up to 1, so white stays white and greys
    // keep their level; pure green becomes 0.7154.
    const float grey = 0.2125f * color.r + 0.7154f * color.g + 0.0721f * color.b;
    return {grey, grey, grey, color.a};
}

// --- Comparisons, numbers and ratings ---

bool Matht::MoreOrLessEquals(float a, float b)
{
    // The tolerance is absolute and inclusive, so it is coarse for tiny values and strict for
    // large ones. NaN equals nothing here.
    return Mathf::Abs(a - b) <= 0.001f;
}
bool Matht::MoreOrLessEquals(double a, double b)
{
    return std::fabs(a - b) <= 0.001;
}
bool Matht::MoreOrLessEquals(float a, float b, float delta)
{
    return Mathf::Abs(a - b) <= delta;
}
bool Matht::MoreOrLessEquals(double a, double b, double delta)
{
    return std::fabs(a - b) <= delta;
}

bool Matht::MoreOrLessEquals(const Vector3& u, const Vector3& v)
{
    // Compares squared distances to avoid a root; the limit is the square of about 0.001, matching
    // the scalar form.
    return static_cast<double>((u - v).SqrMagnitude()) <= 1.0000000949949049e-6;
}

bool Matht::MoreOrLessEquals(const Vector3& u, const Vector3& v, double delta)
{
    // delta is a plain distance and is squared here, so its sign has no effect.
    return static_cast<double>((u - v).SqrMagnitude()) <= delta * delta;
}

int32_t Matht::Factorial(int32_t a)
{
    // Unsigned, so overflow wraps instead of being undefined. 12! is the last exact result; 13!
    // wraps to 1932053504. Zero, one and negative inputs skip the loop and give 1.
    uint32_t result = 1;
    for (int32_t i = 2; i <= a; ++i)
        result *= static_cast<uint32_t>(i);
    return static_cast<int32_t>(result);
}

int32_t Matht::SupOrEgalPow2(int32_t n)
{
    // Unsigned, so that negative or huge inputs wrap instead of overflowing.
    uint32_t bits = static_cast<uint32_t>(n);
    uint32_t result = bits == 0 ? 1u : bits;
    // Each round clears the lowest set bit, until only the highest one is left, and the result is
    // twice that. For 6 (binary 110) rest is 4 and the result 8. A power of two clears to zero at
    // once and is returned itself; 0 gives 1. Above 2^30 the result wraps to the minimum int, and
    // -1 gives 0.
    for (uint32_t rest = bits & (bits - 1u); rest != 0; rest = bits & (bits - 1u))
    {
        result = rest << 1;
        bits = rest;
    }
    return static_cast<int32_t>(result);
}

namespace
{
// Rounds to the nearest integer; the flag only decides exact halves. 2.5 gives 3 with it and 2
// without, -2.5 gives -3 and -2.
int32_t RoundWithTies(float f, bool tiesAwayFromZero)
{
    if (std::isnan(f)) return 0;
    const int32_t whole = Engine::Number::ToInt32(f);
    // Relies on whole being cut towards zero, so rest is the distance already travelled away from
    // zero and the step below goes in the direction of f's sign.
    const float rest = Mathf::Abs(f - static_cast<float>(whole));
    if (tiesAwayFromZero ? rest < 0.5f : rest <= 0.5f) return whole;
    // At the limits of int the value stays put, since one more step would overflow.
    if (f > 0.0f) return whole == std::numeric_limits<int32_t>::max() ? whole : whole + 1;
    return whole == std::numeric_limits<int32_t>::min() ? whole : whole - 1;
}
} // namespace

int32_t Matht::RoundToInt(float f)
{
    return RoundWithTies(f, true);
}

int32_t Matht::RoundDownToInt(float f)
{
    // Down applies to halves only, and means towards zero: 2.7 still gives 3, and -2.5 gives -2.
    return RoundWithTies(f, false);
}

// Steps an index round a ring of maxIdx entries; maxIdx is a count and is itself never returned
// for a positive ring. Step -1 from 0 of 5 gives 4, and step 1 from 4 gives 0.
int32_t Matht::AdjustIdx(int32_t step, int32_t currentIdx, int32_t maxIdx)
{
    if (maxIdx == 0) return 0;
    // Adding maxIdx once keeps the remainder from going negative for a backward move of up to one
    // ring below index 0. A longer one gives a negative index.
    const auto sum = static_cast<int32_t>(static_cast<uint32_t>(step) + static_cast<uint32_t>(currentIdx) +
                                          static_cast<uint32_t>(maxIdx));
    // In 64 bits, so that the minimum int divided by -1 cannot overflow.
    return static_cast<int32_t>(static_cast<int64_t>(sum) % static_cast<int64_t>(maxIdx));
}

float Matht::EloValuation(int32_t elo, int32_t eloAgainst)
{
    // Subtracted in 64 bits, as two far-apart ratings could overflow an int.
    const auto difference = static_cast<float>(static_cast<int64_t>(eloAgainst) - static_cast<int64_t>(elo));
    // The expected score between 0 and 1: equal ratings give 0.5, a lead of 400 gives 1 / 1.1,
    // about 0.91. The values for the two opponents add up to 1.
    return 1.0f / (Mathf::Pow(10.0f, difference / 400.0f) + 1.0f);
}

int32_t Matht::EloRateAddition(int32_t elo, int32_t eloAgainst, EEloGameResult gameResult, float k)
{
    float eloValuation = 0.0f;
    return EloRateAddition(elo, eloAgainst, gameResult, k, eloValuation);
}

int32_t Matht::EloRateAddition(int32_t elo, int32_t eloAgainst, EEloGameResult gameResult, float k, float& eloValuation)
{
    float score = 0.0f;
    switch (gameResult)
    {
    case EEloGameResult::Win:
        score = 1.0f;
        break;
    case EEloGameResult::Lose:
        score = 0.0f;
        break;
    case EEloGameResult::Tie:
        score = 0.5f;
        break;
    default:
        // Thrown before eloValuation is written, so the caller's variable keeps its old value.
        throw Engine::NotImplementedException(Engine::EnumName(gameResult));
    }
    eloValuation = EloValuation(elo, eloAgainst);
    // Rounds down, also for losses, so the two players' changes need not cancel. With k 32 and a
    // favourite leading by 400, the favourite's win earns 2.9, cut to 2, while the loser's -2.9
    // becomes -3.
    return Mathf::FloorToInt((score - eloValuation) * k);
}

Matht::EQuadraticPolynomialResult Matht::SolveQuadraticPolynomialRoots(float a, float b, float c, float& x1, float& x2)
{
    // NaN marks roots that do not exist, so NoRoot and InvalidPolynomial leave nothing that could
    // pass for a solution.
    x1 = std::numeric_limits<float>::quiet_NaN();
    x2 = x1;
    if (a != 0.0f)
    {
        const float delta = b * b - 4.0f * a * c;
        if (delta < 0.0f) return EQuadraticPolynomialResult::NoRoot;
        if (delta == 0.0f)
        {
            x1 = x2 = -b / (2.0f * a);
            return EQuadraticPolynomialResult::OneRoot;
        }
        const float root = Mathf::Sqrt(delta);
        x1 = -(root + b) / (2.0f * a);
        x2 = (root - b) / (2.0f * a);
        // Dividing by a negative a reverses the order, and the swap restores x1 as the smaller
        // root. For a = -1, b = 0, c = 4 the formulas give 2 and -2, which become -2 and 2.
        if (a < 0.0f) std::swap(x1, x2);
        return EQuadraticPolynomialResult::TwoRoots;
    }
    // Without a square term this is the line b * x + c = 0, whose one root goes into both outputs.
    if (b != 0.0f)
    {
        x1 = x2 = -c / b;
        return EQuadraticPolynomialResult::OneRoot;
    }
    // With a and b zero only c = 0 is left: false for a nonzero c, true for any x otherwise. In
    // the latter case 0 is handed out as a sample root.
    if (c != 0.0f) return EQuadraticPolynomialResult::InvalidPolynomial;
    x1 = x2 = 0.0f;
    return EQuadraticPolynomialResult::InfiniteNumberOfRoots;
}

} // namespace QBTools
