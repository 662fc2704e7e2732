/*
 * Checks the debug GUI's grid geometry, its controls and the screen helpers behind them on a
 * headless 1000 x 500 player. A test hands a drawing lambda to the panel, runs frames so that the
 * immediate-mode pass calls it, and then reads the recorded draw commands or the variables the
 * lambda captured. The grid choice and the GUI state are static, so the fixture resets both before
 * it creates the panel. Expected rectangles are worked out in pixels from the grid's fractions of
 * the screen.
 */
#include "framework/input/GUIHelper.h"
#include "framework/input/ScreenDevice.h"

#include "engine/render/Camera.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Gui.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <functional>

namespace
{

using Engine::Rect;
using Engine::Vector2;
using QBTools::GUIHelper;
using QBTools::ImmediateGui::ScreenDevice;

// Runs the test's panel code in the immediate-mode pass.
class Panel : public Engine::Behaviour
{
public:
    void OnImmediateGui() override
    {
        // Frames run before a test sets its lambda, beginning with the one in the fixture's
        // constructor, and calling an empty std::function would throw.
        if (draw) draw();
    }
    std::function<void()> draw;
};

// A 1000 x 500 screen.
class DebugGuiGridTest : public QuorvaneTest::PlayerTest
{
protected:
    DebugGuiGridTest()
    {
        GUIHelper::ResetForTests();
        Engine::Gui::ResetForTests();
        Backend().SetScreenSize(1000, 500);
        m_Panel = Engine::SceneObject::Create("Panel")->AddComponent<Panel>();
        RunFrames(1);
    }

    // The first command of the last pass.
    static const Engine::GuiDrawCommand& First()
    {
        // An empty list throws here because front() on it would be undefined. The result refers
        // into the shared draw list, so read it before running another frame.
        const auto& commands = Engine::Gui::DrawList().Commands();
        if (commands.empty()) throw Engine::InvalidOperationException("nothing drawn");
        return commands.front();
    }
    void ClickCell(int i, int j)
    {
        const Rect cell = GUIHelper::CellRect(i, j);
        // Cell rectangles count y from the top while the mouse counts it from the bottom, hence
        // the flip: cell (0, 0) is centred 50.7 pixels down, so the mouse goes to y = 449.3.
        Backend().MouseMove(Vector2(cell.Center().x, 500 - cell.Center().y));
        Backend().MouseDown(0);
        RunFrames(1);
        // Press and release get a frame each, so the controls see them as separate events.
        Backend().MouseUp(0);
        RunFrames(1);
    }

    Engine::Ptr<Panel> m_Panel;
};

void ExpectRectNear(const Rect& got, const Rect& expected)
{
    EXPECT_NEAR(got.x, expected.x, 0.01f);
    EXPECT_NEAR(got.y, expected.y, 0.01f);
    EXPECT_NEAR(got.width, expected.width, 0.01f);
    EXPECT_NEAR(got.height, expected.height, 0.01f);
}

TEST_F(DebugGuiGridTest, TheSingleIndexButtonSitsInTheSecondColumnOfTheDefaultGrid)
{
    m_Panel->draw = [] { GUIHelper::Button(0, "Zero"); };
    RunFrames(1);
    // Cells of (1 - 4 x 0.0035) / 3 of the width and (1 - 6 x 0.0035) / 5 of the height.
    const float cellWidth = (1 - 4 * 0.0035f) / 3;
    const float cellHeight = (1 - 6 * 0.0035f) / 5;
    // Gaps also run along the outer edges, so column 1 begins after two gaps and one cell: 7 +
    // 328.67 = 335.67 pixels.
    ExpectRectNear(First().rect,
                   Rect((2 * 0.0035f + cellWidth) * 1000, 0.0035f * 500, cellWidth * 1000, cellHeight * 500));
    EXPECT_NEAR(First().rect.x, 335.67f, 0.01f);
    EXPECT_NEAR(First().rect.width, 328.67f, 0.01f);
    // The size factor stretches the cell but not the grid it is placed on: the corner stays at
    // (667.83, 400.35), while the width halves to 164.33 and the height doubles to 195.8, past the
    // bottom of the screen.
    ExpectRectNear(GUIHelper::CellRect(2, 4, Vector2(0.5f, 2)),
                   Rect((3 * 0.0035f + 2 * cellWidth) * 1000, (5 * 0.0035f + 4 * cellHeight) * 500, cellWidth * 500,
                        cellHeight * 1000));
}

TEST_F(DebugGuiGridTest, AGridThatCannotHoldTheCellLogsAndGivesTheEmptyRectangle)
{
    const Vector2 gap(0.0035f, 0.0035f);
    const struct
    {
        Vector2 index, count, size;
        // The message prints one decimal, so the third case's width of 0.01 reads as 0.0. That
        // case fails because four gaps of 0.0035 take 0.014, more than the whole width.
        const char* line;
    } cases[] = {
        {Vector2(0, 0), Vector2(0, 5), Vector2(1, 1),
         "btnCount.x < 1.0f || btnCount.y < 1.0f - (0.0, 0.0) / (0.0, 5.0)"},
        {Vector2(1, 5), Vector2(3, 5), Vector2(1, 1),
         "btnIdx.x >= btnCount.x || btnIdx.y >= btnCount.y - (1.0, 5.0) / (3.0, 5.0)"},
        {Vector2(0, 0), Vector2(3, 5), Vector2(0.01f, 1),
         "areaSpaceLost.x >= areaSize.x || areaSpaceLost.y >= areaSize.y - (0.0, 0.0) / (0.0, 1.0)"},
    };
    for (const auto& c : cases)
    {
        // ElementsAre with one matcher demands exactly one error, so the previous case's line has
        // to go first.
        m_Log.Clear();
        EXPECT_EQ(ScreenDevice::CreateRect(c.index, c.count, Vector2(0, 0), c.size, gap), Rect::Zero()) << c.line;
        EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr(c.line)));
    }

    // Drawn in a cell past the grid: the control has no size.
    m_Panel->draw = [] { GUIHelper::Label(5, "Row five"); };
    RunFrames(1);
    // The default grid has rows 0 to 4. Row 5 still records a draw command, which First() needs,
    // but with an empty clip.
    EXPECT_EQ(First().clip.Size(), Vector2(0, 0));
}

