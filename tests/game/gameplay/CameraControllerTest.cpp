/*
 * Drives CameraController through its static calls and gesture handlers and checks the camera's
 * size, position and bounds. A test calls StartGame, gets a scene from StartBox, LoadMap or its
 * own objects, then pans, pinches or starts a flight and reads the state back. One flight can
 * exist at a time, and its state is static, so a flight has to end before the next one is
 * accepted. Expected times count 64 frames to the second, and expected positions follow from the
 * box less half the view.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/LevelDesignTBL.h"
#include "game/gameplay/CameraBound.h"
#include "game/gameplay/CameraCollider.h"
#include "tests/game/gameplay/MapFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace MapTests
{

using VUDaza::BaseSceneManager;
using VUDaza::CameraBound;
using VUDaza::Const::EMap;

// Adds to the map fixture a scene built in code, so that a test can choose the box and the map
// freely instead of depending on a scene file.
class CameraControllerTest : public MapFixture
{
protected:
    // After StartGame: a camera controller on an orthographic camera at z -10, and markers at the corners of a box of
    // `size` centred on `centre`, in the active scene, for the map `map`; its first frame runs.
    void StartBox(Vector2 size, EMap map = EMap::Calanques, Vector2 centre = Vector2())
    {
        // The map comes first because the controller works out its limits in its first frame, from
        // the map's default sizes. The same holds for the screen resolution, which tests change
        // before calling StartBox.
        BaseSceneManager::SetMap(map);
        if (size.x > 0 || size.y > 0)
            for (const float sign : {-0.5f, 0.5f})
            {
                // Two opposite corners are enough to span the box: size (10, 10) at centre (20,
                // 20) puts markers at (15, 15) and (25, 25). A size of zero on both axes creates
                // none, which the tests without markers use.
                const auto marker = Engine::SceneObject::Create("Bound");
                marker->GetNode().SetPosition(Vector3(centre.x + sign * size.x, centre.y + sign * size.y, 0));
                marker->AddComponent<CameraBound>();
            }
        const auto cameraObject = Engine::SceneObject::Create("Main Camera");
        cameraObject->GetNode().SetPosition(Vector3(0, 0, -10));
        cameraObject->AddComponent<Engine::Camera>()->SetOrthographic(true);
        cameraObject->AddComponent<CameraController>();
        RunFrames(1);
    }

    // Flies at once (time 0) to `target` at zoom fraction `mu`.
    static void JumpTo(Vector2 target, float mu)
    {
        // MoveTo refuses while another flight exists, so call this with none under way. The
        // assertion ends this helper but not the calling test, which would go on from the old
        // position.
        ASSERT_TRUE(CameraController::MoveTo(Vector3(target.x, target.y, 0), mu, nullptr, 0.0f, false));
    }
};

// ---- zoom limits and position clamp ----

TEST_F(CameraControllerTest, ZoomLimitsFollowTheBoxTheAspectAndTheDefaultSizes)
{
    // The limits are the smallest and largest orthographic size, that is half the view's height.
    // At 16:9 the defaults (2, 20) become (1.125, 11.25). The 30 x 30 box allows a half-height of
    // 15, which replaces 20. The 4.8 box allows 2.4, just 0.4 above the minimum of 2 and so under
    // the gap of 0.5, and both limits become 2.2.
    struct Case
    {
        const char* what;
        Vector2 box;
        int width, height;
        EMap map;
        Vector2 limits;
    };
    // Calanques: default sizes (2, 20); MapMenu has its own row; Submarine has none, so (5, 25); gap 0.5.
    const Case cases[] = {
        {"square screen, roomy box", Vector2(100, 100), 1000, 1000, EMap::Submarine, Vector2(5, 25)},
        {"landscape: both limits over the aspect", Vector2(80, 40), 1920, 1080, EMap::Calanques,
         Vector2(2.0f / (16.0f / 9.0f), 20.0f / (16.0f / 9.0f))},
        {"portrait: the box height fits", Vector2(80, 40), 1080, 1920, EMap::Calanques, Vector2(2, 20)},
        {"a box that fits a smaller view caps the maximum", Vector2(30, 30), 1000, 1000, EMap::Calanques,
         Vector2(2, 15)},
        {"limits closer than the gap collapse to their mean", Vector2(4.8f, 4.8f), 1000, 1000, EMap::Calanques,
         Vector2(2.2f, 2.2f)},
        {"no marker: the zero box keeps the smallest size", Vector2(), 1920, 1080, EMap::Calanques,
         Vector2(0.01f, 0.01f)},
    };
    StartGame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Engine::Screen::SetResolution(c.width, c.height);
        StartBox(c.box, c.map);
        const Vector2 limits = Controller()->OrthoSize();
        EXPECT_NEAR(limits.x, c.limits.x, 1e-4f);
        EXPECT_NEAR(limits.y, c.limits.y, 1e-4f);
        // The call also applies the fraction to the camera, which is why the size can be read
        // straight after it.
        Controller()->ComputeZoomLimits(2.0f, true);
        EXPECT_NEAR(OrthoSize(), c.limits.y, 1e-4f) << "a fraction above 1 is clamped";
        Controller()->ComputeZoomLimits(0.5f, true);
        EXPECT_NEAR(OrthoSize(), (c.limits.x + c.limits.y) / 2, 1e-4f);
        // An orthographic projection divides by the size, so a size of zero would give infinite or
        // undefined coordinates. The zero box is the case that tests this, with its 0.01.
        EXPECT_TRUE(std::isfinite(MapCamera()->WorldToViewportPoint(Vector3(1, 1, 0)).x));
        // The next case builds its own controller and markers in the same scene. Markers left over
        // from this one would widen the next box and change its limits.
        Engine::DestroyImmediate(Controller()->GetSceneObject());
        for (const auto& root : Engine::SceneManager::GetActiveScene()->GetRootSceneObjects())
            if (root->Name() == "Bound") Engine::DestroyImmediate(root);
    }
}

TEST_F(CameraControllerTest, TheFirstFrameTakesTheStartPositionAndZoomOfTheLevel)
{
    StartGame();
    LoadMap("Calanques");
    // Box 80 x 40 at 16:9: limits (1.125, 11.25); start fraction 0.5; start position (4, 2) from the row.
    EXPECT_NEAR(OrthoSize(), (1.125f + 11.25f) / 2, 1e-4f);
    EXPECT_EQ(CameraPos(), Vector3(4, 2, -10));
    EXPECT_EQ(CameraController::CurrentPosition(), Vector2(4, 2));
    const float size = OrthoSize();
    // The radius is half the view's diagonal, and 256/81 is the aspect 16:9 squared. With size
    // 6.1875 the half-width is 11, which gives about 12.62.
    EXPECT_NEAR(CameraController::Radius(), std::sqrt(size * size * (256.0f / 81.0f) + size * size), 1e-4f);
    EXPECT_EQ(Controller()->SceneBounds().Min(), Vector3(-40, -20, 0));
    EXPECT_EQ(Controller()->SceneBounds().Max(), Vector3(40, 20, 0));
}

TEST_F(CameraControllerTest, ThePositionIsClampedSoTheViewStaysInTheBox)
{
    StartGame();
    StartBox(Vector2(80, 40));
    const float aspect = 16.0f / 9.0f;
    // Half the width and height of the view at zoom fraction mu, the distance the centre has to
    // keep from each edge. At 0.5 this is (11, 6.1875), so the top right target ends at (29,
    // 13.8125); at 1 it is (20, 11.25), so the bottom left one ends at (-20, -8.75).
    const auto clampAt = [&](float mu)
    {
        const Vector2 limits = Controller()->OrthoSize();
        const float size = limits.x + mu * (limits.y - limits.x);
        return Vector2(size * aspect, size);
    };
    // Inside, past the top right corner, past the bottom left corner.
    JumpTo(Vector2(3, -2), 0.5f);
    EXPECT_EQ(CameraController::CurrentPosition(), Vector2(3, -2));
    JumpTo(Vector2(100, 100), 0.5f);
    Vector2 half = clampAt(0.5f);
    EXPECT_EQ(CameraController::CurrentPosition(), Vector2(40 - half.x, 20 - half.y));
    JumpTo(Vector2(-100, -100), 1.0f);
    half = clampAt(1.0f);
    EXPECT_EQ(CameraController::CurrentPosition(), Vector2(-40 + half.x, -20 + half.y));
    EXPECT_EQ(CameraPos().z, -10.0f) << "the camera keeps its depth";
}

TEST_F(CameraControllerTest, ABoxNarrowerThanTheViewPutsTheCentreAtItsMinimumPlusHalfTheView)
{
    Engine::Screen::SetResolution(1000, 1000);
    StartGame();
    // Default sizes (1, 100), a box 3 wide and 40 high: limits (1, 1.5). A flight does not hold the size to the
    // maximum, so at fraction 3 the view (half-width 2.5) is wider than the box.
    StartBox(Vector2(3, 40), EMap::Studio);
    // The size is 1 + 3 * (1.5 - 1) = 2.5. The left edge then asks for x of at least -1.5 + 2.5 =
    // 1 and the right edge for at most 1.5 - 2.5 = -1. Both cannot hold, and the left one wins, so
    // x is 1 for each target.
    for (const Vector2 target : {Vector2(-10, 0), Vector2(10, 0), Vector2(0, 0)})
    {
        JumpTo(target, 3.0f);
        EXPECT_FLOAT_EQ(OrthoSize(), 2.5f);
        EXPECT_FLOAT_EQ(CameraController::CurrentPosition().x, -1.5f + 2.5f) << target.x;
    }
}

TEST_F(CameraControllerTest, BoundsComeFromTheMarkersAndTheOriginAlwaysCounts)
{
    StartGame();
    StartBox(Vector2(10, 10), EMap::Calanques, Vector2(20, 20));
    // The markers stand at (15, 15) and (25, 25), so the minimum of zero comes from the origin and
    // not from a marker.
    EXPECT_EQ(Controller()->SceneBounds().Min(), Vector3(0, 0, 0));
    EXPECT_EQ(Controller()->SceneBounds().Max(), Vector3(25, 25, 0));
    EXPECT_FALSE(m_Log.Contains("There is not enought existing CameraBound"));
    // Markers switch themselves off; they are found all the same.
    int markers = 0;
    for (const auto& root : Engine::SceneManager::GetActiveScene()->GetRootSceneObjects())
        for (const auto& bound : root->GetComponents<CameraBound>())
        {
            EXPECT_FALSE(bound->Enabled());
            ++markers;
        }
    EXPECT_EQ(markers, 2);
}

TEST_F(CameraControllerTest, FewerThanTwoMarkersFallBackOnTheRenderersPositions)
{
    StartGame();
    for (const Vector3 position : {Vector3(-30, 5, 0), Vector3(12, -8, 0)})
    {
        const auto sprite = Engine::SceneObject::Create("Sprite");
        sprite->GetNode().SetPosition(position);
        sprite->AddComponent<Engine::SpriteRenderer>();
    }
    // One marker is not enough, and its own position no longer counts.
    StartBox(Vector2(), EMap::Calanques);
    Engine::SceneObject::Create("Bound")->AddComponent<CameraBound>()->GetNode().SetPosition(Vector3(50, 50, 0));
    // The first frame ran before this marker existed, so the bounds have to be computed again for
    // it to be considered.
    Controller()->ComputeSceneBounds();
    EXPECT_TRUE(m_Log.Contains("There is not enought existing CameraBound in this scene, falling back on renderers to "
                               "compute the Camera limits"));
    // The extremes are taken for each axis on its own: -30 and 5 come from the first sprite, 12
    // and -8 from the second. The origin lies inside this box and does not show.
    EXPECT_EQ(Controller()->SceneBounds().Min(), Vector3(-30, -8, 0));
    EXPECT_EQ(Controller()->SceneBounds().Max(), Vector3(12, 5, 0));
}

TEST_F(CameraControllerTest, AResolutionChangeFitsTheLimitsAndThePositionAgain)
{
    StartGame();
    LoadMap("Calanques");
    // Landscape 16:9 limits (1.125, 11.25); portrait 9:16 on the same box: (2, 20).
    JumpTo(Vector2(100, 100), 1.0f);
    // Only the screen size changes here; the controller has to notice it by itself in the next
    // frame. The portrait view is 20 high and 11.25 wide from its centre, so x may go up to 28.75
    // and keeps its 20, while y has no room left but 0.
    Backend().SetScreenSize(1080, 1920);
    RunFrames(1);
    EXPECT_NEAR(Controller()->OrthoSize().x, 2, 1e-4f);
    EXPECT_NEAR(Controller()->OrthoSize().y, 20, 1e-4f);
    EXPECT_NEAR(OrthoSize(), 20, 1e-4f) << "the zoom fraction is kept";
    // Landscape had it at the corner (40 - 20, 20 - 11.25); the taller view now fills the box's height, and x, still
    // inside, stays.
    EXPECT_NEAR(CameraController::CurrentPosition().x, 20, 1e-4f);
    EXPECT_NEAR(CameraController::CurrentPosition().y, 0, 1e-4f);
}

// ---- zoom and pan signals ----

TEST_F(CameraControllerTest, APinchStepGrowsWithTheSizeByTheSheetsStrengthAndInfluence)
{
    // Studio: sizes (1, 100) on a 400 x 400 box at 1:1, strength 1 and influence 1.
    Engine::Screen::SetResolution(1000, 1000);
    StartGame();
    StartBox(Vector2(400, 400), EMap::Studio);
    // The expected sizes follow size - value * size / 20: size 40 with value 1 loses 2, and size
    // 10 with value 2 loses 1. A negative value zooms out, so 40 with -0.5 grows to 41.
    struct Case
    {
        float size, value, expected;
    };
    for (const Case& c : {Case{40, 1, 38}, Case{20, 1, 19}, Case{40, -0.5f, 41}, Case{10, 2, 9}})
    {
        // Setting the size on the camera itself makes each case independent of the one before, as
        // the step starts from the size the camera has now.
        MapCamera()->SetOrthographicSize(c.size);
        Controller()->OnPinch(c.value);
        EXPECT_NEAR(OrthoSize(), c.expected, 1e-4f) << c.size << " by " << c.value;
    }
    // Beyond the limits the size stops at them.
    Controller()->OnPinch(1000);
    EXPECT_FLOAT_EQ(OrthoSize(), 1);
    Controller()->OnPinch(-10000);
    EXPECT_FLOAT_EQ(OrthoSize(), 100);
}

TEST_F(CameraControllerTest, APanMovesTheCameraAgainstItsDirectionScaledByTheZoom)
{
    StartGame();
    StartBox(Vector2(400, 400), EMap::Studio);
    MapCamera()->SetOrthographicSize(50);
    const Vector3 before = CameraPos();
    Controller()->OnPan(Vector2(1, -2));
    // The pan is multiplied by size / 25, here 2, and its sign is turned, so (1, -2) moves the
    // camera by (-2, 4). The depth is untouched.
    EXPECT_EQ(CameraPos(), before + Vector3(-2, 4, 0));
}

TEST_F(CameraControllerTest, KeyLLetsTheCameraLeaveTheBoxAndExceedTheLargestSize)
{
    StartGame();
    StartBox(Vector2(80, 40));
    Backend().TapKey(Engine::KeyCode::L);
    RunFrames(2);
    EXPECT_TRUE(Controller()->LimitCamera()) << "without the developer gates";
    // The key alone did nothing above. With this flag set and C held down, the same tap of L
    // switches the limit off.
    m_Core->GetComponent<VUDaza::DC_Launcher>()->m_EasyCheat = true;
    Backend().PressKey(Engine::KeyCode::C);
    Backend().TapKey(Engine::KeyCode::L);
    RunFrames(1);
    EXPECT_FALSE(Controller()->LimitCamera());
    Controller()->OnPan(Vector2(-1000, 0));
    MapCamera()->SetOrthographicSize(50);
    // A pinch of zero adds no change of its own, so the size stays at 50 only if nothing holds it
    // to the largest size, 11.25 for this box.
    Controller()->OnPinch(0.0f);
    EXPECT_GT(CameraController::CurrentPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(OrthoSize(), 50);
}

// ---- flights ----

struct Journal
{
    std::vector<std::string> lines;
    // Makes an action that appends the line when it runs, so the order of the lines is the order
    // of the calls. The action points to this journal, which must still exist when it runs.
    CameraController::MoveAction Note(std::string line)
    {
        return CameraController::MoveAction([this, line] { lines.push_back(line); });
    }
};

TEST_F(CameraControllerTest, AnAutomaticFlightLastsItsDistanceTimesAFiftiethOrTheMinimumTime)
{
    // The distance of 100 is expected to take 5 s, or 0.05 s a unit. A minimum of 8 s overrides
    // that, and at the same rate 10 units would take 0.5 s, so the minimum of 1 s applies.
    struct Case
    {
        float minTime, distance, seconds;
    };
    Engine::Screen::SetResolution(1000, 1000);
    StartGame();
    StartBox(Vector2(400, 400), EMap::Studio);
    for (const Case& c : {Case{1, 100, 5}, Case{8, 100, 8}, Case{1, 10, 1}})
    {
        VUDaza::CameraTBL::Instance()->MoveToMinTime = c.minTime;
        JumpTo(Vector2(), 0.5f);
        ASSERT_TRUE(CameraController::MoveTo(Vector3(0, c.distance, 0), -1.0f));
        int frames = 0;
        // The longest case needs about 513 frames. The cap keeps a flight that does not end from
        // hanging the run, and the frame count then fails the check.
        while (CameraController::IsMoving() && frames < 2000)
        {
            RunFrames(1);
            ++frames;
        }
        // The countdown ends on the step that passes below zero: about one frame after the time.
        EXPECT_NEAR(frames, c.seconds * 64 + 1, 1) << c.distance << " with " << c.minTime;
        EXPECT_EQ(CameraController::CurrentPosition(), Vector2(0, c.distance));
    }
}

TEST_F(CameraControllerTest, AFlightEasesPositionAndZoomAndAsksForFullRate)
{
    Engine::Screen::SetResolution(1000, 1000);
    StartGame();
    // The battery setting and the component are put in place so that the frame rate follows the
    // camera's activity. The VSync count then tells the two states apart: 2 at rest, 1 in flight.
    VUDaza::MainSave::SetBattery(VUDaza::Const::EBattery::Adaptative);
    m_Core->GetComponent<QBTools::MobileMain>()->ComponentContainer()->AddQBComponent<VUDaza::AdaptativePerfComp>();
    StartBox(Vector2(400, 400), EMap::Studio);
    RunFrames(1);
    EXPECT_EQ(Engine::Screen::VSyncCount(), 2) << "saving rate while nothing moves";
    JumpTo(Vector2(), 0.0f);
    // The target's z of 5 is there to be ignored: the camera has to stay at -10, as checked after
    // the flight.
    ASSERT_TRUE(CameraController::MoveTo(Vector3(100, 0, 5), 1.0f, nullptr, 1.0f));
    EXPECT_TRUE(CameraController::IsMoving());
    std::vector<float> xs;
    for (int i = 0; i < 64; ++i)
    {
        RunFrames(1);
        xs.push_back(CameraController::CurrentPosition().x);
        // The first frame is left out, so the rate may take one frame to rise after the flight
        // starts.
        if (i > 0)
        {
            EXPECT_EQ(Engine::Screen::VSyncCount(), 1) << "full rate while flying, frame " << i;
        }
    }
    // The timer's square growing value runs fast early, the smoothstep on it slows both ends: the flight is past
    // halfway at half time, and its last frames move less than its first ones.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_GT(xs[3] - xs[0], xs[63] - xs[60]);
    EXPECT_GT(xs[31], 50.0f);
    EXPECT_EQ(CameraPos().z, -10.0f) << "the camera keeps its depth";
    // The 64 frames above make up the whole second, and the countdown needs one more step to pass
    // below zero and end the flight.
    RunFrames(1);
    EXPECT_FALSE(CameraController::IsMoving());
    EXPECT_FLOAT_EQ(OrthoSize(), 100) << "zoom fraction 1";
    RunFrames(2);
    EXPECT_EQ(Engine::Screen::VSyncCount(), 2) << "saving rate again after the flight";
}

TEST_F(CameraControllerTest, AFlightIsRefusedWhileAnotherExistsEvenPaused)
{
    StartGame();
    StartBox(Vector2(80, 40));
    EXPECT_TRUE(CameraController::MoveTo(Vector3(10, 0, 0), -1.0f));
    EXPECT_FALSE(CameraController::MoveTo(Vector3(-10, 0, 0), -1.0f));
    RunFrames(4);
    CameraController::Pause(true);
    const Vector2 paused = CameraController::CurrentPosition();
    RunFrames(30);
    EXPECT_EQ(CameraController::CurrentPosition(), paused) << "a paused flight does not move";
    EXPECT_TRUE(CameraController::IsMoving());
    EXPECT_FALSE(CameraController::MoveTo(Vector3(-10, 0, 0), -1.0f)) << "a paused flight still exists";
    CameraController::Pause(false);
    // 200 frames are a little over 3 seconds, time enough for the rest of these 10 units. The
    // arrival at (10, 0) shows that the pause kept the flight's target.
    RunFrames(200);
    EXPECT_FALSE(CameraController::IsMoving());
    EXPECT_EQ(CameraController::CurrentPosition(), Vector2(10, 0));
    EXPECT_TRUE(CameraController::MoveTo(Vector3(-10, 0, 0), -1.0f));
}

TEST_F(CameraControllerTest, StopMoveInterruptsOnlyStoppableFlightsStopActionFirst)
{
    StartGame();
    StartBox(Vector2(80, 40));
    Journal journal;
    ASSERT_TRUE(
        CameraController::MoveTo(Vector3(10, 0, 0), -1.0f, journal.Note("post"), -1.0f, false, journal.Note("stop")));
    RunFrames(2);
    CameraController::StopMove();
    EXPECT_TRUE(CameraController::IsMoving()) << "not stoppable";
    EXPECT_TRUE(journal.lines.empty());
    RunFrames(200);
    EXPECT_THAT(journal.lines, testing::ElementsAre("post"));

    journal.lines.clear();
    ASSERT_TRUE(
        CameraController::MoveTo(Vector3(-10, 0, 0), -1.0f, journal.Note("post"), -1.0f, true, journal.Note("stop")));
    RunFrames(2);
    // Stopping must leave the camera where it is, neither at the target nor back at the start, so
    // the position is kept for the check ten frames later.
    const Vector2 stoppedAt = CameraController::CurrentPosition();
    CameraController::StopMove();
    EXPECT_FALSE(CameraController::IsMoving());
    // The post-move action runs for an interrupted flight too, after the stop action. It therefore
    // marks the end of a flight, not the arrival at the target; the uninterrupted flight above ran
    // it alone.
    EXPECT_THAT(journal.lines, testing::ElementsAre("stop", "post"));
    RunFrames(10);
    EXPECT_EQ(CameraController::CurrentPosition(), stoppedAt);
    CameraController::StopMove();
    EXPECT_EQ(journal.lines.size(), 2u) << "nothing without a flight";
}

TEST_F(CameraControllerTest, APanOrPinchEndsAStoppableFlightStopActionFirst)
{
    StartGame();
    StartBox(Vector2(80, 40));
    Journal journal;
    // The second pass can start its flight only because the pan in the first pass ended the
    // earlier one.
    for (const bool pan : {true, false})
    {
        journal.lines.clear();
        ASSERT_TRUE(CameraController::MoveTo(Vector3(10, 0, 0), -1.0f, journal.Note("post"), -1.0f, true,
                                             journal.Note("stop")));
        RunFrames(2);
        if (pan)
            Controller()->OnPan(Vector2(0.1f, 0));
        else
            Controller()->OnPinch(0.1f);
        EXPECT_FALSE(CameraController::IsMoving());
        EXPECT_THAT(journal.lines, testing::ElementsAre("stop", "post")) << (pan ? "pan" : "pinch");
    }
    // A flight that is not stoppable ignores the gesture and keeps its actions for its end.
    journal.lines.clear();
    ASSERT_TRUE(
        CameraController::MoveTo(Vector3(-10, 0, 0), -1.0f, journal.Note("post"), -1.0f, false, journal.Note("stop")));
    RunFrames(2);
    Controller()->OnPan(Vector2(0.1f, 0));
    EXPECT_TRUE(CameraController::IsMoving());
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(CameraControllerTest, ATimeOfZeroEndsTheFlightBeforeMoveToReturns)
{
    StartGame();
    StartBox(Vector2(80, 40));
    Journal journal;
    // The post-move action may start the next flight.
    const CameraController::MoveAction second(
        [&journal]
        {
            journal.lines.push_back("first ended");
            // This is accepted only if the first flight is already cleared when its action runs,
            // because MoveTo refuses while one exists. The inner flight also takes no time, so
            // both are over when the outer call returns and (-5, -5) is the final position.
            EXPECT_TRUE(CameraController::MoveTo(Vector3(-5, -5, 0), -1.0f, nullptr, 0.0f));
        });
    ASSERT_TRUE(CameraController::MoveTo(Vector3(5, 5, 0), -1.0f, second, 0.0f));
    EXPECT_FALSE(CameraController::IsMoving());
    EXPECT_THAT(journal.lines, testing::ElementsAre("first ended"));
    EXPECT_EQ(CameraController::CurrentPosition(), Vector2(-5, -5));
}

TEST_F(CameraControllerTest, AFlightOutsideTheBoxStopsAtItsEdge)
{
    StartGame();
    StartBox(Vector2(80, 40));
    ASSERT_TRUE(CameraController::MoveTo(Vector3(500, 0, 0), -1.0f, nullptr, 0.5f));
    RunFrames(40);
    // Half a second is 32 frames, so the flight is over after 40. The view's half-width is taken
    // from the size the camera has now, and the centre stops that far from the box edge at x 40.
    const float hx = OrthoSize() * 16.0f / 9.0f;
    EXPECT_FLOAT_EQ(CameraController::CurrentPosition().x, 40 - hx);
}

TEST_F(CameraControllerTest, StaticOperationsWithoutAControllerAnswerFalseOrDoNothing)
{
    StartGame();
    RunFrames(1);
    // StartGame alone brings no camera controller, so these calls find none. StopMove and Pause
    // return nothing to check; it is enough that they come back.
    EXPECT_FALSE(CameraController::MoveTo(Vector3(1, 1, 0), 0.5f));
    CameraController::StopMove();
    CameraController::Pause(true);
    EXPECT_FALSE(CameraController::IsInScreen(Vector3()));
    EXPECT_FALSE(CameraController::IsMoving());
}

TEST_F(CameraControllerTest, IsInScreenTestsTheViewportWithAnOptionalMargin)
{
    Engine::Screen::SetResolution(1000, 1000);
    StartGame();
    StartBox(Vector2(400, 400), EMap::Studio);
    JumpTo(Vector2(), 0.0f);
    // This has to follow the jump, because a flight sets the size itself and fraction 0 leaves it
    // at 1. The view now runs from -10 to 10 on both axes.
    MapCamera()->SetOrthographicSize(10);
    struct Case
    {
        Vector3 position;
        std::optional<Vector2> margin;
        bool inside;
    };
    // The margin is a fraction of the view, which is 20 units wide. The edge itself counts as
    // inside. The point at 10.5 has viewport x 1.025, outside by itself but within a margin of
    // 0.05. The point at -11 has y -0.05, which 0.01 does not cover and 0.1 does, whatever the x
    // margin. A negative margin shrinks the area: 0.95 lies beyond 1 - 0.1.
    const Case cases[] = {
        {Vector3(0, 0, 0), std::nullopt, true},
        {Vector3(10, 10, 0), std::nullopt, true},
        {Vector3(10.5f, 0, 0), std::nullopt, false},
        {Vector3(10.5f, 0, 0), Vector2(0.05f, 0), true},
        {Vector3(0, -11, 0), Vector2(0.5f, 0.01f), false},
        {Vector3(0, -11, 0), Vector2(0, 0.1f), true},
        {Vector3(9, 0, 0), Vector2(-0.1f, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraController::IsInScreen(c.position, c.margin), c.inside) << c.position.ToString();
}

// ---- a camera with no camera component, and a scene left mid-flight ----

TEST_F(CameraControllerTest, WithoutACameraComponentTheControllerHasNoInputAndAnswersFalse)
{
    StartGame();
    // Built by hand because StartBox adds a camera. Here the controller does exist, so the
    // refusals below come from the missing camera and not from a missing controller.
    const auto object = Engine::SceneObject::Create("Main Camera");
    object->AddComponent<CameraController>();
    RunFrames(2);
    EXPECT_TRUE(m_Log.Contains("Camera is invalid"));
    EXPECT_FALSE(Controller()->PanComp());
    EXPECT_FALSE(CameraController::MoveTo(Vector3(1, 1, 0), 0.5f)) << "no camera to fly";
    EXPECT_FALSE(CameraController::IsInScreen(Vector3()));
}

TEST_F(CameraControllerTest, ASceneLeftMidFlightLeavesNoFlightBehind)
{
    StartGame();
    LoadMap("Calanques");
    // Two seconds are 128 frames, so the flight is still under way after 10. It is not stoppable
    // either, which leaves the scene change as the thing that ends it.
    ASSERT_TRUE(CameraController::MoveTo(Vector3(20, 10, 0), -1.0f, nullptr, 2.0f, false));
    RunFrames(10);
    ASSERT_TRUE(CameraController::IsMoving());
    LoadMap("Basilique");
    EXPECT_FALSE(CameraController::IsMoving()) << "the tap detector would drop every tap of the new scene";
    EXPECT_FALSE(CameraController::MoveIsStoppable());
    // MoveTo refuses while a flight exists, so its success proves that the old one is really gone
    // and not merely reported as ended.
    EXPECT_TRUE(CameraController::MoveTo(Vector3(1, 1, 0), -1.0f));

    // Between scenes the static state keeps the last position and radius, and no controller.
    const Vector2 last = CameraController::CurrentPosition();
    const float radius = CameraController::Radius();
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Empty"));
    RunFrames(1);
    EXPECT_FALSE(Controller());
    EXPECT_FALSE(MapCamera());
    EXPECT_FALSE(CameraController::IsMoving());
    EXPECT_EQ(CameraController::CurrentPosition(), last);
    EXPECT_EQ(CameraController::Radius(), radius);
}

TEST_F(CameraControllerTest, ViewportAndRayConversionsRoundTrip)
{
    StartGame();
    LoadMap("Calanques");
    JumpTo(Vector2(5, -2), 0.3f);
    // At fraction 0.3 the size is about 4.16 and the half-width 7.4, so (20, 10) lies outside the
    // view. Its viewport coordinates exceed 1 and still have to convert back exactly. The whole
    // viewport point is passed on, depth included.
    for (const Vector3 world : {Vector3(6, -3, 0), Vector3(-1.5f, 4.25f, 0), Vector3(20, 10, 0)})
    {
        const Vector3 viewport = MapCamera()->WorldToViewportPoint(world);
        EXPECT_EQ(MapCamera()->ViewportToWorldPoint(viewport), world) << world.ToString();
    }
    // A tap over the target: the ray from its screen point meets it, on the map plane's side.
    const Vector3 screen = MapCamera()->WorldToScreenPoint(Vector3(6, -3, 0));
    Engine::RayHit hit;
    // The mask 1 << 10 limits the ray to layer 10, so colliders on other layers cannot be hit in
    // front of the target.
    ASSERT_TRUE(Engine::Physics::Raycast(MapCamera()->ScreenPointToRay(Vector3(screen.x, screen.y, 0)), hit,
                                         Engine::Mathf::Infinity, 1 << 10));
    EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Target");
    EXPECT_NEAR(hit.point.x, 6, 1e-3f);
    EXPECT_NEAR(hit.point.y, -3, 1e-3f);
}

// ---- the wall sphere ----

TEST_F(CameraControllerTest, TheWallSphereStopsTheCameraAtTheWalls)
{
    StartGame();
    LoadMap("Basilique");
    const Engine::Ptr<VUDaza::CameraCollider> sphere = Controller()->Collider();
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->GetSceneObject()->Parent()->Name(), "CameraWalls");
    EXPECT_EQ(sphere->GetSceneObject()->Layer(), 13);
    EXPECT_EQ(sphere->GetComponents<Engine::SphereCollider>().size(), 2u);
    EXPECT_EQ(sphere->Rigidbody()->Constraints(), 120);
    RunFrames(4);
    EXPECT_EQ(sphere->CollisionCount(), 0) << "the tap target under the camera is on another layer";

    // Pan right towards the wall from x 10 to 14: the camera stays short of it.
    for (int i = 0; i < 120; ++i)
    {
        // A negative pan moves the camera to the right. One frame runs after each step so that
        // physics can register the contact before the next one.
        Controller()->OnPan(Vector2(-0.5f, 0));
        RunFrames(1);
    }
    // The contact count shows that the wall stopped the camera and not the edge of the box. The
    // position has to stay below the wall's near face at 10, and above 6, so that stopping far too
    // early fails as well.
    EXPECT_GT(sphere->CollisionCount(), 0);
    EXPECT_LT(CameraController::CurrentPosition().x, 10.0f);
    EXPECT_GT(CameraController::CurrentPosition().x, 6.0f);

    // Back away: contact ends and the camera follows the wanted position again.
    for (int i = 0; i < 60; ++i)
    {
        Controller()->OnPan(Vector2(0.5f, 0));
        RunFrames(1);
    }
    EXPECT_EQ(sphere->CollisionCount(), 0);
    const float x = CameraController::CurrentPosition().x;
    Controller()->OnPan(Vector2(0.5f, 0));
    // With no contact left the pan takes full effect at once, by the usual factor of size / 25,
    // before another frame runs.
    EXPECT_FLOAT_EQ(CameraController::CurrentPosition().x, x - 0.5f * OrthoSize() / 25);
}

TEST_F(CameraControllerTest, WithoutCameraWallsTheSphereGoesToTheSceneRootWithAWarning)
{
    StartGame();
    // The scene's name is no map, so the map stays the one set.
    BaseSceneManager::SetMap(EMap::Basilique);
    LoadMap("BasiliqueWithoutWalls");
    ASSERT_TRUE(Controller()->Collider());
    // No parent means the sphere sits at the root of the scene. It is created all the same, so
    // missing walls cost a warning and not the collider.
    EXPECT_FALSE(Controller()->Collider()->GetSceneObject()->Parent());
    EXPECT_TRUE(m_Log.Contains("no \"CameraWalls\" object"));
}

} // namespace MapTests
