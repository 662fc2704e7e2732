#pragma once
// MeshScaler: bakes a node's scale into the vertices of its unit quad, so that the node keeps scale 1. The quad lies
// in the XZ plane, its vertices in the order of EVertex; only x and z are scaled (y and scale.y are not used).
// Play mode only: an authoring mesh is shared and must not change.

#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"

namespace QBTools
{

class MeshScaler
{
public:
    static constexpr float c_DefaultVertexDecal = 0.5f;
    QB_NESTED_ENUM(EVertex, int, BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3)

    // Moves the node's local scale into its quad. Nothing changes (an error line) when the quad cannot be scaled:
    // outside play mode, without a mesh holder, or with fewer than four vertices; the node then keeps its scale.
    static void AdaptTransformScaleToMesh(Engine::Node& node);
    // Scales the quad of the node's mesh holder (its own copy of the mesh); false with an error line when it cannot.
    static bool ScaleMesh(Engine::Node& node, const Engine::Vector3& scale);
    // Scales a quad mesh; false with an error line for a missing mesh or fewer than four vertices.
    static bool ScaleMesh(const Engine::Ptr<Engine::Mesh>& mesh, const Engine::Vector3& scale);

private:
    static bool CanScale(Engine::Node& node, bool log);
};

} // namespace QBTools
