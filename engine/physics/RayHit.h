#pragma once
// Engine::RayHit: where a ray cast met a collider.

#include "engine/base/Ptr.h"
#include "engine/base/Vector3.h"

namespace Engine
{

class Collider;

struct RayHit
{
    Ptr<Collider> collider;
    // World point where the ray enters the collider.
    Vector3 point;
    // The collider's surface normal there (unit, against the ray).
    Vector3 normal;
    // World units from the ray's origin.
    float distance = 0;
};

} // namespace Engine
