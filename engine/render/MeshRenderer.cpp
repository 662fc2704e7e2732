/*
 * Finds the mesh through the object's MeshFilter and the texture through the shared material at
 * each call, keeping no copy, so a replaced mesh or material shows at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/SceneObject.h"

namespace Engine
{

Ptr<Engine::Mesh> MeshRenderer::Mesh() const
{
    const Ptr<MeshFilter> filter = GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

Ptr<Texture2D> MeshRenderer::MainTexture() const
{
    return SharedMaterial() ? SharedMaterial()->MainTexture() : nullptr;
}

Engine::Bounds MeshRenderer::LocalBounds() const
{
    const Ptr<Engine::Mesh> mesh = Mesh();
    return mesh ? mesh->Bounds() : Engine::Bounds();
}

} // namespace Engine
