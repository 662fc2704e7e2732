/*
 * Tests the immediate-mode GUI: controls are plain calls made again in each pass, which take the
 * current value and return the new one. A test puts its calls into the panel's draw function,
 * feeds the mouse, a touch or typed text to the backend and runs a frame. It then checks the
 * returned values and the commands of the draw list. The GUI keeps its state globally, so the
 * fixture resets it before and after a test.
 */
#include "engine/ui/Gui.h"

#include "engine/runtime/HeadlessBackend.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Engine;

namespace
{

// Runs the test's GUI code in the immediate-mode pass.
class GuiPanel : public Behaviour
{
public:
    // Calling an empty std::function throws, so a panel without code draws nothing instead.
    void OnImmediateGui() override
    {
        if (draw) draw();
    }
    std::function<void()> draw;
};

class GuiTest : public QuorvaneTest::PlayerTest
{
protected:
    GuiTest()
    {
        Gui::ResetForTests();
        m_Panel = SceneObject::Create("Panel")->AddComponent<GuiPanel>();
    }
    ~GuiTest() override { Gui::ResetForTests(); }

    // The mouse at a point of GUI space (pixels from the top-left corner).
    void MouseAt(float x, float y) { Backend().MouseMove(Vector2(x, static_cast<float>(Screen::Height()) - y)); }
    // Press and release fall into separate frames, so that a GUI pass sees the button held before
    // it sees it let go. GUI space has y downwards, which MouseAt converts.
    void Click(float x, float y)
    {
        MouseAt(x, y);
        Backend().MouseDown(0);
        RunFrames(1);
        Backend().MouseUp(0);
        RunFrames(1);
    }

    // The texts in the order they were drawn, one entry per line of text rather than per control.
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        const GuiDrawList& list = Gui::DrawList();
        for (const GuiDrawCommand& c : list.Commands())
            if (c.kind == GuiDrawKind::Text) texts.emplace_back(list.Text(c));
        return texts;
    }
    // Returns the first match as a pointer into the current draw list, to be read before the next
    // pass draws its own. It is null when the text is missing, so callers that dereference it at
    // once rely on the text having been drawn.
    static const GuiDrawCommand* FindText(std::string_view text)
    {
        const GuiDrawList& list = Gui::DrawList();
        for (const GuiDrawCommand& c : list.Commands())
            if (c.kind == GuiDrawKind::Text && list.Text(c) == text) return &c;
        return nullptr;
    }
    static std::vector<GuiBackground> Backgrounds()
    {
        std::vector<GuiBackground> looks;
        for (const GuiDrawCommand& c : Gui::DrawList().Commands())
            if (c.kind == GuiDrawKind::Background) looks.push_back(c.background);
        return looks;
    }

    Ptr<GuiPanel> m_Panel;
};

TEST_F(GuiTest, ControlsBelongInTheGuiPass)
{
    // No pass is running in the test body, so the controls refuse to work here and accept the same
    // kind of call from the panel.
    EXPECT_THROW(Gui::Label(Rect(0, 0, 10, 10), "x"), InvalidOperationException);
    EXPECT_THROW(Gui::Button(Rect(0, 0, 10, 10), "x"), InvalidOperationException);
    m_Panel->draw = [] { Gui::Label(Rect(0, 0, 100, 20), "inside"); };
    RunFrames(1);
    EXPECT_THAT(Texts(), testing::ElementsAre("inside"));
    EXPECT_FALSE(Gui::InPass());
    m_Panel->draw = nullptr;
    RunFrames(1);
    EXPECT_TRUE(Gui::DrawList().Empty()) << "each pass draws its own list";
}

