/*
 * Checks how a RectNode turns anchors, pivot, size delta and anchored position into a size and a
 * local position, and back again when it is moved or given a new parent. The fixture's parent is
 * 400 x 200 and centred, so its edges lie at x = -200 and 200 and y = -100 and 100, and most
 * expected values start from these. Later tests carry the same arithmetic through a scaled canvas,
 * scene files and clones. The anchored values are what a node keeps when its parent changes size,
 * while the local position is worked out anew.
 */
#include "engine/ui/RectNode.h"

#include "engine/runtime/Screen.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

using namespace Engine;
using QuorvaneTest::ExpectNear;

namespace
{

class RectNodeTest : public QuorvaneTest::PlayerTest
{
protected:
    // A 400 x 200 parent centred on its origin.
    RectNodeTest() : m_Parent(QuorvaneTest::Ui::MakeRect("Parent", nullptr, {0, 0}, {400, 200})) {}

    // Both helpers return references into nodes of the scene, which stay usable only as long as
    // their objects exist.
    RectNode& Parent() const { return *RectNode::Of(*m_Parent); }
    RectNode& Child(const std::string& name) const { return *RectNode::Of(*RectNode::CreateObject(name, m_Parent)); }

    Ptr<SceneObject> m_Parent;
};

// The size is the distance between the anchors plus the size delta. The local position is the
// anchor point plus the anchored position, seen from the parent's pivot.
TEST_F(RectNodeTest, AnchorsPivotAndSizePlaceTheRectangle)
{
    struct Case
    {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector2 size, localPosition;
    };
    // Top-left: the anchor is at (-200, 100), and adding (5, -5) gives (-195, 95). Stretched: 400
    // - 20 = 380 and 200 - 40 = 160. In the last case only x is stretched, so the height is the
    // delta of 30 itself, and the pivot lies 10 above the bottom edge, at -100 + 10 = -90.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {100, 50}, {10, 20}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {5, -5}, {100, 50}, {-195, 95}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {380, 160}, {0, 0}},
        {"stretched across, pivot at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 10}, {400, 30}, {0, -90}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RectNode& rect = Child(c.what);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        ExpectNear(rect.Size(), c.size);
        ExpectNear(Vector2(rect.LocalPosition().x, rect.LocalPosition().y), c.localPosition);
        // A rectangle is measured from its own pivot: the centred 100 x 50 one starts at (-50,
        // -25).
        ExpectNear(rect.Rect().Position(), -Vector2::Scale(c.pivot, c.size));
    }
}

// The change has to pass through two levels: the parent resizes the panel, and the panel's new
// size moves the badge.
TEST_F(RectNodeTest, ResizingTheParentMovesAndStretchesWhatIsBelow)
{
    RectNode& panel = Child("Panel");
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetSizeDelta({-20, -20});
    const auto corner = RectNode::CreateObject("Corner", panel.GetSceneObject());
    RectNode& badge = *RectNode::Of(*corner);
    badge.SetAnchorMin({1, 1});
    badge.SetAnchorMax({1, 1});
    badge.SetAnchoredPosition({-5, -5});

    // The panel becomes 600 - 20 by 300 - 20. Its top-right corner is then at (290, 140), and the
    // badge 5 inside it on both axes is at (285, 135).
    Parent().SetSizeDelta({600, 300});
    ExpectNear(panel.Size(), {580, 280});
    EXPECT_EQ(badge.AnchoredPosition(), Vector2(-5, -5)) << "anchored positions stay";
    ExpectNear(Vector2(badge.Position().x, badge.Position().y), {285, 135}, "the corner follows the grown panel");

    // The wanted size is reached through the delta: 600 + delta = 100 gives -500. The anchors and
    // the other axis are left alone.
    panel.SetSizeAlongAnchors(0, 100);
    ExpectNear(panel.Size(), {100, 280});
    ExpectNear(panel.SizeDelta(), {-500, -20});
    // Axis 2 does not exist, and the call has to report that in the log.
    panel.SetSizeAlongAnchors(2, 1);
    EXPECT_TRUE(m_Log.Contains("the axis is 0 (horizontal) or 1 (vertical)"));
}

// The local position and the anchored position describe the same place, so writing one has to
// update the other.
TEST_F(RectNodeTest, MovesThroughTheNodeAndNewParentsKeepTheRectangleInStep)
{
    RectNode& rect = Child("Moved");
    rect.SetAnchorMin({1, 0});
    rect.SetAnchorMax({1, 0});
    // The anchored position is the local one less the anchor: (150, -50) - (200, -100) = (-50,
    // 50). Anchors work in the plane only, so z passes through unchanged.
    rect.SetLocalPosition(Vector3(150, -50, 3));
    ExpectNear(rect.AnchoredPosition(), {-50, 50}, "measured from the bottom-right anchor at (200, -100)");
    EXPECT_FLOAT_EQ(rect.LocalPosition().z, 3.0f);

    const auto other = QuorvaneTest::Ui::MakeRect("Other", nullptr, {1000, 0}, {100, 100});
    // The new parent is 100 x 100, so its bottom-right anchor is at (50, -50), and adding (-50,
    // 50) puts the node on the parent's origin.
    rect.SetParent(RectNode::Of(*other), false);
    ExpectNear(rect.AnchoredPosition(), {-50, 50}, "without world position kept, the anchored position stays");
    ExpectNear(Vector2(rect.LocalPosition().x, rect.LocalPosition().y), {0, 0});

    const Vector3 world = rect.Position();
    // Here the world position is kept and the anchored one has to give way. The node stays at
    // (1000, 0), which from the anchor at (200, -100) is (800, 100).
    rect.SetParent(&Parent(), true);
    ExpectNear(Vector2(rect.Position().x, rect.Position().y), Vector2(world.x, world.y));
    ExpectNear(rect.AnchoredPosition(), {800, 100});
}

// Screen points are in pixels and rectangles in canvas units, so each hit test has to undo the
// canvas scale first.
TEST_F(RectNodeTest, ScreenPointsFallOnTheCanvasPlane)
{
    Screen::SetResolution(800, 600);
    const Ptr<Canvas> canvas = QuorvaneTest::Ui::MakeCanvas();
    auto scaler = canvas->GetSceneObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({400, 300}); // twice smaller: a scale of 2
    const auto box = QuorvaneTest::Ui::MakeRect("Box", canvas->GetSceneObject(), {50, 0}, {100, 100});
    Canvas::UpdateLayouts();

    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    const RectNode& root = *RectNode::Of(*canvas->GetSceneObject());
    ExpectNear(root.Size(), {400, 300});
    Vector2 local;
    ASSERT_TRUE(RectNode::ScreenPointToLocalPointInRectangle(*RectNode::Of(*box), {500, 300}, nullptr, local));
    ExpectNear(local, {0, 0}, "the box's centre shows at (400 + 2 x 50, 300)");
    // At a scale of 2 the box covers 400 to 600 across and 200 to 400 up the screen. The two
    // points lie one pixel inside and one pixel outside its left edge.
    EXPECT_TRUE(RectNode::RectangleContainsScreenPoint(*RectNode::Of(*box), {401, 201}, nullptr));
    EXPECT_FALSE(RectNode::RectangleContainsScreenPoint(*RectNode::Of(*box), {399, 300}, nullptr));

    // A match of 1 follows the height alone: 300 / 300 = 1. No layout update comes between these
    // changes and the reads, so the scale factor has to be up to date without one.
    scaler->SetMatchWidthOrHeight(1);
    Screen::SetResolution(1600, 300); // width ratio 4, height ratio 1
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    scaler->SetMatchWidthOrHeight(0.5f);
    // The scale is the square root of 4 x 1, which is 2. A plain average of the two ratios would
    // give 2.5.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f) << "halfway between the logarithms";
}

// A file may give both a position and anchored fields. For x and y the anchored fields win, and of
// the position only z remains.
TEST_F(RectNodeTest, FilesAndClonesKeepTheNodeKindAndItsFields)
{
    std::string error;
    const auto description = SceneFile::Parse(R"([{
        "name": "Panel",
        "node": { "type": "Engine.RectNode", "fields": { "m_SizeDelta": [300, 100] } },
        "children": [{
            "name": "Label",
            "node": { "position": [0, 0, 7], "type": "Engine.RectNode",
                      "fields": { "m_AnchorMin": [1, 1], "m_AnchorMax": [1, 1], "m_AnchoredPosition": [-10, -10],
                                  "m_SizeDelta": [40, 20] } }
        }]
    }])",
                                              "Panel.json", error);
    ASSERT_TRUE(description) << error;
    const auto roots = SceneFile::Instantiate(*description, World::Get().ActiveScene().Get(), nullptr, error);
    ASSERT_EQ(roots.size(), 1u) << error;
    const Ptr<SceneObject> label = roots[0]->GetNode().GetChild(0)->GetSceneObject();
    ASSERT_TRUE(RectNode::Of(*label));
    // The panel's top-right corner is at (150, 50), and 10 inward on both axes gives (140, 40).
    ExpectNear(Vector2(label->GetNode().LocalPosition().x, label->GetNode().LocalPosition().y), {140, 40});
    EXPECT_FLOAT_EQ(label->GetNode().LocalPosition().z, 7.0f);

    // A clone under a parent of another size keeps the anchored position, as the file gave it.
    const Ptr<SceneObject> clone = Instantiate(label, &Parent());
    ASSERT_TRUE(RectNode::Of(*clone));
    EXPECT_EQ(RectNode::Of(*clone)->AnchoredPosition(), Vector2(-10, -10));
    // The new parent's corner is at (200, 100), so the same anchored position now means (190, 90).
    ExpectNear(Vector2(clone->GetNode().LocalPosition().x, clone->GetNode().LocalPosition().y), {190, 90});

    // Three ways to misuse a node kind: a field it does not have, a component type given as the
    // node, and the node type listed as a component. The error has to name the file each time.
    for (const char* bad : {R"([{"name": "X", "node": {"type": "Engine.RectNode", "fields": {"m_Nope": 1}}}])",
                            R"([{"name": "X", "node": {"type": "Engine.Canvas"}}])",
                            R"([{"name": "X", "components": [{"type": "Engine.RectNode"}]}])"})
    {
        EXPECT_FALSE(SceneFile::Parse(bad, "Bad.json", error)) << bad;
        EXPECT_NE(error.find("Bad.json"), std::string::npos);
    }
}

} // namespace

