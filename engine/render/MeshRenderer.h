#pragma once
// Engine::MeshRenderer: draws the mesh of the MeshFilter on its object with its material; the material's main
// texture ("_MainTex") is mapped by the mesh's uv.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine
{

class MeshRenderer : public Renderer
{
public:
    MeshRenderer() = default;

    // The mesh of the object's MeshFilter; null without filter or mesh.
    Ptr<Engine::Mesh> Mesh() const;
    // The material's main texture; null without material or texture.
    Ptr<Texture2D> MainTexture() const;

    // The mesh's bounds; a zero box without mesh.
    Engine::Bounds LocalBounds() const override;
};

} // namespace Engine
