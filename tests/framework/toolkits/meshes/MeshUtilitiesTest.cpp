/*
 * Tests three mesh helpers through scene objects that carry a mesh filter. One moves a node's
 * scale into its quad's vertices, called directly; the other two are components that do their work
 * when their object becomes active. For those the object is built inactive, the component is
 * configured, and activation then triggers the work. Several checks look at both the filter's mesh
 * and the one passed in, because some helpers replace the mesh and others write into it.
 */
#include "framework/toolkits/meshes/MeshScaler.h"
#include "framework/toolkits/meshes/NoSharedVertices.h"
#include "framework/toolkits/meshes/UVCopier.h"

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace QBTools;
using Engine::Ptr;
using Engine::Vector2;
using Engine::Vector3;

namespace
{

class MeshUtilitiesTest : public QuorvaneTest::PlayerTest
{
protected:
    // Play mode is needed because the scaler refuses to work in edit mode; one test switches it
    // off to show that.
    MeshUtilitiesTest() { Engine::Application::SetIsPlaying(true); }

    // The unit quad in the XZ plane, vertices bottom-left, bottom-right, top-left, top-right.
    static Ptr<Engine::Mesh> XzQuad()
    {
        auto mesh = Ptr<Engine::Mesh>(Engine::New<Engine::Mesh>("Floor"));
        // The height of 0.2 is not zero, so an unwanted scaling along y would show in the
        // vertices.
        mesh->SetVertices({{-0.5f, 0.2f, -0.5f}, {0.5f, 0.2f, -0.5f}, {-0.5f, 0.2f, 0.5f}, {0.5f, 0.2f, 0.5f}});
        mesh->SetUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        mesh->SetTriangles({0, 2, 1, 2, 3, 1});
        return mesh;
    }

