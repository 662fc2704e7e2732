#pragma once
// Matht: plane and space geometry, interpolation, angle arithmetic, rounding and a few numeric tools.
//
// Every function computes in single precision unless its arguments are doubles, with no fused multiply-add, so
// results are the same on every machine. Angles are radians in the Rad functions and degrees in the Deg ones;
// "XY", "XZ" and "YZ" in a name mean that only those two components of a 3D vector take part. Nothing here logs:
// degenerate input (a zero width, a zero-length segment) gives the float division's infinity or NaN, except where a
// function says otherwise.
//
// Sections: constants and enumerations; segments, circles and areas; interpolation and smoothing; angles and
// rotations; component operations; comparisons, numbers and ratings.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <cstdint>

namespace QBTools
{

class Matht
{
public:
    static constexpr float Cos15 = 0.966f;
    static constexpr float Cos30 = 0.866f;
    static constexpr float Cos45 = 0.707f;
    static constexpr float Cos60 = 0.5f;

    QB_NESTED_ENUM(EResult, int, DontIntersect = 0, Intersect = 1, Parallel = 2)
    QB_NESTED_ENUM(EQuadraticPolynomialResult, int, InvalidPolynomial = 0, NoRoot = 1, OneRoot = 2, TwoRoots = 3,
                   InfiniteNumberOfRoots = 4)
    QB_NESTED_ENUM(EEloGameResult, int, Win = 0, Lose = 1, Tie = 2)

    // --- Segments, circles and areas ---

    // Segment (x1, y1)-(x2, y2) against (x3, y3)-(x4, y4). `p` is the parallel threshold of the determinant. The
    // point is (0, 0) unless the result is Intersect.
    static EResult SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                     float p, float& x, float& y);
    static EResult SegmentsIntersect(const Engine::Vector2& seg1Start, const Engine::Vector2& seg1End,
                                     const Engine::Vector2& seg2Start, const Engine::Vector2& seg2End, float p,
                                     Engine::Vector2& intersect);
    // The 2D test on two components; the third component of the point is 0.
    static EResult SegmentsIntersectXY(const Engine::Vector3& seg1Start, const Engine::Vector3& seg1End,
                                       const Engine::Vector3& seg2Start, const Engine::Vector3& seg2End, float p,
                                       Engine::Vector3& intersect);
    static EResult SegmentsIntersectXZ(const Engine::Vector3& seg1Start, const Engine::Vector3& seg1End,
                                       const Engine::Vector3& seg2Start, const Engine::Vector3& seg2End, float p,
                                       Engine::Vector3& intersect);
    static EResult SegmentsIntersectYZ(const Engine::Vector3& seg1Start, const Engine::Vector3& seg1End,
                                       const Engine::Vector3& seg2Start, const Engine::Vector3& seg2End, float p,
                                       Engine::Vector3& intersect);
    // The XY test combined with the XZ test (x and y from the first, z from the second when both intersect).
    static EResult SegmentsIntersect(const Engine::Vector3& seg1Start, const Engine::Vector3& seg1End,
                                     const Engine::Vector3& seg2Start, const Engine::Vector3& seg2End, float p,
                                     Engine::Vector3& intersect);

    // (a >= 0) == (b >= 0).
    static bool IsSameSign(float a, float b) { return (a >= 0.0f) == (b >= 0.0f); }
    // x1 y2 - y1 x2.
    static float Determinant(float x1, float y1, float x2, float y2) { return x1 * y2 - y1 * x2; }
    static float Determinant(const Engine::Vector2& a, const Engine::Vector2& b) { return a.x * b.y - a.y * b.x; }

