#pragma once
// Engine::Primitive: ready-made shapes as scene objects with a MeshFilter and a MeshRenderer.

#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{

class Primitive
{
public:
    // The unit quad "Quad": 1 x 1 in the node's xy plane about its origin, facing -z (towards a camera looking along
    // +z), uv (0, 0) at its bottom-left corner to (1, 1) at its top-right; vertices bottom-left, bottom-right,
    // top-left, top-right. A new mesh each call.
    static Ptr<Mesh> QuadMesh();
    // A new top-level object "Quad" showing QuadMesh (no material: the renderer's default).
    static Ptr<SceneObject> CreateQuad();
};

} // namespace Engine
