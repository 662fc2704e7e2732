/*
 * Stores triangle geometry, derives bounds, normals and tangents from it, and writes it out as OBJ
 * text. Vertices come first: the channel and triangle setters check their input against the
 * current vertex count, and SetVertices drops whatever no longer fits. The recalculation methods
 * and ToObj then index by triangle without checking again, so they depend on that consistency.
 * MeshFilter at the end copies a shared mesh only when an object asks for its own.
 */
#include "engine/render/Mesh.h"

#include "engine/base/Number.h"
#include "engine/runtime/Console.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Engine
{

namespace
{
// Logs the reason and returns false, so that a setter can refuse in one return statement before it
// has changed anything.
bool Refuse(const Mesh& mesh, std::string_view what)
{
    Console::LogError("Mesh '" + mesh.Name() + "': " + std::string(what));
    return false;
}

std::string Float(float v)
{
    return Number::Format(v, "R");
}
} // namespace

// Channels whose length still matches are kept as they are, even though the positions moved;
// normals and tangents are not made again here. The bounds are.
void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    m_Vertices = std::move(vertices);
    const auto count = static_cast<int32_t>(m_Vertices.size());
    // One index past the end discards the whole triangle list, since the other methods index the
    // vertices unchecked. Going from 4 vertices to 3 clears a list that uses index 3 and keeps one
    // that uses only 0 to 2.
    for (const int32_t index : m_Triangles)
        if (index >= count)
        {
            m_Triangles.clear();
            break;
        }
    const auto dropUnfit = [n = m_Vertices.size()](auto& channel)
    {
        if (!channel.empty() && channel.size() != n) channel.clear();
    };
    dropUnfit(m_Normals);
    for (auto& uv : m_Uv)
        dropUnfit(uv);
    dropUnfit(m_Colors);
    dropUnfit(m_Tangents);
    RecalculateBounds();
}

void Mesh::RecalculateBounds()
{
    m_Bounds = Engine::Bounds();
    if (m_Vertices.empty()) return;
    // The box starts as a point at the first vertex, not at the origin. Vertices at x = 5 and x =
    // 7 thus give a box from 5 to 7, not from 0 to 7.
    m_Bounds = Engine::Bounds(m_Vertices.front(), Vector3(0, 0, 0));
    for (const Vector3& v : m_Vertices)
        m_Bounds.Encapsulate(v);
}

// An empty list is accepted and removes the normals. The same holds for the other per-vertex
// channels.
bool Mesh::SetNormals(std::vector<Vector3> normals)
{
    if (!normals.empty() && normals.size() != m_Vertices.size())
        return Refuse(*this, "the number of normals differs from the number of vertices");
    m_Normals = std::move(normals);
    return true;
}

const std::vector<Vector2>& Mesh::GetUVs(int channel) const
{
    // The method returns a reference, so the empty answer needs storage that outlives the call.
    static const std::vector<Vector2> none;
    return channel >= 0 && channel < c_UvChannelCount ? m_Uv[static_cast<size_t>(channel)] : none;
}

bool Mesh::SetUVs(int channel, std::vector<Vector2> uv)
{
    // The range is tested before the channel is used as an array index.
    if (channel < 0 || channel >= c_UvChannelCount)
        return Refuse(*this, "uv channel " + std::to_string(channel) + " is outside 0 to 7");
    if (!uv.empty() && uv.size() != m_Vertices.size())
        return Refuse(*this, "the number of uv differs from the number of vertices");
    m_Uv[static_cast<size_t>(channel)] = std::move(uv);
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors)
{
    if (!colors.empty() && colors.size() != m_Vertices.size())
        return Refuse(*this, "the number of colours differs from the number of vertices");
    m_Colors = std::move(colors);
    return true;
}

bool Mesh::SetTangents(std::vector<Vector4> tangents)
{
    if (!tangents.empty() && tangents.size() != m_Vertices.size())
        return Refuse(*this, "the number of tangents differs from the number of vertices");
    m_Tangents = std::move(tangents);
    return true;
}

