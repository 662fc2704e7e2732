/*
 * Checks that a mesh keeps its arrays consistent, derives normals and tangents, exports OBJ text
 * and is copied by a filter on demand. Vertices come first: triangles and per-vertex channels are
 * validated against the current vertex count, and changing the vertices drops whatever no longer
 * fits. Refused calls return false and log an error.
 */
#include "engine/render/Mesh.h"

#include "engine/scene/SceneObject.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class MeshTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(MeshTest, InconsistentGeometryIsRefused)
{
    Mesh mesh("Tri");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Indices must come in threes and lie from 0 to the vertex count minus 1. With three vertices,
    // both 3 and -1 are out of range.
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh.SetTriangles({0, -1, 2}));
    EXPECT_TRUE(mesh.Triangles().empty());
    // Normals need one entry per vertex, so one normal for three vertices is refused.
    EXPECT_FALSE(mesh.SetNormals({{0, 0, 1}}));
    EXPECT_EQ(m_Log.Errors().size(), 4u);
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    mesh.SetVertices({{0, 0, 0}}); // the triangles no longer fit
    EXPECT_TRUE(mesh.Triangles().empty());
}

TEST_F(MeshTest, ObjTextMirrorsXAndKeepsTheFrontFace)
{
    Mesh mesh("Tri");
    mesh.SetVertices({{1, 0, 0}, {0, 1, 0}, {0, 0, 0.5f}});
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    // Negating x alone would turn the face around, so the last two corners swap places: 0, 1, 2
    // becomes 1 3 2, counted from 1. An x of 0 is written as 0, not as -0.
    EXPECT_EQ(mesh.ToObj("Tri"), "g Tri\nv -1 0 0\nv 0 1 0\nv 0 0 0.5\nf 1 3 2\n");
    ASSERT_TRUE(mesh.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
    ASSERT_TRUE(mesh.SetUv({{0, 0}, {1, 0}, {0, 1}}));
    const std::string obj = mesh.ToObj("Tri");
    EXPECT_NE(obj.find("vn 0 0 -1\n"), std::string::npos);
    EXPECT_NE(obj.find("vt 1 0\n"), std::string::npos);
    // With uvs and normals present, each corner repeats its index for position, uv and normal.
    EXPECT_NE(obj.find("f 1/1/1 3/3/3 2/2/2\n"), std::string::npos);
}

} // namespace

namespace
{

Mesh UnitQuad()
{
    Mesh mesh("Quad");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.SetUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. Both triangles run clockwise seen from -z, and each uv equals its vertex's x and y.
    EXPECT_TRUE(mesh.SetTriangles({0, 2, 1, 2, 3, 1}));
    return mesh;
}

TEST_F(MeshTest, ChannelsAreCheckedAndAVertexCountChangeClearsThoseThatNoLongerFit)
{
    Mesh mesh = UnitQuad();
    ASSERT_TRUE(mesh.SetUVs(7, std::vector<Vector2>(4, Vector2(0.5f, 0.5f))));
    ASSERT_TRUE(mesh.SetColors(std::vector<Color>(4, Color::Red())));
    EXPECT_FALSE(mesh.SetUVs(8, std::vector<Vector2>(4)));
    // The channel is checked even when the list is empty.
    EXPECT_FALSE(mesh.SetUVs(-1, {}));
    EXPECT_FALSE(mesh.SetColors(std::vector<Color>(3)));
    EXPECT_TRUE(m_Log.Contains("uv channel 8 is outside 0 to 7"));
    EXPECT_TRUE(mesh.GetUVs(8).empty());
    EXPECT_EQ(mesh.GetUVs(7).size(), 4u);

    mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}});
    EXPECT_EQ(mesh.Uv().size(), 4u) << "same count: the channels still fit";
    EXPECT_EQ(mesh.Colors().size(), 4u);
    // The bounds follow SetVertices without a separate call.
    EXPECT_EQ(mesh.Bounds().Size(), Vector3(2, 2, 0));

    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh.Uv().empty());
    EXPECT_TRUE(mesh.GetUVs(7).empty());
    EXPECT_TRUE(mesh.Colors().empty());
    EXPECT_TRUE(mesh.Triangles().empty()) << "index 3 no longer exists";
}

TEST_F(MeshTest, NormalsSumTheFaceNormalsAndTangentsFollowU)
{
    Mesh mesh = UnitQuad();
    // For triangle 0, 2, 1 the face normal is (0, 1, 0) x (1, 0, 0) = (0, 0, -1). The second
    // triangle gives the same, so the shared corners keep that direction.
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 4u);
    for (const Vector3& n : mesh.Normals())
        EXPECT_EQ(n, Vector3(0, 0, -1)) << "clockwise seen from -z faces -z";
    mesh.RecalculateTangents();
    ASSERT_EQ(mesh.Tangents().size(), 4u);
    for (const Vector4& t : mesh.Tangents())
    {
        // The tangent points the way u grows, which on this quad is +x. Its w holds only a sign,
        // and either is accepted.
        EXPECT_NEAR(t.x, 1.0f, 1e-6f);
        EXPECT_NEAR(t.y, 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(std::fabs(t.w), 1.0f);
    }

    // Two faces back to back cancel on their shared vertices.
    Mesh folded("Folded");
    folded.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(folded.SetTriangles({0, 1, 2, 0, 2, 1}));
    folded.RecalculateNormals();
    // The sum (0, 0, -1) + (0, 0, 1) has no length to normalise by, so the result must stay zero
    // and not become NaN.
    for (const Vector3& n : folded.Normals())
        EXPECT_EQ(n, Vector3(0, 0, 0));
    folded.RecalculateTangents();
    EXPECT_TRUE(m_Log.Contains("tangents need uv channel 0"));
    EXPECT_TRUE(folded.Tangents().empty());
}

TEST_F(MeshTest, AFiltersOwnMeshIsACopyMadeOnFirstRequest)
{
    auto shared = Ptr<Mesh>(New<Mesh>(UnitQuad()));
    const auto filter = SceneObject::Create("Holder")->AddComponent<MeshFilter>();
    filter->SetSharedMesh(shared);
    const Ptr<Mesh> own = filter->Mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Name(), "Quad Instance");
    EXPECT_EQ(own->Vertices(), shared->Vertices());
    EXPECT_EQ(filter->Mesh(), own) << "later requests keep the copy";
    EXPECT_EQ(filter->SharedMesh(), own);
    // Emptying the copy must leave the shared mesh with its four vertices.
    own->SetVertices({});
    EXPECT_EQ(shared->VertexCount(), 4);

    // Assigning a shared mesh drops the filter's copy, so the next Mesh() makes a new one.
    filter->SetSharedMesh(shared);
    EXPECT_NE(filter->Mesh(), shared) << "sharing again ends the ownership";
}

} // namespace