    // Whether the infinite line through (x1, y1) and (x2, y2) meets the circle of centre (cx, cy) and radius r.
    static bool CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2);
    // The same with its intermediate values; `dr` is the squared length dx^2 + dy^2.
    static bool CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2, float& dx,
                                       float& dy, float& dr, float& d, float& delta);
    // The same with the two meeting points ((0, 0) each when the line misses).
    static bool CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2, float& i1x,
                                       float& i1y, float& i2x, float& i2y);
    static bool CircleSegmentIntersect(const Engine::Vector2& center, float radius, const Engine::Vector2& segStart,
                                       const Engine::Vector2& segEnd);
    static bool CircleSegmentIntersect(const Engine::Vector2& center, float radius, const Engine::Vector2& segStart,
                                       const Engine::Vector2& segEnd, Engine::Vector2& inter1, Engine::Vector2& inter2);
    // The same on x and z (XZ) or x and y (XY); the other component of the points is 0.
    static bool CircleSegmentIntersectXZ(const Engine::Vector3& center, float radius, const Engine::Vector3& segStart,
                                         const Engine::Vector3& segEnd);
    static bool CircleSegmentIntersectXZ(const Engine::Vector3& center, float radius, const Engine::Vector3& segStart,
                                         const Engine::Vector3& segEnd, Engine::Vector3& inter1,
                                         Engine::Vector3& inter2);
    static bool CircleSegmentIntersectXY(const Engine::Vector3& center, float radius, const Engine::Vector3& segStart,
                                         const Engine::Vector3& segEnd);
    static bool CircleSegmentIntersectXY(const Engine::Vector3& center, float radius, const Engine::Vector3& segStart,
                                         const Engine::Vector3& segEnd, Engine::Vector3& inter1,
                                         Engine::Vector3& inter2);

    // Whether point A lies in the parallelogram with corner P and edges P to Q and P to R (edges included).
    static bool ParallelogramContainsPoint(float px, float py, float qx, float qy, float rx, float ry, float ax,
                                           float ay);
    static bool ParallelogramContainsPoint(const Engine::Vector2& p, const Engine::Vector2& q, const Engine::Vector2& r,
                                           const Engine::Vector2& a);
    static bool ParallelogramContainsPointXZ(const Engine::Vector3& p, const Engine::Vector3& q,
                                             const Engine::Vector3& r, const Engine::Vector3& a);
    static bool ParallelogramContainsPointXY(const Engine::Vector3& p, const Engine::Vector3& q,
                                             const Engine::Vector3& r, const Engine::Vector3& a);
    // Points on an edge count as inside; a triangle whose three points coincide with `point` does not hold it.
    static bool IsInTriangle(const Engine::Vector2& point, const Engine::Vector2& vertexA,
                             const Engine::Vector2& vertexB, const Engine::Vector2& vertexC);
    // Positive when p lies left of the direction a to b (y up).
    static float IsInLeftSide(const Engine::Vector2& a, const Engine::Vector2& b, const Engine::Vector2& p);
    // On each axis, v minus p lies between c1 and c2 (in either order, ends included).
    static bool IsBetween(const Engine::Vector3& v, const Engine::Vector3& c1, const Engine::Vector3& c2, float p);
    // The point moved along the line from the area's centre onto its border when it lies outside.
    static Engine::Vector2 ClipToRect(const Engine::Vector2& point, const Engine::Rect& area);
    // Squared distance from `point` to the segment; `ratio` is where the nearest point lies (0 to 1) and `inSeg`
    // whether it lies strictly between the ends.
    static float GetSqrDistance(const Engine::Vector3& segStart, const Engine::Vector3& segEnd,
                                const Engine::Vector3& point, bool& inSeg, float& ratio, Engine::Vector3& projection);
    static float GetDistance(const Engine::Vector3& segStart, const Engine::Vector3& segEnd,
                             const Engine::Vector3& point, bool& inSeg, float& ratio, Engine::Vector3& projection);
    static float SquareDist(float x1, float y1, float x2, float y2);
    static float SquareDistXY(const Engine::Vector3& from, const Engine::Vector3& to);
    static float SquareDistXZ(const Engine::Vector3& from, const Engine::Vector3& to);
    // Squared distance over the two components below `minSqrDist` (strict).
    static bool AreNearXY(const Engine::Vector3& a, const Engine::Vector3& b, float minSqrDist);
    static bool AreNearXZ(const Engine::Vector3& a, const Engine::Vector3& b, float minSqrDist);
    // Unsigned angle between the two directions, degrees in [0, 180].
    static float AngleBetweenSegments(const Engine::Vector3& seg1Start, const Engine::Vector3& seg1End,
                                      const Engine::Vector3& seg2Start, const Engine::Vector3& seg2End);
    // Slope a and intercept b of the line through A and B.
    static void GetLineEquationCoef(const Engine::Vector2& pointA, const Engine::Vector2& pointB, float& a, float& b);

    // --- Interpolation and smoothing ---

    // Where f lies from min (0) to max (1); `subEpsilonMu` when max and min are within `epsilon`.
    static float GetMu(float min, float max, float f, float epsilon = 1e-8f, float subEpsilonMu = 0.0f);
    // clamp01((t - offset) / scale).
    static float ComputeSubT(float t, float offset, float scale);
    // outMin + inValue (outMax - outMin).
    static float LinearInterpolation01(float inValue, float outMin, float outMax);
    static Engine::Vector2 LinearInterpolation01(const Engine::Vector2& inValue, const Engine::Vector2& outMin,
                                                 const Engine::Vector2& outMax);
    static Engine::Vector3 LinearInterpolation01(const Engine::Vector3& inValue, const Engine::Vector3& outMin,
                                                 const Engine::Vector3& outMax);
    // (inValue - inMin) / (inMax - inMin).
    static float LinearInterpolation(float inValue, float inMin, float inMax);
    static Engine::Vector2 LinearInterpolation(const Engine::Vector2& inValue, const Engine::Vector2& inMin,
                                               const Engine::Vector2& inMax);
    static Engine::Vector3 LinearInterpolation(const Engine::Vector3& inValue, const Engine::Vector3& inMin,
                                               const Engine::Vector3& inMax);
    // outMin + (inValue - inMin)(outMax - outMin) / (inMax - inMin).
    static float LinearInterpolation(float inValue, float inMin, float inMax, float outMin, float outMax);
    static Engine::Vector2 LinearInterpolation(const Engine::Vector2& inValue, const Engine::Vector2& inMin,
                                               const Engine::Vector2& inMax, const Engine::Vector2& outMin,
                                               const Engine::Vector2& outMax);
    static Engine::Vector3 LinearInterpolation(const Engine::Vector3& inValue, const Engine::Vector3& inMin,
                                               const Engine::Vector3& inMax, const Engine::Vector3& outMin,
                                               const Engine::Vector3& outMax);
    // The formulas above on x and y; z is inValue's z.
    static Engine::Vector3 LinearInterpolation01XY(const Engine::Vector3& inValue, const Engine::Vector3& outMin,
                                                   const Engine::Vector3& outMax);
    static Engine::Vector3 LinearInterpolationXY(const Engine::Vector3& inValue, const Engine::Vector3& inMin,
                                                 const Engine::Vector3& inMax);
    static Engine::Vector3 LinearInterpolationXY(const Engine::Vector3& inValue, const Engine::Vector3& inMin,
                                                 const Engine::Vector3& inMax, const Engine::Vector3& outMin,
                                                 const Engine::Vector3& outMax);
    // The formulas above on x and z; y is inValue's y.
    static Engine::Vector3 LinearInterpolation01XZ(const Engine::Vector3& inValue, const Engine::Vector3& outMin,
                                                   const Engine::Vector3& outMax);
    static Engine::Vector3 LinearInterpolationXZ(const Engine::Vector3& inValue, const Engine::Vector3& inMin,
                                                 const Engine::Vector3& inMax);
    static Engine::Vector3 LinearInterpolationXZ(const Engine::Vector3& inValue, const Engine::Vector3& inMin,
                                                 const Engine::Vector3& inMax, const Engine::Vector3& outMin,
                                                 const Engine::Vector3& outMax);
    // Each channel mapped as outMin + channel (outMax - outMin); the RGB forms keep alpha.
    static Engine::Color LinearInterpolation(const Engine::Color& inValue, float outMin, float outMax);
    static Engine::Color LinearInterpolationRGB(const Engine::Color& inValue, float outMin, float outMax);
    // Each channel as LinearInterpolation01 between the two colours; the RGB form keeps alpha.
    static Engine::Color LinearInterpolation(const Engine::Color& inValue, const Engine::Color& outMin,
                                             const Engine::Color& outMax);
    static Engine::Color LinearInterpolationRGB(const Engine::Color& inValue, const Engine::Color& outMin,
                                                const Engine::Color& outMax);
    // from + (to - from) clamp01(f), per component.
    static Engine::Vector2 Lerp(const Engine::Vector2& from, const Engine::Vector2& to, float f);
    static Engine::Vector3 Lerp(const Engine::Vector3& from, const Engine::Vector3& to, float f);
    // Cubic interpolation between y1 (mu 0) and y2 (mu 1).
    static float Cerp(float y0, float y1, float y2, float y3, float mu);
    static float SmoothValue(float currentValue, float wantedValue, float smoothCoef);
    // Degrees: a share of the shorter turn from startAngle to angleToReach, brought into [0, 360).
    static float SmoothAngle(float startAngle, float angleToReach, float smoothCoef);
    // A sine ease from `from` (t <= 0) to `to` (t >= 1) with zero slope at both ends.
    static float Slerp(float from, float to, float t);
    // min(max(value, min), max): max wins when min > max.
    static float LimitValue(float value, float min, float max);

    // --- Angles and rotations ---

    // Brought into [0, 360) by steps of 360. An infinite angle becomes 0; a huge one is first reduced exactly.
    static void LimitAngleRange360(float& angle);
    // Degrees from `from` to `to` in [-180, 180], signed by the side of `up` their cross product lies on.
    static float ComputeOrientedAngle(const Engine::Vector3& from, const Engine::Vector3& to,
                                      const Engine::Vector3& up);
    // Clockwise degrees from `from` to `to`, in [0, 360).
    static float ComputeOrientedAngle(const Engine::Vector2& from, const Engine::Vector2& to);
    // Counter-clockwise turns.
    static Engine::Vector2 RotateRad(const Engine::Vector2& v, float angle);
    static Engine::Vector2 RotateDeg(const Engine::Vector2& v, float angle);
    // The XY turn of (x, y); z becomes 0.
    static Engine::Vector3 RotateRadXY(const Engine::Vector3& v, float angle);
    static Engine::Vector3 RotateDegXY(const Engine::Vector3& v, float angle);
    // The XZ turn: forward (0, 0, 1) turns to (sin, 0, cos); y becomes 0.
    static Engine::Vector3 RotateRadXZ(const Engine::Vector3& v, float angle);
    static Engine::Vector3 RotateDegXZ(const Engine::Vector3& v, float angle);
    // Direction angle counter-clockwise from +x, in (-pi, pi]; 0 for a vector of squared length below 0.001.
    static float GetRotationRad(const Engine::Vector2& v);
    static float GetRotationDeg(const Engine::Vector2& v);
    static float GetRotationRadXY(const Engine::Vector3& v);
    static float GetRotationDegXY(const Engine::Vector3& v);
    // Heading in the XZ plane from +z toward +x; 0 for a vector of squared length below 0.001.
    static float GetRotationRadXZ(const Engine::Vector3& v);
    static float GetRotationDegXZ(const Engine::Vector3& v);
    // `v` turned by `angle` degrees around `axe`. NOTE: an lvalue argument picks the in-place form; the result form
    // takes a temporary or a const vector.
    static void RotateVector(Engine::Vector3& v, const Engine::Vector3& axe, float angle);
    static Engine::Vector3 RotateVector(const Engine::Vector3& v, const Engine::Vector3& axe, float angle);
    // (-y, x).
    static Engine::Vector2 Perp(const Engine::Vector2& v) { return {-v.y, v.x}; }

    // --- Component operations (the third component, or alpha, kept from the first argument) ---

    static Engine::Vector3 ScaleXY(const Engine::Vector3& a, const Engine::Vector3& b);
    static Engine::Vector3 ScaleXY(const Engine::Vector3& a, float f);
    static Engine::Vector3 ScaleXZ(const Engine::Vector3& a, const Engine::Vector3& b);
    static Engine::Vector3 ScaleXZ(const Engine::Vector3& a, float f);
    static Engine::Vector3 AddXY(const Engine::Vector3& a, const Engine::Vector3& b);
    static Engine::Vector3 AddXY(const Engine::Vector3& a, float f);
    static Engine::Vector3 AddXZ(const Engine::Vector3& a, const Engine::Vector3& b);
    static Engine::Vector3 AddXZ(const Engine::Vector3& a, float f);
    static Engine::Vector3 SubstractXY(const Engine::Vector3& a, const Engine::Vector3& b);
    static Engine::Vector3 SubstractXZ(const Engine::Vector3& a, const Engine::Vector3& b);
    static Engine::Color ScaleRGB(const Engine::Color& c, float f);
    static Engine::Color ScaleRGB(const Engine::Color& a, const Engine::Color& b);
    static Engine::Color AddRGB(const Engine::Color& a, float b);
    static Engine::Color AddRGB(const Engine::Color& a, const Engine::Color& b);
    static Engine::Color SubstractRGB(const Engine::Color& a, const Engine::Color& b);
    // grey = 0.2125 r + 0.7154 g + 0.0721 b on r, g and b.
    static Engine::Color ConvertToGreyScale(const Engine::Color& color);

    // --- Comparisons, numbers and ratings ---

    // |a - b| <= 0.001.
    static bool MoreOrLessEquals(float a, float b);
    static bool MoreOrLessEquals(double a, double b);
    static bool MoreOrLessEquals(float a, float b, float delta);
    static bool MoreOrLessEquals(double a, double b, double delta);
    // Squared distance <= the single-precision 0.001 squared in double precision.
    static bool MoreOrLessEquals(const Engine::Vector3& u, const Engine::Vector3& v);
    static bool MoreOrLessEquals(const Engine::Vector3& u, const Engine::Vector3& v, double delta);
    static double Abs(double v) { return v < 0 ? -v : v; }
    // 2 x 3 x ... x a in wrapping 32-bit arithmetic; 1 for a < 2.
    static int32_t Factorial(int32_t a);
    // The smallest power of two >= n for 1 <= n <= 2^30; 1 for 0.
    static int32_t SupOrEgalPow2(int32_t n);
    // Nearest integer, halves away from zero (RoundToInt) or toward zero (RoundDownToInt). NaN gives 0; values
    // beyond the int range clamp to it.
    static int32_t RoundToInt(float f);
    static int32_t RoundDownToInt(float f);
    // (step + currentIdx + maxIdx) remainder maxIdx, the sum wrapping in 32 bits; 0 when maxIdx is 0.
    static int32_t AdjustIdx(int32_t step, int32_t currentIdx, int32_t maxIdx);
    // Expected score 1 / (10^((eloAgainst - elo) / 400) + 1).
    static float EloValuation(int32_t elo, int32_t eloAgainst);
    // floor((score - expected) x k): score 1 for Win, 0 for Lose, 0.5 for Tie. Another value throws
    // NotImplementedException with its name.
    static int32_t EloRateAddition(int32_t elo, int32_t eloAgainst, EEloGameResult gameResult, float k);
    static int32_t EloRateAddition(int32_t elo, int32_t eloAgainst, EEloGameResult gameResult, float k,
                                   float& eloValuation);
    // Real roots of a x^2 + b x + c with x1 <= x2; both NaN unless a root exists.
    static EQuadraticPolynomialResult SolveQuadraticPolynomialRoots(float a, float b, float c, float& x1, float& x2);
};

} // namespace QBTools
