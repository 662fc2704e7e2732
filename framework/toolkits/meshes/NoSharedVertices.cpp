/*
 * Rebuilds a mesh once, at creation, so that each triangle corner has its own vertex. Positions
 * are expanded through the index list, the indices become a plain 0, 1, 2 run, and the normal and
 * uv steps then work on the finished geometry.
 */
#include "framework/toolkits/meshes/NoSharedVertices.h"

#include "engine/runtime/Console.h"
#include "engine/scene/SceneObject.h"

namespace QBTools
{

void NoSharedVertices::OnCreate()
{
    QBBehaviour::OnCreate();
    NoShared();
    SetEnabled(false);
}

void NoSharedVertices::NoShared()
{
    const Engine::Ptr<Engine::MeshFilter> filter = GetComponent<Engine::MeshFilter>();
    if (!filter || !filter->SharedMesh())
    {
        Engine::Console::Log("No mesh on the selected object");
        return;
    }
    const Engine::Ptr<Engine::Mesh> mesh = filter->Mesh();
    const std::vector<Engine::Vector3>& old = mesh->Vertices();
    std::vector<int32_t> triangles = mesh->Triangles();
    std::vector<Engine::Vector3> vertices;
    vertices.reserve(triangles.size());
    // Triangles 0 1 2 and 2 1 3 over four vertices become six vertices with indices 0 to 5; old
    // vertices 1 and 2 are then stored twice.
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        vertices.push_back(old[static_cast<size_t>(triangles[i])]);
        triangles[i] = static_cast<int32_t>(i);
    }
    // Vertices go in before the new indices, which can run past the old vertex count. Normals come
    // after both, as they are recomputed from the triangles.
    mesh->SetVertices(vertices);
    mesh->SetTriangles(std::move(triangles));
    AdjustNormals(mesh, vertices);
    AdjustUV(mesh, vertices);
    mesh->RecalculateBounds();
    filter->SetMesh(mesh);
}

void NoSharedVertices::AdjustNormals(const Engine::Ptr<Engine::Mesh>& mesh,
                                     const std::vector<Engine::Vector3>& vertices)
{
    (void)vertices;
    if (m_PerFaceNormals)
    {
        mesh->RecalculateNormals();
        return;
    }
    std::vector<Engine::Vector3> normals = mesh->Normals();
    Engine::Vector3 sum(0, 0, 0);
    for (const Engine::Vector3& n : normals)
        sum += n;
    // Normals (1, 0, 0) and (0, 1, 0) both become about (0.71, 0.71, 0); the length test avoids
    // normalising a sum near zero.
    const Engine::Vector3 common = sum.Magnitude() > 1e-5f ? sum.Normalized() : Engine::Vector3(0, 0, 0);
    std::fill(normals.begin(), normals.end(), common);
    mesh->SetNormals(std::move(normals));
}

void NoSharedVertices::AdjustUV(const Engine::Ptr<Engine::Mesh>& mesh, const std::vector<Engine::Vector3>& vertices)
{
    (void)mesh;
    (void)vertices;
}

} // namespace QBTools