void Mesh::RecalculateNormals()
{
    // Starts each vertex at zero, so that a vertex used by several triangles adds up all their
    // face normals.
    std::vector<Vector3> sums(m_Vertices.size(), Vector3(0, 0, 0));
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const auto a = static_cast<size_t>(m_Triangles[t]);
        const auto b = static_cast<size_t>(m_Triangles[t + 1]);
        const auto c = static_cast<size_t>(m_Triangles[t + 2]);
        // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out of the front. Its length is
        // twice the area, so large faces weigh more.
        const Vector3 face = Vector3::Cross(m_Vertices[b] - m_Vertices[a], m_Vertices[c] - m_Vertices[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    // A sum of almost no length has no usable direction; normalising it would divide by a value
    // near zero.
    for (Vector3& n : sums)
        n = n.SqrMagnitude() > 1e-20f ? n.Normalized() : Vector3(0, 0, 0);
    m_Normals = std::move(sums);
}

// Solves each triangle for the directions in which u and v grow, sums them per vertex, then makes
// the u direction perpendicular to the normal. The v direction is kept only as the sign w.
void Mesh::RecalculateTangents()
{
    const std::vector<Vector2>& uv = m_Uv[0];
    if (uv.size() != m_Vertices.size() || m_Vertices.empty())
    {
        Refuse(*this, "tangents need uv channel 0");
        return;
    }
    if (m_Normals.size() != m_Vertices.size()) RecalculateNormals();
    std::vector<Vector3> along(m_Vertices.size(), Vector3(0, 0, 0));
    std::vector<Vector3> across(m_Vertices.size(), Vector3(0, 0, 0));
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const size_t i[3] = {static_cast<size_t>(m_Triangles[t]), static_cast<size_t>(m_Triangles[t + 1]),
                             static_cast<size_t>(m_Triangles[t + 2])};
        const Vector3 e1 = m_Vertices[i[1]] - m_Vertices[i[0]];
        const Vector3 e2 = m_Vertices[i[2]] - m_Vertices[i[0]];
        const Vector2 d1 = uv[i[1]] - uv[i[0]];
        const Vector2 d2 = uv[i[2]] - uv[i[0]];
        // The determinant is twice the signed uv area. With e1 = (1,0,0), e2 = (0,1,0), d1 = (1,0)
        // and d2 = (0,1) it is 1, s is e1 and u is e2. Mirroring to d1 = (-1,0) makes it -1 and
        // turns s to (-1,0,0), while u stays e2. The negated test below also skips a NaN.
        const float det = d1.x * d2.y - d2.x * d1.y;
        // A triangle whose uv have no area gives no direction.
        if (!(std::fabs(det) > 1e-12f)) continue;
        const float r = 1.0f / det;
        const Vector3 s = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3 u = (e2 * d1.x - e1 * d2.x) * r;
        for (size_t k : i)
        {
            along[k] += s;
            across[k] += u;
        }
    }
    std::vector<Vector4> tangents(m_Vertices.size());
    for (size_t k = 0; k < tangents.size(); ++k)
    {
        const Vector3& n = m_Normals[k];
        // Removes the part of the tangent that lies along the normal. If nothing is left, as for a
        // vertex of no triangle, the x axis stands in.
        Vector3 t = along[k] - n * Vector3::Dot(n, along[k]);
        t = t.SqrMagnitude() > 1e-20f ? t.Normalized() : Vector3(1, 0, 0);
        const float w = Vector3::Dot(Vector3::Cross(n, t), across[k]) < 0.0f ? -1.0f : 1.0f;
        tangents[k] = Vector4(t.x, t.y, t.z, w);
    }
    m_Tangents = std::move(tangents);
}

// Needs the vertices to be set already: on a mesh without vertices only an empty list passes. The
// whole list is checked before the move, so a refusal keeps the old triangles.
bool Mesh::SetTriangles(std::vector<int32_t> triangles)
{
    if (triangles.size() % 3 != 0) return Refuse(*this, "the number of triangle indices is not a multiple of 3");
    const auto count = static_cast<int32_t>(m_Vertices.size());
    for (const int32_t index : triangles)
        if (index < 0 || index >= count) return Refuse(*this, "a triangle index is outside the vertices");
    m_Triangles = std::move(triangles);
    return true;
}

void Mesh::Clear()
{
    m_Vertices.clear();
    m_Normals.clear();
    for (auto& uv : m_Uv)
        uv.clear();
    m_Colors.clear();
    m_Tangents.clear();
    m_Triangles.clear();
    m_Bounds = Engine::Bounds();
}

std::string Mesh::ToObj(std::string_view objectName) const
{
    std::string text = "g " + std::string(objectName) + "\n";
    for (const Vector3& v : m_Vertices)
        text += "v " + Float(-v.x) + " " + Float(v.y) + " " + Float(v.z) + "\n";
    for (const Vector3& n : m_Normals)
        text += "vn " + Float(-n.x) + " " + Float(n.y) + " " + Float(n.z) + "\n";
    for (const Vector2& t : m_Uv[0])
        text += "vt " + Float(t.x) + " " + Float(t.y) + "\n";
    const bool normals = !m_Normals.empty();
    const bool uv = !m_Uv[0].empty();
    // OBJ indices start at 1, and one index serves position, uv and normal because the channels
    // run parallel to the vertices. Index 0 becomes "1/1/1" with both channels, "1/1" with uv
    // only, "1//1" with normals only.
    const auto corner = [&](int32_t index)
    {
        const std::string i = Number::ToString(index + 1);
        if (normals && uv) return i + "/" + i + "/" + i;
        if (uv) return i + "/" + i;
        if (normals) return i + "//" + i;
        return i;
    };
    // The second and third corners are swapped to match the mirrored x: triangle 0, 1, 2 is
    // written as 1, 3, 2.
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
        text +=
            "f " + corner(m_Triangles[t]) + " " + corner(m_Triangles[t + 2]) + " " + corner(m_Triangles[t + 1]) + "\n";
    return text;
}

const Ptr<Mesh>& MeshFilter::Mesh()
{
    // SetSharedMesh resets the ownership flag, so the next call here copies again. The copy also
    // replaces what SharedMesh() returns.
    if (!m_OwnsMesh || !m_SharedMesh)
    {
        auto own = m_SharedMesh ? New<Engine::Mesh>(*m_SharedMesh.Get()) : New<Engine::Mesh>();
        own->SetName(own->Name() + " Instance");
        m_SharedMesh = Ptr<Engine::Mesh>(std::move(own));
        m_OwnsMesh = true;
    }
    return m_SharedMesh;
}

} // namespace Engine
