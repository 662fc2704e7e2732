/*
 * Checks which debug lines are kept for a frame, in what order and colour, and that a wire sphere
 * is made of closed circles. A drawer component runs callbacks supplied by the test from its frame
 * hook and from the debug drawing pass, and the test reads the resulting list after RunFrames. The
 * switch, colour and lines are reached through static calls, so the fixture resets them around
 * each test.
 */
#include "engine/render/DebugDraw.h"

#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace Engine;

namespace
{

// Draws from its frame hook and from the debug drawing pass, and counts the passes it got.
class LineDrawer : public Behaviour
{
public:
    void OnFrame() override
    {
        // Calling an empty std::function throws, so the check lets a test stop the drawing by
        // assigning nullptr.
        if (onFrame) onFrame();
    }
    void OnDebugDraw() override
    {
        // Counted before the callback check, so a pass counts even when it draws nothing.
        ++passes;
        if (onDebugDraw) onDebugDraw();
    }

    std::function<void()> onFrame;
    std::function<void()> onDebugDraw;
    int passes = 0;
};

class DebugDrawTest : public QuorvaneTest::PlayerTest
{
protected:
    DebugDrawTest() { DebugDraw::ResetForTests(); }
    ~DebugDrawTest() override { DebugDraw::ResetForTests(); }

    Ptr<LineDrawer> AddDrawer() { return SceneObject::Create("Drawer")->AddComponent<LineDrawer>(); }
};

TEST_F(DebugDrawTest, OffByDefaultNothingIsRecordedAndThePassDoesNotRun)
{
    const Ptr<LineDrawer> drawer = AddDrawer();
    drawer->onFrame = [] { DebugDraw::Line(Vector3(0, 0, 0), Vector3(1, 0, 0)); };
    RunFrames(2);
    EXPECT_FALSE(DebugDraw::Enabled());
    EXPECT_EQ(drawer->passes, 0);
    EXPECT_TRUE(DebugDraw::Lines().empty());
}

TEST_F(DebugDrawTest, AFrameKeepsTheLinesOfItsHooksAndOfThePassInDrawingOrder)
{
    DebugDraw::SetEnabled(true);
    const Ptr<LineDrawer> drawer = AddDrawer();
    drawer->onFrame = [] { DebugDraw::Line(Vector3(0, 0, 0), Vector3(1, 0, 0)); };
    drawer->onDebugDraw = []
    {
        DebugDraw::SetColor(Color::Red());
        DebugDraw::Line(Vector3(0, 0, 0), Vector3(0, 2, 0));
        // A colour given here holds for this line alone: the next frame's line is still red, not
        // blue.
        DebugDraw::Line(Vector3(0, 0, 0), Vector3(0, 0, 3), Color::Blue());
    };
    RunFrames(1);
    // An assertion that ends the test on failure, since the indexing below needs three entries.
    ASSERT_EQ(DebugDraw::Lines().size(), 3u);
    EXPECT_EQ(DebugDraw::Lines()[0].end, Vector3(1, 0, 0));
    EXPECT_EQ(DebugDraw::Lines()[0].color, Color::White());
    EXPECT_EQ(DebugDraw::Lines()[1].color, Color::Red());
    EXPECT_EQ(DebugDraw::Lines()[2].color, Color::Blue());

    // The next frame starts a list of its own; the colour stays.
    drawer->onDebugDraw = nullptr;
    RunFrames(1);
    ASSERT_EQ(DebugDraw::Lines().size(), 1u);
    EXPECT_EQ(DebugDraw::Lines()[0].color, Color::Red());
    // Both frames ran the pass, though the second had no callback.
    EXPECT_EQ(drawer->passes, 2);

    drawer->onFrame = nullptr;
    RunFrames(1);
    EXPECT_TRUE(DebugDraw::Lines().empty()) << "a frame that draws nothing shows nothing";
}

TEST_F(DebugDrawTest, AWireSphereIsThreeCirclesOnTheSphere)
{
    DebugDraw::SetEnabled(true);
    const Ptr<LineDrawer> drawer = AddDrawer();
    const Vector3 center(1, 2, 3);
    // The radius is negative on purpose: the points must still lie 2 units from the centre.
    drawer->onDebugDraw = [&] { DebugDraw::WireSphere(center, -2); };
    RunFrames(1);
    const std::vector<DebugLine>& lines = DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 3u * DebugDraw::c_SphereSegments);
    for (const DebugLine& line : lines)
    {
        EXPECT_NEAR((line.start - center).Magnitude(), 2.0f, 1e-5f);
        EXPECT_NEAR((line.end - center).Magnitude(), 2.0f, 1e-5f);
    }
    // Each circle closes on its first point.
    for (int circle = 0; circle < 3; ++circle)
    {
        // Relies on each circle's segments being stored together: with n segments, circle 1 fills
        // entries n to 2n - 1.
        const size_t first = static_cast<size_t>(circle * DebugDraw::c_SphereSegments);
        const size_t last = first + DebugDraw::c_SphereSegments - 1;
        EXPECT_LT((lines[last].end - lines[first].start).Magnitude(), 1e-5f) << "circle " << circle;
    }
}

} // namespace
