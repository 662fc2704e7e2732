#include "framework/toolkits/meshes/MeshCreator.h"

#include "engine/base/Mathf.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensionsNodes.h"

#include <algorithm>
#include <cmath>

namespace QBTools
{

namespace
{
using Engine::Vector2;
using Engine::Vector3;

struct Counts
{
    int tx = 1;
    int ty = 1;
};

Counts CountsOf(const Vector2& tesselation)
{
    return {std::max(1, Engine::Mathf::FloorToInt(tesselation.x)),
            std::max(1, Engine::Mathf::FloorToInt(tesselation.y))};
}

Engine::Ptr<Engine::Mesh> NewMesh(const char* name)
{
    return Engine::Ptr<Engine::Mesh>(Engine::New<Engine::Mesh>(name));
}

Vector3 Lerp(const Vector3& from, const Vector3& to, float t)
{
    return from + (to - from) * t;
}
} // namespace

Vector2 MeshCreator::EnsureTesselation(OptVector2 tesselation)
{
    const Vector2 t = tesselation.value_or(Vector2(1, 1));
    return Vector2(std::max(t.x, 1.0f), std::max(t.y, 1.0f));
}

int MeshCreator::EnsureTesselation(int tesselation)
{
    return std::max(tesselation, 3);
}

void MeshCreator::EnsureUV(OptVector2 minUV, OptVector2 maxUV, Vector2& uvMin, Vector2& uvMax)
{
    uvMin = minUV.value_or(Vector2(0, 0));
    uvMax = maxUV.value_or(Vector2(1, 1));
}

size_t MeshCreator::VertexCount(const Vector2& tesselation, EMeshShape shape)
{
    const Counts n = CountsOf(tesselation);
    const auto tx = static_cast<size_t>(n.tx);
    const auto ty = static_cast<size_t>(n.ty);
    return shape == EMeshShape::Quad ? (tx + 1) * (ty + 1) : 4 * tx * ty;
}

std::optional<Vector2> MeshCreator::CheckedTesselation(OptVector2 tesselation, EMeshShape shape, const char* what)
{
    if (tesselation && (!std::isfinite(tesselation->x) || !std::isfinite(tesselation->y)))
    {
        QBLog::LogRed("Error", std::string("MeshCreator.") + what + " - the tessellation is not a finite number");
        return std::nullopt;
    }
    const Vector2 t = EnsureTesselation(tesselation);
    // Checked in doubles first: the counts themselves may not fit an int.
    const double cells = static_cast<double>(t.x) * static_cast<double>(t.y);
    if (t.x > c_MaxVertexCount || t.y > c_MaxVertexCount || cells > c_MaxVertexCount ||
        VertexCount(t, shape) > static_cast<size_t>(c_MaxVertexCount))
    {
        QBLog::LogRed("Error", std::string("MeshCreator.") + what + " - the tessellation needs more than " +
                                   std::to_string(c_MaxVertexCount) + " vertices");
        return std::nullopt;
    }
    return t;
}

bool MeshCreator::CheckSize(const Mesh& mesh, size_t vertices, size_t uvs, const char* what)
{
    if (!mesh)
    {
        QBLog::LogRed("Error", std::string("MeshCreator.") + what + " - no mesh");
        return false;
    }
    if ((vertices > 0 && static_cast<size_t>(mesh->VertexCount()) != vertices) || (uvs > 0 && mesh->Uv().size() != uvs))
    {
        QBLog::LogRed("Error", std::string("MeshCreator.") + what + " - the mesh '" + mesh->Name() + "' has " +
                                   std::to_string(mesh->VertexCount()) + " vertices and " +
                                   std::to_string(mesh->Uv().size()) + " uv, the shape needs " +
                                   std::to_string(std::max(vertices, uvs)));
        return false;
    }
    return true;
}

void MeshCreator::Finish(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<int32_t>& triangles,
                         std::vector<Vector2>& uv0, std::vector<Vector2>* uv1, int meshDataMask)
{
    if (!mesh) return;
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->SetUVs(0, uv0);
    if (uv1) mesh->SetUVs(1, *uv1);
    mesh->RecalculateBounds();
    if (meshDataMask & (1 << static_cast<int>(EMeshData::Normal))) mesh->RecalculateNormals();
    if (meshDataMask & (1 << static_cast<int>(EMeshData::Tangent))) mesh->RecalculateTangents();
}

// Quad.

void MeshCreator::ComputeQuadVertices(const Vector3 (&corners)[4], std::vector<Vector3>& vertices,
                                      const Vector2& tesselation)
{
    const auto [tx, ty] = CountsOf(tesselation);
    vertices.resize(static_cast<size_t>(tx + 1) * static_cast<size_t>(ty + 1));
    const Vector3& a = corners[0];
    const Vector3& b = corners[1];
    const Vector3& c = corners[2];
    const Vector3& d = corners[3];
    const float du = 1.0f / static_cast<float>(tx);
    const float dv = 1.0f / static_cast<float>(ty);
    float v = 0;
    size_t at = 0;
    for (int i = 0; i <= ty; ++i, v += dv)
    {
        const Vector3 left = Lerp(a, d, v);
        const Vector3 right = Lerp(b, c, v);
        float u = 0;
        for (int j = 0; j <= tx; ++j, u += du)
            vertices[at++] = Lerp(left, right, u);
    }
}

void MeshCreator::ComputeQuadUV(std::vector<Vector2>& uvs, const Vector2& minUV, const Vector2& maxUV,
                                const Vector2& tesselation)
{
    const auto [tx, ty] = CountsOf(tesselation);
    uvs.resize(static_cast<size_t>(tx + 1) * static_cast<size_t>(ty + 1));
    const float du = 1.0f / static_cast<float>(tx);
    const float dv = 1.0f / static_cast<float>(ty);
    float v = 0;
    size_t at = 0;
    for (int i = 0; i <= ty; ++i, v += dv)
    {
        float u = 0;
        for (int j = 0; j <= tx; ++j, u += du)
            uvs[at++] = Vector2(minUV.x + (maxUV.x - minUV.x) * u, minUV.y + (maxUV.y - minUV.y) * v);
    }
}

void MeshCreator::TriangulateQuad(std::vector<int32_t>& triangles, const Vector2& tesselation)
{
    const auto [tx, ty] = CountsOf(tesselation);
    triangles.clear();
    triangles.reserve(static_cast<size_t>(6) * static_cast<size_t>(tx) * static_cast<size_t>(ty));
    for (int r = 0; r < ty; ++r)
        for (int k = 0; k < tx; ++k)
        {
            const int32_t p = (tx + 1) * r + k;
            const int32_t q = (tx + 1) * (r + 1) + k;
            triangles.insert(triangles.end(), {p, q, p + 1, p + 1, q, q + 1});
        }
}

void MeshCreator::ComputeQuad(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                              const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                              OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV, int meshDataMask)
{
    const Vector2 t = EnsureTesselation(tesselation);
    Vector2 uvMin;
    Vector2 uvMax;
    EnsureUV(minUV, maxUV, uvMin, uvMax);
    const Vector3 corners[4] = {a, b, c, d};
    ComputeQuadVertices(corners, vertices, t);
    ComputeQuadUV(uvs, uvMin, uvMax, t);
    std::vector<int32_t> triangles;
    TriangulateQuad(triangles, t);
    Finish(mesh, vertices, triangles, uvs, nullptr, meshDataMask);
}

MeshCreator::Mesh MeshCreator::CreateQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                          OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV, int meshDataMask)
{
    const std::optional<Vector2> t = CheckedTesselation(tesselation, EMeshShape::Quad, "CreateQuad");
    if (!t) return nullptr;
    Mesh mesh = NewMesh("QBQuad");
    std::vector<Vector3> vertices(VertexCount(*t, EMeshShape::Quad));
    std::vector<Vector2> uvs(vertices.size());
    ComputeQuad(mesh, vertices, uvs, a, b, c, d, t, minUV, maxUV, meshDataMask);
    return mesh;
}

