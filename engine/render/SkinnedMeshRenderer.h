#pragma once
// Engine::SkinnedMeshRenderer: draws a mesh of its own (no MeshFilter), the form a bone-driven character takes. This
// engine has no bones: the mesh is drawn as it is, like a MeshRenderer's.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine
{

class SkinnedMeshRenderer : public Renderer
{
public:
    SkinnedMeshRenderer() = default;

    // The mesh drawn; null when none was given.
    const Ptr<Mesh>& SharedMesh() const { return m_SharedMesh; }
    void SetSharedMesh(Ptr<Mesh> mesh) { m_SharedMesh = std::move(mesh); }

    // The mesh's bounds; a zero box without mesh.
    Engine::Bounds LocalBounds() const override { return m_SharedMesh ? m_SharedMesh->Bounds() : Engine::Bounds(); }

private:
    Ptr<Mesh> m_SharedMesh;
};

} // namespace Engine