    // Passing active = false postpones the work of components added later, leaving time to set
    // their fields before SetActive(true).
    static Ptr<Engine::SceneObject> Holder(const Ptr<Engine::Mesh>& mesh, bool active = true)
    {
        Ptr<Engine::SceneObject> object = Engine::SceneObject::Create("Holder");
        object->SetActive(active);
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
        return object;
    }
};

TEST_F(MeshUtilitiesTest, TheNodesScaleMovesIntoItsQuad)
{
    const Ptr<Engine::Mesh> shared = XzQuad();
    const Ptr<Engine::SceneObject> object = Holder(shared);
    // Three different factors show which axis goes where. The y factor of 5 is dropped, since the
    // quad lies flat.
    object->GetNode().SetLocalScale(Vector3(2, 5, 3));
    MeshScaler::AdaptTransformScaleToMesh(object->GetNode());
    EXPECT_EQ(object->GetNode().LocalScale(), Vector3(1, 1, 1));
    // Read again from the filter, which holds a scaled copy by now. Corner x becomes 0.5 * 2 = 1
    // and z becomes 0.5 * 3 = 1.5.
    const auto& v = object->GetComponent<Engine::MeshFilter>()->SharedMesh()->Vertices();
    EXPECT_EQ(v[0], Vector3(-1, 0.2f, -1.5f));
    EXPECT_EQ(v[1], Vector3(1, 0.2f, -1.5f));
    EXPECT_EQ(v[2], Vector3(-1, 0.2f, 1.5f));
    EXPECT_EQ(v[3], Vector3(1, 0.2f, 1.5f));
    EXPECT_EQ(shared->Vertices()[0], Vector3(-0.5f, 0.2f, -0.5f)) << "the object's own copy is scaled";

    // Within the tolerance nothing moves.
    const Ptr<Engine::Mesh> mesh = XzQuad();
    // A scale this close to 1 counts as success although the vertices keep their exact values.
    EXPECT_TRUE(MeshScaler::ScaleMesh(mesh, Vector3(1.001f, 1, 1)));
    EXPECT_EQ(mesh->Vertices()[1].x, 0.5f);
}

TEST_F(MeshUtilitiesTest, ANodeKeepsItsScaleWhenItsQuadCannotTakeIt)
{
    // Sets a scale of 2, asks for the transfer and returns what the node is left with. (2, 2, 2)
    // means refused, since a successful transfer would leave (1, 1, 1); keeping the scale
    // preserves the object's visible size.
    const auto scaled = [](const Ptr<Engine::SceneObject>& object)
    {
        object->GetNode().SetLocalScale(Vector3(2, 2, 2));
        MeshScaler::AdaptTransformScaleToMesh(object->GetNode());
        return object->GetNode().LocalScale();
    };
    // No mesh filter, so there is nothing that could take the scale.
    const Ptr<Engine::SceneObject> bare = Engine::SceneObject::Create("Bare");
    EXPECT_EQ(scaled(bare), Vector3(2, 2, 2));
    EXPECT_TRUE(m_Log.Contains("MeshScaler :: ScaleMesh -> Bare has no meshfilter attached"));

    auto triangle = Ptr<Engine::Mesh>(Engine::New<Engine::Mesh>("Tri"));
    triangle->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The node form and the direct form must both refuse a mesh that does not have four vertices.
    EXPECT_EQ(scaled(Holder(triangle)), Vector3(2, 2, 2));
    EXPECT_FALSE(MeshScaler::ScaleMesh(triangle, Vector3(2, 1, 2)));
    EXPECT_TRUE(m_Log.Contains("MeshScale.ScaleMesh - 'Tri' has 3 vertices, a quad needs 4"));
    EXPECT_FALSE(MeshScaler::ScaleMesh(Ptr<Engine::Mesh>(), Vector3(2, 1, 2)));
    EXPECT_TRUE(m_Log.Contains("MeshScale.ScaleMesh.mesh is invalid"));

    Engine::Application::SetIsPlaying(false);
    // The quad itself is valid here, so edit mode is the sole reason for the refusal.
    EXPECT_EQ(scaled(Holder(XzQuad())), Vector3(2, 2, 2));
    EXPECT_TRUE(m_Log.Contains("You cannot scale a mesh in edit mode since you need it to be instanciated!"));
}

TEST_F(MeshUtilitiesTest, ACubeGetsThirtySixVerticesAndFaceNormals)
{
    auto cube = Ptr<Engine::Mesh>(Engine::New<Engine::Mesh>("Cube"));
    std::vector<Vector3> corners;
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    cube->SetVertices(corners);
    // Twelve triangles share the eight corners. Giving each triangle three vertices of its own
    // makes 12 * 3 = 36.
    cube->SetTriangles(
        {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    const Ptr<Engine::SceneObject> object = Holder(cube, false);
    object->AddComponent<NoSharedVertices>();
    object->SetActive(true);
    // The mesh must be fetched after activation, because the component puts a new one into the
    // filter.
    const Ptr<Engine::Mesh> flat = object->GetComponent<Engine::MeshFilter>()->SharedMesh();
    ASSERT_EQ(flat->VertexCount(), 36);
    std::vector<int32_t> order(36);
    for (int32_t i = 0; i < 36; ++i)
        order[static_cast<size_t>(i)] = i;
    // With nothing shared any more, the indices simply count upwards.
    EXPECT_EQ(flat->Triangles(), order);
    // Position 4 of the index list above holds 2, so the new vertex 4 is a copy of corner 2.
    EXPECT_EQ(flat->Vertices()[4], corners[2]);
    // Triangle 0, 2, 1 has edges along +y and +x from corner 0, and their cross product is (0, 0,
    // -1).
    EXPECT_EQ(flat->Normals()[0], Vector3(0, 0, -1)) << "each triangle shows its face normal";
    EXPECT_EQ(cube->VertexCount(), 8) << "the shared mesh is left alone";
    // The component switches itself off once the split is done.
    EXPECT_FALSE(object->GetComponent<NoSharedVertices>()->Enabled());
}

TEST_F(MeshUtilitiesTest, NormalsThatCancelBecomeZero)
{
    auto mesh = Ptr<Engine::Mesh>(Engine::New<Engine::Mesh>("Fold"));
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The three normals add up to zero, which has no direction. Normalising must give zero here,
    // not a division by zero.
    mesh->SetNormals({{0, 0, 1}, {0, 0, -1}, {0, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    const Ptr<Engine::SceneObject> object = Holder(mesh, false);
    // Face normals would hide this case, so the component is told to use the mesh's normals
    // instead.
    object->AddComponent<NoSharedVertices>()->SetPerFaceNormals(false);
    object->SetActive(true);
    for (const Vector3& n : object->GetComponent<Engine::MeshFilter>()->SharedMesh()->Normals())
        EXPECT_EQ(n, Vector3(0, 0, 0));

    // This object is active from the start, so adding the component runs it at once and it finds
    // no mesh.
    Engine::SceneObject::Create("Empty")->AddComponent<NoSharedVertices>();
    EXPECT_TRUE(m_Log.Contains("No mesh on the selected object"));
}

TEST_F(MeshUtilitiesTest, UVCopierCopiesTheFirstChannelOnce)
{
    struct Case
    {
        int channel;
        bool secondAlreadySet;
        int expectedChannel; // -1: nothing copied
    };
    // Channels 1 and 3 are valid targets. With channel 1 already filled nothing is copied, even
    // though channel 2 was asked for, and 8 and -1 lie outside the range.
    for (const Case& c :
         std::vector<Case>{{1, false, 1}, {3, false, 3}, {2, true, -1}, {8, false, -1}, {-1, false, -1}})
    {
        const Ptr<Engine::Mesh> mesh = XzQuad();
        if (c.secondAlreadySet) mesh->SetUVs(1, std::vector<Vector2>(4, Vector2(9, 9)));
        const Ptr<Engine::SceneObject> object = Holder(mesh, false);
        object->AddComponent<UVCopier>()->SetUVChannel(c.channel);
        object->SetActive(true);
        // Starts at 1 because channel 0 is the source of the copy.
        for (int ch = 1; ch < Engine::Mesh::c_UvChannelCount; ++ch)
        {
            if (ch == c.expectedChannel)
            {
                EXPECT_EQ(mesh->GetUVs(ch), mesh->Uv()) << c.channel;
            }
            else if (!(ch == 1 && c.secondAlreadySet))
            {
                EXPECT_TRUE(mesh->GetUVs(ch).empty()) << c.channel << " " << ch;
            }
        }
        // The copy is checked right after activation, but the component is gone only once a frame
        // has run.
        RunFrames(1);
        EXPECT_FALSE(object->GetComponent<UVCopier>()) << "it destroys itself";
    }
    EXPECT_TRUE(m_Log.Contains("UVCopier - uv channel 8 is outside 0 to 7"));
    Engine::SceneObject::Create("Bare")->AddComponent<UVCopier>();
    EXPECT_TRUE(m_Log.Contains("UVCopier.MeshFilter is invalid"));
}

} // namespace
