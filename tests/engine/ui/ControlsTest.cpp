/*
 * Drives a toggle and an input field through simulated taps and typed text, and checks their
 * state, their visuals and the events they raise. The fixture sets up the event system and one
 * canvas that the controls hang under. Input given to the backend takes effect when a frame runs,
 * so the tests run frames before they look at a result.
 */
#include "engine/ui/InputField.h"

#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlainTextLabel.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"
#include "tests/support/UiPointer.h"

#include <gtest/gtest.h>

using namespace Engine;
using QuorvaneTest::Ui::MakeImage;

namespace
{

class ControlsTest : public QuorvaneTest::PlayerTest
{
protected:
    ControlsTest()
    {
        Screen::SetResolution(800, 600);
        QuorvaneTest::Ui::MakeEventSystem();
        m_Canvas = QuorvaneTest::Ui::MakeCanvas()->GetSceneObject();
    }
    void Tap(const Vector2& at) { QuorvaneTest::Tap(*m_Player, at); }

    Ptr<SceneObject> m_Canvas;
};

TEST_F(ControlsTest, AToggleFlipsOnATapAndShowsItsCheckMark)
{
    const auto box = MakeImage("Sound", m_Canvas, {0, 0}, {100, 100});
    auto toggle = box->GetSceneObject()->AddComponent<Toggle>();
    const auto check = MakeImage("Check", box->GetSceneObject(), {0, 0}, {50, 50});
    // The check mark covers the middle of the box, where the taps land. Taking no hits, it leaves
    // them to the toggle.
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    std::vector<bool> changes;
    toggle->OnValueChanged().Add([&](bool on) { changes.push_back(on); });

    EXPECT_FLOAT_EQ(check->AlphaMultiplier(), 1.0f);
    Tap({400, 300});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FLOAT_EQ(check->DrawColor().a, 0.0f);
    Tap({400, 300});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    // The silent setter makes the toggle off, so the call after it asks for the value already
    // held. Neither may add to the two recorded changes.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes.size(), 2u) << "no change, no event";
}

TEST_F(ControlsTest, AnInputFieldTakesTypedTextWhileFocused)
{
    const auto frame = MakeImage("Name", m_Canvas, {0, 0}, {300, 60});
    auto field = frame->GetSceneObject()->AddComponent<InputField>();
    const auto text = RectNode::CreateObject("Text", frame->GetSceneObject());
    auto label = text->AddComponent<PlainTextLabel>();
    field->SetTextComponent(label);
    const auto hint = MakeImage("Placeholder", frame->GetSceneObject(), {0, 0}, {300, 60});
    hint->SetRaycastTarget(false);
    field->SetPlaceholder(hint);
    field->SetCharacterLimit(6);
    std::vector<std::string> ends;
    field->OnEndEdit().Add([&](const std::string& t) { ends.push_back(t); });

    Backend().TypeText("ignored");
    RunFrames(1);
    EXPECT_EQ(field->Text(), "") << "typing reaches a focused field only";
    Tap({400, 300});
    ASSERT_TRUE(field->IsFocused());
    // The accent is two bytes in UTF-8, so the six characters kept, the last being a space, are
    // seven bytes. A hex escape runs on through hex digits; here the letter l ends it.
    Backend().TypeText("h\xC3\xA9llo world");
    RunFrames(1);
    EXPECT_EQ(field->Text(), "h\xC3\xA9llo ") << "six characters, the accent counting one";
    EXPECT_EQ(label->Text(), field->Text());
    EXPECT_FALSE(hint->Enabled());
    // The key removes the space and the typed '\b' below removes the o: two routes to the same
    // deletion.
    Backend().TapKey(KeyCode::Backspace);
    RunFrames(1);
    Backend().TypeText("\b");
    RunFrames(1);
    EXPECT_EQ(field->Text(), "h\xC3\xA9ll");
    // The line break ends the edit and is not stored in the text.
    Backend().TypeText("!\n");
    RunFrames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"h\xC3\xA9ll!"}));

    // Escape ends the edit with the text it began with; a tap elsewhere ends it as it is.
    Tap({400, 300});
    Backend().TypeText("xyz");
    Backend().TapKey(KeyCode::Escape);
    RunFrames(1);
    EXPECT_EQ(field->Text(), "h\xC3\xA9ll!");
    Tap({400, 300});
    Backend().TypeText("?");
    RunFrames(1);
    // The frame spans x 250 to 550 and y 270 to 330, so this tap misses it.
    Tap({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"h\xC3\xA9ll!", "h\xC3\xA9ll!", "h\xC3\xA9ll!?"}));
    field->SetText("");
    EXPECT_TRUE(hint->Enabled());
}

} // namespace
