/*
 * Answers point, box and ray queries on an axis-aligned box by first turning its center and
 * extents into min and max corners. Containment and overlap compare those corners axis by axis,
 * the distance goes through the clamped nearest point, and the ray test narrows one parameter
 * interval over the three axes. No result is kept, so a query works from the fields as they stand.
 */
#include "engine/base/Bounds.h"

namespace Engine
{

bool Bounds::Contains(const Vector3& point) const
{
    const Vector3 min = Min();
    const Vector3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& bounds) const
{
    const Vector3 min = Min();
    const Vector3 max = Max();
    const Vector3 otherMin = bounds.Min();
    const Vector3 otherMax = bounds.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const
{
    const Vector3 min = Min();
    const Vector3 max = Max();
    return {Mathf::Clamp(point.x, min.x, max.x), Mathf::Clamp(point.y, min.y, max.y),
            Mathf::Clamp(point.z, min.z, max.z)};
}

float Bounds::SqrDistance(const Vector3& point) const
{
    return (ClosestPoint(point) - point).SqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray) const
{
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
    // Set before the first early return, so a miss leaves 0 here.
    distance = 0.0f;
    const Vector3 min = Min();
    const Vector3 max = Max();
    // Clip the ray's parameter range against the three pairs of faces (slabs).
    float enter = Mathf::NegativeInfinity;
    float leave = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (d == 0.0f)
        {
            // Parallel to this slab: inside it for the whole ray or never (!(a <= b) also catches NaN).
            if (!(o >= min[axis] && o <= max[axis])) return false;
            continue;
        }
        // Ray parameters at which the two faces are reached. A negative direction reaches max
        // first, hence the swap: origin 0, direction -1 and slab 2 to 4 give -2 and -4, reordered
        // to -4 and -2.
        float t0 = (min[axis] - o) / d;
        float t1 = (max[axis] - o) / d;
        if (t0 > t1)
        {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        enter = Mathf::Max(enter, t0);
        leave = Mathf::Min(leave, t1);
        // An empty interval means the ray leaves one slab before it enters another. The negated
        // test also rejects a NaN bound.
        if (!(enter <= leave)) return false;
    }
    if (leave < 0.0f) return false;
    // A negative enter means the origin is already inside. With origin 0, direction 2 and slab 4
    // to 6 the interval is 2 to 3, so the distance is 2 and not 4.
    distance = Mathf::Max(enter, 0.0f);
    return true;
}

std::string Bounds::ToString() const
{
    return ToString("F1");
}

std::string Bounds::ToString(std::string_view format) const
{
    return "Center: " + center.ToString(format) + ", Extents: " + extents.ToString(format);
}

} // namespace Engine
