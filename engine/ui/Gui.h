#pragma once
// Engine::Gui: the immediate-mode GUI of developer panels. Controls are drawn and answered in one call, in a
// behaviour's OnImmediateGui, which the render step (Player step 7) runs once per frame after the cameras; each call
// adds to the frame's draw list (DrawList()), which the backend draws over the scene.
//
// Rectangles are pixels from the top-left corner of the screen, y downward. Controls answer from this frame's input
// snapshot: the mouse (left button), or on a touch screen the first touch. A click is a press and a release inside
// the same control; the release may come frames later. A press on a text field gives it the keyboard focus (a press
// anywhere else takes it away), and the focused field takes the frame's typed text: characters are added, '\b' or the
// Backspace key removes the last one, line breaks and other control characters are dropped.
// A control is known by the order of its call among the pass's interactive controls (buttons, toggles, text fields,
// sliders), so a panel that draws the same controls every frame keeps its pressed button and its focused field.
//
// Text is measured with one fixed metric (LineWidth, LineHeight). Colours: backgrounds are tinted by Color() x
// BackgroundColor(), text by Color() x ContentColor() x the style's text colour; the three are white at the start of
// every pass and keep what a behaviour sets for the behaviours after it.
//
// Calling a control outside OnImmediateGui throws InvalidOperationException. Main thread only.

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/ui/GuiDrawList.h"
#include "engine/ui/GuiSkin.h"
#include "engine/ui/GuiStyle.h"

#include <string>
#include <string_view>

namespace Engine
{

class Gui
{
public:
    static constexpr float c_DefaultFontSize = 14;

    // ---- colours and skin ----
    static const Engine::Color& Color();
    static void SetColor(const Engine::Color& color);
    static const Engine::Color& BackgroundColor();
    static void SetBackgroundColor(const Engine::Color& color);
    static const Engine::Color& ContentColor();
    static void SetContentColor(const Engine::Color& color);
    // The styles of the controls without a style argument; GuiSkin::Default() unless set. Kept across passes.
    static const GuiSkin& Skin();
    static void SetSkin(const GuiSkin& skin);

    // ---- controls (inside OnImmediateGui only) ----
    // A text, with no background in the default skin.
    static void Label(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text, const GuiStyle& style);
    // A text on a box.
    static void Box(const Rect& position, std::string_view text);
    static void Box(const Rect& position, std::string_view text, const GuiStyle& style);
    // True in the frame a click on it ends.
    static bool Button(const Rect& position, std::string_view text);
    static bool Button(const Rect& position, std::string_view text, const GuiStyle& style);
    // The text after this frame's editing (unchanged unless the field has the focus).
    static std::string TextField(const Rect& position, std::string_view text);
    static std::string TextField(const Rect& position, std::string_view text, const GuiStyle& style);
    // A horizontal slider from `leftValue` (at the left end) to `rightValue`; while the pointer holds it, the value
    // under the pointer. Returns the value, kept between the two ends (a NaN value reads as `leftValue`).
    static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue);
    // A check box and its text; a click flips the value. Returns the new value.
    static bool Toggle(const Rect& position, bool value, std::string_view text);
    static bool Toggle(const Rect& position, bool value, std::string_view text, const GuiStyle& style);

    // ---- text metrics (anywhere) ----
    // The font size of a style in pixels (its own, or c_DefaultFontSize).
    static float FontSize(const GuiStyle& style);
    // The width of one line of text and the distance between two lines, in pixels.
    static float LineWidth(std::string_view line, float fontSize);
    static float LineHeight(float fontSize);

    // ---- the frame ----
    // True while the render step runs the GUI pass.
    static bool InPass();
    // The last pass's commands; valid until the next pass.
    static const GuiDrawList& DrawList();
    // The control the pointer pressed and still holds, and the text field with the keyboard focus; 0 for none.
    static int HotControl();
    static int KeyboardControl();
    // The player's side, at the render step: the pass over every running behaviour's OnImmediateGui.
    static void RunPass();

    static void ResetForTests();
};

} // namespace Engine
