#include "engine/render/Mesh.h"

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
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh.SetTriangles({0, -1, 2}));
    EXPECT_TRUE(mesh.Triangles().empty());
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
    EXPECT_EQ(mesh.ToObj("Tri"), "g Tri\nv -1 0 0\nv 0 1 0\nv 0 0 0.5\nf 1 3 2\n");
    ASSERT_TRUE(mesh.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
    ASSERT_TRUE(mesh.SetUv({{0, 0}, {1, 0}, {0, 1}}));
    const std::string obj = mesh.ToObj("Tri");
    EXPECT_NE(obj.find("vn 0 0 -1\n"), std::string::npos);
    EXPECT_NE(obj.find("vt 1 0\n"), std::string::npos);
    EXPECT_NE(obj.find("f 1/1/1 3/3/3 2/2/2\n"), std::string::npos);
}

} // namespace
