/*
 * Writes a scale into the corner positions of a four-vertex quad instead of leaving it on the
 * node's transform. The node-level calls pass through one shared check and then reach the
 * mesh-level overload, which edits a copy of the vertex array and sets it back in one go. On an
 * axis it changes, corners go to absolute positions around the origin, so the old width has no
 * effect.
 */
#include "framework/toolkits/meshes/MeshScaler.h"

#include "engine/runtime/Application.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/Matht.h"

namespace QBTools
{

bool MeshScaler::CanScale(Engine::Node& node, bool log)
{
    if (!Engine::Application::IsPlaying())
    {
        if (log) QBLog::LogRed("Error", "You cannot scale a mesh in edit mode since you need it to be instanciated!");
        return false;
    }
    const Engine::Ptr<Engine::MeshFilter> filter = node.GetComponent<Engine::MeshFilter>();
    if (!filter)
    {
        if (log) QBLog::LogRed("Error", "MeshScaler :: ScaleMesh -> " + node.Name() + " has no meshfilter attached");
        return false;
    }
    // Reads the shared mesh, so that a mere check does not ask the holder for a per-object copy.
    const Engine::Ptr<Engine::Mesh>& shared = filter->SharedMesh();
    if (!shared || shared->VertexCount() < 4)
    {
        if (log) QBLog::LogRed("Error", "MeshScaler :: ScaleMesh -> " + node.Name() + " has no quad of four vertices");
        return false;
    }
    return true;
}

void MeshScaler::AdaptTransformScaleToMesh(Engine::Node& node)
{
    const Engine::Vector3 scale = node.LocalScale();
    // Compares a squared length: 1e-10 means that a scale within about 0.00001 of one counts as
    // nothing to bake.
    if ((scale - Engine::Vector3::One()).SqrMagnitude() < 1e-10f) return;
    // Checked first: a node whose quad cannot take the scale keeps it.
    if (!CanScale(node, true)) return;
    node.SetLocalScale(Engine::Vector3::One());
    ScaleMesh(node, scale);
}

bool MeshScaler::ScaleMesh(Engine::Node& node, const Engine::Vector3& scale)
{
    if (!CanScale(node, true)) return false;
    return ScaleMesh(node.GetComponent<Engine::MeshFilter>()->Mesh(), scale);
}

bool MeshScaler::ScaleMesh(const Engine::Ptr<Engine::Mesh>& mesh, const Engine::Vector3& scale)
{
    if (!EngineExtensions::IsValid(mesh, "MeshScale.ScaleMesh.mesh")) return false;
    // Checked here too, since callers can pass a mesh directly and the corner indices below go up
    // to 3.
    if (mesh->VertexCount() < 4)
    {
        QBLog::LogRed("Error", "MeshScale.ScaleMesh - '" + mesh->Name() + "' has " +
                                   std::to_string(mesh->VertexCount()) + " vertices, a quad needs 4");
        return false;
    }
    std::vector<Engine::Vector3> vertices = mesh->Vertices();
    const auto at = [&](EVertex v) -> Engine::Vector3& { return vertices[static_cast<size_t>(v)]; };
    // With the 0.5 added below, a corner lands at half the scale: for scale.x = 3, hx is 1 and the
    // corners go to -1.5 and 1.5. A scale.x of about 1 leaves the x values as they are.
    const float hx = (scale.x - 1) * 0.5f;
    if (!Matht::MoreOrLessEquals(hx, 0.0f))
    {
        at(EVertex::BottomLeft).x = -(hx + c_DefaultVertexDecal);
        at(EVertex::TopLeft).x = -(hx + c_DefaultVertexDecal);
        at(EVertex::BottomRight).x = hx + c_DefaultVertexDecal;
        at(EVertex::TopRight).x = hx + c_DefaultVertexDecal;
    }
    const float hz = (scale.z - 1) * 0.5f;
    if (!Matht::MoreOrLessEquals(hz, 0.0f))
    {
        at(EVertex::BottomLeft).z = -(hz + c_DefaultVertexDecal);
        at(EVertex::BottomRight).z = -(hz + c_DefaultVertexDecal);
        at(EVertex::TopLeft).z = hz + c_DefaultVertexDecal;
        at(EVertex::TopRight).z = hz + c_DefaultVertexDecal;
    }
    mesh->SetVertices(std::move(vertices));
    mesh->RecalculateBounds();
    return true;
}

} // namespace QBTools
