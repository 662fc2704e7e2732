/*
 * Checks the scene and vector helpers of EngineExtensions against real scene objects: layers,
 * paths and siblings, movement and rotation, camera visibility, OBJ export, and small vector
 * conversions. Each test builds the objects it needs, calls the helpers and reads the result back
 * from the node, the log or the exported file. The order of calls matters in the movement test,
 * where each step starts from the position or rotation left by the one before. Missing nodes and
 * cameras are passed too, and must give a harmless result.
 */
#include "framework/util/EngineExtensions.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Lifetime.h"
#include "framework/data/files/IO.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Node;
using Engine::Ptr;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
namespace EE = QBTools::EngineExtensions;

namespace
{

class EngineExtensionsNodesTest : public QuorvaneTest::PlayerTest
{
protected:
    // Creates an object under the given parent, which is dereferenced and so must not be null.
    static Ptr<SceneObject> Child(const std::string& name, const Ptr<SceneObject>& parent)
    {
        return SceneObject::Create(name, &parent->GetNode());
    }
};

TEST_F(EngineExtensionsNodesTest, LayersPathsAndBrothers)
{
    // The tree is A with children B, B2 and B3, and C below B. Creation order matters, as the
    // brothers are expected in that order.
    auto a = SceneObject::Create("A");
    auto b = Child("B", a);
    auto c = Child("C", b);
    auto b2 = Child("B2", a);
    auto b3 = Child("B3", a);

    // With false only A itself changes; the call on B below leaves the flag out and reaches C as
    // well.
    EE::SetLayer(a, 10, false);
    EXPECT_EQ(a->Layer(), 10);
    EXPECT_EQ(b->Layer(), 0);
    EE::SetLayer(b->NodePtr(), 5);
    EXPECT_EQ(b->Layer(), 5);
    EXPECT_EQ(c->Layer(), 5);
    EE::SetLayer(Ptr<Node>(), 3); // a missing node is ignored

    EXPECT_EQ(EE::GetPath(a->NodePtr()), "/A");
    EXPECT_EQ(EE::GetPath(c->NodePtr()), "/A/B/C");
    EXPECT_EQ(EE::GetPath(Ptr<Node>()), "");
    EXPECT_EQ(EE::GetHierarchyAsFormatedString(c->NodePtr()), "A/B/C");
    // The given ancestor ends the walk and is not part of the text, so asking for a node relative
    // to itself gives an empty string.
    EXPECT_EQ(EE::GetHierarchyAsFormatedString(c->NodePtr(), a->NodePtr()), "B/C");
    EXPECT_EQ(EE::GetHierarchyAsFormatedString(a->NodePtr(), a->NodePtr()), "");
    EXPECT_EQ(EE::GetHierarchyAsFormatedString(b->NodePtr(), c->NodePtr()), "A/B"); // not an ancestor: to the top
    // Checked before the call on a missing node, so the one error expected next can only come from
    // that call.
    EXPECT_TRUE(m_Log.Errors().empty());
    EXPECT_EQ(EE::GetHierarchyAsFormatedString(Ptr<Node>()), "");
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::EndsWith("GetHierarchyAsFormatedString.trans is invalid")));

    EXPECT_FALSE(EE::GetBrothers(c->NodePtr())); // an only child
    EXPECT_FALSE(EE::GetBrothers(a->NodePtr())); // no parent
    // B2 itself is left out, and so is C, which is one level lower.
    const auto brothers = EE::GetBrothers(b2->NodePtr());
    ASSERT_TRUE(brothers);
    ASSERT_EQ(brothers->size(), 2u);
    EXPECT_EQ((*brothers)[0]->Name(), "B");
    EXPECT_EQ((*brothers)[1]->Name(), "B3");
}

