/*
 * Checks the arguments of the static physics calls, then hands them to the PhysicsWorld singleton
 * (ray casts, the step) or to the current PhysicsSettings (gravity, layers). The single-hit
 * Raycast overloads end in the one that takes an origin and a direction. The setters change the
 * settings in memory only, so ReloadSettings discards their changes.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace Engine
{

namespace
{
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The unit direction of a usable ray, or nothing for a NaN origin, a bad direction or a distance that is not above 0.
bool Usable(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit)
{
    // The negated comparison makes a NaN distance fail too; infinity passes.
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.0f)) return false;
    unit = direction.Normalized();
    // A unit vector has squared length 1, so a direction that did not normalise to about that is
    // refused.
    return unit.SqrMagnitude() > 0.5f;
}

// Guards both the array index and the shift: shifting a 32-bit value by 32 or by a negative count
// is undefined.
bool InLayers(int layer)
{
    return layer >= 0 && layer < PhysicsSettings::c_Layers;
}
} // namespace

bool Physics::Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers)
{
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers)
{
    Vector3 unit;
    // A refused ray leaves `hit` untouched, as a miss does.
    if (!Usable(origin, direction, maxDistance, unit)) return false;
    return PhysicsWorld::Get().Raycast(origin, unit, maxDistance, layerMask,
                                       triggers == QueryTriggerInteraction::Collide, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers)
{
    RayHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RayHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                        QueryTriggerInteraction triggers)
{
    std::vector<RayHit> hits;
    Vector3 unit;
    if (Usable(ray.origin, ray.direction, maxDistance, unit))
        PhysicsWorld::Get().RaycastAll(ray.origin, unit, maxDistance, layerMask,
                                       triggers == QueryTriggerInteraction::Collide, hits);
    return hits;
}

Vector3 Physics::Gravity()
{
    return PhysicsSettings::Current().gravity;
}

void Physics::SetGravity(const Vector3& gravity)
{
    // A NaN or infinite gravity is dropped without an error line, and the old one stays.
    if (Finite(gravity)) PhysicsSettings::Current().gravity = gravity;
}

void Physics::SetLayersCollide(int layerA, int layerB, bool collide)
{
    if (!InLayers(layerA) || !InLayers(layerB)) return;
    auto& matrix = PhysicsSettings::Current().collides;
    // Both rows are written to keep the matrix symmetric: for layers 3 and 5, row 3 changes bit 5
    // (0x20) and row 5 changes bit 3 (0x08).
    const uint32_t bitA = uint32_t(1) << layerA;
    const uint32_t bitB = uint32_t(1) << layerB;
    if (collide)
    {
        matrix[static_cast<size_t>(layerA)] |= bitB;
        matrix[static_cast<size_t>(layerB)] |= bitA;
    }
    else
    {
        matrix[static_cast<size_t>(layerA)] &= ~bitB;
        matrix[static_cast<size_t>(layerB)] &= ~bitA;
    }
}

bool Physics::LayersCollide(int layerA, int layerB)
{
    if (!InLayers(layerA) || !InLayers(layerB)) return false;
    return (PhysicsSettings::Current().collides[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

std::string Physics::LayerToName(int layer)
{
    return InLayers(layer) ? PhysicsSettings::Current().names[static_cast<size_t>(layer)] : std::string();
}

int Physics::NameToLayer(std::string_view name)
{
    // Layers without a name hold an empty string, which an empty name would match.
    if (name.empty()) return -1;
    const auto& names = PhysicsSettings::Current().names;
    for (int i = 0; i < PhysicsSettings::c_Layers; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void Physics::ReloadSettings()
{
    PhysicsSettings::Reload();
}

void Physics::Simulate(float seconds)
{
    PhysicsWorld::Get().Step(seconds);
}

void Physics::ResetForTests()
{
    PhysicsWorld::Get().ResetForTests();
    // The next use of the settings reads the file again.
    PhysicsSettings::Forget();
}

} // namespace Engine
