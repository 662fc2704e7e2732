/*
 * Exercises the camera on an 800 by 400 screen: its conversions between world, viewport and
 * screen, the choice of the main camera, the list of enabled cameras and the render notifications.
 * Expected values are worked out by hand from the view's size, so each conversion is checked on
 * its own before round trips are used. The main camera and the enabled list depend on the order of
 * enabling, so the order in which a test creates and toggles cameras is part of what it checks.
 * Notifications appear only when a frame runs, which is why recorders are set up before RunFrames.
 */
#include "engine/render/Camera.h"

#include "engine/runtime/Screen.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class CameraTest : public QuorvaneTest::PlayerTest
{
protected:
    // The 2:1 shape is behind the widths expected below: a view 4 units high is 8 wide.
    CameraTest() { Screen::SetResolution(800, 400); }

    static Ptr<Camera> MakeCamera(const std::string& name, bool isMain = false)
    {
        auto camera = SceneObject::Create(name)->AddComponent<Camera>();
        camera->SetIsMain(isMain);
        return camera;
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, OrthographicConversions)
{
    auto camera = MakeCamera("Ortho");
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2.0f); // 4 units high, 8 wide at 2:1
    camera->GetNode().SetPosition({10, 0, 0});
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    ExpectNear(camera->WorldToViewportPoint({10, 0, 5}), {0.5f, 0.5f, 5});
    // The camera sits at x 10, so x is 0.5 + (14 - 10) / 8 = 1 and y is 0.5 + 2 / 4 = 1, the
    // top-right corner. The third value is depth in world units, not a fraction.
    ExpectNear(camera->WorldToViewportPoint({14, 2, 1}), {1, 1, 1});
    ExpectNear(camera->WorldToScreenPoint({6, -2, 3}), {0, 0, 3});
    // The inverse: x is 10 + (0.75 - 0.5) * 8 = 12 and y is (0.25 - 0.5) * 4 = -1.
    ExpectNear(camera->ViewportToWorldPoint({0.75f, 0.25f, 7}), {12, -1, 7});
    ExpectNear(camera->ScreenToWorldPoint({400, 200, 1}), {10, 0, 1});
    const Ray ray = camera->ScreenPointToRay({800, 400, 0});
    // The ray starts at depth 0.3 although the screen point's z is 0. Being orthographic, it
    // starts under the chosen pixel and runs parallel to the view direction.
    ExpectNear(ray.origin, {14, 2, 0.3f});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, PerspectiveConversionsFollowTheNode)
{
    auto camera = MakeCamera("Perspective");
    camera->SetFieldOfView(90.0f);                              // at depth d the view is 2d high
    camera->GetNode().SetRotation(Quaternion::Euler(0, 90, 0)); // looking along +x
    ExpectNear(camera->WorldToViewportPoint({4, 0, 0}), {0.5f, 0.5f, 4});
    ExpectNear(camera->WorldToViewportPoint({4, 4, 0}), {0.5f, 1.0f, 4});
    // At depth 4 the view is 8 high and 16 wide, so 8 units to the right gives 0.5 + 8 / 16 = 1.
    ExpectNear(camera->WorldToViewportPoint({4, 0, -8}), {1.0f, 0.5f, 4}); // +x forward, so -z is right
    const Vector3 world(3, -1, 2);
    ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world);
    const Ray ray = camera->ViewportPointToRay({0.5f, 1.0f, 0});
    // The top edge is half of 90 degrees above the forward axis, so the ray climbs one unit for
    // each unit along +x.
    ExpectNear(ray.direction, Vector3(1, 1, 0).Normalized());
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain)
{
    EXPECT_FALSE(Camera::Main());
    auto other = MakeCamera("Other");
    auto first = MakeCamera("First", true);
    auto second = MakeCamera("Second", true);
    // "Other" was enabled earlier but is not marked main, so it is passed over.
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true); // enabled again: now after the second
    EXPECT_EQ(Camera::Main(), second);
    // Deactivating the object takes its camera out of the choice just as disabling the component
    // does.
    second->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
}

TEST_F(CameraTest, MapCameraRoundTrips)
{
    // A map's camera: orthographic, at z -10, looking along +z over the plane z = 0.
    auto camera = MakeCamera("Map", true);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10.0f);
    camera->GetNode().SetPosition({3, 4, -10});
    const Vector3 world(-5, 9, 0);
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    // The view is 20 high and 40 wide: x is 0.5 + (-5 - 3) / 40 = 0.3, y is 0.5 + (9 - 4) / 20 =
    // 0.75, and the depth from z -10 to 0 is 10.
    ExpectNear(viewport, {0.5f + (-8.0f / 40.0f), 0.5f + 5.0f / 20.0f, 10});
    ExpectNear(camera->ViewportToWorldPoint(viewport), world);
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
    const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(world));
    ExpectNear(ray.direction, {0, 0, 1});
    // Solves origin.z + t * direction.z = 0 for t, the way to find the point on the map's plane
    // under a pixel.
    ExpectNear(ray.GetPoint(-ray.origin.z / ray.direction.z), world);
}

