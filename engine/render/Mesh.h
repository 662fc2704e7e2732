#pragma once
// Engine::Mesh: triangle geometry: vertex positions, optional per-vertex normals and texture coordinates, and
// triangles as triples of vertex indices (clockwise seen from the front, in the engine's left-handed space).
// Engine::MeshFilter is the component that gives a scene object its mesh.
//
// The setters keep the mesh consistent: triangles must index existing vertices and come in threes, normals and uv
// must be empty or have one entry per vertex. A refused set logs an error line and leaves the mesh unchanged.

#include "engine/base/Bounds.h"
#include "engine/base/Ptr.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Mesh : public Object
{
public:
    Mesh() = default;
    explicit Mesh(std::string name) { SetName(std::move(name)); }

    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    // New positions. With fewer vertices than the triangles need, the triangles, normals and uv are cleared.
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& Uv() const { return m_Uv; }
    bool SetUv(std::vector<Vector2> uv);
    const std::vector<int32_t>& Triangles() const { return m_Triangles; }
    bool SetTriangles(std::vector<int32_t> triangles);
    int VertexCount() const { return static_cast<int>(m_Vertices.size()); }
    // The box around the vertices (a zero box without vertices), made again by every SetVertices.
    const Engine::Bounds& Bounds() const { return m_Bounds; }
    void RecalculateBounds();
    // Empties every list.
    void Clear();

    // The mesh as Wavefront OBJ text under the object name `objectName`: one "v" line per vertex, "vn" and "vt"
    // lines when the mesh has normals and uv, and one "f" line per triangle with 1-based indices. OBJ files are
    // right-handed, so x is mirrored and each triangle's winding reversed, keeping its front face.
    std::string ToObj(std::string_view objectName) const;

private:
    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Vector2> m_Uv;
    std::vector<int32_t> m_Triangles;
    Engine::Bounds m_Bounds;
};

class MeshFilter : public Component
{
public:
    MeshFilter() = default;

    // The mesh drawn for this object; null when none was given.
    const Ptr<Mesh>& SharedMesh() const { return m_SharedMesh; }
    void SetSharedMesh(Ptr<Mesh> mesh) { m_SharedMesh = std::move(mesh); }

private:
    Ptr<Mesh> m_SharedMesh;
};

} // namespace Engine