bool MeshCreator::ModifyQuad(const Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                             OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV, int meshDataMask)
{
    const std::optional<Vector2> t = CheckedTesselation(tesselation, EMeshShape::Quad, "ModifyQuad");
    if (!t) return false;
    const size_t n = VertexCount(*t, EMeshShape::Quad);
    if (!CheckSize(mesh, n, n, "ModifyQuad")) return false;
    std::vector<Vector3> vertices = mesh->Vertices();
    std::vector<Vector2> uvs = mesh->Uv();
    ComputeQuad(mesh, vertices, uvs, a, b, c, d, t, minUV, maxUV, meshDataMask);
    return true;
}

bool MeshCreator::ModifyQuadUV(const Mesh& mesh, OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV)
{
    const std::optional<Vector2> t = CheckedTesselation(tesselation, EMeshShape::Quad, "ModifyQuadUV");
    if (!t) return false;
    const size_t n = VertexCount(*t, EMeshShape::Quad);
    if (!CheckSize(mesh, n, n, "ModifyQuadUV")) return false;
    Vector2 uvMin;
    Vector2 uvMax;
    EnsureUV(minUV, maxUV, uvMin, uvMax);
    std::vector<Vector2> uvs = mesh->Uv();
    ComputeQuadUV(uvs, uvMin, uvMax, *t);
    return mesh->SetUv(std::move(uvs));
}