namespace
{

// A scroll view names its viewport and content nodes by path in a file; the clone's fields point at the clone's nodes.
TEST_F(RectNodeTest, FilesReferenceNodesByPathAndClonesFollowThem)
{
    std::string error;
    const auto description = SceneFile::Parse(R"([{
        "name": "List",
        "node": { "type": "Engine.RectNode" },
        "components": [{ "type": "Engine.ScrollView",
                         "fields": { "m_Content": "List/Viewport/Content", "m_Viewport": "List/Viewport" } }],
        "children": [{ "name": "Viewport", "node": { "type": "Engine.RectNode" },
                       "children": [{ "name": "Content", "node": { "type": "Engine.RectNode" } }] }]
    }])",
                                              "List.json", error);
    ASSERT_TRUE(description) << error;
    const auto roots = SceneFile::Instantiate(*description, World::Get().ActiveScene().Get(), nullptr, error);
    ASSERT_EQ(roots.size(), 1u) << error;
    // The expected nodes are looked up below the list that is passed in. A clone whose fields
    // still pointed at the original's viewport or content would therefore fail. A failed ASSERT
    // leaves only this lambda, not the test.
    const auto check = [](const Ptr<SceneObject>& list)
    {
        const ScrollView* scroll = list->GetComponent<ScrollView>().Get();
        ASSERT_TRUE(scroll);
        const Ptr<SceneObject> viewport = list->GetNode().GetChild(0)->GetSceneObject();
        const Ptr<SceneObject> content = viewport->GetNode().GetChild(0)->GetSceneObject();
        EXPECT_EQ(scroll->Viewport().Get(), RectNode::Of(*viewport));
        EXPECT_EQ(scroll->Content().Get(), RectNode::Of(*content));
    };
    check(roots[0]);
    check(Instantiate(roots[0], &Parent()));

    // A path to an object that is not a node kind of the field's type is refused with the field's path.
    EXPECT_FALSE(SceneFile::Parse(R"([{"name": "L", "components": [{"type": "Engine.ScrollView",
                                       "fields": {"m_Content": "L/Missing"}}]}])",
                                  "Bad.json", error));
    EXPECT_NE(error.find("m_Content"), std::string::npos) << error;
}

} // namespace
