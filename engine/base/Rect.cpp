/*
 * Holds the parts of Rect that accept negative sizes, convert between points and edge fractions,
 * and format text. The two inverse tests work differently: containment checks each axis's signed
 * span directly, while overlap turns copies of both rectangles into positive-size form and hands
 * them to the plain test.
 */
#include "engine/base/Rect.h"

#include "engine/base/Number.h"

namespace Engine
{

namespace
{

// `p` in the span from `start` over `extent`, which may be negative; `start` itself is inside, the far end is not.
bool InSpan(float p, float start, float extent)
{
    if (extent >= 0.0f) return p >= start && p < start + extent;
    return p <= start && p > start + extent;
}

// Swaps edges without moving the area: x 10, width -4 becomes x 6, width 4. The inclusive edge
// does change, from 10 to 6, so this form would not match InSpan.
Rect WithPositiveSize(const Rect& r)
{
    Rect result = r;
    if (result.width < 0.0f)
    {
        // Must come before the sign flip, since it needs the negative width.
        result.x += result.width;
        result.width = -result.width;
    }
    if (result.height < 0.0f)
    {
        result.y += result.height;
        result.height = -result.height;
    }
    return result;
}

} // namespace

bool Rect::Contains(const Vector3& point, bool allowInverse) const
{
    if (!allowInverse) return Contains(Vector2(point.x, point.y));
    return InSpan(point.x, x, width) && InSpan(point.y, y, height);
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const
{
    if (!allowInverse) return Overlaps(other);
    return WithPositiveSize(*this).Overlaps(WithPositiveSize(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedRectCoordinates)
{
    // Fraction 0 stands for x even when the width is negative, because XMin is simply x.
    return {Mathf::Lerp(rectangle.XMin(), rectangle.XMax(), normalizedRectCoordinates.x),
            Mathf::Lerp(rectangle.YMin(), rectangle.YMax(), normalizedRectCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rectangle, const Vector2& point)
{
    return {Mathf::InverseLerp(rectangle.XMin(), rectangle.XMax(), point.x),
            Mathf::InverseLerp(rectangle.YMin(), rectangle.YMax(), point.y)};
}

std::string Rect::ToString() const
{
    return ToString("F2");
}

std::string Rect::ToString(std::string_view format) const
{
    if (format.empty()) format = "F2";
    return "(x:" + Number::Format(x, format) + ", y:" + Number::Format(y, format) +
           ", width:" + Number::Format(width, format) + ", height:" + Number::Format(height, format) + ")";
}

} // namespace Engine