// Trapezium.

void MeshCreator::ComputeTrapeziumVertices(const Vector3 (&corners)[4], std::vector<Vector3>& vertices,
                                           const Vector2& tesselation, OptVector3 curveDir)
{
    const auto [tx, ty] = CountsOf(tesselation);
    vertices.resize(4 * static_cast<size_t>(tx) * static_cast<size_t>(ty));
    const Vector3& a = corners[0];
    const Vector3& b = corners[1];
    const Vector3& c = corners[2];
    const Vector3& d = corners[3];
    const float h = static_cast<float>(tx) / 2.0f;
    const auto point = [&](int s, int t)
    {
        const float fs = static_cast<float>(s) / static_cast<float>(ty);
        const Vector3 left = a + (d - a) * fs;
        const Vector3 right = b + (c - b) * fs;
        Vector3 p = left + (right - left) * (static_cast<float>(t) / static_cast<float>(tx));
        if (curveDir && h > 0)
        {
            // t wrapped into [0, tx); the profile across the columns is the square root of a triangle.
            const auto ft = static_cast<float>(t);
            const float m = ft - 2 * h * std::floor(ft / (2 * h));
            const float f = (h - std::fabs(m - h)) / h;
            p += *curveDir * (fs * std::sqrt(std::max(f, 0.0f)));
        }
        return p;
    };
    for (int r = 0; r < ty; ++r)
        for (int k = 0; k < tx; ++k)
        {
            const size_t n = 4 * (static_cast<size_t>(r) * static_cast<size_t>(tx) + static_cast<size_t>(k));
            vertices[n] = point(r, k);
            vertices[n + 1] = point(r, k + 1);
            vertices[n + 2] = point(r + 1, k + 1);
            vertices[n + 3] = point(r + 1, k);
        }
}

