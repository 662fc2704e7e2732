/*
 * Casts rays at box, sphere, capsule and mesh colliders and compares the hits with distances
 * worked out by hand. Most rays start at z -10 and run along +z, so a hit distance is the near
 * face's z plus 10. Further tests cover bounds, picking through a camera, sizes read from scene
 * files, and the layer settings that decide which layers collide. Colliders are queried right
 * after they are built or changed, with no frame run in between.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WorldShape.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using namespace Engine;

namespace
{

// The helpers build one named object each. Names matter because the tests identify a hit by its
// collider's name.
class RaycastTest : public QuorvaneTest::PlayerTest
{
protected:
    static Ptr<SceneObject> Object(const std::string& name, const Vector3& position)
    {
        auto object = SceneObject::Create(name);
        object->GetNode().SetPosition(position);
        return object;
    }
    static Ptr<BoxCollider> Box(const std::string& name, const Vector3& position, const Vector3& size)
    {
        auto box = Object(name, position)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // A square of side 2 in the plane z = 0 of its node; its front faces -z unless `flipped`.
    static Ptr<Mesh> Quad(bool flipped)
    {
        auto mesh = Ptr<Mesh>(std::make_shared<Mesh>("Quad"));
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        // Seen from -z the order 0, 1, 2 runs clockwise: bottom left, top left, top right.
        // Swapping the last two indices of each triangle reverses that and turns the front towards
        // +z.
        mesh->SetTriangles(flipped ? std::vector<int32_t>{0, 2, 1, 0, 3, 2} : std::vector<int32_t>{0, 1, 2, 0, 2, 3});
        return mesh;
    }
};

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One row of the ray table. The defaults describe the common ray, straight along +z with no
// distance limit, so a row names only what it changes; with positional values, every field before
// the changed one has to be written out too.
struct RayCase
{
    const char* what;
    // Builds the colliders of the case around lane x (the ray runs along +z from (x, 0, -10)).
    std::function<void(float x)> build;
    std::optional<const char*> hit; // the object hit, or none
    float distance = 0;
    Vector3 normal = Vector3(0, 0, -1);
    float maxDistance = Mathf::Infinity;
    int mask = Physics::c_DefaultRaycastLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    Vector3 origin = Vector3(0, 0, -10); // relative to the lane
    Vector3 direction = Vector3(0, 0, 1);
};

TEST_F(RaycastTest, RaysAgainstEachShapeAndEachRule)
{
    using R = RaycastTest;
    // A point on the case's lane, at height 0 and depth z.
    const auto lane = [](float x, float z = 0) { return Vector3(x, 0, z); };
    const std::vector<RayCase> cases = {
        {"box",
         [&](float x) {
             // The near face is at z -1, so the distance from z -10 is 9.
             R::Box("box", lane(x), {2, 2, 2});
         },
         "box", 9},
        {"box turned and scaled: its local x lies along world z",
         [&](float x)
         {
             // The local x side is 1 x 2 = 2 long and the turn lays it along world z, so the near
             // face is at -1 and the distance is 9. Without the turn the side of 6 would lie there
             // and give 7.
             auto b = R::Box("turned box", lane(x), {1, 1, 1});
             b->GetNode().SetLocalScale({2, 4, 6});
             b->GetNode().SetRotation(Quaternion::Euler(0, 90, 0));
         },
         "turned box", 9},
        {"sphere: centre and radius scaled",
         [&](float x)
         {
             // The centre moves to z 1 x 2 = 2. The radius of 0.5 grows by the largest scale, 3,
             // to 1.5, so the near point is at 0.5 and the distance is 10.5.
             auto s = R::Object("sphere", lane(x))->AddComponent<SphereCollider>();
             s->SetCenter({0, 0, 1});
             s->GetNode().SetLocalScale({1, 3, 2});
         },
         "sphere", 10.5f},
        {"capsule along its x, turned to lie along world z",
         [&](float x)
         {
             // A height of 4 includes the round ends, so the near tip is at z -2 and the distance
             // is 8. The y scale of 2 runs across the axis and mustn't lengthen the capsule.
             auto c = R::Object("capsule", lane(x))->AddComponent<CapsuleCollider>();
             c->SetDirection(CapsuleDirection::X);
             c->SetHeight(4);
             c->GetNode().SetRotation(Quaternion::Euler(0, 90, 0));
             c->GetNode().SetLocalScale({1, 2, 1});
         },
         "capsule", 8},
        {"capsule met on its side",
         [&](float x)
         {
             // Met from the side, only the radius of 0.5 counts, and the height of 6 has no effect
             // on the distance.
             auto c = R::Object("upright capsule", lane(x))->AddComponent<CapsuleCollider>();
             c->SetHeight(6);
         },
         "upright capsule", 9.5f},
        {"a box of zero depth",
         [&](float x) {
             // A flat box must still be hit, at its plane z 0.
             R::Box("panel", lane(x), {2, 2, 0});
         },
         "panel", 10},
        {"a quad mesh from its front",
         [&](float x)
         {
             // The collider gets no mesh of its own here, so it has to find the one on the
             // object's MeshFilter. The ray meets the diagonal shared by both triangles, which
             // must count as a hit.
             auto o = R::Object("quad", lane(x));
             o->AddComponent<MeshFilter>()->SetSharedMesh(R::Quad(false));
             o->AddComponent<MeshCollider>();
         },
         "quad", 10},
        {"a quad mesh from behind",
         [&](float x) { R::Object("back", lane(x))->AddComponent<MeshCollider>()->SetSharedMesh(R::Quad(true)); },
         std::nullopt},
        {"disabled",
         [&](float x) {
             R::Box("disabled", lane(x), {2, 2, 2})->SetEnabled(false);
         },
         std::nullopt},
        {"inactive",
         [&](float x) {
             R::Box("inactive", lane(x), {2, 2, 2})->GetSceneObject()->SetActive(false);
         },
         std::nullopt},
        {"a trigger",
         [&](float x) {
             // Triggers are skipped unless the query asks for them, as the next case does.
             R::Box("trigger", lane(x), {2, 2, 2})->SetIsTrigger(true);
         },
         std::nullopt},
        {"a trigger, asked for",
         [&](float x) {
             R::Box("asked trigger", lane(x), {2, 2, 2})->SetIsTrigger(true);
         },
         "asked trigger", 9, Vector3(0, 0, -1), Mathf::Infinity, Physics::c_DefaultRaycastLayers,
         QueryTriggerInteraction::Collide},
        {"masked out",
         [&](float x) {
             // The object is on layer 10 and the mask holds only bit 12, so the box is passed
             // over. The next case sets bit 10 and hits it.
             R::Box("masked", lane(x), {2, 2, 2})->GetSceneObject()->SetLayer(10);
         },
         std::nullopt,
         0,
         {0, 0, -1},
         Mathf::Infinity,
         1 << 12},
        {"in the mask",
         [&](float x) {
             R::Box("in mask", lane(x), {2, 2, 2})->GetSceneObject()->SetLayer(10);
         },
         "in mask",
         9,
         {0, 0, -1},
         Mathf::Infinity,
         1 << 10},
        {"IgnoreRaycast is left out by default",
         [&](float x) {
             R::Box("ignored", lane(x), {2, 2, 2})->GetSceneObject()->SetLayer(2);
         },
         std::nullopt},
        {"the collider around the origin is not hit, the one behind is",
         [&](float x)
         {
             // This box spans z -12 to -8 and so contains the origin at -10. It is skipped, and
             // the hit is the second box's near face at z 4, a distance of 14.
             R::Box("around", lane(x, -10), {4, 4, 4});
             R::Box("behind", lane(x, 5), {2, 2, 2});
         },
         "behind", 14},
        {"a tie goes to the collider created first",
         [&](float x)
         {
             // Both boxes fill the same space and give the same distance, 9, so only the order of
             // creation can decide.
             R::Box("first", lane(x), {2, 2, 2});
             R::Box("second", lane(x), {2, 2, 2});
         },
         "first", 9},
        {"within the distance limit",
         [&](float x) {
             // The limit is inclusive: a face at exactly 9 is hit with a limit of 9, and the next
             // case misses it with 8.99.
             R::Box("near", lane(x), {2, 2, 2});
         },
         "near", 9, Vector3(0, 0, -1), 9},
        {"beyond the distance limit",
         [&](float x) {
             R::Box("far", lane(x), {2, 2, 2});
         },
         std::nullopt, 0, Vector3(0, 0, -1), 8.99f},
    };
    // Builds every case before casting any ray, so each ray runs with the others' colliders
    // present. Lanes 20 apart keep them out of each other's way.
    for (size_t i = 0; i < cases.size(); ++i)
        cases[i].build(20.0f * static_cast<float>(i));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const RayCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const Vector3 origin = c.origin + Vector3(20.0f * static_cast<float>(i), 0, 0);
        RayHit hit;
        const bool found = Physics::Raycast(origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // Stops the test on a wrong outcome, since hit.collider is read below and is only
        // meaningful after a hit.
        ASSERT_EQ(found, c.hit.has_value());
        if (!found) continue;
        EXPECT_EQ(hit.collider->Name(), *c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // Works out the point along +z, so a row with another direction would need a different
        // check.
        ExpectNear(hit.point, origin + Vector3(0, 0, c.distance));
        ExpectNear(hit.normal, c.normal);
    }
}

TEST_F(RaycastTest, BadRaysHitNothing)
{
    // A valid ray from z -10 would hit this box at 9, so a miss below can only come from the bad
    // argument.
    Box("box", {0, 0, 0}, {2, 2, 2});
    struct BadRay
    {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
    };
    const float inf = Mathf::Infinity;
    const BadRay rays[] = {
        {"a NaN origin", {NAN, 0, -10}, {0, 0, 1}, inf},    {"a zero direction", {0, 0, -10}, {0, 0, 0}, inf},
        {"a NaN direction", {0, 0, -10}, {0, NAN, 1}, inf}, {"an infinite direction", {0, 0, -10}, {0, 0, inf}, inf},
        {"a distance of 0", {0, 0, -10}, {0, 0, 1}, 0},     {"a negative distance", {0, 0, -10}, {0, 0, 1}, -1},
        {"a NaN distance", {0, 0, -10}, {0, 0, 1}, NAN},
    };
    for (const BadRay& r : rays)
    {
        RayHit hit;
        EXPECT_FALSE(Physics::Raycast(r.origin, r.direction, hit, r.maxDistance)) << r.what;
        EXPECT_TRUE(Physics::RaycastAll(Ray(r.origin, r.direction), r.maxDistance).empty()) << r.what;
    }
    RayHit hit;
    // The direction is normalised, so the distance is 9 world units and not 9/50.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, -10), Vector3(0, 0, 50), hit)); // any length of direction
    EXPECT_FLOAT_EQ(hit.distance, 9);
}

TEST_F(RaycastTest, ShapeTestsMissRaysThatPassBy)
{
    // The shape tests alone, as a loop over every collider calls them: no box culls the ray first.
    auto turned = Object("turned", {50, 50, 0});
    // Turned about all three axes, so the box's faces line up with no world axis.
    turned->GetNode().SetRotation(Quaternion::Euler(30, 40, 50));
    std::vector<Ptr<Collider>> colliders = {turned->AddComponent<BoxCollider>(),
                                            Object("ball", {50, 50, 0})->AddComponent<SphereCollider>(),
                                            Object("pill", {50, 50, 0})->AddComponent<CapsuleCollider>()};
    auto quad = Object("quad", {50, 50, 0})->AddComponent<MeshCollider>();
    quad->SetSharedMesh(Quad(false));
    colliders.push_back(quad);
    for (const Ptr<Collider>& collider : colliders)
    {
        SCOPED_TRACE(collider->Name());
        WorldShape shape;
        // Fills the world-space shape that the two raycasts below are tested against directly.
        ASSERT_TRUE(collider->ComputeShape(shape));
        ShapeHit hit;
        // This ray passes about 70 units from the shapes' centres, while the next one goes
        // straight through them. Testing both shows that the miss isn't simply a shape that can't
        // be hit.
        EXPECT_FALSE(ShapeGeometry::Raycast(shape, {0, 0, -10}, {0, 0, 1}, Mathf::Infinity, hit));
        EXPECT_TRUE(ShapeGeometry::Raycast(shape, {50, 50, -10}, {0, 0, 1}, Mathf::Infinity, hit));
        EXPECT_TRUE(std::isfinite(hit.distance));
    }
}

TEST_F(RaycastTest, RaycastAllNearestFirst)
{
    // Created out of order, so the sorted result can't come from the order of creation.
    Box("middle", {0, 0, 5}, {1, 1, 1});
    Box("far", {0, 0, 10}, {1, 1, 1});
    Box("near", {0, 0, 0}, {1, 1, 1});
    Box("trigger", {0, 0, 2}, {1, 1, 1})->SetIsTrigger(true);
    Box("aside", {5, 0, 2}, {1, 1, 1});
    const std::vector<RayHit> hits = Physics::RaycastAll(Ray({0, 0, -10}, {0, 0, 1}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->Name(), "near");
    EXPECT_EQ(hits[1].collider->Name(), "middle");
    EXPECT_EQ(hits[2].collider->Name(), "far");
    // The middle box's near face is at z 4.5, which is 14.5 from the origin of the ray.
    EXPECT_FLOAT_EQ(hits[1].distance, 14.5f);
    // Only "near", at 9.5, is returned within 12. The trigger at 11.5 is in range too but is
    // ignored by default.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, -10}, {0, 0, 1}), 12).size(), 1u);
    // Asking for triggers adds that one to the three solid boxes; "aside" is still missed because
    // the ray passes beside it.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, -10}, {0, 0, 1}), Mathf::Infinity, Physics::c_AllLayers,
                                  QueryTriggerInteraction::Collide)
                  .size(),
              4u);
}

TEST_F(RaycastTest, CollidersFollowTheirNodes)
{
    auto parent = Object("parent", {0, 0, 0});
    auto child = SceneObject::Create("child", &parent->GetNode());
    auto box = child->AddComponent<BoxCollider>();
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    // The near face moves from z -0.5 to 2.5, so the distance becomes 12.5.
    parent->GetNode().SetPosition({0, 0, 3}); // moving the parent moves the child's collider
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 12.5f);
    // Half of the new depth is 1.5, so the near face is at 3 - 1.5 = 1.5 and the distance 11.5.
    box->SetSize({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 11.5f);
    // Passing false keeps the local position instead of the world one. The box drops back from z 3
    // to 0, and its near face at -1.5 gives 8.5.
    child->GetNode().SetParent(nullptr, false); // back at its local position, the origin
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 8.5f);
}

TEST_F(RaycastTest, BoundsOfDisabledAndInactiveColliders)
{
    auto box = Box("box", {1, 2, 3}, {2, 4, 6});
    box->GetNode().SetRotation(Quaternion::Euler(0, 90, 0));
    box->GetNode().SetLocalScale({1, 1, 0.5f});
    // Neither state may change the bounds, although such a collider can't be hit by a ray.
    box->SetEnabled(false);
    box->GetSceneObject()->SetActive(false);
    const Bounds bounds = box->Bounds();
    ExpectNear(bounds.center, {1, 2, 3});
    ExpectNear(bounds.extents, {1.5f, 2, 1}); // local z (3 x 0.5) lies along world x, local x along world z

    auto sphere = Object("sphere", {0, 0, 0})->AddComponent<SphereCollider>();
    sphere->SetRadius(2);
    sphere->SetCenter({1, 0, 0});
    sphere->GetNode().SetLocalScale({2, 1, 1});
    // The centre is scaled by x to 1 x 2 = 2. The radius takes the largest scale, 2 x 2 = 4, on
    // all three axes, so the bounds stay those of a sphere.
    ExpectNear(sphere->Bounds().center, {2, 0, 0});
    ExpectNear(sphere->Bounds().extents, {4, 4, 4});

    // Clears earlier messages so that the count below covers just the three refused calls. Each
    // logs one error and leaves the old radius or size as it was.
    m_Log.Clear();
    sphere->SetRadius(-1);
    sphere->SetRadius(NAN);
    box->SetSize({1, -1, 1});
    EXPECT_FLOAT_EQ(sphere->Radius(), 2);
    EXPECT_EQ(box->Size(), Vector3(2, 4, 6));
    EXPECT_EQ(m_Log.Errors().size(), 3u);
}

TEST_F(RaycastTest, MapCameraRayFindsTheTappedTarget)
{
    Screen::SetResolution(1600, 900);
    auto camera = Object("Camera", {10, 5, -10})->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(9);
    auto target = Box("Target", {14, 3, 0}, {1, 1, 0.2f});
    target->GetSceneObject()->SetLayer(10);
    Box("Backdrop", {10, 5, 1}, {100, 100, 0}); // on layer 0: not in the mask
    // Goes from a world point to the screen and back to a ray, so the two conversions must undo
    // each other. The point lies inside the target's x range of 13.5 to 14.5 and y range of 2.5 to
    // 3.5.
    const Vector3 tap = camera->WorldToScreenPoint({14.2f, 3.3f, 0});
    RayHit hit;
    // Only the x and y of the tap are passed on, and the mask leaves just layer 10.
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(Vector3(tap.x, tap.y, 0)), hit, Mathf::Infinity, 1 << 10));
    EXPECT_EQ(hit.collider, target);
    // The ray stops at the target's near face, z -0.1, half its depth of 0.2. The wider tolerance
    // allows for rounding on the way through screen coordinates.
    ExpectNear(hit.point, {14.2f, 3.3f, -0.1f}, 1e-3f);
}

TEST_F(RaycastTest, SceneFilesRefuseNegativeOrNaNSizes)
{
    // Wraps the given fields in a scene of one wall, so the cases differ only in the field values.
    const auto scene = [](const std::string& fields)
    {
        return R"([{ "name": "Wall", "components": [ { "type": "Engine.BoxCollider", "fields": { )" + fields +
               R"( } } ] }])";
    };
    std::string error;
    // Shows first that the wrapper itself is accepted, so the refusals below are due to the bad
    // value.
    auto good = SceneFile::Parse(scene(R"("m_Size": [2, 3, 4], "m_IsTrigger": true)"), "Walls.json", error);
    ASSERT_TRUE(good) << error;
    auto built = SceneFile::Instantiate(*good, World::Get().ActiveScene().Get(), nullptr, error);
    ASSERT_EQ(built.size(), 1u);
    auto wall = built[0]->GetComponent<BoxCollider>();
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->Size(), Vector3(2, 3, 4));
    EXPECT_TRUE(wall->IsTrigger());

    for (const char* bad : {R"("m_Size": [2, -3, 4])", R"("m_Size": [2, 3, -0.5])"})
    {
        SCOPED_TRACE(bad);
        error.clear();
        auto description = SceneFile::Parse(scene(bad), "Walls.json", error);
        std::vector<Ptr<SceneObject>> objects;
        // The refusal may come from parsing or from instantiating. Either way no object may be
        // returned, and the error must name the file and the path of the field.
        if (description) objects = SceneFile::Instantiate(*description, nullptr, nullptr, error);
        EXPECT_TRUE(objects.empty());
        EXPECT_NE(error.find("Walls.json"), std::string::npos) << error;
        EXPECT_NE(error.find("/fields/m_Size"), std::string::npos) << error;
    }
    error.clear();
    auto sphere = SceneFile::Parse(
        R"([{ "name": "Ball", "components": [ { "type": "Engine.SphereCollider", "fields": { "m_Radius": -1 } } ] }])",
        "Balls.json", error);
    // Here parsing has to succeed, so the negative radius must be refused while the objects are
    // built.
    ASSERT_TRUE(sphere);
    EXPECT_TRUE(SceneFile::Instantiate(*sphere, nullptr, nullptr, error).empty());
    EXPECT_NE(error.find("/fields/m_Radius"), std::string::npos) << error;
}

TEST_F(RaycastTest, TheGamesLayerMatrix)
{
    EXPECT_EQ(Physics::NameToLayer("Camera"), 13);
    EXPECT_EQ(Physics::LayerToName(12), "CameraWall");
    EXPECT_EQ(Physics::NameToLayer("Nothing"), -1);
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    struct Pair
    {
        int a, b;
        bool meet;
    };
    // Layer 13 meets only 12 among those tried, and 8 only 9, not even themselves, in either
    // order. Layers 12 and 9 stay open to the others tried with them. Indexes outside 0 to 31,
    // such as 32 and -1, collide with nothing.
    const Pair pairs[] = {{13, 12, true}, {12, 13, true}, {13, 13, false}, {13, 0, false}, {0, 13, false},
                          {8, 9, true},   {9, 8, true},   {8, 8, false},   {8, 0, false},  {0, 0, true},
                          {12, 0, true},  {9, 9, true},   {0, 32, false},  {-1, 0, false}};
    for (const Pair& p : pairs)
        EXPECT_EQ(Physics::LayersCollide(p.a, p.b), p.meet) << p.a << " " << p.b;
    // Set as (0, 5) and read as (5, 0): one call changes both directions.
    Physics::SetLayersCollide(0, 5, false);
    EXPECT_FALSE(Physics::LayersCollide(5, 0));
}

TEST_F(RaycastTest, ABadSettingsFileGivesOneErrorAndTheDefaults)
{
    const std::string content = m_DataDir.Path() + "/content";
    std::filesystem::create_directories(content + "/Settings");
    // Points the settings lookup at the test's own directory, so the broken files don't touch the
    // game's settings.
    Application::SetContentPath(content);
    // In turn: a gravity with two components instead of three, a rule for an unknown layer, a
    // layer index above 31, and text that isn't JSON.
    for (const char* bad : {R"({ "gravity": [0, -9.81] })", R"({ "collidesOnlyWith": { "Nowhere": [] } })",
                            R"({ "layers": { "A": 40 } })", "{ nope"})
    {
        SCOPED_TRACE(bad);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReloadSettings reads it.
        std::ofstream(content + "/Settings/Physics.json") << bad;
        m_Log.Clear();
        Physics::ReloadSettings();
        EXPECT_EQ(m_Log.Errors().size(), 1u);
        EXPECT_TRUE(m_Log.Contains("Physics.json"));
        // In the game's matrix 13 and 0 don't meet, so a true here shows that the defaults
        // replaced it as a whole.
        EXPECT_TRUE(Physics::LayersCollide(13, 0));
        EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    }
    // Unlike a broken file, a missing one is no error: the defaults apply and nothing is logged.
    std::filesystem::remove(content + "/Settings/Physics.json");
    m_Log.Clear();
    Physics::ReloadSettings();
    EXPECT_TRUE(m_Log.Errors().empty());
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
}

} // namespace