TEST_F(EngineExtensionsNodesTest, MovingAndTurningTowardATarget)
{
    auto mover = SceneObject::Create("Mover")->NodePtr();
    // The distance is 5, so a step of 2 covers 2/5 of the way: (3, 4) * 0.4 = (1.2, 1.6).
    EE::MoveTowards(mover, {3, 4, 0}, 2.0f);
    EXPECT_EQ(mover->Position(), Vector3(1.2f, 1.6f, 0.0f));
    EE::MoveTowards(mover, {3, 4, 0}, 10.0f);
    EXPECT_EQ(mover->Position().x, 3.0f); // lands exactly
    EXPECT_EQ(mover->Position().y, 4.0f);
    // The mover stands at (3, 4, 0) with the target straight below, so one unit away from it leads
    // to y = 5.
    EE::MoveTowards(mover, {3, 0, 0}, -1.0f); // a negative step moves away
    EXPECT_EQ(mover->Position(), Vector3(3.0f, 5.0f, 0.0f));

    auto turner = SceneObject::Create("Turner")->NodePtr();
    const Quaternion quarter = Quaternion::Euler(0, 90, 0);
    // The quaternion overload takes its step in degrees: 45 of the 90 are turned. The Vector3
    // overload below takes radians.
    EE::RotateTowards(turner, quarter, 45);
    EXPECT_NEAR(Quaternion::Angle(turner->Rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    EE::RotateTowards(turner, Vector3(0, 90, 0), 1.0f); // 57 degrees: past the target, clamped to it
    EXPECT_NEAR(Quaternion::Angle(turner->Rotation(), quarter), 0.0f, 0.05f);
    // Only 0.05 degrees from the current rotation. A turn about y leaves x and z at 0, so
    // comparing y and w is enough.
    const Quaternion nearly = Quaternion::Euler(0, 90.05f, 0);
    EE::RotateTowards(turner, nearly, 1);
    EXPECT_EQ(turner->Rotation().y, nearly.y); // within the dot threshold: snapped exactly
    EXPECT_EQ(turner->Rotation().w, nearly.w);

    auto looker = SceneObject::Create("Looker")->NodePtr();
    auto target = SceneObject::Create("Target")->NodePtr();
    // Straight behind the looker, which starts out facing +z, so a half turn is needed and 180 is
    // enough for it in one call.
    target->SetPosition({0, 0, -5});
    EE::SmoothLookAt(looker, target, 180);
    EXPECT_NEAR((looker->Forward() - Vector3(0, 0, -1)).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(EngineExtensionsNodesTest, CameraViewsPointsAndBoxes)
{
    // The resolution sets the aspect ratio, on which the visible half width of 8.89 depends.
    Engine::Screen::SetResolution(1600, 900);
    auto camera = SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true); // half height 5, half width 5 * 16 / 9
    EXPECT_TRUE(EE::CanView(camera, {0, 0, 10}));
    EXPECT_TRUE(EE::CanView(camera, {0, 0, -10})); // depth is not tested
    EXPECT_FALSE(EE::CanView(camera, {0, 6, 10}));
    EXPECT_FALSE(EE::CanView(camera, {9.5f, 0, 10}));
    // The last argument holds half sizes: the left face is centred at 9.5 - 1 = 8.5, inside 8.89,
    // although the box centre is outside.
    EXPECT_TRUE(EE::CanView(camera, {9.5f, 0, 10}, {1, 0, 0})); // one face centre is in view
    // The x faces are centred at y = 6, and the lower y face at x = 9.5 and y = 5.9. The z faces
    // keep the centre's x and y, so no face centre is in view.
    EXPECT_FALSE(EE::CanView(camera, {9.5f, 6, 10}, {0.1f, 0.1f, 3}));
    EXPECT_FALSE(EE::CanView(Ptr<Engine::Camera>(), {0, 0, 0}));
}

TEST_F(EngineExtensionsNodesTest, MeshExportWritesAnObjFile)
{
    auto object = SceneObject::Create("Quad");
    auto filter = object->AddComponent<Engine::MeshFilter>();
    EXPECT_FALSE(EE::ToOBJ(filter, "Meshes")); // no mesh yet
    EXPECT_TRUE(m_Log.Contains("EngineExtensions.ToOBJ.mesh is invalid"));

    auto mesh = Ptr<Engine::Mesh>(Engine::New<Engine::Mesh>("Quad"));
    // The vertices go in first because the triangle indices 0 to 2 refer to them.
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    filter->SetSharedMesh(mesh);
    // Without a name the file becomes Quad.obj. Object and mesh are both called Quad, so this does
    // not tell which of them supplies the name.
    ASSERT_TRUE(EE::ToOBJ(filter, "Meshes"));
    ASSERT_TRUE(EE::ToOBJ(filter, "Meshes", "Named"));
    const auto text = Engine::FileSystem::ReadFile(IO::DataPath() + "/Exports/Meshes/Quad.obj");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, mesh->ToObj("Quad"));
    EXPECT_TRUE(IO::FileExists(IO::DataPath() + "/Exports/Meshes/Named.obj"));
    EXPECT_FALSE(EE::ToOBJ(filter, "../../outside")); // refused by IO: outside the data folder
}

TEST_F(EngineExtensionsNodesTest, VectorHelpers)
{
    // A zero vector has no direction and comes back as zero; it is logged only when the second
    // argument is true.
    EXPECT_EQ(EE::NormalizedSafe(Vector2(0, 0)), Vector2(0, 0));
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_EQ(EE::NormalizedSafe(Vector2(0, 0), true), Vector2(0, 0));
    EXPECT_EQ(EE::NormalizedSafe(Vector3(0, 0, 0), true), Vector3(0, 0, 0));
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre(testing::EndsWith("Error -  Trying to normalize a Vector2.zero!"),
                                                    testing::EndsWith("Error -  Trying to normalize Vector3.zero!")));
    const Vector2 unit = EE::NormalizedSafe(Vector2(3, 4));
    EXPECT_EQ(unit.x, 0.6f);
    EXPECT_EQ(unit.y, 0.8f);
    // The normal is the input turned by a quarter within its plane and brought to length 1, so (2,
    // 0, 0) gives (0, 1, 0).
    EXPECT_EQ(EE::NormalXZ({1, 0, 0}), Vector3(0, 0, 1));
    EXPECT_EQ(EE::NormalXY({2, 0, 0}), Vector3(0, 1, 0));
    EXPECT_EQ(EE::NormalYZ({0, 0, 0}), Vector3(0, 0, 0));

    EXPECT_FLOAT_EQ(EE::ToDeg({0, 1}), 90.0f);
    // In the XZ plane angles start at the z axis, so x lies at 90 degrees. ToDeg above starts at
    // the x axis.
    EXPECT_FLOAT_EQ(EE::ToDegXZ({1, 0, 0}), 90.0f);
    // The z part is what single precision gives for the cosine of 90 degrees, not exactly 0.
    EXPECT_TRUE(EE::Approximately(EE::ToDegVector3XZ(90.0f), Vector3(1, 0, -4.371139e-08f)));
    EXPECT_TRUE(EE::MoreOrLessEquals(EE::ToRadVector2(Engine::Mathf::PI / 2), Vector2(0, 1), 1e-6f));
    // A difference of 0.00001 is already too much, while the next line's 0.0000001 passes.
    EXPECT_FALSE(EE::Approximately(Vector3(1, 0, 0), Vector3(1.00001f, 0, 0)));
    EXPECT_TRUE(EE::Approximately(Vector3(1, 0, 0), Vector3(1.0000001f, 0, 0)));
    EXPECT_EQ(EE::NoZ(Vector3(1, 2, 3)), Vector3(1, 2, 0));
    EXPECT_EQ(EE::XZ(Vector3(1, 2, 3)), Vector2(1, 3));
    EXPECT_EQ(EE::ToVector3YZ(Vector2(1, 2)), Vector3(0, 1, 2));
    // The two tests split the range without overlap: exactly 0.5 counts as the lower half. For
    // bytes the split falls between 127 and 128.
    EXPECT_EQ(EE::OverHalf(0.5f), 0);
    EXPECT_EQ(EE::SubHalf(0.5f), 1);
    EXPECT_EQ(EE::OverHalf(static_cast<uint8_t>(128)), 1);
    EXPECT_EQ(EE::OverHalf(static_cast<uint8_t>(127)), 0);
}

} // namespace
