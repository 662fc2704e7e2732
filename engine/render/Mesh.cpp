#include "engine/render/Mesh.h"

#include "engine/base/Number.h"
#include "engine/runtime/Console.h"

namespace Engine
{

namespace
{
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

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    m_Vertices = std::move(vertices);
    const auto count = static_cast<int32_t>(m_Vertices.size());
    for (const int32_t index : m_Triangles)
        if (index >= count)
        {
            m_Triangles.clear();
            break;
        }
    if (!m_Normals.empty() && m_Normals.size() != m_Vertices.size()) m_Normals.clear();
    if (!m_Uv.empty() && m_Uv.size() != m_Vertices.size()) m_Uv.clear();
    RecalculateBounds();
}

void Mesh::RecalculateBounds()
{
    m_Bounds = Engine::Bounds();
    if (m_Vertices.empty()) return;
    m_Bounds = Engine::Bounds(m_Vertices.front(), Vector3(0, 0, 0));
    for (const Vector3& v : m_Vertices)
        m_Bounds.Encapsulate(v);
}

bool Mesh::SetNormals(std::vector<Vector3> normals)
{
    if (!normals.empty() && normals.size() != m_Vertices.size())
        return Refuse(*this, "the number of normals differs from the number of vertices");
    m_Normals = std::move(normals);
    return true;
}

bool Mesh::SetUv(std::vector<Vector2> uv)
{
    if (!uv.empty() && uv.size() != m_Vertices.size())
        return Refuse(*this, "the number of uv differs from the number of vertices");
    m_Uv = std::move(uv);
    return true;
}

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
    m_Uv.clear();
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
    for (const Vector2& t : m_Uv)
        text += "vt " + Float(t.x) + " " + Float(t.y) + "\n";
    const bool normals = !m_Normals.empty();
    const bool uv = !m_Uv.empty();
    const auto corner = [&](int32_t index)
    {
        const std::string i = Number::ToString(index + 1);
        if (normals && uv) return i + "/" + i + "/" + i;
        if (uv) return i + "/" + i;
        if (normals) return i + "//" + i;
        return i;
    };
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
        text +=
            "f " + corner(m_Triangles[t]) + " " + corner(m_Triangles[t + 2]) + " " + corner(m_Triangles[t + 1]) + "\n";
    return text;
}

} // namespace Engine