TEST_F(GuiTest, TextRunsAreLinesPlacedByTheStyle)
{
    GuiStyle style = Gui::Skin().label;
    style.alignment = TextAnchor::UpperRight;
    // Without padding the text area equals the label's rectangle, and the edges below can be
    // compared with it directly.
    style.padding = {};
    style.normal.textColor = Color(1, 0, 0, 1);
    const Rect area(100, 50, 400, 300);
    m_Panel->draw = [&]
    {
        Gui::SetContentColor(Color(1, 1, 1, 0.5f));
        // Four lines, of which the first and last are empty. The first pushes "ab" down by one
        // line height, to y = 50 + lineHeight.
        Gui::Label(area, "\nab\nabcd\n", style);
    };
    RunFrames(1);
    ASSERT_THAT(Texts(), testing::ElementsAre("ab", "abcd")) << "empty lines take room but draw nothing";
    const float size = Gui::c_DefaultFontSize;
    const float lineHeight = Gui::LineHeight(size);
    const GuiDrawCommand& ab = *FindText("ab");
    const GuiDrawCommand& abcd = *FindText("abcd");
    EXPECT_FLOAT_EQ(ab.rect.width, Gui::LineWidth("ab", size));
    EXPECT_FLOAT_EQ(ab.rect.x + ab.rect.width, area.x + area.width) << "each line ends at the right edge";
    EXPECT_FLOAT_EQ(abcd.rect.x + abcd.rect.width, area.x + area.width);
    EXPECT_FLOAT_EQ(ab.rect.y, area.y + lineHeight) << "the first line is empty";
    EXPECT_FLOAT_EQ(abcd.rect.y, area.y + 2 * lineHeight);
    EXPECT_EQ(ab.color, Color(1, 0, 0, 0.5f)) << "style colour x content colour";
    EXPECT_EQ(ab.clip, area);
    EXPECT_EQ(ab.fontSize, size);

    // Centred both ways, with padding.
    style.alignment = TextAnchor::MiddleCenter;
    // Ten on each side turns the area (100, 50, 400, 300) into the clip (110, 60, 380, 280). The
    // centre stays where it was.
    style.padding = {10, 10, 10, 10};
    m_Panel->draw = [&] { Gui::Label(area, "abcd", style); };
    RunFrames(1);
    const GuiDrawCommand& centred = *FindText("abcd");
    EXPECT_FLOAT_EQ(centred.rect.x + centred.rect.width / 2, area.x + area.width / 2);
    EXPECT_FLOAT_EQ(centred.rect.y + lineHeight / 2, area.y + area.height / 2);
    EXPECT_EQ(centred.clip, Rect(110, 60, 380, 280));
}

TEST_F(GuiTest, WrappingBreaksAtSpacesAndKeepsLongWordsWhole)
{
    GuiStyle style = Gui::Skin().label;
    style.padding = {};
    style.wordWrap = true;
    const float charWidth = Gui::LineWidth("a", Gui::c_DefaultFontSize);
    // The width holds seven and a half times an "a". "one two" has seven characters and fits, but
    // adding "three" would make thirteen. "fourteenth" has ten and is too long for a line, so it
    // overflows alone instead of being split, and "x" starts a new one.
    m_Panel->draw = [&] { Gui::Label(Rect(0, 0, charWidth * 7.5f, 200), "one two three fourteenth x", style); };
    RunFrames(1);
    EXPECT_THAT(Texts(), testing::ElementsAre("one two", "three", "fourteenth", "x"));
}

