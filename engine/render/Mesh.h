#pragma once
// Engine::Mesh: triangle geometry: vertex positions, optional per-vertex normals and texture coordinates, and
// triangles as triples of vertex indices (clockwise seen from the front, in the engine's left-handed space).
// Engine::MeshFilter is the component that gives a scene object its mesh.
//
// Per-vertex channels: normals, eight texture-coordinate channels (0 is Uv), colours and tangents (xyz the direction
// along u, w the sign of the bitangent). The setters keep the mesh consistent: triangles must index existing vertices
// and come in threes, each channel must be empty or have one entry per vertex. A refused set logs an error line and
// leaves the mesh unchanged. A change of the vertex count clears every channel that no longer fits.

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/base/Ptr.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Mesh : public Object
{
public:
    // Texture-coordinate channels 0 to 7.
    static constexpr int c_UvChannelCount = 8;

    Mesh() = default;
    explicit Mesh(std::string name) { SetName(std::move(name)); }
    // A copy of every list, under the same name and a new instance id.
    Mesh(const Mesh& source) = default;

    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    // New positions. With fewer vertices than the triangles need, the triangles, normals and uv are cleared.
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& Uv() const { return m_Uv[0]; }
    bool SetUv(std::vector<Vector2> uv) { return SetUVs(0, std::move(uv)); }
    // Channel `channel` (0 to 7; another gives an empty list). The reference stays valid until the channel is set.
    const std::vector<Vector2>& GetUVs(int channel) const;
    // False with an error line for a channel outside 0 to 7 or a list that does not fit.
    bool SetUVs(int channel, std::vector<Vector2> uv);
    const std::vector<Color>& Colors() const { return m_Colors; }
    bool SetColors(std::vector<Color> colors);
    const std::vector<Vector4>& Tangents() const { return m_Tangents; }
    bool SetTangents(std::vector<Vector4> tangents);
    // Each vertex's normal becomes the normalised sum of the face normals of the triangles using it (area
    // weighted); a vertex of no triangle, or whose faces cancel, gets (0, 0, 0).
    void RecalculateNormals();
    // Tangents from uv channel 0 and the normals (made first when missing), orthogonalised against each normal; w is
    // -1 where the uv are mirrored. Without uv the mesh logs an error line and keeps its tangents.
    void RecalculateTangents();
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
    std::array<std::vector<Vector2>, c_UvChannelCount> m_Uv;
    std::vector<Color> m_Colors;
    std::vector<Vector4> m_Tangents;
    std::vector<int32_t> m_Triangles;
    Engine::Bounds m_Bounds;
};

class MeshFilter : public Component
{
public:
    MeshFilter() = default;

    // The mesh drawn for this object; null when none was given.
    const Ptr<Engine::Mesh>& SharedMesh() const { return m_SharedMesh; }
    // Shares `mesh`; the object no longer owns a copy.
    void SetSharedMesh(Ptr<Engine::Mesh> mesh)
    {
        m_SharedMesh = std::move(mesh);
        m_OwnsMesh = false;
    }
    // The object's own mesh: the first call replaces the shared mesh by a copy named "<name> Instance" (an empty
    // mesh of that form without one), so that changing it changes this object only. Later calls give the same copy.
    const Ptr<Engine::Mesh>& Mesh();
    // Makes `mesh` the object's own mesh (it is drawn, and Mesh() gives it without copying).
    void SetMesh(Ptr<Engine::Mesh> mesh)
    {
        m_SharedMesh = std::move(mesh);
        m_OwnsMesh = static_cast<bool>(m_SharedMesh);
    }

private:
    Ptr<Engine::Mesh> m_SharedMesh;
    bool m_OwnsMesh = false;
};

} // namespace Engine
