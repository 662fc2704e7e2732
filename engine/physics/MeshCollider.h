#pragma once
// Engine::MeshCollider: the triangles of its object's mesh (the MeshFilter's, unless a mesh is given). Rays hit the
// front faces of the triangles; contacts use the mesh's bounds box. After changing the mesh's vertices, call
// Refresh() so that its bounds follow.

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace Engine
{

class MeshCollider final : public Collider
{
public:
    MeshCollider() = default;

    // The mesh given to the collider; null: the object's MeshFilter's.
    const Ptr<Mesh>& SharedMesh() const { return m_SharedMesh; }
    void SetSharedMesh(Ptr<Mesh> mesh);
    // The mesh in use: the given one, else the MeshFilter's on the same object; null when there is none.
    Ptr<Mesh> CurrentMesh() const;
    // Measures the mesh again (after its vertices changed).
    void Refresh() { ShapeChanged(); }

    bool ComputeShape(WorldShape& shape) const override;

private:
    Ptr<Mesh> m_SharedMesh;
};

} // namespace Engine
