/*
 * Drives the headless player through device-level changes and checks what the input manager's
 * static interface reports. A test sets state on the backend, the screen or the application, runs
 * frames so that the root's manager pass reads it, then compares the statics or the events its
 * handlers recorded. Handlers are added before the first frame, because the manager starts in that
 * frame and what it raises there has to be recorded too. The tests of auto-rotation, the exchange
 * plane and the texture table run no frame: their calls act at once.
 */
#include "framework/core/Singleton.h"
#include "tests/framework/input/UninputFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace UninputTests
{

using Engine::DeviceOrientation;
using Engine::KeyCode;
using Engine::ScreenOrientation;

class UninputDeviceTest : public UninputFixture
{
protected:
    // The hooks answer from an empty rectangle list, so no pointer counts as lying over a control.
    UninputDeviceTest() { m_Controls.Install(); }
};

TEST_F(UninputDeviceTest, ResolutionEventsComeDetailedFirstFromMinusOneAtStart)
{
    std::vector<std::string> events;
    // The plain handler is added first yet expected last: the order comes from the manager, not
    // from the order of subscription.
    Uninput::OnScreenResolutionChanged().Add(Uninput::ResolutionChanger(this, [&] { events.push_back("plain"); }));
    Uninput::OnScreenResolutionChangedDetailed().Add(
        Uninput::ResolutionChangerDetailed(this, [&](int ow, int oh, int w, int h)
                                           { events.push_back(fmt::format("detailed {} {} {} {}", ow, oh, w, h)); }));
    RunFrames();
    EXPECT_THAT(events, testing::ElementsAre("detailed -1 -1 1920 1080", "plain"));

    events.clear();
    RunFrames();
    EXPECT_THAT(events, testing::IsEmpty()) << "an unchanged size";

    Engine::Screen::SetResolution(1080, 1920); // a rotation
    RunFrames();
    EXPECT_THAT(events, testing::ElementsAre("detailed 1920 1080 1080 1920", "plain"));
}

TEST_F(UninputDeviceTest, ScreenOrientationChangesAreReported)
{
    std::vector<std::pair<ScreenOrientation, ScreenOrientation>> changes;
    Uninput::OnScreenOrientationChanged().Add(Uninput::ScreenOrientationChanger(
        this, [&](ScreenOrientation from, ScreenOrientation to) { changes.emplace_back(from, to); }));
    // This frame sets the starting orientation and must raise nothing, since the list is compared
    // whole after two more frames.
    RunFrames();
    EXPECT_TRUE(Uninput::IsLandscape());
    Backend().SetScreenOrientation(ScreenOrientation::Portrait); // the device turns
    RunFrames(2);
    EXPECT_THAT(changes,
                testing::ElementsAre(std::pair(ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait)));
    EXPECT_EQ(Uninput::ScreenOri(), ScreenOrientation::Portrait);
    EXPECT_FALSE(Uninput::IsLandscape());
    EXPECT_EQ(Uninput::TransformWithOrientation(Engine::Vector2(1, 2)), Engine::Vector2(1, 2));
}

TEST_F(UninputDeviceTest, TheInterfaceTrackerIgnoresLyingFlatAndTakesAForcedValueOnlyThen)
{
    std::vector<std::string> events;
    // Builds a handler that writes its label with the old and the new value. The label is a string
    // literal, so the captured pointer stays valid for as long as the handler lives.
    const auto record = [&](const char* tracker)
    {
        return Uninput::DeviceOrientationChanger(
            tracker, [&events, tracker](DeviceOrientation from, DeviceOrientation to)
            { events.push_back(std::string(tracker) + " " + Engine::EnumName(from) + ">" + Engine::EnumName(to)); });
    };
    Uninput::OnDeviceOrientationChanged().Add(record("plain"));
    Uninput::OnDeviceOrientationGUIChanged().Add(record("gui"));
    RunFrames(); // the manager starts from the default, LandscapeLeft

    Backend().SetDeviceOrientation(DeviceOrientation::Portrait);
    RunFrames();
    EXPECT_THAT(events, testing::ElementsAre("plain LandscapeLeft>Portrait", "gui LandscapeLeft>Portrait"));

    events.clear();
    Uninput::SetDeviceOrientationGUI(DeviceOrientation::LandscapeRight); // upright: no effect
    RunFrames();
    EXPECT_THAT(events, testing::IsEmpty());

    // The value forced while upright was dropped, not kept for later: lying flat now leaves the
    // interface tracker at Portrait.
    Backend().SetDeviceOrientation(DeviceOrientation::FaceUp);
    RunFrames();
    EXPECT_THAT(events, testing::ElementsAre("plain Portrait>FaceUp"));
    EXPECT_EQ(Uninput::DeviceOrientation(), DeviceOrientation::FaceUp);
    EXPECT_EQ(Uninput::DeviceOrientationGUI(), DeviceOrientation::Portrait);

    events.clear();
    Uninput::SetDeviceOrientationGUI(DeviceOrientation::LandscapeRight); // face up: used at the next update
    RunFrames();
    EXPECT_THAT(events, testing::ElementsAre("gui Portrait>LandscapeRight"));
    EXPECT_EQ(Uninput::DeviceOrientationGUI(), DeviceOrientation::LandscapeRight);
}

TEST_F(UninputDeviceTest, EnablingOrientationsIgnoresValuesOutsideTheSeven)
{
    RunFrames();
    // Gives one character for each value from 0 to 6, the value being its index in the string. In
    // 0111100 the values 1 to 4 are on; switching FaceUp on and Portrait off gives 0011110, which
    // places Portrait at 1 and FaceUp at 5.
    const auto enabled = []
    {
        std::string bits;
        for (int o = 0; o <= 6; ++o)
            bits += Uninput::IsDeviceOrientationGUIEnabled(static_cast<DeviceOrientation>(o)) ? '1' : '0';
        return bits;
    };
    ASSERT_EQ(enabled(), "0111100");
    Uninput::EnableDeviceOrientationGUI(static_cast<DeviceOrientation>(-1), false);
    Uninput::EnableDeviceOrientationGUI(static_cast<DeviceOrientation>(7), false);
    Uninput::EnableDeviceOrientationGUI(static_cast<DeviceOrientation>(-31), true);
    EXPECT_EQ(enabled(), "0111100");
    Uninput::EnableDeviceOrientationGUI(DeviceOrientation::FaceUp, true);
    Uninput::EnableDeviceOrientationGUI(DeviceOrientation::Portrait, false);
    EXPECT_EQ(enabled(), "0011110");
    // The plain tracker has its own enabled set: FaceDown is on here while the last character
    // above is 0.
    EXPECT_FALSE(Uninput::IsDeviceOrientationEnabled(DeviceOrientation::Unknown));
    EXPECT_TRUE(Uninput::IsDeviceOrientationEnabled(DeviceOrientation::FaceDown));
}

TEST_F(UninputDeviceTest, ADisabledDefaultOrientationFallsBackToLandscapeLeft)
{
    Uninput::s_DefaultDeviceOrientation = DeviceOrientation::FaceUp; // disabled for the interface tracker only
    RunFrames();
    // One line, not two: the plain tracker accepts FaceUp as its default and keeps it.
    EXPECT_EQ(m_Log.Count("Uninput::DeviceOrientationUpdater - defaultOrientation is not enabled : reset to "
                          "LandscapeLeft"),
              1);
    EXPECT_EQ(Uninput::DeviceOrientation(), DeviceOrientation::FaceUp) << "no device reading: the default";
    EXPECT_EQ(Uninput::DeviceOrientationGUI(), DeviceOrientation::LandscapeLeft);
}

TEST_F(UninputDeviceTest, TheEditorSimulatesAccelerationWithKeys)
{
    Engine::Application::SetIsEditor(true);
    Backend().PressKey(KeyCode::LeftArrow);
    Backend().PressKey(KeyCode::LeftShift);
    // 400 frames of 1/64 s are 6.25 s, long enough for the simulated value to come within 1e-4 of
    // its target. The expected numbers agree with a rest of (0, -1, 0), the arrow adding -1 on x,
    // and Shift doubling the sum to (-2, -2).
    RunFrames(400);
    EXPECT_NEAR(Uninput::Acceleration().x, -2, 1e-4);
    EXPECT_NEAR(Uninput::Acceleration().y, -2, 1e-4);
    // The keys change without a reset in between, so x has to travel back from -2 to 0.
    Backend().ReleaseKey(KeyCode::LeftArrow);
    Backend().ReleaseKey(KeyCode::LeftShift);
    Backend().PressKey(KeyCode::PageUp);
    Backend().PressKey(KeyCode::RightControl);
    RunFrames(400);
    EXPECT_NEAR(Uninput::Acceleration().x, 0, 1e-4);
    EXPECT_NEAR(Uninput::Acceleration().y, -0.5f, 1e-4);
    EXPECT_NEAR(Uninput::Acceleration().z, 0.5f, 1e-4);
}

TEST_F(UninputDeviceTest, OutsideTheEditorAccelerationIsTheDevices)
{
    // One frame is enough and the comparison is exact: the device's reading is passed on without
    // the gradual approach used in the editor.
    Backend().SetAcceleration(Engine::Vector3(0.5f, -0.5f, 0.25f));
    RunFrames();
    EXPECT_EQ(Uninput::Acceleration(), Engine::Vector3(0.5f, -0.5f, 0.25f));
}

TEST_F(UninputDeviceTest, KeyListsHoldThisFramesKeysInCodeOrder)
{
    // Z goes down before A, so the expected A, Z can't come from press order.
    Backend().PressKey(KeyCode::Z);
    Backend().PressKey(KeyCode::A);
    RunFrames();
    EXPECT_THAT(Uninput::PressedKeys(), testing::ElementsAre(KeyCode::A, KeyCode::Z));
    EXPECT_THAT(Uninput::KeysDown(), testing::ElementsAre(KeyCode::A, KeyCode::Z));
    // Taken while two keys are listed. Clearing a vector keeps its capacity, so the same number
    // after the release shows that the storage was reused.
    const size_t capacity = Uninput::PressedKeys().capacity();
    RunFrames();
    EXPECT_THAT(Uninput::PressedKeys(), testing::ElementsAre(KeyCode::A, KeyCode::Z));
    EXPECT_THAT(Uninput::KeysDown(), testing::IsEmpty());
    Backend().ReleaseKey(KeyCode::Z);
    Backend().ReleaseKey(KeyCode::A);
    RunFrames();
    EXPECT_THAT(Uninput::PressedKeys(), testing::IsEmpty());
    EXPECT_EQ(Uninput::PressedKeys().capacity(), capacity) << "cleared, not rebuilt";
}

TEST_F(UninputDeviceTest, AKeyboardRequestEndsEmptyAtTheNextStepOutsideMacAndWindows)
{
    std::vector<std::pair<std::string, std::string>> ended;
    Uninput::OnKeyboardEnded().Add(Uninput::KeyboardNotifier(
        this, [&](std::string item, std::string text) { ended.emplace_back(std::move(item), std::move(text)); }));
    RunFrames();
    ended.clear();
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    // The item name comes back in the notification but the text does not: Ada goes in and an empty
    // string is reported.
    Uninput::OpenKeyboard("PlayerName", "Ada", Uninput::EKeyboardType::NamePhonePad);
    EXPECT_FALSE(Uninput::IsKeyboardOpened());
    RunFrames();
    EXPECT_THAT(ended, testing::ElementsAre(std::pair(std::string("PlayerName"), std::string())));

    ended.clear();
    Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
    Uninput::OpenKeyboard("PlayerName", "Ada", Uninput::EKeyboardType::Default);
    RunFrames();
    EXPECT_THAT(ended, testing::IsEmpty());
}

TEST_F(UninputDeviceTest, AutoRotationGoesToTheScreen)
{
    // The arguments are landscape left, landscape right, portrait, portrait upside down. The
    // second call gives the two members of each pair different settings, so that a swap within a
    // pair would show.
    Uninput::ActivateScreenAutoRotate(false, false, true, true);
    EXPECT_FALSE(Engine::Screen::AutorotateToLandscapeLeft());
    EXPECT_FALSE(Engine::Screen::AutorotateToLandscapeRight());
    EXPECT_TRUE(Engine::Screen::AutorotateToPortrait());
    EXPECT_TRUE(Engine::Screen::AutorotateToPortraitUpsideDown());
    Uninput::ActivateScreenAutoRotate(true, false, false, true);
    EXPECT_TRUE(Engine::Screen::AutorotateToLandscapeLeft());
    EXPECT_FALSE(Engine::Screen::AutorotateToPortrait());
    EXPECT_TRUE(Engine::Screen::AutorotateToPortraitUpsideDown());
}

TEST_F(UninputDeviceTest, TheExchangePlaneTakesTheScreensAspect)
{
    const Engine::Ptr<Engine::SceneObject> plane = Engine::SceneObject::Create("Plane");
    plane->GetNode().SetLocalScale(Engine::Vector3(7, 3, 2));
    Uninput::SetExchangePlane(plane);
    // The new x is z times the aspect, 2 * 1920 / 1080 = 3.56, and the old 7 plays no part; y and
    // z stay.
    QBTools::Singleton<Uninput>::Instance()->StartScreenshot();
    EXPECT_EQ(plane->GetNode().LocalScale(), Engine::Vector3(2 * 1920.0f / 1080.0f, 3, 2));
}

TEST_F(UninputDeviceTest, TheTextureSizeTableCoversEveryChip)
{
    const Engine::Hashtable sizes = Uninput::ComputeMaxTextureSizeByGPU();
    EXPECT_EQ(sizes.Count(), 35);
    EXPECT_EQ(sizes.Get(Engine::Value(std::string("PowerVR MBX Lite 3D"))), Engine::Value(1024));
    EXPECT_EQ(sizes.Get(Engine::Value(std::string("Tegra 2/3"))), Engine::Value(2048));
    EXPECT_EQ(sizes.Get(Engine::Value(std::string("Android PixelFlinger"))), Engine::Value(4096));
    EXPECT_EQ(sizes.Get(Engine::Value(std::string("Immersion.16"))), Engine::Value(8192));
    // The comparison is by identity: two calls give two different tables although both come from
    // the same function.
    EXPECT_FALSE(Uninput::ComputeMaxTextureSizeByGPU() == sizes) << "a new table each time";
}

} // namespace UninputTests
