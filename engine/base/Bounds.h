#pragma once
// Engine::Bounds: an axis-aligned box by its center and its extents (half its size). Containment and intersection
// include the faces. Equality is approximate (center and extents compare as Vector3).

#include "engine/base/Ray.h"
#include "engine/base/Vector3.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // The box around `center_` of the full size `size`.
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    const Vector3& Center() const { return center; }
    void SetCenter(const Vector3& value) { center = value; }
    const Vector3& Extents() const { return extents; }
    void SetExtents(const Vector3& value) { extents = value; }
    Vector3 Size() const { return extents * 2.0f; }
    void SetSize(const Vector3& value) { extents = value * 0.5f; }
    Vector3 Min() const { return center - extents; }
    void SetMin(const Vector3& value) { SetMinMax(value, Max()); }
    Vector3 Max() const { return center + extents; }
    void SetMax(const Vector3& value) { SetMinMax(Min(), value); }
    void SetMinMax(const Vector3& min, const Vector3& max)
    {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Grows the box to take in `point`.
    void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    // Grows the box to take in `bounds`.
    void Encapsulate(const Bounds& bounds)
    {
        Encapsulate(bounds.center - bounds.extents);
        Encapsulate(bounds.center + bounds.extents);
    }
    // Grows the size by `amount` on every axis (half of it on each side).
    void Expand(float amount) { Expand(Vector3(amount, amount, amount)); }
    void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& bounds) const;
    // The point of the box nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // The squared distance from `point` to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    bool IntersectRay(const Ray& ray) const;
    // On a hit, `distance` is how far along the ray the box is entered, in units of the ray's direction; 0 when the ray
    // starts inside. A ray pointing away from the box, or with a NaN component, does not hit.
    bool IntersectRay(const Ray& ray, float& distance) const;

    // "Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)"; the format ("F1" by default) applies to each component.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    int32_t GetHashCode() const
    {
        return MathHash::Combine({center.x, center.y, center.z, extents.x, extents.y, extents.z});
    }

    friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
};

} // namespace Engine
