/*
 * Checks the sizes and positions that the layout groups give their children, and how often a
 * layout pass runs at all. Each test builds a small tree under the fixture's 800 x 600 canvas,
 * sets the group's rules, and runs the layout through Canvas. Setters only change inputs here, so
 * the rectangles are read after an update call, and again after one for every later change.
 * Positions are compared as top-left offsets with y down, which lets the expected numbers be added
 * up from padding, sizes and spacing.
 */
#include "engine/ui/LayoutPass.h"

#include "engine/runtime/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PlainTextLabel.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

using namespace Engine;
using QuorvaneTest::ExpectNear;

namespace
{

class LayoutTest : public QuorvaneTest::PlayerTest
{
protected:
    LayoutTest()
    {
        Screen::SetResolution(800, 600);
        m_Canvas = QuorvaneTest::Ui::MakeCanvas()->GetSceneObject();
    }

    // Only the preferred height is set, so a row's width comes from the group it is placed in.
    static Ptr<SceneObject> Row(const std::string& name, const Ptr<SceneObject>& parent, float height)
    {
        const auto row = RectNode::CreateObject(name, parent);
        row->AddComponent<LayoutElement>()->SetPreferredHeight(height);
        return row;
    }
    // The reference points into the object's own node, so the object has to outlive its use.
    static RectNode& Rect(const Ptr<SceneObject>& o) { return *RectNode::Of(*o); }
    // The rectangle's top-left corner relative to its parent's top-left corner (y down).
    static Vector2 TopLeftInParent(const Ptr<SceneObject>& o)
    {
        // LocalPosition is where the child's pivot lies in the parent's space, and Rect() is
        // measured from a node's own pivot. Adding the two gives the child's edge in the parent's
        // space, and the difference to the parent's edge drops the parent's pivot out. The sum
        // takes no account of rotation or scale, so it holds for plain nodes only.
        const RectNode& r = Rect(o);
        const RectNode& p = *RectNode::Of(*o->Parent());
        const Vector3 local = r.LocalPosition();
        return Vector2(local.x + r.Rect().XMin() - p.Rect().XMin(), p.Rect().YMax() - (local.y + r.Rect().YMax()));
    }