TEST_F(CameraTest, DegenerateViewsGiveNoNaN)
{
    auto camera = MakeCamera("Flat");
    const auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // Covers the camera's own position, where a perspective divide would be by zero, and points in
    // front of it and behind it.
    const Vector3 points[] = {{0, 0, 0}, {0, 0, 5}, {3, -2, 5}, {1, 1, -4}};
    // Even setups are orthographic and odd ones perspective; the first two have an empty rectangle
    // and the last two a full one. Zero size, zero field of view and equal clip planes apply to
    // all four.
    for (int setup = 0; setup < 4; ++setup)
    {
        camera->SetOrthographic(setup % 2 == 0);
        camera->SetOrthographicSize(0.0f);
        camera->SetFieldOfView(0.0f);
        camera->SetRect(setup < 2 ? Rect(0.5f, 0.5f, 0, 0) : Rect(0, 0, 1, 1));
        camera->SetNearClipPlane(1.0f);
        camera->SetFarClipPlane(1.0f);
        for (const Vector3& p : points)
        {
            SCOPED_TRACE(setup);
            EXPECT_TRUE(finite(camera->WorldToViewportPoint(p)));
            EXPECT_TRUE(finite(camera->WorldToScreenPoint(p)));
            EXPECT_TRUE(finite(camera->ScreenToWorldPoint(p)));
            EXPECT_TRUE(finite(camera->ScreenPointToRay(p).origin));
        }
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(camera->ProjectionMatrix()[i])) << i;
    }
    camera->SetOrthographicSize(NAN);
    // NaN is stored as 0; had it been kept, this comparison would fail, since NaN equals nothing.
    EXPECT_EQ(camera->OrthographicSize(), 0.0f);
}

TEST_F(CameraTest, EnabledCamerasInEnablingOrder)
{
    auto a = MakeCamera("A");
    auto b = MakeCamera("B");
    auto c = MakeCamera("C");
    EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Ptr<Camera>>{a, b, c}));
    a->SetEnabled(false);
    b->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Ptr<Camera>>{c}));
    a->SetEnabled(true);
    b->GetSceneObject()->SetActive(true);
    // Enabling again appends at the end instead of restoring the old place, so "C", which stayed
    // enabled, now leads.
    EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Ptr<Camera>>{c, a, b}));
    Destroy(c->GetSceneObject());
    EXPECT_EQ(Camera::EnabledCameraCount(), 2); // gone at once, though torn down at the end of the frame
    RunFrames();
    EXPECT_EQ(Camera::EnabledCameras(), (std::vector<Ptr<Camera>>{a, b}));
}

// Writes each render notification of its object's camera into a shared list.
class RenderRecorder : public Behaviour
{
public:
    void OnPreCull() override { Note("PreCull"); }
    void OnPreRender() override
    {
        // Noted before the throw, so the list shows that the hook was reached.
        Note("PreRender");
        if (throwOnPreRender) throw std::runtime_error("broken hook");
    }
    void OnPostRender() override { Note("PostRender"); }
    void Note(const char* what) { notes->push_back(Name() + ":" + what); }
    // Not owned, and Note uses it without a null check, so it must be set before the first frame
    // runs.
    std::vector<std::string>* notes = nullptr;
    bool throwOnPreRender = false;
};

TEST_F(CameraTest, RenderNotificationsInDepthOrder)
{
    std::vector<std::string> notes;
    const auto add = [&](const char* name, float depth)
    {
        auto camera = MakeCamera(name);
        camera->SetDepth(depth);
        auto recorder = camera->GetSceneObject()->AddComponent<RenderRecorder>();
        recorder->notes = &notes;
        return recorder;
    };
    add("Front", 2);
    // Created second but drawn first, because lower depths come first. Its exception must not stop
    // its own PostRender or the cameras after it.
    add("Back", -1)->throwOnPreRender = true;
    add("Middle", 0);
    // Same depth as "Middle", so the tie falls to the one enabled earlier.
    add("AlsoMiddle", 0);
    add("Off", 5)->GetSceneObject()->GetComponent<Camera>()->SetEnabled(false);
    // Here the camera stays enabled and only the recorder is off, so no notes are expected from
    // it.
    add("Quiet", 3)->SetEnabled(false);
    RunFrames();
    const std::vector<std::string> expected = {
        "Back:PreCull",          "Back:PreRender",    "Back:PostRender",    "Middle:PreCull",
        "Middle:PreRender",      "Middle:PostRender", "AlsoMiddle:PreCull", "AlsoMiddle:PreRender",
        "AlsoMiddle:PostRender", "Front:PreCull",     "Front:PreRender",    "Front:PostRender",
    };
    EXPECT_EQ(notes, expected);
    EXPECT_TRUE(m_Log.Contains("broken hook"));
}

} // namespace
