/*
 * Builds a quad mesh in code and wraps it in a scene object; CreateQuad calls QuadMesh afresh, so
 * two quads do not share one mesh.
 */
#include "engine/render/Primitive.h"

#include "engine/render/MeshRenderer.h"

namespace Engine
{

Ptr<Mesh> Primitive::QuadMesh()
{
    auto mesh = Ptr<Mesh>(New<Mesh>("Quad"));
    mesh->SetVertices(
        {Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(-0.5f, 0.5f, 0), Vector3(0.5f, 0.5f, 0)});
    mesh->SetUv({Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)});
    mesh->SetNormals({Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1)});
    // Clockwise seen from -z.
    mesh->SetTriangles({0, 2, 1, 2, 3, 1});
    return mesh;
}

Ptr<SceneObject> Primitive::CreateQuad()
{
    Ptr<SceneObject> object = SceneObject::Create("Quad");
    object->AddComponent<MeshFilter>()->SetSharedMesh(QuadMesh());
    object->AddComponent<MeshRenderer>();
    return object;
}

} // namespace Engine
