/*
 * Checks the 2D rectangle, the axis-aligned box and the ray, with most attention to what happens
 * exactly on an edge. The two shapes differ there: a rectangle leaves out its far edges and does
 * not overlap a neighbour it merely touches, while a box includes its faces in both tests. A
 * rectangle is built from a corner and a size, a box from its centre and full size, so the
 * expected numbers follow different arithmetic.
 */
#include "engine/base/Bounds.h"
#include "engine/base/Ray.h"
#include "engine/base/Rect.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

TEST(Rect, ContainsIncludesTheMinimumEdgesOnly)
{
    const Rect r(0, 0, 10, 5);
    const struct
    {
        Vector2 point;
        bool inside;
    } cases[] = {
        {{0, 0}, true},  {{9.999f, 4.999f}, true}, {{10, 2}, false},
        {{5, 5}, false}, {{-0.001f, 2}, false},    {{5, 2.5f}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString("F3");
    EXPECT_TRUE(r.Contains(Vector3(5, 2, 100)));

    // The negative size makes this cover 0 to 10 by 0 to 5, starting from the corner (10, 5). With
    // the flag set, the starting corner stays inside and the opposite one, (0, 0), is left out.
    const Rect inverted(10, 5, -10, -5);
    EXPECT_FALSE(inverted.Contains(Vector2(5, 2)));
    EXPECT_TRUE(inverted.Contains(Vector3(5, 2, 0), true));
    EXPECT_TRUE(inverted.Contains(Vector3(10, 5, 0), true));
    EXPECT_FALSE(inverted.Contains(Vector3(0, 0, 0), true));
}

TEST(Rect, Overlaps)
{
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5))); // only touching
    EXPECT_FALSE(r.Overlaps(Rect(-5, 11, 30, 2)));
    // This covers 5 to 15 on both axes, but a negative size counts as overlapping only when the
    // flag allows it.
    EXPECT_FALSE(r.Overlaps(Rect(15, 15, -10, -10)));
    EXPECT_TRUE(r.Overlaps(Rect(15, 15, -10, -10), true));
}

TEST(Rect, EdgeSettersKeepTheOppositeEdge)
{
    // Moving the left edge to 4 keeps the right edge at 1 + 10 = 11, so the width becomes 7.
    // SetCenter, by contrast, keeps the size and moves all the edges.
    Rect r(1, 2, 10, 20);
    r.SetXMin(4);
    EXPECT_EQ(r.XMax(), 11.0f);
    EXPECT_EQ(r.width, 7.0f);
    r.SetYMax(12);
    EXPECT_EQ(r.YMin(), 2.0f);
    EXPECT_EQ(r.height, 10.0f);
    r.SetCenter({0, 0});
    EXPECT_TRUE(r == Rect(-3.5f, -5, 7, 10));
    EXPECT_TRUE(r.Center() == Vector2(0, 0));
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 8) == Rect(1, 2, 3, 6));
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 8).Max() == Vector2(4, 8));
}

TEST(Rect, NormalizedCoordinatesClamp)
{
    const Rect r(10, 20, 100, 50);
    EXPECT_TRUE(Rect::NormalizedToPoint(r, {0.5f, 0.2f}) == Vector2(60, 30));
    EXPECT_TRUE(Rect::NormalizedToPoint(r, {2, -1}) == Vector2(110, 20));
    EXPECT_TRUE(Rect::PointToNormalized(r, {35, 45}) == Vector2(0.25f, 0.5f));
    EXPECT_TRUE(Rect::PointToNormalized(r, {0, 1000}) == Vector2(0, 1));
    // A rectangle without size would mean dividing by zero; each such axis yields 0.
    EXPECT_TRUE(Rect::PointToNormalized(Rect(5, 5, 0, 0), {7, 7}) == Vector2(0, 0));
}

TEST(Rect, Text)
{
    EXPECT_EQ(Rect(0, 0, 1, 1).ToString(), "(x:0.00, y:0.00, width:1.00, height:1.00)");
    EXPECT_EQ(Rect(1.5f, -2, 3, 4).ToString("F1"), "(x:1.5, y:-2.0, width:3.0, height:4.0)");
}

