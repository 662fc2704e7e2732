/*
 * Drives the camera with scripted touches, keys and wheel steps and checks what its pan and pinch
 * components make of them. Input handed to the backend takes effect when a frame runs, so the
 * tests queue input, run frames and then compare the camera position, the zoom size or the values
 * passed on. The fixture loads the map anew for each test, so no glide, zoom or flight carries
 * over. The last tests cover flights, which either shut the input off or are ended by a pan.
 */
#include "engine/base/Rect.h"
#include "game/gameplay/PinchComp.h"
#include "tests/game/gameplay/MapFixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace MapTests
{

using Engine::KeyCode;

// A pinch recogniser that records the ratios it is handed.
class RecordingPinch : public VUDaza::PinchComp
{
public:
    // One entry per call, in order, so a test can check the number of steps as well as their size.
    std::vector<float> ratios;
    void Pinch(float ratio) override { ratios.push_back(ratio); }
};

// Calanques on a 1920 x 1080 phone screen: a box 80 x 40, the camera at (4, 2) with size (1.125 + 11.25) / 2.
class CameraInputTest : public MapFixture
{
protected:
    CameraInputTest()
    {
        StartGame();
        LoadMap("Calanques");
    }

    static Engine::Ptr<VUDaza::CameraPanComp> Pan() { return Controller()->PanComp(); }
    static Engine::Ptr<VUDaza::CameraPinchComp> Pinch() { return Controller()->PinchComp(); }

    // The zoom values the camera is handed, into m_Pinches.
    void RecordPinches()
    {
        // Bound to the fixture, so a test that needs the values calls this once, before it sends
        // any input.
        Pinch()->OnPinch.Add(Engine::Delegate<void(float)>(this, [this](float v) { m_Pinches.push_back(v); }));
    }
    std::vector<float> m_Pinches;
};

// ---- the drag ----

TEST_F(CameraInputTest, ADragMovesTheCameraByExactlyTheFingersWorldMovement)
{
    const float perPixel = WorldPerPixel();
    const Vector3 start = CameraPos();
    // Four steps, and the last argument leaves the finger down, so no glide can add to the
    // movement that is measured.
    Drag(0, Vector2(800, 500), Vector2(1000, 380), 4, false);
    EXPECT_TRUE(Pan()->Panning());
    // The map follows the finger: the camera goes the other way.
    EXPECT_NEAR(CameraPos().x, start.x - 200 * perPixel, 1e-4f);
    // The finger goes from y 500 to 380, which is 120 pixels down, so the camera goes up by the
    // same stretch of the world.
    EXPECT_NEAR(CameraPos().y, start.y + 120 * perPixel, 1e-4f);
    // A finger held still does not drift.
    const Vector3 held = CameraPos();
    // The comparison is exact, because a held finger must add no step at all, not merely a small
    // one.
    RunFrames(5);
    EXPECT_EQ(CameraPos(), held);
}

TEST_F(CameraInputTest, AReleasedDragGlidesAndSlowsUntilItsStepIsSmall)
{
    // Each glide frame keeps 0.921875 of the step before it.
    const float decay = 1 - 5.0f / 64;
    Drag(0, Vector2(800, 500), Vector2(1200, 500), 8);
    // The release frame recorded a zero step; the glide takes the mean of the steps before it.
    const float step = (50.0f / 1920) * 50 * (1920.0f / 1080);
    // 400 pixels in 8 steps are 50 pixels a step, which gives a pan of 2.3148. The first glide
    // frame has already slowed it, to about 2.134.
    RunFrames(1);
    EXPECT_NEAR(Pan()->Accumulator().x, step * decay, 1e-4f);
    std::vector<float> xs{CameraPos().x};
    // The threshold is compared with the squared length. The cap of 500 positions keeps the loop
    // finite if the glide does not slow down.
    while (Pan()->Accumulator().SqrMagnitude() > VUDaza::CameraPanComp::c_MinSqrPan && xs.size() < 500)
    {
        RunFrames(1);
        xs.push_back(CameraPos().x);
    }
    // One ratio needs three positions, so at least four of them give two or more ratios to
    // compare.
    ASSERT_GT(xs.size(), 3u);
    // Dividing each frame's movement by the one before it checks the slowing on the camera itself
    // and not only on the accumulator.
    for (size_t i = 2; i < xs.size(); ++i)
        EXPECT_NEAR((xs[i] - xs[i - 1]) / (xs[i - 1] - xs[i - 2]), decay, 1e-3f) << i;
    // At or below the threshold nothing moves any more.
    const Vector3 stopped = CameraPos();
    RunFrames(10);
    EXPECT_EQ(CameraPos(), stopped);
}

TEST_F(CameraInputTest, ADragThatStartsOnTheBarDoesNotPanOneThatCrossesItDoes)
{
    // The heads-up bar: the bottom 100 pixels.
    m_Controls.rects = {Engine::Rect(0, 0, 1920, 100)};
    const Vector3 start = CameraPos();
    // The press at y 50 lies on the bar and the drag ends at y 300, well off it. Where the finger
    // went down decides. The 20 frames after the release would also show a glide.
    Drag(0, Vector2(800, 50), Vector2(1000, 300), 4);
    RunFrames(20);
    EXPECT_EQ(CameraPos(), start) << "a press on the bar";

    // The first drag left the camera in place, so `start` still holds for the second one.
    const float perPixel = WorldPerPixel();
    Drag(0, Vector2(800, 400), Vector2(800, 40), 6, false);
    EXPECT_NEAR(CameraPos().y, start.y + 360 * perPixel, 1e-4f) << "a drag from the map over the bar";
    EXPECT_TRUE(Pan()->Panning());
}

TEST_F(CameraInputTest, ADragBeginsOnlyInsideTheInputZone)
{
    // The right half of the screen: x from 0.5 (inclusive) to 1 (exclusive).
    Pan()->ConfigureInputZone(0.5f, 0, 0.5f, 1);
    struct Case
    {
        float x;
        bool pans;
    };
    // 959 / 1920 is just under 0.5 and 960 / 1920 is exactly 0.5, which pins the inclusive edge.
    // The two cases outside the zone come first, so no glide from an earlier drag can move the
    // camera in them.
    for (const Case c : {Case{900, false}, Case{959, false}, Case{960, true}, Case{1500, true}})
    {
        const Vector3 start = CameraPos();
        // The drag from 960 goes left to 860 and so leaves the zone at once, yet it pans: only the
        // starting point is tested.
        Drag(0, Vector2(c.x, 500), Vector2(c.x - 100, 500), 2, false);
        EXPECT_EQ(Pan()->Panning(), c.pans) << c.x;
        EXPECT_EQ(CameraPos() != start, c.pans) << c.x;
        // The drag left the finger down, so it is lifted by hand before the next case presses
        // again.
        Backend().TouchUp(0, Vector2(c.x - 100, 500));
        RunFrames(30);
    }
}

// ---- the pinch ----

TEST_F(CameraInputTest, ASecondFingerEndsTheDragAndStartsAPinch)
{
    Drag(0, Vector2(800, 500), Vector2(900, 500), 3, false);
    ASSERT_TRUE(Pan()->Panning());
    // The first finger stands at x 900 by now, so the two are 300 pixels apart.
    Backend().TouchDown(1, Vector2(1200, 500));
    RunFrames(1);
    EXPECT_FALSE(Pan()->Panning());
    EXPECT_TRUE(Pinch()->Pinching());
    // The distance is kept squared and in screen widths: 300 / 1920 is 0.15625, and its square is
    // about 0.0244.
    EXPECT_NEAR(Pinch()->TouchDistance(), (300.0f / 1920) * (300.0f / 1920), 1e-6f);
    // Lifting one finger ends the pinch; the other one does not start a new drag of its own at once.
    Backend().TouchUp(1, Vector2(1200, 500));
    RunFrames(2);
    EXPECT_FALSE(Pinch()->Pinching());
}

TEST_F(CameraInputTest, SpreadingTheFingersByATenthGivesARatioOfAbout121AndZoomsIn)
{
    // The recorder joins the camera's own pinch component in the container and does not replace
    // it, so the zoom still changes below.
    const auto recorder = Controller()->ComponentContainer()->AddQBComponent<RecordingPinch>();
    const float sizeBefore = OrthoSize();
    Backend().TouchDown(0, Vector2(860, 540));
    Backend().TouchDown(1, Vector2(1060, 540));
    // The first frame with two fingers only stores their distance. A ratio needs an earlier
    // distance to compare with.
    RunFrames(1);
    ASSERT_TRUE(recorder->ratios.empty());
    Backend().TouchMove(0, Vector2(850, 540));
    Backend().TouchMove(1, Vector2(1070, 540));
    RunFrames(1);
    ASSERT_EQ(recorder->ratios.size(), 1u);
    // The fingers go from 200 to 220 pixels apart. The ratio is taken from squared distances, so
    // it is 1.1 x 1.1 and not 1.1.
    EXPECT_NEAR(recorder->ratios[0], 1.21f, 1e-4f);
    EXPECT_LT(OrthoSize(), sizeBefore) << "spreading zooms in";
    Backend().TouchUp(0, Vector2(850, 540));
    Backend().TouchUp(1, Vector2(1070, 540));
    RunFrames(1);
}

TEST_F(CameraInputTest, APinchFromCoincidentFingersGoesOnAtTheNextStep)
{
    const auto recorder = Controller()->ComponentContainer()->AddQBComponent<RecordingPinch>();
    Backend().TouchDown(0, Vector2(960, 540));
    Backend().TouchDown(1, Vector2(960, 540));
    RunFrames(1);
    // The stored distance is 0, so this step yields no ratio, but its 100 pixels become the base
    // of the next one.
    Backend().TouchMove(1, Vector2(1060, 540));
    RunFrames(1);
    EXPECT_TRUE(recorder->ratios.empty()) << "no ratio from a distance of 0";
    Backend().TouchMove(1, Vector2(1160, 540));
    RunFrames(1);
    ASSERT_EQ(recorder->ratios.size(), 1u);
    // From 100 to 200 pixels the distance doubles, which squared gives 4.
    EXPECT_NEAR(recorder->ratios[0], 4.0f, 1e-4f);
}

TEST_F(CameraInputTest, KeypadAndWheelStepsAreScaledBySmartphonePinchSpeed)
{
    // KeyboardPinchSpeed 0.1, MouseRollPinchSpeed 0.5, SmartphonePinchSpeed 2.
    const auto recorder = Controller()->ComponentContainer()->AddQBComponent<RecordingPinch>();
    RecordPinches();
    Backend().PressKey(KeyCode::KeypadPlus);
    RunFrames(3);
    Backend().ReleaseKey(KeyCode::KeypadPlus);
    // The ratio is 1 + 0.1. The smartphone speed enters only the value handed to the camera, not
    // the ratio.
    EXPECT_THAT(recorder->ratios, testing::Each(testing::FloatEq(1.1f)));
    // The value is set anew in every frame the key is held: 0.1 x 10 x 2.
    EXPECT_THAT(m_Pinches, testing::ElementsAre(testing::FloatNear(2, 1e-5f), testing::FloatNear(2, 1e-5f),
                                                testing::FloatNear(2, 1e-5f)));
    // Switching the component off and on clears its accumulator, so the next key starts from 0 and
    // its single value can be checked alone.
    Pinch()->SetQBActive(false);
    Pinch()->SetQBActive(true);
    m_Pinches.clear();
    recorder->ratios.clear();

    Backend().PressKey(KeyCode::KeypadMinus);
    RunFrames(1);
    Backend().ReleaseKey(KeyCode::KeypadMinus);
    ASSERT_EQ(m_Pinches.size(), 1u);
    EXPECT_NEAR(m_Pinches[0], -2, 1e-5f);
    Pinch()->SetQBActive(false);
    Pinch()->SetQBActive(true);
    m_Pinches.clear();
    recorder->ratios.clear();

    Backend().Scroll(1);
    RunFrames(1);
    // The expected values are built from the roll the input manager reports, so they do not depend
    // on how it scales a wheel step. A roll of 0 would make the checks below empty.
    const float roll = Uninput::Roll();
    ASSERT_NE(roll, 0.0f);
    ASSERT_EQ(recorder->ratios.size(), 1u);
    EXPECT_FLOAT_EQ(recorder->ratios[0], roll * 0.5f + 1);
    ASSERT_EQ(m_Pinches.size(), 1u);
    EXPECT_NEAR(m_Pinches[0], roll * 0.5f * 2 * 10, 1e-4f);
}

TEST_F(CameraInputTest, TheArrowKeysPanAtTheKeyboardSpeed)
{
    std::vector<Vector2> pans;
    Pan()->OnPan.Add(Engine::Delegate<void(Vector2)>(this, [&pans](Vector2 v) { pans.push_back(v); }));
    Backend().PressKey(KeyCode::LeftArrow);
    Backend().PressKey(KeyCode::UpArrow);
    RunFrames(2);
    Backend().ReleaseKey(KeyCode::LeftArrow);
    Backend().ReleaseKey(KeyCode::UpArrow);
    // Left gives a positive x and up a negative y, since the camera moves against the pan. The
    // second frame repeats the value and does not add to it.
    EXPECT_THAT(pans, testing::ElementsAre(Vector2(2, -2), Vector2(2, -2)));
}

// ---- deactivation and flights ----

TEST_F(CameraInputTest, DeactivationResetsTheAccumulators)
{
    // The released drag leaves a glide and the key a zoom, so both accumulators hold something
    // that the reset can clear.
    Drag(0, Vector2(800, 500), Vector2(1200, 500), 4);
    Backend().PressKey(KeyCode::KeypadPlus);
    RunFrames(1);
    Backend().ReleaseKey(KeyCode::KeypadPlus);
    ASSERT_NE(Pan()->Accumulator(), Vector2());
    ASSERT_NE(Pinch()->Accumulator(), 0.0f);
    // An uninterruptible flight switches the input off.
    ASSERT_TRUE(CameraController::MoveTo(Vector3(0, 0, 0), -1.0f, nullptr, 1.0f, false));
    // No frame runs between the call and these checks: MoveTo itself does the reset.
    EXPECT_EQ(Pan()->Accumulator(), Vector2());
    EXPECT_TRUE(Pan()->RecentAccumulators().empty());
    EXPECT_EQ(Pinch()->Accumulator(), 0.0f);
    EXPECT_FALSE(Pinch()->Pinching());
    EXPECT_FALSE(Pan()->QBActive());
}

TEST_F(CameraInputTest, ADragDuringAnUninterruptibleFlightDoesNothing)
{
    ASSERT_TRUE(CameraController::MoveTo(Vector3(-10, -5, 0), -1.0f, nullptr, 2.0f, false));
    Drag(0, Vector2(800, 500), Vector2(1200, 500), 4);
    EXPECT_TRUE(CameraController::IsMoving());
    // Enough frames for the flight to finish, so the exact target can be compared.
    RunFrames(200);
    EXPECT_EQ(CameraController::CurrentPosition(), Vector2(-10, -5)) << "the flight went on to its end";
}

TEST_F(CameraInputTest, APanDuringAnInterruptibleFlightEndsItAndMovesTheCameraInTheSameFrame)
{
    bool ended = false;
    ASSERT_TRUE(CameraController::MoveTo(Vector3(-10, -5, 0), -1.0f,
                                         CameraController::MoveAction([&ended] { ended = true; }), 2.0f, true));
    RunFrames(10);
    const Vector3 before = CameraPos();
    // Called directly and between frames, so the checks see what this one call does: it ends the
    // flight, runs the end action and then moves the camera.
    Controller()->OnPan(Vector2(1, 1));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(CameraController::IsMoving());
    // A pan of 1 moves the camera by its size / 25. At the size of 6.1875 that the map starts
    // with, this is 0.2475.
    const float scale = OrthoSize() / 25;
    EXPECT_NEAR(CameraPos().x, before.x - scale, 1e-5f);
    EXPECT_NEAR(CameraPos().y, before.y - scale, 1e-5f);

    // From scripted touches: the drag's first step ends the next flight.
    ended = false;
    ASSERT_TRUE(CameraController::MoveTo(Vector3(10, 5, 0), -1.0f,
                                         CameraController::MoveAction([&ended] { ended = true; }), 2.0f, true));
    RunFrames(5);
    Drag(0, Vector2(800, 500), Vector2(900, 500), 2, false);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(CameraController::IsMoving());
}

} // namespace MapTests
