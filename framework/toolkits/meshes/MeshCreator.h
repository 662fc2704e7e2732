#pragma once
// MeshCreator: simple flat meshes from a few points, built new or rewritten in place: a tessellated quad (a bilinear
// patch between four corners), a trapezium whose cells carry two uv channels for distance-based texturing of
// non-rectangular quads, the same trapezium bent along a direction, and a ring.
//
// Corners: a is the start, b the end of the first edge (columns), d the end of the second edge from a (rows), c the
// corner opposite a. A tessellation (columns, rows) counts whole cells: absent is (1, 1), each part is raised to at
// least 1 and its integer part is used. A NaN or infinite tessellation, or one that would need more than
// c_MaxVertexCount vertices, is refused with an error line (no mesh, or the mesh left as it was). A Modify form
// rewrites the arrays the mesh holds, and refuses with an error line when their sizes do not match the shape and
// tessellation. meshDataMask: bit 1 recomputes normals, bit 2 tangents.

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Mesh.h"

#include <optional>
#include <vector>

namespace QBTools
{

QB_ENUM(EMeshData, int, Normal = 0, Tangent = 1)
QB_ENUM(EMeshShape, int, Quad = 0, Trapezium = 1, Donut = 2, CurvedTrapezium = 3, Count = 4)

class MeshCreator
{
public:
    using Mesh = Engine::Ptr<Engine::Mesh>;
    using OptVector2 = std::optional<Engine::Vector2>;
    using OptVector3 = std::optional<Engine::Vector3>;
    using Vector2 = Engine::Vector2;
    using Vector3 = Engine::Vector3;

    // Vertex counts past this are refused: they would not fit the index range a phone draws.
    static constexpr int c_MaxVertexCount = 1 << 22;

    static Mesh CreateQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                           OptVector2 tesselation = std::nullopt, OptVector2 minUV = std::nullopt,
                           OptVector2 maxUV = std::nullopt, int meshDataMask = 0);
    static bool ModifyQuad(const Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                           OptVector2 tesselation = std::nullopt, OptVector2 minUV = std::nullopt,
                           OptVector2 maxUV = std::nullopt, int meshDataMask = 0);
    static bool ModifyQuadUV(const Mesh& mesh, OptVector2 tesselation = std::nullopt, OptVector2 minUV = std::nullopt,
                             OptVector2 maxUV = std::nullopt);
    static void ComputeQuad(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                            const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                            OptVector2 tesselation = std::nullopt, OptVector2 minUV = std::nullopt,
                            OptVector2 maxUV = std::nullopt, int meshDataMask = 0);
    // `corners` holds a, b, c, d; `vertices` must hold (tx + 1) x (ty + 1) entries.
    static void ComputeQuadVertices(const Vector3 (&corners)[4], std::vector<Vector3>& vertices,
                                    const Vector2& tesselation);
    static void ComputeQuadUV(std::vector<Vector2>& uvs, const Vector2& minUV, const Vector2& maxUV,
                              const Vector2& tesselation);
    static void TriangulateQuad(std::vector<int32_t>& triangles, const Vector2& tesselation);

    static Mesh CreateTrapezium(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                const Vector2& tesselation, OptVector2 minUV = std::nullopt,
                                OptVector2 maxUV = std::nullopt, int meshDataMask = 0);
    static bool ModifyTrapezium(const Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                const Vector3& d, OptVector2 tesselation = std::nullopt,
                                OptVector2 minUV = std::nullopt, OptVector2 maxUV = std::nullopt, int meshDataMask = 0);
    static bool ModifyTrapeziumUV(const Mesh& mesh, OptVector2 tesselation = std::nullopt,
                                  OptVector2 minUV = std::nullopt, OptVector2 maxUV = std::nullopt);
    static void ComputeTrapezium(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<Vector2>& uvShiftedPos,
                                 std::vector<Vector2>& uvWidthHeight, const Vector3& a, const Vector3& b,
                                 const Vector3& c, const Vector3& d, OptVector2 tesselation = std::nullopt,
                                 OptVector2 minUV = std::nullopt, OptVector2 maxUV = std::nullopt,
                                 int meshDataMask = 0);
    // `vertices` must hold 4 x tx x ty entries; curveDir bends the rows (absent: straight).
    static void ComputeTrapeziumVertices(const Vector3 (&corners)[4], std::vector<Vector3>& vertices,
                                         const Vector2& tesselation, OptVector3 curveDir = std::nullopt);
    static void ComputeTrapeziumUV(const std::vector<Vector3>& vertices, std::vector<Vector2>& uvShiftedPos,
                                   std::vector<Vector2>& uvWidthHeight, const Vector2& minUV, const Vector2& maxUV,
                                   const Vector2& tesselation);
    static void TriangulateTrapezium(std::vector<int32_t>& triangles, const Vector2& tesselation);