TEST_F(GuiTest, AClickIsAPressAndAReleaseInsideOneButton)
{
    int clicks = 0;
    const Rect button(100, 100, 200, 50);
    m_Panel->draw = [&]
    {
        if (Gui::Button(button, "Go")) ++clicks;
    };
    RunFrames(1);
    EXPECT_THAT(Backgrounds(), testing::ElementsAre(GuiBackground::Button));
    EXPECT_EQ(FindText("Go")->rect.y + FindText("Go")->rect.height / 2, button.y + button.height / 2);

    MouseAt(150, 120);
    Backend().MouseDown(0);
    RunFrames(1);
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    EXPECT_THAT(Backgrounds(), testing::ElementsAre(GuiBackground::ButtonPressed));
    // The hot control is the one that holds the press. Its id is 1, as the button is the first
    // control of the pass, and 0 means none.
    EXPECT_EQ(Gui::HotControl(), 1);
    RunFrames(2);
    // The click is reported in the pass that sees the release, in which the button already has its
    // hover look.
    Backend().MouseUp(0);
    RunFrames(1);
    EXPECT_EQ(clicks, 1) << "held over frames, released inside";
    EXPECT_THAT(Backgrounds(), testing::ElementsAre(GuiBackground::ButtonHover));
    EXPECT_EQ(Gui::HotControl(), 0);

    // Pressed inside, released outside; pressed outside, released inside.
    Backend().MouseDown(0);
    RunFrames(1);
    MouseAt(500, 500);
    Backend().MouseUp(0);
    RunFrames(1);
    Backend().MouseDown(0);
    RunFrames(1);
    MouseAt(150, 120);
    Backend().MouseUp(0);
    RunFrames(1);
    // The first press was let go elsewhere, and the second never belonged to the button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ATouchWorksAsThePointer)
{
    int clicks = 0;
    m_Panel->draw = [&]
    {
        if (Gui::Button(Rect(0, 0, 100, 100), "Go")) ++clicks;
    };
    // Touches use screen space with y upwards, so a point 50 below the top edge is the height
    // minus 50.
    const Vector2 spot(50, static_cast<float>(Screen::Height()) - 50);
    Backend().TouchDown(7, spot);
    RunFrames(1);
    Backend().TouchUp(7, spot);
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, TheFocusedTextFieldTakesTheTypedText)
{
    std::string first = "ab";
    std::string second = "cd";
    m_Panel->draw = [&]
    {
        // The field keeps no text of its own between passes: what it returns has to be stored and
        // passed in again.
        first = Gui::TextField(Rect(0, 0, 200, 30), first);
        second = Gui::TextField(Rect(0, 40, 200, 30), second);
    };
    Backend().TypeText("lost");
    RunFrames(1);
    EXPECT_EQ(first, "ab") << "no field has the focus";
    EXPECT_THAT(Backgrounds(), testing::ElementsAre(GuiBackground::TextField, GuiBackground::TextField));

    Click(10, 50);
    // Ids follow the order of the calls, so the second field is 2. The press at y 50 falls into
    // its range of 40 to 70.
    EXPECT_EQ(Gui::KeyboardControl(), 2);
    Backend().TypeText("xé\n\tz");
    RunFrames(1);
    EXPECT_EQ(second, "cdxéz") << "line breaks and control characters are dropped";
    EXPECT_EQ(first, "ab");
    EXPECT_THAT(Backgrounds(), testing::ElementsAre(GuiBackground::TextField, GuiBackground::TextFieldFocused));

    // '\b' removes a whole character; so does the Backspace key.
    Backend().TypeText("\b\b");
    RunFrames(1);
    // The two steps take the z and then the accented letter, which is two bytes in UTF-8 but goes
    // as one.
    EXPECT_EQ(second, "cdx");
    Backend().TapKey(KeyCode::Backspace);
    RunFrames(1);
    EXPECT_EQ(second, "cd");
    // Three deletions for two characters: the one too many must do no harm.
    Backend().TypeText("\b\b\b");
    RunFrames(1);
    EXPECT_EQ(second, "") << "nothing left to remove";

    // A press on no control takes the focus away.
    Click(900, 900);
    EXPECT_EQ(Gui::KeyboardControl(), 0);
    Backend().TypeText("q");
    RunFrames(1);
    EXPECT_EQ(second, "");
}

TEST_F(GuiTest, ASliderFollowsThePointerWhileHeldAndKeepsItsRange)
{
    float value = 5;
    // The thumb travels the track's width less its own, 212 - thumb. The value 5 of 0 to 10 puts
    // its left edge halfway along that travel. The track is drawn first and the thumb second.
    const Rect track(100, 100, 212, 20);
    m_Panel->draw = [&] { value = Gui::HorizontalSlider(track, value, 0, 10); };
    RunFrames(1);
    const float thumb = Gui::Skin().sliderThumbWidth;
    ASSERT_EQ(Gui::DrawList().Commands().size(), 2u);
    EXPECT_EQ(Gui::DrawList().Commands()[1].rect, Rect(100 + (212 - thumb) * 0.5f, 100, thumb, 20));

    // The thumb's centre under the pointer: a quarter of the travel.
    MouseAt(100 + thumb / 2 + (212 - thumb) * 0.25f, 110);
    Backend().MouseDown(0);
    RunFrames(1);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // A held slider follows the pointer wherever it goes, and the value stops at the end of the
    // range.
    MouseAt(2000, 300);
    RunFrames(1);
    EXPECT_FLOAT_EQ(value, 10) << "dragged past the end, outside the track";
    Backend().MouseUp(0);
    RunFrames(1);
    MouseAt(100, 110);
    RunFrames(1);
    EXPECT_FLOAT_EQ(value, 10) << "released: the pointer no longer moves it";

    // The mouse is up, so the slider merely cleans the value it is given. 15 and -1 go to the
    // nearer end, and NaN becomes the left value, 3. With the ends swapped, 4 stays inside 10..0
    // and -4 goes to 0, so the clamp must not assume that left is the smaller end.
    const struct
    {
        float value, left, right, expected;
    } cases[] = {{15, 0, 10, 10}, {-1, 0, 10, 0}, {std::nanf(""), 3, 10, 3}, {4, 10, 0, 4}, {-4, 10, 0, 0}};
    for (const auto& c : cases)
    {
        float got = 0;
        m_Panel->draw = [&] { got = Gui::HorizontalSlider(track, c.value, c.left, c.right); };
        RunFrames(1);
        EXPECT_FLOAT_EQ(got, c.expected) << c.value << " in " << c.left << ".." << c.right;
    }
}

TEST_F(GuiTest, AToggleFlipsOnAClickAndShowsItsState)
{
    bool on = false;
    m_Panel->draw = [&] { on = Gui::Toggle(Rect(0, 0, 200, 20), on, "Sound"); };
    RunFrames(1);
    EXPECT_THAT(Backgrounds(), testing::ElementsAre(GuiBackground::ToggleOff));
    const GuiDrawCommand& label = *FindText("Sound");
    EXPECT_GE(label.rect.x, Gui::Skin().toggleBoxSize) << "the text follows the check box";
    // The middle of the control's rectangle, not the box at its left: the whole rectangle takes
    // the click. The pass of the release already draws the new state.
    Click(100, 10);
    EXPECT_TRUE(on);
    EXPECT_THAT(Backgrounds(), testing::ElementsAre(GuiBackground::ToggleOn));
    Click(100, 10);
    EXPECT_FALSE(on);
}

TEST_F(GuiTest, BackgroundsAreTintedByTheGuiColours)
{
    m_Panel->draw = []
    {
        Gui::SetColor(Color(0.5f, 1, 1, 1));
        Gui::SetBackgroundColor(Color(1, 0.5f, 1, 1));
        Gui::Box(Rect(0, 0, 100, 100), "Box");
    };
    RunFrames(1);
    ASSERT_FALSE(Gui::DrawList().Empty());
    const GuiDrawCommand& box = Gui::DrawList().Commands()[0];
    EXPECT_EQ(box.background, GuiBackground::Box);
    // The background multiplies both colours: (0.5, 1, 1) x (1, 0.5, 1) gives (0.5, 0.5, 1). The
    // text below takes the general colour but not the background one.
    EXPECT_EQ(box.color, Color(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(FindText("Box")->color, Gui::Skin().box.normal.textColor * Color(0.5f, 1, 1, 1));

    // Every pass starts white.
    m_Panel->draw = [] { Gui::Box(Rect(0, 0, 100, 100), "Box"); };
    RunFrames(1);
    EXPECT_EQ(Gui::DrawList().Commands()[0].color, Color::White());
}

} // namespace
