/*
 * Checks the steps that turn Arabic text from reading order into display order: joining letters
 * into positional forms, splitting vowel marks into two parallel layers, reversing lines, and
 * wrapping to a width or length. CheckCharPosition shapes without reordering,
 * TransformArabicString also reverses each line, and LoadLanguage gives loaded texts the same
 * treatment but drops their marks. Localization's state is shared between tests, so the fixture
 * resets it before and after each one.
 */
#include "framework/data/localization/Localization.h"

#include "engine/base/Text.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using QBTools::Localization;
using S = std::u16string;

// Letters by name, so the cases read as words.
constexpr char16_t HAMZA = u'\u0621', ALEF = u'\u0627', ALEF_MADDA = u'\u0622', BEH = u'\u0628', TEH = u'\u062A',
                   SEEN = u'\u0633', LAM = u'\u0644', HEH = u'\u0647', WAW = u'\u0648', FATHA = u'\u064E',
                   SHADDA = u'\u0651', NO_MARK = u'\u2302';

// Four hex digits, a blank and the terminator take six of the buffer's eight bytes, since a
// char16_t cannot exceed FFFF.
std::string Units(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
    {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

class ArabicShapingTest : public QuorvaneTest::TestEnvironment
{
protected:
    ArabicShapingTest() { Localization::ResetForTests(); }
    ~ArabicShapingTest() override { Localization::ResetForTests(); }
};

TEST_F(ArabicShapingTest, LettersTakeTheirPositionalForms)
{
    struct Case
    {
        const char* what;
        std::u16string text;   // reading order
        std::u16string shaped; // CheckCharPosition's letters, reading order
    };
    // BEH, TEH, HEH gives initial FE91, medial FE98 and final FEEA. A lone BEH keeps its base code
    // 0628, while a HAMZA after ALEF does change, to FE80. LAM followed by ALEF collapses into one
    // ligature unit, so the shaped text can be shorter than the input and indexes into the two no
    // longer match.
    const Case cases[] = {
        {"isolated letter", {BEH}, {BEH}},
        {"initial, medial, final, blank", {BEH, TEH, HEH, u' '}, {u'\uFE91', u'\uFE98', u'\uFEEA', u' '}},
        {"three medial-capable letters", {SEEN, SEEN, SEEN}, {u'\uFEB3', u'\uFEB4', u'\uFEB2'}},
        {"WAW joins only the previous letter", {BEH, WAW, BEH}, {u'\uFE91', u'\uFEEE', BEH}},
        {"LAM ALEF between blanks", {u' ', LAM, ALEF, u' '}, {u' ', u'\uFEFB', u' '}},
        {"LAM ALEF at the end after BEH stays isolated", {BEH, LAM, ALEF}, {u'\uFE91', u'\uFEFB'}},
        {"LAM ALEF between letters is final", {BEH, LAM, ALEF, BEH}, {u'\uFE91', u'\uFEFC', BEH}},
        {"LAM with ALEF MADDA", {LAM, ALEF_MADDA}, {u'\uFEF5'}},
        {"HAMZA after ALEF is isolated and stops the next join", {ALEF, HAMZA, BEH}, {ALEF, u'\uFE80', BEH}},
        {"HAMZA between joining letters", {BEH, HAMZA, BEH}, {u'\uFE91', HAMZA, u'\uFE90'}},
        {"Latin and digits pass through and end a group", u"ab \u0628\u0628 12", u"ab \uFE91\uFE90 12"},
        {"Latin between letters", u"\u0628x\u0628", u"\u0628x\u0628"},
        {"Arabic comma ends a group", u"\u0628\u060C\u0628", u"\u0628\u060C\u0628"},
        {"marks are skipped when joining", {BEH, FATHA, BEH}, {u'\uFE91', u'\uFE90'}},
        // A LAM whose ALEF comes after a mark: the mark stays with the ligature, the ALEF adds nothing.
        {"LAM mark ALEF", {LAM, FATHA, ALEF, BEH}, {u'\uFEFB', BEH}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto parts = Localization::CheckCharPosition(c.text);
        EXPECT_EQ(Units(parts[0]), Units(c.shaped));
        // parts[1] and parts[2] hold the marks; index i in them belongs to letter i of parts[0].
        EXPECT_EQ(parts[1].size(), parts[0].size()) << "one mark entry per letter";
        EXPECT_EQ(parts[2].size(), parts[0].size());
    }
}

TEST_F(ArabicShapingTest, VowelMarksGoToTwoLayers)
{
    // The first mark on a letter goes to parts[1] and a second one to parts[2]; NO_MARK fills the
    // places of letters without one.
    auto parts = Localization::CheckCharPosition(S{BEH, SHADDA, FATHA, BEH});
    EXPECT_EQ(Units(parts[0]), Units({u'\uFE91', u'\uFE90'}));
    EXPECT_EQ(Units(parts[1]), Units({SHADDA, NO_MARK}));
    EXPECT_EQ(Units(parts[2]), Units({FATHA, NO_MARK}));

    parts = Localization::CheckCharPosition(S{LAM, FATHA, ALEF});
    EXPECT_EQ(Units(parts[1]), Units({FATHA}));
    EXPECT_EQ(Units(parts[2]), Units({NO_MARK}));
}

TEST_F(ArabicShapingTest, DisplayOrderReversesEachLineAndKeepsLineOrder)
{
    auto parts = Localization::TransformArabicString(S{BEH, TEH, HEH, u' '}, false);
    EXPECT_EQ(Units(parts[0]), Units({u' ', u'\uFEEA', u'\uFE98', u'\uFE91'}));

    parts = Localization::TransformArabicString(u"\u0628\u0628 12\n\u062A\u062A", false);
    // Each line is shaped and reversed by itself, so "12" becomes "21" while the second line stays
    // second. The input has 8 units and no mark, hence the eight NO_MARK entries checked next.
    EXPECT_EQ(Units(parts[0]), Units(u"21 \uFE90\uFE91\n\uFE96\uFE97"));
    // Every unit that is no mark has an entry, the line break included, so a layer holds no line break.
    EXPECT_EQ(parts[1], std::u16string(8, NO_MARK));

    parts = Localization::TransformArabicString(u"Hello\nWorld", true);
    EXPECT_EQ(parts[0], u"Hello\nWorld");
    EXPECT_EQ(parts[1], u"");
    EXPECT_EQ(parts[2], u"");

    // A surrogate pair survives the reversal.
    EXPECT_EQ(Localization::ReverseStringCharacters(u"a\U0001F600b"), u"b\U0001F600a");
}

TEST_F(ArabicShapingTest, LoadedArabicTextsAreShaped)
{
    const QuorvaneTest::TempDir content;
    Engine::Application::SetContentPath(content.Path());
    // The table is loaded as English: shaping follows from the characters in a text, not from the
    // language name. The result is in display order, so the final HEH comes first, and the Latin
    // entry keeps its text.
    const std::string arabic = Engine::Text::Utf16ToUtf8(S{BEH, TEH, HEH, FATHA});
    content.Write("Resources/Localization/English.xml",
                  "<x><Text Id=\"Word\" Value=\"" + arabic + "\"/><Text Id=\"Latin\" Value=\"caf\xC3\xA9\"/></x>");
    ASSERT_TRUE(Localization::LoadLanguage("English"));
    EXPECT_EQ(Units(Engine::Text::Utf8ToUtf16(Localization::GetLocalizedText("Word"))),
              Units({u'\uFEEA', u'\uFE98', u'\uFE91'}))
        << "marks are dropped";
    EXPECT_EQ(Localization::GetLocalizedText("Latin"), "caf\xC3\xA9");
}

TEST_F(ArabicShapingTest, LatinRunsReverseOnlyUnderArabic)
{
    const std::u16string text = u"\u0628 (abc) [x] 123";
    EXPECT_EQ(Localization::ReverseLatinCharsInArabicString(text), text);
    // No Arabic table ships: English stands in, under the name Arabic.
    ASSERT_TRUE(Localization::LoadLanguage("Arabic"));
    EXPECT_EQ(Localization::ReverseLatinCharsInArabicString(text), u"\u0628 )cba( ]x[ 321");
    // Arabic-Indic digits are reversed too. In both checks each run keeps its place in the
    // sentence, and brackets change position without being mirrored.
    EXPECT_EQ(Localization::ReverseLatinCharsInArabicString(u"\u0628\u0661\u0662"), u"\u0628\u0662\u0661");
}

TEST_F(ArabicShapingTest, WrapsLinesByWidthOrLength)
{
    // Set first because the shares passed below are fractions of the screen width: 0.07 of 1000 is
    // 70, and the margin takes 30 of it.
    Engine::Screen::SetResolution(1000, 500);
    // Ten pixels a unit on a 1000-pixel screen: a share of 0.07 less the margin leaves 40 pixels, 0.33 leaves 300.
    const Localization::TextWidthDlg width = [](std::u16string_view s) { return 10.0f * static_cast<float>(s.size()); };
    EXPECT_THAT(Localization::FormatArabicString(u"aaaa bbbb ccc", width, 0.07f, 0),
                testing::ElementsAre(u"", u"aaaa ", u"bbbb ", u"ccc "))
        << "a first word too wide on its own closes an empty line";
    // Here 300 pixels hold thirty units, so it is the limit of 8 that breaks the lines: "aaa bbb "
    // with its closing blank already has eight. A line break in the input ends a line as well.
    EXPECT_THAT(Localization::FormatArabicString(u"aaa bbb ccc\nd", width, 0.33f, 8),
                testing::ElementsAre(u"aaa ", u"bbb ", u"ccc ", u"d "));
    // For Arabic the wrapped lines of one paragraph come out last word first, as suits text in
    // display order, while the paragraph after the line break still follows.
    EXPECT_THAT(Localization::FormatArabicString(u"\u0628\u0628 \u062A\u062A\nd", width, 0.33f, 4),
                testing::ElementsAre(u"\u062A\u062A ", u"\u0628\u0628 ", u"d "));
}

} // namespace
