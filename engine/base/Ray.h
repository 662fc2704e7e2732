#pragma once
// Engine::Ray: a half-line from `origin` along `direction`. The constructor normalises the direction; code that sets
// `direction` directly keeps it of unit length so that distances along the ray are world distances.

#include "engine/base/Vector3.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct Ray
{
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.Normalized()) {}

    // The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    // "Origin: (0.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)"; a format applies to each component.
    std::string ToString() const { return ToString("F1"); }
    std::string ToString(std::string_view format) const
    {
        return "Origin: " + origin.ToString(format) + ", Dir: " + direction.ToString(format);
    }
    int32_t GetHashCode() const
    {
        return MathHash::Combine({origin.x, origin.y, origin.z, direction.x, direction.y, direction.z});
    }
};

} // namespace Engine
