/*
 * Checks how labels measure, wrap, tag and cache their text, and how links are found under a
 * screen point. Expected widths are summed from the advances of the real font, so the tests hold
 * no pixel numbers of their own but do need that font to be installed. Measuring goes through
 * PreferredSize, while glyph, line and link checks read the label's Layout, which depends on the
 * size of its node. The default font is static and shared, so the test that replaces its search
 * folders has to put it back.
 */
#include "engine/ui/RichTextLabel.h"

#include "engine/runtime/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/PlainTextLabel.h"
#include "engine/ui/RectNode.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class TextLabelTest : public QuorvaneTest::PlayerTest
{
protected:
    // The size is set on each label, so expected values can use 20 without relying on a default.
    template <class Label = PlainTextLabel>
    static Ptr<Label> MakeLabel(const std::string& text, float size = 20.0f)
    {
        auto label = RectNode::CreateObject("Label")->AddComponent<Label>();
        label->SetText(text);
        label->SetFontSize(size);
        return label;
    }
    // The width of a text on one line, from the font's own advances.
    static float Width(std::u32string_view text, float size)
    {
        // Advances are given for a font size of 1 and scale linearly. Nothing is added between
        // pairs of letters, so this matches a layout without kerning.
        float w = 0;
        for (const char32_t c : text)
            w += Font::Default().Advance(c) * size;
        return w;
    }
    // Gives the text as shown: tags that were understood leave no glyph, and those that were not
    // appear letter by letter.
    static std::u32string Codepoints(const TextLayout& layout)
    {
        std::u32string out;
        for (const auto& g : layout.Glyphs())
            out += g.codepoint;
        return out;
    }
};