TEST(Bounds, ContainsAndIntersectIncludeTheFaces)
{
    const Bounds b({0, 0, 0}, {2, 4, 6});
    EXPECT_TRUE(b.Extents() == Vector3(1, 2, 3));
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    EXPECT_TRUE(b.Contains({0, -2, 0}));
    EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
    // The other box starts at x = 2 - 1 = 1, exactly on this one's face, and touching counts. In
    // the next case it starts at 2.5 - 0.45 = 2.05.
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {0.9f, 2, 2})));
    EXPECT_TRUE(b.ClosestPoint({5, 1, -9}) == Vector3(1, 1, -3));
    EXPECT_TRUE(b.ClosestPoint({0.5f, 1, -2}) == Vector3(0.5f, 1, -2));
    // The nearest point is (1, 2, 0), so the result is 3 * 3 + 4 * 4 = 25.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 6, 0}), 25.0f);
    EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);
}

TEST(Bounds, GrowingAndResetting)
{
    Bounds b({1, 1, 1}, {0, 0, 0});
    b.Encapsulate(Vector3(3, -1, 1));
    EXPECT_TRUE(b.Min() == Vector3(1, -1, 1));
    EXPECT_TRUE(b.Max() == Vector3(3, 1, 1));
    b.Encapsulate(Bounds({0, 0, 5}, {2, 2, 2}));
    EXPECT_TRUE(b.Min() == Vector3(-1, -1, 1));
    EXPECT_TRUE(b.Max() == Vector3(3, 1, 6));
    // Expand adds to the full size, so each face moves out by 1: (4, 2, 5) becomes (6, 4, 7).
    b.Expand(2);
    EXPECT_TRUE(b.Size() == Vector3(6, 4, 7));
    b.SetMinMax({0, 0, 0}, {4, 2, 8});
    EXPECT_TRUE(b.Center() == Vector3(2, 1, 4));
    b.SetMin({2, 0, 0});
    EXPECT_TRUE(b.Max() == Vector3(4, 2, 8));
    EXPECT_TRUE(b.Size() == Vector3(2, 2, 8));
}

TEST(Bounds, IntersectRay)
{
    const Bounds box({0, 0, 10}, {2, 2, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On the ray along the face y = 1, a division by the zero y direction would be 0 / 0, and this
    // must still hit. The diagonal ray covers 4 units on x and on z before entering, 4 * sqrt(2) =
    // 5.6568542 along its length. A NaN direction is a miss.
    const struct
    {
        Ray ray;
        bool hits;
        float distance;
    } cases[] = {
        {Ray({0, 0, 0}, {0, 0, 1}), true, 9},
        {Ray({0, 0, 0}, {0, 0, 5}), true, 9},           // the direction is normalised
        {Ray({0, 0, 10}, {1, 0, 0}), true, 0},          // starts inside
        {Ray({0, 0, 0}, {0, 0, -1}), false, 0},         // pointing away
        {Ray({0, 5, 0}, {0, 0, 1}), false, 0},          // parallel, outside the slab
        {Ray({0, 1, 0}, {0, 0, 1}), true, 9},           // along a face
        {Ray({-5, 0, 5}, {1, 0, 1}), true, 5.6568542f}, // through the corner region: enters at x = -1
        {Ray({0, 0, 0}, {nan, 0, 1}), false, 0},
    };
    for (const auto& c : cases)
    {
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hits) << c.ray.ToString();
        // On a miss the distance is not checked, so callers should not read a meaning into it from
        // these cases.
        if (c.hits)
        {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.ray.ToString();
        }
    }
    // The stored direction has length 1, so the point lies 4 units along, at y = 2 + 4 = 6 and not
    // 2 + 4 * 2 = 10.
    EXPECT_TRUE(Ray({1, 2, 3}, {0, 2, 0}).GetPoint(4) == Vector3(1, 6, 3));
}

TEST(Bounds, Text)
{
    EXPECT_EQ(Bounds({0, 0, 0}, {1, 1, 1}).ToString(), "Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)");
    EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 3}).ToString(), "Origin: (0.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)");
    EXPECT_TRUE(Bounds({0, 0, 0}, {1, 1, 1}) == Bounds({0, 0, 0.000001f}, {1, 1, 1}));
}