    Ptr<SceneObject> m_Canvas;
};

// Rows go top to bottom inside the padding: the second starts at 10 + 40 + 5 = 55 and the text at
// 55 + 60 + 5 = 120. The inactive row of 500 adds neither its height nor a spacing.
TEST_F(LayoutTest, AFittedVerticalListStacksItsActiveRows)
{
    const auto content = QuorvaneTest::Ui::MakeRect("Content", m_Canvas, {0, 0}, {300, 0}, {0.5f, 1});
    Rect(content).SetPivot({0.5f, 1});
    auto list = content->AddComponent<VerticalLayoutGroup>();
    list->SetPadding(10, 10, 10, 10);
    list->SetSpacing(5);
    // With forced expansion the rows could take up spare height, and the sums below count on
    // preferred heights alone.
    list->SetChildForceExpandHeight(false);
    content->AddComponent<ContentFitter>()->SetVerticalFit(ContentFitter::FitMode::PreferredSize);

    const auto first = Row("First", content, 40);
    const auto hidden = Row("Hidden", content, 500);
    hidden->SetActive(false);
    const auto second = Row("Second", content, 60);
    const auto text = RectNode::CreateObject("Text", content);
    auto label = text->AddComponent<PlainTextLabel>();
    label->SetFontSize(20);
    label->SetText("A text long enough to wrap at the width of the list, on more than one line");
    Canvas::UpdateLayouts();

    // 280 is the list's width of 300 less 10 of padding on either side. The label's height depends
    // on its width, so it has to be measured at the width the row really gets.
    const float textHeight = label->PreferredSize(280).y;
    // More than one and a half lines means at least two. A text that fitted on one line would let
    // the height checks pass without any wrapping.
    ASSERT_GT(textHeight, Font::Default().LineHeight() * 20 * 1.5f) << "the label wraps at the row width";
    EXPECT_NEAR(Rect(content).Size().y, 10 + 40 + 5 + 60 + 5 + textHeight + 10, 1e-3f);
    ExpectNear(TopLeftInParent(first), {10, 10});
    ExpectNear(TopLeftInParent(second), {10, 55});
    ExpectNear(TopLeftInParent(text), {10, 120});
    ExpectNear(Rect(first).Size(), {280, 40});
    ExpectNear(Rect(text).Size(), {280, textHeight});

    hidden->SetActive(true);
    Canvas::UpdateLayouts();
    // The activated row sits between the two others: 10 + 40 + 5 + 500 + 5 = 560.
    ExpectNear(TopLeftInParent(second), {10, 560}, "an activated row takes its place");
    // Index 3 is the last of the four children, so the tall row no longer pushes the second one
    // down.
    hidden->GetNode().SetSiblingIndex(3);
    Canvas::UpdateLayouts();
    ExpectNear(TopLeftInParent(second), {10, 55}, "sibling order is list order");
}

// Flexible widths are weights for what remains after spacing and minimum widths. A and B get 1/3
// and 2/3 of 260, and the fixed child follows at 260 + 2 x 10 = 280.
TEST_F(LayoutTest, AHorizontalGroupSharesTheSpaceLeftByFlexibleSizes)
{
    const auto bar = QuorvaneTest::Ui::MakeRect("Bar", m_Canvas, {0, 0}, {330, 50});
    auto group = bar->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildForceExpandWidth(false);
    const auto a = RectNode::CreateObject("A", bar);
    const auto b = RectNode::CreateObject("B", bar);
    const auto fixed = RectNode::CreateObject("Fixed", bar);
    a->AddComponent<LayoutElement>()->SetFlexibleWidth(1);
    b->AddComponent<LayoutElement>()->SetFlexibleWidth(2);
    auto minimum = fixed->AddComponent<LayoutElement>();
    minimum->SetMinWidth(50);
    Canvas::UpdateLayouts();

    EXPECT_NEAR(Rect(a).Size().x, 260 / 3.0f, 1e-3f) << "330 - 2 x 10 - 50 split 1 : 2";
    EXPECT_NEAR(Rect(b).Size().x, 520 / 3.0f, 1e-3f);
    EXPECT_NEAR(Rect(fixed).Size().x, 50, 1e-3f);
    EXPECT_NEAR(Rect(a).Size().y, 50, 1e-3f) << "across the axis, children take the height";
    ExpectNear(TopLeftInParent(fixed), {280, 0});

    // The ignored child takes its 50 and one spacing with it, which leaves 330 - 10 = 320 for A
    // and B. Its own size delta then decides its size, because the group no longer drives it.
    minimum->SetIgnoreLayout(true);
    Rect(fixed).SetSizeDelta({10, 10});
    Canvas::UpdateLayouts();
    EXPECT_NEAR(Rect(b).Size().x, 2 * 320 / 3.0f, 1e-3f) << "an ignored child leaves the row";
    ExpectNear(Rect(fixed).Size(), {10, 10});
}

// With two columns, five cells make three rows. Cell 4 is alone in the third, at 2 x (40 + 5) = 90
// from the top.
TEST_F(LayoutTest, AGridFillsRowsFromItsStartCorner)
{
    const auto grid = QuorvaneTest::Ui::MakeRect("Grid", m_Canvas, {0, 0}, {200, 200});
    auto layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({50, 40});
    layout->SetSpacing({10, 5});
    layout->SetGridConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(2);
    std::vector<Ptr<SceneObject>> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(RectNode::CreateObject("Cell" + std::to_string(i), grid));
    Canvas::UpdateLayouts();

    ExpectNear(Rect(cells[0]).Size(), {50, 40});
    ExpectNear(TopLeftInParent(cells[0]), {0, 0});
    ExpectNear(TopLeftInParent(cells[1]), {60, 0});
    ExpectNear(TopLeftInParent(cells[4]), {0, 90});
    EXPECT_NEAR(layout->LayoutPreferredSize(1), 3 * 40 + 2 * 5, 1e-3f);

    // The corner is that of the block of cells, not of the 200 x 200 rectangle. The block has 2
    // columns and 3 rows, so cell 0 moves to its last column and row at (60, 90), and cell 4 ends
    // up in the top row.
    layout->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    Canvas::UpdateLayouts();
    ExpectNear(TopLeftInParent(cells[0]), {60, 90});
    ExpectNear(TopLeftInParent(cells[4]), {60, 0});

    layout->SetCellSize({0, 0});
    layout->SetSpacing({0, 0});
    // A flexible grid has no fixed column count to fall back on, so the zero cell size reaches the
    // code that works out how many cells fit.
    layout->SetGridConstraint(GridLayoutGroup::Constraint::Flexible);
    Canvas::UpdateLayouts(); // zero cells: no division by zero, no endless count
    ExpectNear(Rect(cells[3]).Size(), {0, 0});
}

// Counts passes instead of measuring rectangles. The first forced update settles the new tree, so
// both counters are read only after it.
TEST_F(LayoutTest, AStableUiIsNotLaidOutAgain)
{
    const auto content = QuorvaneTest::Ui::MakeRect("Content", m_Canvas, {0, 0}, {300, 100});
    content->AddComponent<VerticalLayoutGroup>();
    const auto text = RectNode::CreateObject("Text", content);
    auto label = text->AddComponent<PlainTextLabel>();
    label->SetText("Hello");
    Canvas::ForceUpdateCanvases();
    const uint64_t runs = LayoutPass::RunCount();
    const uint64_t epoch = Node::TransformEpoch();
    RunFrames(3);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(LayoutPass::RunCount(), runs) << "nothing changed";
    // The epoch would also show a pass that wrote the same positions again, or a node moved
    // outside a pass.
    EXPECT_EQ(Node::TransformEpoch(), epoch) << "no node was moved either";

    label->SetText("Hello again");
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(LayoutPass::RunCount(), runs + 1);
    Rect(content).SetAnchoredPosition({5, 5});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(LayoutPass::RunCount(), runs + 1) << "a move is no layout change";
    Screen::SetResolution(1024, 768);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(LayoutPass::RunCount(), runs + 2) << "the screen size is";
}

} // namespace
