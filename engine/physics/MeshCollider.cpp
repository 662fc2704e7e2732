/*
 * Turns the mesh in use and the node's frame into the WorldShape that the physics world tests. A
 * mesh given to the collider wins over the MeshFilter's, and the choice is made anew at each
 * measurement.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/WorldShape.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Engine
{

void MeshCollider::SetSharedMesh(Ptr<Mesh> mesh)
{
    m_SharedMesh = std::move(mesh);
    ShapeChanged();
}

Ptr<Mesh> MeshCollider::CurrentMesh() const
{
    if (m_SharedMesh) return m_SharedMesh;
    if (const Ptr<MeshFilter> filter = GetComponent<MeshFilter>())
        return filter->SharedMesh() ? filter->SharedMesh() : nullptr;
    return nullptr;
}

bool MeshCollider::ComputeShape(WorldShape& shape) const
{
    if (!Owner()) return false;
    const Ptr<Mesh> mesh = CurrentMesh();
    const Frame frame = NodeFrame();
    shape.kind = WorldShape::Kind::Mesh;
    shape.toWorld = frame.toWorld;
    shape.mesh = nullptr;
    shape.bounds = Engine::Bounds(frame.toWorld.MultiplyPoint3x4(Vector3::Zero()), Vector3::Zero());
    const float determinant = frame.toWorld.Determinant();
    // The negated comparison also catches a NaN determinant, so Inverse below is reached only with
    // a determinant above 1e-12 in size.
    if (!mesh || mesh->Vertices().empty() || !(std::fabs(determinant) > 1e-12f))
        return true; // nothing to hit: no mesh, or flattened to nothing
    shape.mesh = mesh.Shared();
    shape.toLocal = frame.toWorld.Inverse();
    // A negative determinant means a reflection, which reverses the winding of the triangles.
    shape.mirrored = determinant < 0;
    Vector3 lo = mesh->Vertices().front(), hi = lo;
    for (const Vector3& v : mesh->Vertices())
    {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // The local box's image: the centre moves, the extents take the absolute matrix.
    const Vector3 localCenter = (lo + hi) * 0.5f;
    const Vector3 localExtents = (hi - lo) * 0.5f;
    Vector3 extents;
    for (int i = 0; i < 3; ++i)
    {
        // Extents (1, 2, 0) turned 90 degrees about Z: the columns (0, 1, 0) and (-1, 0, 0) give
        // (2, 1, 0).
        const Vector3 column = frame.axes[i] * frame.scales[i];
        extents += Vector3(std::fabs(column.x), std::fabs(column.y), std::fabs(column.z)) * localExtents[i];
    }
    shape.bounds.center = frame.toWorld.MultiplyPoint3x4(localCenter);
    shape.bounds.extents = extents;
    return true;
}

} // namespace Engine