void MeshCreator::ComputeTrapeziumUV(const std::vector<Vector3>& vertices, std::vector<Vector2>& uvShiftedPos,
                                     std::vector<Vector2>& uvWidthHeight, const Vector2& minUV, const Vector2& maxUV,
                                     const Vector2& tesselation)
{
    const auto [tx, ty] = CountsOf(tesselation);
    const size_t count = 4 * static_cast<size_t>(tx) * static_cast<size_t>(ty);
    if (vertices.size() < count) return;
    uvShiftedPos.resize(count);
    uvWidthHeight.resize(count);
    const size_t stx = static_cast<size_t>(tx);
    const Vector3 A = vertices[0];
    const Vector3 B = vertices[4 * stx - 3];
    const Vector3 D = vertices[4 * stx * static_cast<size_t>(ty - 1) + 3];
    const Vector3 C = vertices[count - 2];
    const auto L = [&](int s) { return A + (D - A) * (static_cast<float>(s) / static_cast<float>(ty)); };
    const auto R = [&](int s) { return B + (C - B) * (static_cast<float>(s) / static_cast<float>(ty)); };
    const auto P = [&](int t) { return A + (B - A) * (static_cast<float>(t) / static_cast<float>(tx)); };
    const float H = (D - A).Magnitude();
    const Vector2 range = maxUV - minUV;
    for (int r = 0; r < ty; ++r)
    {
        const Vector3 lowerLeft = L(r);
        const Vector3 upperLeft = L(r + 1);
        const float lower = (R(r) - lowerLeft).Magnitude();
        const float upper = (R(r + 1) - upperLeft).Magnitude();
        for (int k = 0; k < tx; ++k)
        {
            const size_t n = 4 * (static_cast<size_t>(r) * stx + static_cast<size_t>(k));
            for (size_t i = 0; i < 4; ++i)
            {
                const bool top = i >= 2;
                const float W = top ? upper : lower;
                const Vector3& E = top ? upperLeft : lowerLeft;
                const int t = (i == 0 || i == 3) ? k : k + 1;
                const Vector3& V = vertices[n + i];
                uvShiftedPos[n + i] = Vector2(minUV.x * W + range.x * (V - E).Magnitude(),
                                              minUV.y * H + range.y * (V - P(t)).Magnitude());
                uvWidthHeight[n + i] = Vector2(W, H);
            }
        }
    }
}

void MeshCreator::TriangulateTrapezium(std::vector<int32_t>& triangles, const Vector2& tesselation)
{
    const auto [tx, ty] = CountsOf(tesselation);
    triangles.clear();
    triangles.reserve(static_cast<size_t>(6) * static_cast<size_t>(tx) * static_cast<size_t>(ty));
    for (int cell = 0; cell < tx * ty; ++cell)
    {
        const int32_t n = 4 * cell;
        triangles.insert(triangles.end(), {n, n + 3, n + 1, n + 1, n + 3, n + 2});
    }
}

void MeshCreator::ComputeTrapezium(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<Vector2>& uvShiftedPos,
                                   std::vector<Vector2>& uvWidthHeight, const Vector3& a, const Vector3& b,
                                   const Vector3& c, const Vector3& d, OptVector2 tesselation, OptVector2 minUV,
                                   OptVector2 maxUV, int meshDataMask)
{
    ComputeCurvedTrapezium(mesh, vertices, uvShiftedPos, uvWidthHeight, a, b, c, d, tesselation, minUV, maxUV,
                           meshDataMask, std::nullopt);
}

MeshCreator::Mesh MeshCreator::CreateTrapezium(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                               const Vector2& tesselation, OptVector2 minUV, OptVector2 maxUV,
                                               int meshDataMask)
{
    return CreateCurvedTrapezium(a, b, c, d, tesselation, minUV, maxUV, meshDataMask, std::nullopt);
}

bool MeshCreator::ModifyTrapezium(const Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                  const Vector3& d, OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV,
                                  int meshDataMask)
{
    return ModifyCurvedTrapezium(mesh, a, b, c, d, tesselation, minUV, maxUV, meshDataMask, std::nullopt);
}

bool MeshCreator::ModifyTrapeziumUV(const Mesh& mesh, OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV)
{
    return ModifyCurvedTrapeziumUV(mesh, tesselation, minUV, maxUV, std::nullopt);
}

// Curved trapezium: the trapezium's cells, triangles and uv, on vertices bent by curveDir.