TEST_F(TextLabelTest, MeasuresWithTheRealFont)
{
    // Stops here without the real font, since the fallback could not give the proportional widths
    // compared below.
    ASSERT_FALSE(Font::Default().IsFallback()) << "fonts-dejavu-core is installed by scripts/setup";
    EXPECT_NE(Font::Default().Path().find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_GT(Font::Default().Advance(U'W'), Font::Default().Advance(U'i')) << "proportional glyphs";

    const float line = Font::Default().LineHeight() * 20;
    struct Case
    {
        const char* text;
        Vector2 size;
    };
    // Empty text has no height at all, yet a closing newline opens a second, empty line. Spaces at
    // the end of a line do not count toward its width. The two bytes of the last case's accented
    // letter are one codepoint and so one advance.
    const Case cases[] = {
        {"", {0, 0}},
        {"Hello", {Width(U"Hello", 20), line}},
        {"Hi\nthere", {Width(U"there", 20), 2 * line}},
        {"a\n", {Width(U"a", 20), 2 * line}},
        {"trailing   ", {Width(U"trailing", 20), line}},
        {"caf\xC3\xA9", {Width(U"caf\u00E9", 20), line}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Vector2 size = MakeLabel(c.text)->PreferredSize();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    }
}

TEST_F(TextLabelTest, WrapsAtSpacesAndInsideLongWords)
{
    const auto label = MakeLabel("one two three");
    // The extra 1 or 0.5 added to the widths below keeps rounding from pushing a word that just
    // fits onto the next line.
    const float oneTwo = Width(U"one two", 20);
    EXPECT_NEAR(label->PreferredSize(oneTwo + 1).x, oneTwo, 1e-3f) << "'three' goes to a second line";
    EXPECT_NEAR(label->PreferredSize(oneTwo + 1).y, 2 * Font::Default().LineHeight() * 20, 1e-3f);
    // Only as wide as the longest word, the label puts each of the three words on its own line.
    EXPECT_NEAR(label->PreferredSize(Width(U"three", 20) + 0.5f).y, 3 * Font::Default().LineHeight() * 20, 1e-3f);

    label->SetWordWrap(false);
    EXPECT_NEAR(label->PreferredSize(10).x, Width(U"one two three", 20), 1e-3f) << "no wrapping: one line";

    const auto word = MakeLabel("abcdefgh");
    // Eight letters at three to a line break as abc, def and gh, hence three lines.
    const Vector2 narrow = word->PreferredSize(Width(U"abc", 20) + 0.5f);
    EXPECT_NEAR(narrow.x, Width(U"abc", 20), 1e-3f) << "a word longer than a line breaks between characters";
    EXPECT_NEAR(narrow.y, 3 * Font::Default().LineHeight() * 20, 1e-3f);

    // A no-break space keeps its words together: the break falls inside the second word instead.
    const auto glued = MakeLabel("aaa\xC2\xA0"
                                 "bbb");
    // The literal above is in two pieces because a hex escape takes in every hex digit that
    // follows, and b is one.
    auto* rect = glued->GetRectNode();
    rect->SetSizeDelta({Width(U"aaa\u00A0b", 20) + 0.5f, 100});
    const TextLayout& layout = glued->Layout();
    ASSERT_EQ(layout.Lines().size(), 2u);
    // The five glyphs are the three a's, the no-break space and the first b. A break at the space
    // would leave fewer on the first line.
    EXPECT_EQ(layout.Lines()[0].glyphCount, 5);
}

// A tag that is known and well formed changes the glyphs after it. One that is not is shown as
// plain text, so nothing the user typed is lost.
TEST_F(TextLabelTest, TagsColourAndSizeTheText)
{
    struct Case
    {
        const char* text;
        std::u32string shown;
        Color first; // colour of the first glyph
        float size;  // size of the first glyph
    };
    const Color white = Color::White();
    // A percentage is taken of the label's own size: 50% of 20 is 10. Sizes are held between 1 and
    // 500. A closing tag with nothing open is dropped, a link tag means nothing to a plain label,
    // and a byte that is not valid UTF-8 shows as U+FFFD.
    const Case cases[] = {
        {"<color=red>a</color>b", U"ab", Color(1, 0, 0, 1), 20},
        {"<color=\"green\">a", U"a", Color(0, 128.0f / 255, 0, 1), 20},
        {"<color=#00FF0080>a", U"a", Color(0, 1, 0, 128.0f / 255), 20},
        {"<size=30>a</size>b", U"ab", white, 30},
        {"<size=50%>a", U"a", white, 10},
        {"<size=-5>a", U"a", white, 1},
        {"<size=100000>a", U"a", white, 500},
        {"<b>a</b>", U"<b>a</b>", white, 20},
        {"<color=red", U"<color=red", white, 20},
        {"<color=nosuch>a", U"<color=nosuch>a", white, 20},
        {"</color>a", U"a", white, 20},
        {"<link=\"x\">a</link>", U"<link=\"x\">a</link>", white, 20},
        {"\xFF"
         "a",
         U"\uFFFDa", white, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const TextLayout& layout = MakeLabel(c.text)->Layout();
        EXPECT_EQ(Codepoints(layout), c.shown);
        ASSERT_FALSE(layout.Glyphs().empty());
        // A glyph without a colour tag takes the colour passed in, so white is expected wherever
        // no tag set one.
        EXPECT_EQ(layout.Glyphs()[0].ColorIn(Color::White()), c.first);
        EXPECT_FLOAT_EQ(layout.Glyphs()[0].size, c.size);
    }

    const auto plain = MakeLabel("<color=red>a</color>");
    plain->SetRichText(false);
    EXPECT_EQ(Codepoints(plain->Layout()), U"<color=red>a</color>");
    const auto faded = MakeLabel("<color=red>a");
    faded->SetColor(Color(1, 1, 1, 0.5f));
    const auto& glyph = faded->Layout().Glyphs()[0];
    // The tag replaces the label's colour, but the alphas are combined: 1 x 0.5 = 0.5.
    EXPECT_EQ(glyph.ColorIn(faded->DrawColor()), Color(1, 0, 0, 0.5f)) << "the label's alpha fades tagged text too";
    const auto* before = &faded->Layout();
    faded->SetColor(Color(0, 0, 1, 0.25f));
    EXPECT_EQ(&faded->Layout(), before) << "a colour change lays nothing out again";
}

// The label is 400 x 100 in the middle of an 800 x 600 screen with y up, so it spans 200 to 600
// across and its top edge is at 300 + 50 = 350.
TEST_F(TextLabelTest, LinksAreFoundUnderScreenPoints)
{
    Screen::SetResolution(800, 600);
    const Ptr<Canvas> canvas = QuorvaneTest::Ui::MakeCanvas();
    const auto object = QuorvaneTest::Ui::MakeRect("Credits", canvas->GetSceneObject(), {0, 0}, {400, 100});
    const auto label = object->AddComponent<RichTextLabel>();
    label->SetFontSize(20);
    label->SetText("Mail <link=\"mailto:a@b.c\">us</link> or <link='site'>visit</link>");
    Canvas::UpdateLayouts();

    ASSERT_EQ(label->LinkCount(), 2);
    EXPECT_EQ(label->LinkId(0), "mailto:a@b.c");
    EXPECT_EQ(label->LinkId(1), "site");
    // An index past the last link gives an empty id instead of failing. Both kinds of quotes are
    // accepted around an id.
    EXPECT_EQ(label->LinkId(2), "");
    EXPECT_EQ(Codepoints(label->Layout()), U"Mail us or visit");

    // The label's top-left corner shows at (200, 350); glyphs run right from there on the first line.
    const float line = Font::Default().LineHeight() * 20;
    // Half a line below the top edge is the middle of the first line, and the 2 added to each x
    // puts the point inside the first letter rather than on its edge.
    const float y = 350 - line / 2;
    const float usAt = 200 + Width(U"Mail ", 20) + 2;
    const float visitAt = 200 + Width(U"Mail us or ", 20) + 2;
    EXPECT_EQ(label->FindIntersectingLink({usAt, y}, nullptr), 0);
    EXPECT_EQ(label->FindIntersectingLink({visitAt, y}, nullptr), 1);
    EXPECT_EQ(label->FindIntersectingLink({202, y}, nullptr), -1) << "'Mail' is no link";
    EXPECT_EQ(label->FindIntersectingLink({usAt, y - line}, nullptr), -1) << "below the line";
}

TEST_F(TextLabelTest, ALayoutIsKeptUntilTheLabelChanges)
{
    const auto label = MakeLabel("Score: 10");
    const TextLayout* first = &label->Layout();
    const auto* glyphs = first->Glyphs().data();
    EXPECT_EQ(&label->Layout(), first);
    EXPECT_EQ(label->Layout().Glyphs().data(), glyphs) << "no new layout while nothing changed";
    label->SetText("Score: 11");
    // Both texts have nine characters, so the glyph buffer has no need to grow and can keep its
    // address.
    EXPECT_EQ(label->Layout().Glyphs().data(), glyphs) << "the same storage laid out again";
    EXPECT_EQ(Codepoints(label->Layout()), U"Score: 11");

    label->SetAlignment(TextAnchor::MiddleCenter);
    label->GetRectNode()->SetSizeDelta({400, 100});
    const auto& centred = label->Layout();
    const float width = Width(U"Score: 11", 20);
    // Positions are measured from the node's pivot, here the centre. A centred line starts half
    // its width to the left, and the single line's top is half its height above.
    EXPECT_NEAR(centred.Glyphs()[0].position.x, -width / 2, 1e-3f);
    EXPECT_NEAR(centred.Lines()[0].top, Font::Default().LineHeight() * 20 / 2, 1e-3f);
}

// Without a font file every glyph advances by 0.55 and a line is 1.17 high, both times the font
// size: four letters at size 10 are 22 wide.
TEST_F(TextLabelTest, WithoutTheFontOneErrorAndAFallbackMetric)
{
    QuorvaneTest::TempDir empty;
    Font::SetSearchFolders({empty.Path()});
    const auto label = MakeLabel("abcd", 10);
    EXPECT_NEAR(label->PreferredSize().x, 4 * 0.55f * 10, 1e-4f);
    EXPECT_NEAR(MakeLabel("ab\ncd", 10)->PreferredSize().y, 2 * 1.17f * 10, 1e-4f);
    // Two labels were measured by now, but the missing file is reported only once.
    EXPECT_EQ(m_Log.Count("DejaVuSans.ttf"), 1);
    EXPECT_TRUE(Font::Default().IsFallback());
    // The search folders outlive the test, so without this the following tests would measure with
    // the fallback. The checks above are EXPECTs, which do not return early, so a failed one still
    // gets here.
    Font::ResetForTests();
}

} // namespace
