#pragma once
// Engine::WorldShape: a collider's shape in world space, as the physics world measures it, and the geometry of ray
// casts and contacts on such shapes. Used by the physics world and by the benchmark's brute-force peer.
//
// Boxes are oriented boxes (a box under a sheared parent is taken as the box of its transformed axes); spheres and
// capsules are a segment and a radius (a sphere's segment is a point), scaled by the largest scale that applies;
// meshes are hit by ray on their triangles and meet other shapes by their world bounds box.

#include "engine/base/Bounds.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Vector3.h"

#include <cstdint>
#include <memory>

namespace Engine
{

class Mesh;

struct WorldShape
{
    enum class Kind : uint8_t
    {
        Box,
        Round, // sphere or capsule
        Mesh,
    };

    Kind kind = Kind::Box;
    Engine::Bounds bounds; // world axis-aligned box around the shape
    // Box (and a mesh's bounds): centre, unit axes, half sizes along them.
    Vector3 center;
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 half;
    // Round: the segment from a to b, thickened by radius.
    Vector3 a, b;
    float radius = 0;
    // Mesh: its triangles in the node's space.
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 toWorld;
    Matrix4x4 toLocal;
    bool mirrored = false; // the node's transform turns the mesh inside out
};

// The closest point where a ray enters a shape.
struct ShapeHit
{
    float distance = 0;
    Vector3 normal;
};

// How two shapes touch: `depth` > 0 overlaps by that much, < 0 is apart by -depth. `normal` (unit) points from the
// second shape to the first: moving the first by normal x depth separates them. `point` lies on the second's surface.
struct ShapeContact
{
    float depth = 0;
    Vector3 normal;
    Vector3 point;
};

namespace ShapeGeometry
{

// A ray with a unit direction against a shape, within [0, maxDistance]. A ray that starts inside the shape does not
// hit it (only front faces of a mesh are hit).
bool Raycast(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
             ShapeHit& hit);
// Whether the shapes come closer than `margin`, and how (see ShapeContact).
bool Touch(const WorldShape& first, const WorldShape& second, float margin, ShapeContact& contact);
// Entry distance of a ray into a box given by its corners, with `inverse` the per-axis inverse of the direction;
// false when it misses or enters beyond `maxDistance`.
bool RayEntersBox(const Vector3& min, const Vector3& max, const Vector3& origin, const Vector3& inverse,
                  float maxDistance, float& entry);

// Fills the world box of an oriented box or round shape from its other members.
void UpdateBounds(WorldShape& shape);

} // namespace ShapeGeometry

} // namespace Engine