TEST_F(DebugGuiGridTest, AGridChoiceCanBeReverted)
{
    GUIHelper::SetItemCount(GUIHelper::EItemCount::W05_H24);
    EXPECT_EQ(GUIHelper::ItemCount(), Vector2(5, 24));
    GUIHelper::SetItemCount(GUIHelper::EItemCount::W15_H12);
    // Reverting swaps the current grid with the remembered one, so a second revert undoes the
    // first.
    GUIHelper::RevertItemCount();
    EXPECT_EQ(GUIHelper::ItemCount(), Vector2(5, 24));
    GUIHelper::RevertItemCount();
    EXPECT_EQ(GUIHelper::ItemCount(), Vector2(15, 12));

    GUIHelper::SetItemCount(GUIHelper::EItemCount::W03_H05);
    GUIHelper::SetItemCount(static_cast<GUIHelper::EItemCount>(12));
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr("SetItemCount - Unhandled parameter 12")));
    EXPECT_EQ(GUIHelper::ItemCount(), Vector2(3, 5)) << "the grid stays";
    // The refused value still overwrote the remembered grid with the current one: this gives 3 x 5
    // again and not the 15 x 12 in use before it.
    GUIHelper::RevertItemCount();
    EXPECT_EQ(GUIHelper::ItemCount(), Vector2(3, 5));
}

TEST_F(DebugGuiGridTest, MetresAndPixelsConvertThroughAnOrthographicCamera)
{
    const Engine::Ptr<Engine::Camera> camera = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    // The orthographic size is half the view's height, so 10 metres span the 1000 pixels: 100
    // pixels per metre.
    EXPECT_FLOAT_EQ(ScreenDevice::MeterToPixel(2, camera, 1000), 200);
    EXPECT_EQ(ScreenDevice::MeterToPixel(Engine::Vector3(2, 4, 0), camera, 1000), Engine::Vector3(200, 400, 0));
    EXPECT_FLOAT_EQ(ScreenDevice::MeterToPixel(2, camera), 100) << "the screen's 500 pixels";
    EXPECT_FLOAT_EQ(ScreenDevice::PixelToMeter(200, camera, 1000), 2);
    // Without a camera the result is 1 on each axis and not the input.
    EXPECT_FLOAT_EQ(ScreenDevice::MeterToPixel(2, nullptr), 1);
    EXPECT_EQ(ScreenDevice::PixelToMeter(Engine::Vector3(7, 7, 7), nullptr), Engine::Vector3(1, 1, 1));

    camera->SetOrthographic(false);
    try
    {
        // The exception's text matters here as well as its type, hence the try block; the next
        // line is reached only if nothing was thrown.
        ScreenDevice::MeterToPixel(2, camera, 1000);
        ADD_FAILURE() << "a perspective camera has no metre size";
    }
    catch (const Engine::ArgumentException& e)
    {
        EXPECT_THAT(e.what(), testing::HasSubstr("camera is not ortho"));
    }
    EXPECT_THROW(ScreenDevice::PixelToMeter(2, camera), Engine::ArgumentException);
}

