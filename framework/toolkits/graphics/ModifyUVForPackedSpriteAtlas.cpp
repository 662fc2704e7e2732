/*
 * Maps a mesh's first-channel texture coordinates into a rectangle by reading them out, scaling
 * and shifting them, and writing them back.
 */
#include "framework/toolkits/graphics/ModifyUVForPackedSpriteAtlas.h"

#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Application.h"
#include "framework/core/QBLog.h"

namespace QBTools
{

void ModifyUVForPackedSpriteAtlas::ModifyUV(Engine::Vector2 uvPos, Engine::Vector2 uvSize)
{
    // A skinned renderer takes precedence: when one exists the mesh holder is not consulted, even
    // if the renderer has no mesh.
    Engine::Ptr<Engine::Mesh> mesh;
    if (const auto skinned = GetComponent<Engine::SkinnedMeshRenderer>())
        mesh = skinned->SharedMesh();
    else
    {
        const Engine::RuntimePlatform platform = Engine::Application::Platform();
        const auto filter = GetComponent<Engine::MeshFilter>();
        if (filter &&
            (platform == Engine::RuntimePlatform::OSXEditor || platform == Engine::RuntimePlatform::WindowsEditor))
            mesh = Engine::Application::IsPlaying() ? filter->Mesh() : filter->SharedMesh();
    }
    if (!mesh)
    {
        QBLog::LogRed("Errors", "Mesh not found on " + GetSceneObject()->Name());
        return;
    }
    // With uvPos (0.5, 0) and uvSize (0.25, 0.5), the corner (1, 1) becomes (0.75, 0.5).
    std::vector<Engine::Vector2> uvs = mesh->Uv();
    for (Engine::Vector2& uv : uvs)
        uv = uvPos + uvSize * uv;
    mesh->SetUv(std::move(uvs));
}

} // namespace QBTools
