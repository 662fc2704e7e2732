/*
 * Tests procedural quads, trapeziums and rings by comparing vertices, uvs and triangle indices
 * with values worked out by hand. The tests build a mesh from corner points and a tessellation,
 * then some of them feed it to the modify forms, which rewrite its arrays but cannot change their
 * length. Vertex order differs between the shapes, so an index valid for a quad names another
 * corner in a trapezium.
 */
#include "framework/toolkits/meshes/MeshCreator.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QBTools;
using Engine::Vector2;
using Engine::Vector3;

namespace
{

class MeshCreatorTest : public QuorvaneTest::TestEnvironment
{
};

void ExpectNear(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected)
{
    // A size mismatch leaves this helper at once, so the loop does not index past the shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << i;
    }
}

// A 2 x 1 rectangle with its corners in order around the edge: bottom left, bottom right, top
// right, top left.
const Vector3 A(0, 0, 0), B(2, 0, 0), C(2, 1, 0), D(0, 1, 0);

TEST_F(MeshCreatorTest, TheUnitQuadHasItsCornersInRowOrder)
{
    const auto mesh = MeshCreator::CreateQuad(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Name(), "QBQuad");
    // The arguments go around the edge but the vertices go row by row, so the fourth argument
    // becomes vertex 2 and the third becomes vertex 3.
    EXPECT_EQ(mesh->Vertices(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    EXPECT_EQ(mesh->Uv(), (std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(mesh->Triangles(), (std::vector<int32_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_TRUE(mesh->Normals().empty()) << "mask 0 recomputes nothing";
    EXPECT_EQ(mesh->Bounds().Size(), Vector3(1, 1, 0));

    // Mask 3 requests normals and tangents together. The uv range runs from the first pair at the
    // bottom left to the second at the top right.
    const auto full = MeshCreator::CreateQuad(A, B, C, D, std::nullopt, Vector2(0.5f, 0.5f), Vector2(1, 1), 3);
    EXPECT_EQ(full->Normals().size(), 4u);
    EXPECT_EQ(full->Tangents().size(), 4u);
    EXPECT_EQ(full->Uv()[3], Vector2(1, 1));
    EXPECT_EQ(full->Uv()[0], Vector2(0.5f, 0.5f));
}

TEST_F(MeshCreatorTest, TessellationPartsAreRaisedToOneAndBadOnesRefused)
{
    // The 0.5 is raised to 1, giving a grid of (1 + 1) * (3 + 1) = 8 vertices and 1 * 3 cells of 6
    // indices, 18 in all.
    const auto mesh = MeshCreator::CreateQuad(A, B, C, D, Vector2(0.5f, 3));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), 8) << "used as (1, 3)";
    EXPECT_EQ(mesh->Triangles().size(), 18u);
    EXPECT_EQ(mesh->Vertices()[7], C);
    EXPECT_EQ(MeshCreator::EnsureTesselation(std::optional<Vector2>(Vector2(0, -2))), Vector2(1, 1));
    // The whole-number form has a minimum of 3, the fewest segments that can close a ring.
    EXPECT_EQ(MeshCreator::EnsureTesselation(1), 3);

    const auto zero = MeshCreator::CreateTrapezium(A, B, C, D, Vector2(0, 0));
    ASSERT_TRUE(zero) << "a tessellation of 0 is raised to one cell";
    EXPECT_EQ(zero->VertexCount(), 4);

    // Neither NaN nor infinity can be turned into a cell count, so they are refused rather than
    // raised to one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(MeshCreator::CreateQuad(A, B, C, D, Vector2(nan, 1)));
    EXPECT_FALSE(MeshCreator::CreateTrapezium(A, B, C, D, Vector2(std::numeric_limits<float>::infinity(), 1)));
    EXPECT_TRUE(m_Log.Contains("MeshCreator.CreateQuad - the tessellation is not a finite number"));
    // 4096 cells a side need 4097 * 4097 = 16785409 vertices, about four times the limit.
    EXPECT_FALSE(MeshCreator::CreateQuad(A, B, C, D, Vector2(4096, 4096)));
    EXPECT_TRUE(m_Log.Contains("the tessellation needs more than 4194304 vertices"));

    // Modify forms check the arrays the mesh holds.
    EXPECT_FALSE(MeshCreator::ModifyQuad(mesh, A, B, C, D, Vector2(2, 2)));
    EXPECT_TRUE(
        m_Log.Contains("MeshCreator.ModifyQuad - the mesh 'QBQuad' has 8 vertices and 8 uv, the shape needs 9"));
    EXPECT_FALSE(MeshCreator::ModifyTrapezium(mesh, A, B, C, D, Vector2(1, 1)));
    EXPECT_FALSE(MeshCreator::ModifyQuadUV(nullptr));
    // The same tessellation fits, so the corners can move; vertex 7 is still the top right one.
    EXPECT_TRUE(MeshCreator::ModifyQuad(mesh, A, B * 2, C * 2, D, Vector2(1, 3)));
    EXPECT_EQ(mesh->Vertices()[7], C * 2);
    EXPECT_TRUE(MeshCreator::ModifyQuadUV(mesh, Vector2(1, 3), Vector2(0, 0), Vector2(2, 2)));
    EXPECT_EQ(mesh->Uv()[7], Vector2(2, 2));
}

TEST_F(MeshCreatorTest, TrapeziumUvsMeasureDistancesOnTheVertices)
{
    const auto rect = MeshCreator::CreateTrapezium(A, B, C, D, Vector2(1, 1));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->Name(), "QBTrapezium");
    // A trapezium cell stores its vertices around the edge, so the top right is 2 and the top left
    // is 3, unlike in the quad.
    EXPECT_EQ(rect->Triangles(), (std::vector<int32_t>{0, 3, 1, 1, 3, 2}));
    ExpectNear(rect->GetUVs(0), {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    // The second channel holds the row length and the side length. Dividing the first channel by
    // it gives ordinary uvs: at the top right (2, 1) / (2, 1) = (1, 1).
    ExpectNear(rect->GetUVs(1), {{2, 1}, {2, 1}, {2, 1}, {2, 1}});

    const float r2 = std::sqrt(2.0f);
    const auto trapezium =
        MeshCreator::CreateTrapezium(A, Vector3(4, 0, 0), Vector3(3, 1, 0), Vector3(1, 1, 0), Vector2(1, 1));
    // The bottom is 4 long, the top 2, and the slanted sides run 1 across and 1 up, hence the
    // square root of 2.
    ExpectNear(trapezium->GetUVs(0), {{0, 0}, {4, 0}, {2, r2}, {0, r2}});
    ExpectNear(trapezium->GetUVs(1), {{4, r2}, {4, r2}, {2, r2}, {2, r2}});

    // A uv range of 0 to 0.5 halves the distances, so 4 becomes 2.
    EXPECT_TRUE(MeshCreator::ModifyTrapeziumUV(trapezium, Vector2(1, 1), Vector2(0, 0), Vector2(0.5f, 0.5f)));
    ExpectNear(trapezium->GetUVs(0), {{0, 0}, {2, 0}, {1, r2 / 2}, {0, r2 / 2}});
}

TEST_F(MeshCreatorTest, CurvedEdgesMoveTheUpperMiddleOnly)
{
    const auto mesh =
        MeshCreator::CreateCurvedTrapezium(A, Vector3(4, 0, 0), Vector3(4, 2, 0), Vector3(0, 2, 0), Vector2(2, 2),
                                           std::nullopt, std::nullopt, 0, Vector3(0, 1, 0));
    ASSERT_TRUE(mesh);
    const auto& v = mesh->Vertices();
    // Four cells with four vertices of their own: cell (1, 1) is the last and starts at 3 * 4 =
    // 12.
    ASSERT_EQ(v.size(), 16u);
    // Cell (0, 0): lower edge straight.
    EXPECT_EQ(v[0], Vector3(0, 0, 0));
    EXPECT_EQ(v[1], Vector3(2, 0, 0));
    // Cell (1, 1): its top corners are the top middle (moved by the whole direction) and the top right (not moved).
    EXPECT_EQ(v[12 + 3], Vector3(2, 3, 0));
    EXPECT_EQ(v[12 + 2], Vector3(4, 2, 0));
    // The middle row boundary moves by half the direction at the middle column.
    EXPECT_EQ(v[2], Vector3(2, 1.5f, 0));
    // The left edge stays at half of the height 2, because the offset is zero at both ends of a
    // row.
    EXPECT_EQ(v[3], Vector3(0, 1, 0));
    // Without a direction it is the plain trapezium.
    const auto straight =
        MeshCreator::CreateCurvedTrapezium(A, Vector3(4, 0, 0), Vector3(4, 2, 0), Vector3(0, 2, 0), Vector2(2, 2));
    EXPECT_EQ(straight->Vertices()[15], Vector3(2, 2, 0));
}

TEST_F(MeshCreatorTest, DonutOfTwoBuildsThreeSegments)
{
    const auto ring = MeshCreator::CreateDonut(Vector3(0, 0, 0), 0.5f, 1.0f, 2);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->Name(), "QBQuad");
    EXPECT_EQ(ring->VertexCount(), 6);
    // Vertices alternate inner and outer, two per segment boundary. The last segment returns to 0
    // and 1, so the ring closes without duplicated vertices.
    EXPECT_EQ(ring->Triangles(), (std::vector<int32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 0, 0, 5, 1}));
    EXPECT_NEAR(ring->Vertices()[1].x, 1.0f, 1e-6f);
    EXPECT_NEAR(ring->Vertices()[3].y, -std::sqrt(3.0f) / 2, 1e-5f) << "clockwise from +x";
    // The uvs map -1 to 1 onto 0 to 1: the inner point at x = 0.5 gives (0.5 + 1) / 2 = 0.75.
    ExpectNear({ring->Uv()[0], ring->Uv()[1]}, {{0.75f, 0.5f}, {1.0f, 0.5f}});
    // The point (-1, 1) maps to (0, 1) and is then stretched over the range (2, 4), giving (0, 4).
    EXPECT_EQ(MeshCreator::ComputeDonutUV(Vector3(-1, 1, 0), Vector2(0, 0), Vector2(2, 4)), Vector2(0, 4));

    const auto moved = MeshCreator::CreateDonut(Vector3(5, 0, 0), 0.5f, 1.0f, 3, std::nullopt, std::nullopt, 1);
    EXPECT_NEAR(moved->Vertices()[1].x, 6.0f, 1e-6f) << "the ring is moved to its centre";
    // The absolute value accepts normals on either side of the ring's plane.
    for (const Vector3& n : moved->Normals())
        EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
}

} // namespace