TEST_F(DebugGuiGridTest, ObjectsAreBroughtBackOntoTheScreen)
{
    const Engine::Ptr<Engine::Camera> camera = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    // The camera sees x from -10 to 10 and y from -5 to 5.
    const Engine::Ptr<Engine::Node> node = Engine::SceneObject::Create("Thing")->NodePtr();
    // Each axis is clamped by itself and the depth is kept. The half width of 10 is the size of 5
    // times the aspect of 1000 / 500.
    node->SetPosition(Engine::Vector3(20, -8, 5));
    ScreenDevice::CheckScreenPosition(node, camera);
    EXPECT_NEAR(node->Position().x, 10, 1e-4f);
    EXPECT_NEAR(node->Position().y, -5, 1e-4f);
    EXPECT_NEAR(node->Position().z, 5, 1e-4f);
    node->SetPosition(Engine::Vector3(3, 2, 5));
    ScreenDevice::CheckScreenPosition(node, camera);
    EXPECT_EQ(node->Position(), Engine::Vector3(3, 2, 5)) << "on the screen: left alone";
    ScreenDevice::SetToCenter(node, camera);
    EXPECT_NEAR(node->Position().x, 0, 1e-4f);
    EXPECT_NEAR(node->Position().y, 0, 1e-4f);
    EXPECT_TRUE(ScreenDevice::IsInRect(Rect(0, 0, 10, 10), Vector2(10, 10))) << "edges included";
}

TEST_F(DebugGuiGridTest, NumberFieldsKeepTheirValueUntilTheTextReadsAsANumber)
{
    float value = 1.5f;
    int count = 7;
    m_Panel->draw = [&]
    {
        // The result is fed back in on the next pass, so a field that refuses its text has to
        // return the value it was given.
        value = GUIHelper::FloatField(0, 0, value);
        count = GUIHelper::IntField(0, 1, count);
    };
    RunFrames(1);
    ClickCell(0, 0);
    const struct
    {
        // Each entry goes on from the text the one before it left, refused or not, so its
        // backspaces match that text's length: three for "1.5" and "abc", four for "2.25" and
        // "1e40". The value 1e40 is beyond the range of a float.
        const char* typed;
        float value;
    } floats[] = {{"\b\b\babc", 1.5f}, {"\b\b\b2.25", 2.25f}, {"\b\b\b\b1e40", 2.25f}, {"\b\b\b\b-3", -3}};
    for (const auto& f : floats)
    {
        Backend().TypeText(f.typed);
        RunFrames(1);
        EXPECT_EQ(value, f.value) << f.typed;
    }
    ClickCell(0, 1);
    Backend().TypeText("\b99999999999");
    RunFrames(1);
    EXPECT_EQ(count, 7) << "out of range";
    // The field still holds the eleven nines although count stayed 7, so they are erased before
    // the new digits.
    Backend().TypeText("\b\b\b\b\b\b\b\b\b\b\b\b42");
    RunFrames(1);
    EXPECT_EQ(count, 42);
}

TEST_F(DebugGuiGridTest, TogglesSlidersAndColouredControls)
{
    bool sound = false;
    bool changed = false;
    int level = 3;
    m_Panel->draw = [&]
    {
        // Toggle stands first in the expression so that it is drawn on each pass; with changed in
        // front, the short circuit would skip it once that was true. Keeping the old value matters
        // because a click runs two passes.
        changed = GUIHelper::Toggle(0, 0, "Sound", sound) || changed;
        GUIHelper::Slider(1, 1, level, 0, 10);
        GUIHelper::Box(2, 2, "Warm", Engine::Color::Red());
        GUIHelper::Box(2, 3, "Plain");
    };
    ClickCell(0, 0);
    EXPECT_TRUE(sound);
    EXPECT_TRUE(changed);

    // The slider's thumb near the right end: the integer value cuts toward zero.
    const Rect track = GUIHelper::CellRect(1, 1);
    const float thumb = Engine::Gui::Skin().sliderThumbWidth;
    // The thumb's centre travels the track's width less one thumb, starting half a thumb in. At
    // 97% of the way the value is 9.7, which becomes 9.
    Backend().MouseMove(Vector2(track.x + thumb / 2 + (track.width - thumb) * 0.97f, 500 - track.Center().y));
    Backend().MouseDown(0);
    RunFrames(1);
    Backend().MouseUp(0);
    RunFrames(1);
    EXPECT_EQ(level, 9);

    // The pointers lead into the live draw list, so no frame may run until the checks below are
    // done.
    std::vector<const Engine::GuiDrawCommand*> boxes;
    for (const Engine::GuiDrawCommand& c : Engine::Gui::DrawList().Commands())
        if (c.kind == Engine::GuiDrawKind::Background &&
            (c.background == Engine::GuiBackground::ButtonPressed || c.background == Engine::GuiBackground::Box))
            boxes.push_back(&c);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->background, Engine::GuiBackground::ButtonPressed) << "the pressed-button background";
    EXPECT_EQ(boxes[0]->color, Engine::Color::Red());
    EXPECT_EQ(boxes[1]->background, Engine::GuiBackground::Box);
    EXPECT_EQ(boxes[1]->color, Engine::Color::White()) << "the colour is for that box alone";
}

} // namespace