void MeshCreator::ComputeCurvedTrapeziumVertices(const Vector3 (&corners)[4], std::vector<Vector3>& vertices,
                                                 const Vector2& tesselation, OptVector3 curveDir)
{
    ComputeTrapeziumVertices(corners, vertices, tesselation, curveDir);
}

void MeshCreator::ComputeCurvedTrapeziumUV(const std::vector<Vector3>& vertices, std::vector<Vector2>& uvShiftedPos,
                                           std::vector<Vector2>& uvWidthHeight, const Vector2& minUV,
                                           const Vector2& maxUV, const Vector2& tesselation, OptVector3 curveDir)
{
    (void)curveDir;
    ComputeTrapeziumUV(vertices, uvShiftedPos, uvWidthHeight, minUV, maxUV, tesselation);
}

void MeshCreator::TriangulateCurvedTrapezium(std::vector<int32_t>& triangles, const Vector2& tesselation)
{
    TriangulateTrapezium(triangles, tesselation);
}

void MeshCreator::ComputeCurvedTrapezium(const Mesh& mesh, std::vector<Vector3>& vertices,
                                         std::vector<Vector2>& uvShiftedPos, std::vector<Vector2>& uvWidthHeight,
                                         const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                         OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV, int meshDataMask,
                                         OptVector3 curveDir)
{
    const Vector2 t = EnsureTesselation(tesselation);
    Vector2 uvMin;
    Vector2 uvMax;
    EnsureUV(minUV, maxUV, uvMin, uvMax);
    const Vector3 corners[4] = {a, b, c, d};
    ComputeCurvedTrapeziumVertices(corners, vertices, t, curveDir);
    ComputeCurvedTrapeziumUV(vertices, uvShiftedPos, uvWidthHeight, uvMin, uvMax, t, curveDir);
    std::vector<int32_t> triangles;
    TriangulateCurvedTrapezium(triangles, t);
    Finish(mesh, vertices, triangles, uvShiftedPos, &uvWidthHeight, meshDataMask);
}

MeshCreator::Mesh MeshCreator::CreateCurvedTrapezium(const Vector3& a, const Vector3& b, const Vector3& c,
                                                     const Vector3& d, const Vector2& tesselation, OptVector2 minUV,
                                                     OptVector2 maxUV, int meshDataMask, OptVector3 curveDir)
{
    // The tessellation is raised to at least 1 before the arrays are sized.
    const std::optional<Vector2> t = CheckedTesselation(tesselation, EMeshShape::Trapezium, "CreateTrapezium");
    if (!t) return nullptr;
    Mesh mesh = NewMesh("QBTrapezium");
    std::vector<Vector3> vertices(VertexCount(*t, EMeshShape::Trapezium));
    std::vector<Vector2> uv0(vertices.size());
    std::vector<Vector2> uv1(vertices.size());
    ComputeCurvedTrapezium(mesh, vertices, uv0, uv1, a, b, c, d, t, minUV, maxUV, meshDataMask, curveDir);
    return mesh;
}

bool MeshCreator::ModifyCurvedTrapezium(const Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                        const Vector3& d, OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV,
                                        int meshDataMask, OptVector3 curveDir)
{
    const std::optional<Vector2> t = CheckedTesselation(tesselation, EMeshShape::Trapezium, "ModifyTrapezium");
    if (!t) return false;
    const size_t n = VertexCount(*t, EMeshShape::Trapezium);
    if (!CheckSize(mesh, n, n, "ModifyTrapezium")) return false;
    std::vector<Vector3> vertices = mesh->Vertices();
    std::vector<Vector2> uv0 = mesh->GetUVs(0);
    std::vector<Vector2> uv1 = mesh->GetUVs(1);
    ComputeCurvedTrapezium(mesh, vertices, uv0, uv1, a, b, c, d, t, minUV, maxUV, meshDataMask, curveDir);
    return true;
}

