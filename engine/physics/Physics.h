#pragma once
// Engine::Physics: ray casts against the live colliders, the gravity, the layer collision matrix and the step.
//
// Settings come from content/Settings/Physics.json, read on first use:
//   { "gravity": [0, -9.81, 0],
//     "layers": { "Default": 0, "Camera": 13, ... },                 layer names by number (0 to 31)
//     "collidesOnlyWith": { "Camera": ["CameraWall"], ... } }        each listed layer meets only these (in order)
// Every pair of layers collides unless the file says otherwise. A missing file gives the defaults; a bad one, one
// error line and the defaults.
//
// The physics step runs after the behaviours' fixed steps (Player step 3): bodies move, dynamic bodies leave solid
// colliders, then contacts are compared with the previous step's and their events sent (see Behaviour).

#include "engine/base/Enum.h"
#include "engine/base/Mathf.h"
#include "engine/base/Ray.h"
#include "engine/physics/RayHit.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// Whether a query meets triggers.
QB_ENUM(QueryTriggerInteraction, int, Ignore = 1, Collide = 2)

class Physics
{
public:
    static constexpr int c_AllLayers = -1;
    // Every layer but 2 ("IgnoreRaycast").
    static constexpr int c_DefaultRaycastLayers = ~(1 << 2);
    // Solid colliders closer than this touch (they report collisions); pushes stop at contact.
    static constexpr float c_ContactOffset = 0.01f;

    // The closest collider the ray enters within `maxDistance` (infinity allowed), among the enabled colliders of
    // active objects on the layers of `layerMask`; triggers only when asked. A collider around the ray's origin is
    // not hit; of colliders at the same distance, the one created first is. A NaN origin, a zero, NaN or infinite
    // direction, or a distance of 0 or less hits nothing. Allocates nothing.
    static bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = c_DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = c_DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Whether the ray hits anything.
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = c_DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider the ray enters, nearest first (the same rules as Raycast).
    static std::vector<RayHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                          int layerMask = c_DefaultRaycastLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // World units per second squared; (0, -9.81, 0) unless the settings say otherwise.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

    // The symmetric 32 x 32 layer collision matrix; layers outside 0-31 never collide.
    static void SetLayersCollide(int layerA, int layerB, bool collide);
    static bool LayersCollide(int layerA, int layerB);
    // The layer's name from the settings ("" when it has none), and the layer of a name (-1 when none).
    static std::string LayerToName(int layer);
    static int NameToLayer(std::string_view name);

    // Reads content/Settings/Physics.json again (gravity, layer names, collision matrix).
    static void ReloadSettings();
    // One physics step of `seconds` (the player runs it after each fixed step, with the fixed step time).
    static void Simulate(float seconds);

    static void ResetForTests();
};

} // namespace Engine
