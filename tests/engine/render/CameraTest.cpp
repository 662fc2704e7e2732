#include "engine/render/Camera.h"

#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class CameraTest : public QuorvaneTest::PlayerTest
{
protected:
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
    ExpectNear(camera->WorldToViewportPoint({14, 2, 1}), {1, 1, 1});
    ExpectNear(camera->WorldToScreenPoint({6, -2, 3}), {0, 0, 3});
    ExpectNear(camera->ViewportToWorldPoint({0.75f, 0.25f, 7}), {12, -1, 7});
    ExpectNear(camera->ScreenToWorldPoint({400, 200, 1}), {10, 0, 1});
    const Ray ray = camera->ScreenPointToRay({800, 400, 0});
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
    ExpectNear(camera->WorldToViewportPoint({4, 0, -8}), {1.0f, 0.5f, 4}); // +x forward, so -z is right
    const Vector3 world(3, -1, 2);
    ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world);
    const Ray ray = camera->ViewportPointToRay({0.5f, 1.0f, 0});
    ExpectNear(ray.direction, Vector3(1, 1, 0).Normalized());
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain)
{
    EXPECT_FALSE(Camera::Main());
    auto other = MakeCamera("Other");
    auto first = MakeCamera("First", true);
    auto second = MakeCamera("Second", true);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true); // enabled again: now after the second
    EXPECT_EQ(Camera::Main(), second);
    second->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
}

} // namespace
