#pragma once
// A collider's length or size as it is stored and read from scene files: 0 or more, never NaN (a file that gives a
// negative or NaN one is refused, naming the file and the field).

#include "engine/base/Vector3.h"

#include <cmath>

namespace Engine
{

struct ColliderLength
{
    float value = 0;
    static bool Valid(float v) { return v >= 0 && std::isfinite(v); }
};

struct ColliderSize
{
    Vector3 value;
    static bool Valid(const Vector3& v)
    {
        return ColliderLength::Valid(v.x) && ColliderLength::Valid(v.y) && ColliderLength::Valid(v.z);
    }
};

} // namespace Engine
