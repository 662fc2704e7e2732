/*
 * Fills a chosen uv channel from the mesh's first one during creation, then removes the component,
 * as its work is done once.
 */
#include "framework/toolkits/meshes/UVCopier.h"

#include "engine/render/Mesh.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools
{

void UVCopier::OnCreate()
{
    DuplicateUV2FromUV1();
    QBBehaviour::OnCreate();
    Engine::Destroy(Engine::Ptr<Engine::Object>::FromThis(this));
}

void UVCopier::DuplicateUV2FromUV1()
{
    const Engine::Ptr<Engine::MeshFilter> filter = GetComponent<Engine::MeshFilter>();
    if (!EngineExtensions::IsValid(filter, "UVCopier.MeshFilter")) return;
    // Writing to the shared mesh reaches every object that uses it. With the default target
    // channel, the next such object finds channel 1 filled and stops below.
    const Engine::Ptr<Engine::Mesh> mesh = m_SharedMesh ? filter->SharedMesh() : filter->Mesh();
    if (!mesh) return;
    if (!mesh->GetUVs(1).empty()) return;
    if (m_UVChannel < 0 || m_UVChannel >= Engine::Mesh::c_UvChannelCount)
    {
        QBLog::LogRed("Error", "UVCopier - uv channel " + std::to_string(m_UVChannel) + " is outside 0 to 7");
        return;
    }
    mesh->SetUVs(m_UVChannel, mesh->Uv());
}

} // namespace QBTools