    static Mesh CreateCurvedTrapezium(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                      const Vector2& tesselation, OptVector2 minUV = std::nullopt,
                                      OptVector2 maxUV = std::nullopt, int meshDataMask = 0,
                                      OptVector3 curveDir = std::nullopt);
    static bool ModifyCurvedTrapezium(const Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                      const Vector3& d, OptVector2 tesselation = std::nullopt,
                                      OptVector2 minUV = std::nullopt, OptVector2 maxUV = std::nullopt,
                                      int meshDataMask = 0, OptVector3 curveDir = std::nullopt);
    static bool ModifyCurvedTrapeziumUV(const Mesh& mesh, OptVector2 tesselation = std::nullopt,
                                        OptVector2 minUV = std::nullopt, OptVector2 maxUV = std::nullopt,
                                        OptVector3 curveDir = std::nullopt);
    static void ComputeCurvedTrapezium(const Mesh& mesh, std::vector<Vector3>& vertices,
                                       std::vector<Vector2>& uvShiftedPos, std::vector<Vector2>& uvWidthHeight,
                                       const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                       OptVector2 tesselation = std::nullopt, OptVector2 minUV = std::nullopt,
                                       OptVector2 maxUV = std::nullopt, int meshDataMask = 0,
                                       OptVector3 curveDir = std::nullopt);
    static void ComputeCurvedTrapeziumVertices(const Vector3 (&corners)[4], std::vector<Vector3>& vertices,
                                               const Vector2& tesselation, OptVector3 curveDir = std::nullopt);
    static void ComputeCurvedTrapeziumUV(const std::vector<Vector3>& vertices, std::vector<Vector2>& uvShiftedPos,
                                         std::vector<Vector2>& uvWidthHeight, const Vector2& minUV,
                                         const Vector2& maxUV, const Vector2& tesselation,
                                         OptVector3 curveDir = std::nullopt);
    static void TriangulateCurvedTrapezium(std::vector<int32_t>& triangles, const Vector2& tesselation);

    // A ring of `tesselation` (at least 3) segments in the plane z = 0, turning clockwise from +x, moved to `center`.
    // An outer distance of 0 gives every uv the middle of the range.
    static Mesh CreateDonut(const Vector3& center, float innerDistance, float outerDistance, int tesselation = 3,
                            OptVector2 minUV = std::nullopt, OptVector2 maxUV = std::nullopt, int meshDataMask = 0);
    static void ComputeDonut(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                             const Vector3& center, float innerDistance, float outerDistance, int tesselation,
                             const Vector2& minUV, const Vector2& maxUV, int meshDataMask);
    static void ComputeDonutVerticesAndUV(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                                          const Vector3& center, float innerDistance, float outerDistance,
                                          int tesselation, const Vector2& minUV, const Vector2& maxUV);
    static void TriangulateDonut(std::vector<int32_t>& triangles, int tesselation);
    static Vector2 ComputeDonutUV(const Vector3& pos, const Vector2& minUV, const Vector2& maxUV);

    static Vector2 EnsureTesselation(OptVector2 tesselation);
    static int EnsureTesselation(int tesselation);
    static void EnsureUV(OptVector2 minUV, OptVector2 maxUV, Vector2& uvMin, Vector2& uvMax);

private:
    // The ensured tessellation, or nothing (logged under `what`) when it is not finite or too large for `shape`.
    static std::optional<Vector2> CheckedTesselation(OptVector2 tesselation, EMeshShape shape, const char* what);
    static size_t VertexCount(const Vector2& tesselation, EMeshShape shape);
    static bool CheckSize(const Mesh& mesh, size_t vertices, size_t uvs, const char* what);
    static void Finish(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<int32_t>& triangles,
                       std::vector<Vector2>& uv0, std::vector<Vector2>* uv1, int meshDataMask);
};

} // namespace QBTools
