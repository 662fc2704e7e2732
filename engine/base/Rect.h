#pragma once
// Engine::Rect: an axis-aligned 2D rectangle by its position (x, y: the minimum corner for a positive size) and its
// width and height. Points on the minimum edges are inside, points on the maximum edges are not. Equality is exact.

#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y)
    {
    }

    static constexpr Rect Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // The rectangle from (xmin, ymin) to (xmax, ymax).
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax)
    {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    void Set(float newX, float newY, float newWidth, float newHeight) { *this = Rect(newX, newY, newWidth, newHeight); }

    Vector2 Position() const { return {x, y}; }
    void SetPosition(const Vector2& p)
    {
        x = p.x;
        y = p.y;
    }
    Vector2 Size() const { return {width, height}; }
    void SetSize(const Vector2& s)
    {
        width = s.x;
        height = s.y;
    }
    Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Moves the rectangle, keeping its size.
    void SetCenter(const Vector2& c)
    {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }
    // The edge setters move one edge and keep the opposite one.
    float XMin() const { return x; }
    void SetXMin(float value)
    {
        const float oldXMax = XMax();
        x = value;
        width = oldXMax - x;
    }
    float YMin() const { return y; }
    void SetYMin(float value)
    {
        const float oldYMax = YMax();
        y = value;
        height = oldYMax - y;
    }
    float XMax() const { return x + width; }
    void SetXMax(float value) { width = value - x; }
    float YMax() const { return y + height; }
    void SetYMax(float value) { height = value - y; }
    Vector2 Min() const { return {XMin(), YMin()}; }
    void SetMin(const Vector2& v)
    {
        SetXMin(v.x);
        SetYMin(v.y);
    }
    Vector2 Max() const { return {XMax(), YMax()}; }
    void SetMax(const Vector2& v)
    {
        SetXMax(v.x);
        SetYMax(v.y);
    }

    // True for xMin <= p.x < xMax and yMin <= p.y < yMax (never for a negative width or height).
    bool Contains(const Vector2& point) const
    {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // z is ignored. With `allowInverse`, a negative width or height spans from x (inside) down to x + width.
    bool Contains(const Vector3& point, bool allowInverse = false) const;
    // True when the interiors intersect (rectangles that only touch do not overlap).
    bool Overlaps(const Rect& other) const
    {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }
    // With `allowInverse`, rectangles of negative width or height are taken with their edges swapped.
    bool Overlaps(const Rect& other, bool allowInverse) const;
    // The point at the given fractions of the rectangle's width and height (clamped to [0, 1]).
    static Vector2 NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedRectCoordinates);
    // Where `point` lies as fractions of the rectangle's width and height, clamped to [0, 1].
    static Vector2 PointToNormalized(const Rect& rectangle, const Vector2& point);

    // "(x:0.00, y:0.00, width:1.00, height:1.00)"; the format ("F2" by default) applies to each value.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    int32_t GetHashCode() const { return MathHash::Combine({x, y, width, height}); }

    friend bool operator==(const Rect& a, const Rect& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

} // namespace Engine
