/*
 * Checks how a sizer fits a panel to the preferred size of the text label inside it, with padding
 * and limits. The fixture builds a panel of 300 by 10 units with the label as its child, and hands
 * the label to the sizer on the panel. A test then changes settings, text or size and either
 * refreshes directly or runs a frame, which picks up the change. Wrapped sizes are taken from the
 * label's own PreferredSize, so they do not depend on glyph widths.
 */
#include "framework/data/localization/TextSizer.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RichTextLabel.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Engine;
using QBTools::UI::TextSizer;

namespace
{

class TextSizerTest : public QuorvaneTest::PlayerTest
{
protected:
    TextSizerTest()
    {
        const auto panel = RectNode::CreateObject("Background");
        m_Panel = RectNode::Of(panel);
        m_Panel->SetSizeDelta({300, 10});
        m_Sizer = panel->AddComponent<TextSizer>();
        const auto text = RectNode::CreateObject("ClueText", panel);
        m_LabelRect = RectNode::Of(text);
        m_Label = text->AddComponent<RichTextLabel>();
        // One line of this size is 40 units high.
        m_Label->SetFontSize(40.0f / Font::Default().LineHeight());
        m_Label->SetText("A short clue");
        m_Sizer->SetText(m_Label);
    }

    Ptr<RectNode> m_Panel;
    Ptr<RectNode> m_LabelRect;
    Ptr<TextSizer> m_Sizer;
    Ptr<RichTextLabel> m_Label;
};

TEST_F(TextSizerTest, AVerticalSizerAddsItsPaddingToThePreferredHeight)
{
    m_Sizer->ControlAxes = TextSizer::Mode::Vertical;
    // One line of 40 plus 20 of padding makes the 60 expected after the refresh.
    m_Sizer->Padding = Vector2(0, 20);
    ASSERT_NEAR(m_Label->PreferredSize(300).y, 40.0f, 1e-3f);
    m_Sizer->Refresh(true);
    EXPECT_NEAR(m_Panel->Size().y, 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_Panel->Size().x, 300.0f) << "the width is kept";
    EXPECT_NEAR(m_LabelRect->Size().y, 60.0f, 1e-3f) << "the label's rectangle follows";

    m_Label->SetText("A clue long enough to need a second line at this width, surely");
    // Refresh is not called here: the frame alone has to notice the new text.
    RunFrames(1);
    const float wrapped = m_Label->PreferredSize(300).y;
    ASSERT_GE(wrapped, 80.0f - 1e-3f) << "more than one line";
    EXPECT_NEAR(m_Panel->Size().y, wrapped + 20, 1e-3f) << "resized at the next frame";
    EXPECT_EQ(m_Sizer->LastText(), m_Label->Text());
}

TEST_F(TextSizerTest, BothAxesAreClampedToTheLimits)
{
    // ControlAxes keeps its initial value, under which both axes are fitted.
    m_Sizer->Padding = Vector2(10, 10);
    // The 40-unit line lies below this minimum, so the height becomes 100 + 10 = 110: the limit
    // applies before the padding.
    m_Sizer->MinSize = Vector2(0, 100);
    m_Sizer->ResizeTextObject = false;
    m_Sizer->Refresh(true);
    EXPECT_NEAR(m_Panel->Size().x, m_Label->PreferredSize(1000).x + 10, 1e-3f);
    EXPECT_NEAR(m_Panel->Size().y, 110.0f, 1e-3f) << "the minimum height, then the padding";
    EXPECT_FLOAT_EQ(m_LabelRect->Size().x, 100.0f) << "the label keeps its own rectangle";

    m_Sizer->MaxSize = Vector2(50, Mathf::Infinity);
    m_Sizer->Refresh(false);
    RunFrames(1);
    const float narrow = m_Label->PreferredSize(50).x;
    ASSERT_LE(narrow, 50.0f);
    EXPECT_NEAR(m_Panel->Size().x, narrow + 10, 1e-3f) << "wrapped at the maximum width";

    // A size changed from outside is fitted again at the next frame; an unchanged one is left alone.
    m_Panel->SetSizeDelta({5, 5});
    RunFrames(1);
    EXPECT_NEAR(m_Panel->Size().x, narrow + 10, 1e-3f);
    // A frame passes in the new mode first, so the size set after it is not one that the old mode
    // still had to fit.
    m_Sizer->ControlAxes = TextSizer::Mode::None;
    RunFrames(1);
    m_Panel->SetSizeDelta({5, 5});
    RunFrames(1);
    EXPECT_EQ(m_Panel->Size(), Vector2(5, 5)) << "no axis controlled";
}

} // namespace
