/*
 * Flies a camera with simulated keys and mouse input and checks where it ends up, what it stores
 * and what its help text shows. The fixture puts the camera at a known home pose, and each test
 * presses keys, runs frames and compares the node's position or rotation, the stored preferences
 * or the GUI's draw list. Input takes effect only when a frame runs, so the order of presses,
 * frames and releases is part of what is tested. The last test checks the callbacks attached
 * beside the camera.
 */
#include "framework/input/FlyCamera.h"

#include "engine/render/Camera.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Gui.h"
#include "framework/input/CameraCallbacks.h"
#include "framework/util/Str.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::KeyCode;
using Engine::Quaternion;
using Engine::Vector3;
using QBTools::FlyCamera;

void ExpectNear(const Vector3& got, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

// The same rotation (either sign of the quaternion).
void ExpectSameRotation(const Quaternion& got, const Quaternion& expected)
{
    // A quaternion and its negative describe one rotation, so the absolute dot product of two unit
    // quaternions is 1 when they match.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(got, expected)), 1, 1e-4f);
}

// A camera with a fly camera at (1, 2, 3), turned (10, 20, 0); frames of 1/64 s.
class FlyCameraTest : public QuorvaneTest::PlayerTest
{
protected:
    FlyCameraTest()
    {
        Engine::Gui::ResetForTests();
        const Engine::Ptr<Engine::SceneObject> object = Engine::SceneObject::Create("FlyCam");
        object->AddComponent<Engine::Camera>();
        m_Fly = object->AddComponent<FlyCamera>();
        m_Node = object->NodePtr();
        m_Node->SetPosition(c_Home);
        m_Node->SetRotation(c_HomeRotation);
        RunFrames(1);
    }

    void Tap(KeyCode key, KeyCode modifier = KeyCode::None)
    {
        if (modifier != KeyCode::None) Backend().PressKey(modifier);
        Backend().TapKey(key);
        // The modifier stays down through the frame that sees the key, and the frame after its
        // release keeps it from reaching the next input.
        RunFrames(1);
        if (modifier != KeyCode::None) Backend().ReleaseKey(modifier);
        RunFrames(1);
    }
    static std::vector<std::string> GuiTexts()
    {
        std::vector<std::string> texts;
        const Engine::GuiDrawList& list = Engine::Gui::DrawList();
        for (const Engine::GuiDrawCommand& c : list.Commands())
            texts.emplace_back(list.Text(c));
        return texts;
    }

    const Vector3 c_Home = Vector3(1, 2, 3);
    const Quaternion c_HomeRotation = Quaternion::Euler(10, 20, 0);
    Engine::Ptr<FlyCamera> m_Fly;
    Engine::Ptr<Engine::Node> m_Node;
};

TEST_F(FlyCameraTest, PresetsAreStoredRestoredAndPreviewed)
{
    Tap(KeyCode::F3, KeyCode::LeftControl);
    EXPECT_EQ(Engine::Prefs::GetString("F3Pos"), "1, 2, 3");
    // The fallback of four zeros gives a dot product of 0, so a missing or unreadable string fails
    // the check.
    ExpectSameRotation(QBTools::Str::FromString(Engine::Prefs::GetString("F3Rot"), Quaternion(0, 0, 0, 0)),
                       c_HomeRotation);

    // Goto: restores the pose and locks.
    m_Node->SetPosition(Vector3(5, 5, 5));
    m_Node->SetRotation(Quaternion::Identity());
    Tap(KeyCode::F3, KeyCode::LeftShift);
    ExpectNear(m_Node->Position(), c_Home);
    ExpectSameRotation(m_Node->Rotation(), c_HomeRotation);
    EXPECT_TRUE(m_Fly->Locked());

    // Previsualize: while held, then back to where the camera was.
    Backend().MouseDown(1);
    // The right button toggles the lock, here undoing the one that the goto set.
    RunFrames(1);
    Backend().MouseUp(1);
    EXPECT_FALSE(m_Fly->Locked()) << "a right click unlocks";
    const Vector3 elsewhere(7, 7, 7);
    m_Node->SetPosition(elsewhere);
    Backend().PressKey(KeyCode::F3);
    // Several frames with the key held show that the pose to return to is taken once, at the
    // start; taken on each frame, it would become the preset's own pose.
    RunFrames(3);
    ExpectNear(m_Node->Position(), c_Home);
    EXPECT_EQ(m_Fly->PrevisualizeKey(), KeyCode::F3);
    Backend().ReleaseKey(KeyCode::F3);
    RunFrames(1);
    ExpectNear(m_Node->Position(), elsewhere);
    EXPECT_EQ(m_Fly->PrevisualizeKey(), KeyCode::None);

    // No preset under F5: nothing happens, whatever the modifier.
    Tap(KeyCode::F5);
    // Nothing is stored for F5, so even the goto neither moves nor locks the camera. A preset
    // stored in part is different: it falls back to default values.
    Tap(KeyCode::F5, KeyCode::LeftShift);
    ExpectNear(m_Node->Position(), elsewhere);
    EXPECT_FALSE(m_Fly->Locked());
    EXPECT_EQ(m_Fly->PrevisualizeKey(), KeyCode::None);
}

TEST_F(FlyCameraTest, ControlWinsOverShiftOnAFunctionKey)
{
    Backend().PressKey(KeyCode::LeftShift);
    Tap(KeyCode::F7, KeyCode::RightControl);
    Backend().ReleaseKey(KeyCode::LeftShift);
    // With both modifiers down only the store happens: the preference is written, and the lock
    // that a goto would set stays off.
    EXPECT_TRUE(Engine::Prefs::HasKey("F7Pos"));
    EXPECT_FALSE(m_Fly->Locked());
}

TEST_F(FlyCameraTest, AMissingOrMalformedPresetLoadsTheDefaultPose)
{
    const struct
    {
        const char* position;
        const char* rotation;
        // Position and rotation fall back separately. One bad, missing or NaN component discards
        // the whole position for (0, 1, 0), while an absent or all-zero rotation becomes the
        // identity.
        Vector3 expected;
    } cases[] = {{"1, x, 3", "0, 0, 0, 1", Vector3(0, 1, 0)},
                 {"1, 2", "0, 0, 0, 1", Vector3(0, 1, 0)},
                 {"NaN, 2, 3", "0, 0, 0, 0", Vector3(0, 1, 0)},
                 {"4, 5, 6", "", Vector3(4, 5, 6)},
                 {"4, 5, 6", "0, 0, 0, 2", Vector3(4, 5, 6)}};
    for (const auto& c : cases)
    {
        Engine::Prefs::SetString("F4Pos", c.position);
        // The key is deleted for an empty entry, so that round tests an absent rotation and not
        // the one left by the round before.
        if (*c.rotation)
            Engine::Prefs::SetString("F4Rot", c.rotation);
        else
            Engine::Prefs::DeleteKey("F4Rot");
        // Starts away from the identity, so the check below passes only if the goto really set the
        // rotation.
        m_Node->SetRotation(c_HomeRotation);
        Tap(KeyCode::F4, KeyCode::LeftShift);
        ExpectNear(m_Node->Position(), c.expected);
        ExpectSameRotation(m_Node->Rotation(), Quaternion::Identity());
        // A stored length of 2 has to be normalised; the dot product of the rotation with itself
        // would otherwise be 4.
        EXPECT_FLOAT_EQ(Quaternion::Dot(m_Node->Rotation(), m_Node->Rotation()), 1) << "a unit rotation";
    }
}

TEST_F(FlyCameraTest, ArrowsFlyAlongTheCameraAxesAndTheModifiersScaleOrLevelIt)
{
    // With no rotation the camera's axes are the world's, so the expected moves can be written in
    // world coordinates.
    m_Node->SetRotation(Quaternion::Identity());
    const struct
    {
        KeyCode arrow;
        KeyCode modifier;
        // Shift scales the speed of 25 by 0.5. Control removes the vertical part of a move, so
        // PageDown goes nowhere.
        Vector3 moved;
    } cases[] = {{KeyCode::UpArrow, KeyCode::None, Vector3(0, 0, 25)},
                 {KeyCode::LeftArrow, KeyCode::None, Vector3(-25, 0, 0)},
                 {KeyCode::PageUp, KeyCode::None, Vector3(0, 25, 0)},
                 {KeyCode::DownArrow, KeyCode::LeftShift, Vector3(0, 0, -12.5f)},
                 {KeyCode::PageDown, KeyCode::LeftControl, Vector3(0, 0, 0)}};
    for (const auto& c : cases)
    {
        const Vector3 start = m_Node->Position();
        if (c.modifier != KeyCode::None) Backend().PressKey(c.modifier);
        Backend().PressKey(c.arrow);
        // At 1/64 s a frame this is one second, so the distance covered equals the speed.
        RunFrames(64);
        Backend().ReleaseKey(c.arrow);
        if (c.modifier != KeyCode::None) Backend().ReleaseKey(c.modifier);
        RunFrames(1);
        // One frame covers 25 / 64 = 0.39, so this tolerance forgives a single frame more or less.
        ExpectNear(m_Node->Position() - start, c.moved, 0.4f);
    }

    // + and - scale the shift factor; a locked camera stays put.
    Tap(KeyCode::Minus);
    // Minus multiplies by 0.9 and plus by 1.1, so the two do not cancel out: 0.5, 0.45, 0.495.
    EXPECT_FLOAT_EQ(m_Fly->m_Shift, 0.45f);
    Tap(KeyCode::KeypadPlus);
    EXPECT_FLOAT_EQ(m_Fly->m_Shift, 0.495f);
    Backend().MouseDown(1);
    RunFrames(1);
    Backend().MouseUp(1);
    const Vector3 parked = m_Node->Position();
    Backend().PressKey(KeyCode::UpArrow);
    RunFrames(10);
    EXPECT_EQ(m_Node->Position(), parked);
}

TEST_F(FlyCameraTest, TheMouseTurnsTheCameraUnlessItKeepsATarget)
{
    Backend().MouseMove(Engine::Vector2(100, 100));
    // This first move only gives the camera a mouse position to measure from. The rotation is
    // reset after it, so the next frame shows a known change of (40, -20) pixels.
    RunFrames(1);
    m_Node->SetRotation(Quaternion::Identity());
    Backend().MouseMove(Engine::Vector2(140, 80));
    RunFrames(1);
    // A quarter degree per pixel; the mouse going up turns the camera up (a negative x angle).
    ExpectNear(m_Node->EulerAngles(), Vector3(5, 10, 0));

    const Engine::Ptr<Engine::Node> target = Engine::SceneObject::Create("Target")->NodePtr();
    // Ten units straight ahead of the camera at (1, 2, 3), so looking at it means facing +z
    // however far the mouse moves.
    target->SetPosition(Vector3(1, 2, 13));
    m_Fly->SetTargetNode(target);
    m_Fly->SetFreeTargeting(true);
    Backend().MouseMove(Engine::Vector2(400, 300));
    RunFrames(1);
    EXPECT_FALSE(m_Fly->FreeTargeting());
    ExpectNear(m_Node->Forward(), Vector3(0, 0, 1));
}

TEST_F(FlyCameraTest, TheHelpShowsUpperRightUntilHHidesIt)
{
    ASSERT_THAT(GuiTexts(), testing::Contains("FlyCamera shortcuts..."));
    EXPECT_THAT(GuiTexts(), testing::Contains("Deactivate FlyCam: F + C"));
    const Engine::GuiDrawList& list = Engine::Gui::DrawList();
    const float right = 0.95f * static_cast<float>(Engine::Screen::Width());
    for (const Engine::GuiDrawCommand& c : list.Commands())
    {
        // Labels are right-aligned: the text ends the skin's right padding short of 95% of the
        // screen's width.
        EXPECT_NEAR(c.rect.x + c.rect.width, right - Engine::Gui::Skin().label.padding.right, 0.01f) << list.Text(c);
        EXPECT_EQ(c.color, list.Text(c) == "Locked: False" ? Engine::Color::Green() : Engine::Color::Red())
            << list.Text(c);
    }
    Backend().MouseDown(1);
    RunFrames(1);
    EXPECT_THAT(GuiTexts(), testing::Contains("Locked: True"));

    Tap(KeyCode::H);
    EXPECT_TRUE(Engine::Gui::DrawList().Empty());
    m_Fly->m_DisplayGuiAtStart = true;
    // The flag takes effect on enabling, hence the switch off and on.
    m_Fly->SetEnabled(false);
    m_Fly->SetEnabled(true);
    RunFrames(1);
    EXPECT_FALSE(Engine::Gui::DrawList().Empty()) << "shown again whenever it is enabled";
}

TEST_F(FlyCameraTest, CameraCallbacksHearTheCamerasNotificationsInOrder)
{
    const Engine::Ptr<QBTools::CameraCallbacks> callbacks = m_Node->Owner()->AddComponent<QBTools::CameraCallbacks>();
    RunFrames(1);
    std::string heard;
    callbacks->SetOnPreCullCB([&] { heard += "cull "; });
    callbacks->SetOnPreRenderCB([&] { heard += "render "; });
    callbacks->SetOnPostRenderCB([&] { heard += "post "; });
    RunFrames(2);
    EXPECT_EQ(heard, "cull render post cull render post ");
    // A null callback unhooks that notification and leaves the other two working.
    callbacks->SetOnPreRenderCB(nullptr);
    heard.clear();
    RunFrames(1);
    EXPECT_EQ(heard, "cull post ");
}

} // namespace