bool MeshCreator::ModifyCurvedTrapeziumUV(const Mesh& mesh, OptVector2 tesselation, OptVector2 minUV, OptVector2 maxUV,
                                          OptVector3 curveDir)
{
    const std::optional<Vector2> t = CheckedTesselation(tesselation, EMeshShape::Trapezium, "ModifyTrapeziumUV");
    if (!t) return false;
    const size_t n = VertexCount(*t, EMeshShape::Trapezium);
    if (!CheckSize(mesh, n, 0, "ModifyTrapeziumUV")) return false;
    Vector2 uvMin;
    Vector2 uvMax;
    EnsureUV(minUV, maxUV, uvMin, uvMax);
    std::vector<Vector2> uv0;
    std::vector<Vector2> uv1;
    ComputeCurvedTrapeziumUV(mesh->Vertices(), uv0, uv1, uvMin, uvMax, *t, curveDir);
    return mesh->SetUVs(0, std::move(uv0)) && mesh->SetUVs(1, std::move(uv1));
}

// Ring.

Vector2 MeshCreator::ComputeDonutUV(const Vector3& pos, const Vector2& minUV, const Vector2& maxUV)
{
    return Vector2(minUV.x + (pos.x * 0.5f + 0.5f) * (maxUV.x - minUV.x),
                   minUV.y + (pos.y * 0.5f + 0.5f) * (maxUV.y - minUV.y));
}

void MeshCreator::ComputeDonutVerticesAndUV(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                                            const Vector3& center, float innerDistance, float outerDistance,
                                            int tesselation, const Vector2& minUV, const Vector2& maxUV)
{
    const int n = EnsureTesselation(tesselation);
    vertices.resize(2 * static_cast<size_t>(n));
    uvs.resize(vertices.size());
    const float step = 360.0f / static_cast<float>(n);
    const float ratio = outerDistance != 0 ? innerDistance / outerDistance : 0.0f;
    float angle = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i, angle -= step)
    {
        const Vector3 dir = EngineExtensions::ToDegVector3XY(angle);
        vertices[2 * i] = center + dir * innerDistance;
        vertices[2 * i + 1] = center + dir * outerDistance;
        uvs[2 * i] = ComputeDonutUV(dir * ratio, minUV, maxUV);
        uvs[2 * i + 1] = ComputeDonutUV(dir, minUV, maxUV);
    }
}

void MeshCreator::TriangulateDonut(std::vector<int32_t>& triangles, int tesselation)
{
    const int32_t count = 2 * EnsureTesselation(tesselation);
    triangles.clear();
    for (int32_t j = 0; j < count; j += 2)
        triangles.insert(triangles.end(), {j, j + 1, (j + 2) % count, (j + 2) % count, j + 1, (j + 3) % count});
}

void MeshCreator::ComputeDonut(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                               const Vector3& center, float innerDistance, float outerDistance, int tesselation,
                               const Vector2& minUV, const Vector2& maxUV, int meshDataMask)
{
    ComputeDonutVerticesAndUV(vertices, uvs, center, innerDistance, outerDistance, tesselation, minUV, maxUV);
    std::vector<int32_t> triangles;
    TriangulateDonut(triangles, tesselation);
    Finish(mesh, vertices, triangles, uvs, nullptr, meshDataMask);
}

MeshCreator::Mesh MeshCreator::CreateDonut(const Vector3& center, float innerDistance, float outerDistance,
                                           int tesselation, OptVector2 minUV, OptVector2 maxUV, int meshDataMask)
{
    if (tesselation > c_MaxVertexCount / 2)
    {
        QBLog::LogRed("Error", "MeshCreator.CreateDonut - the tessellation needs more than " +
                                   std::to_string(c_MaxVertexCount) + " vertices");
        return nullptr;
    }
    Vector2 uvMin;
    Vector2 uvMax;
    EnsureUV(minUV, maxUV, uvMin, uvMax);
    Mesh mesh = NewMesh("QBQuad");
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    ComputeDonut(mesh, vertices, uvs, center, innerDistance, outerDistance, tesselation, uvMin, uvMax, meshDataMask);
    return mesh;
}

} // namespace QBTools
