/*
 * Maps column and row numbers to pixel rectangles and draws immediate-mode controls in them. One
 * process-wide state holds the grid, its area and its gaps; the cell-based controls read it
 * through CellRect at the moment of drawing, so a grid change affects only later calls.
 * Single-index forms forward to the two-index forms with column 1, and translated forms look up
 * their text before forwarding. Edited values go back to the caller, since nothing about a control
 * is kept here.
 */
#include "framework/input/GUIHelper.h"

#include "engine/base/Number.h"
#include "engine/ui/Gui.h"
#include "framework/core/QBLog.h"
#include "framework/data/localization/Localization.h"
#include "framework/input/ScreenDevice.h"

#include <array>
#include <cmath>

namespace QBTools
{

namespace
{

struct State
{
    // The two choices and the size below must agree: W03_H05 stands for (3, 5).
    GUIHelper::EItemCount itemCount = GUIHelper::EItemCount::W03_H05;
    GUIHelper::EItemCount previousItemCount = GUIHelper::EItemCount::W03_H05;
    Engine::Vector2 guiItemCount = Engine::Vector2(3, 5);
    Engine::Vector2 guiAreaOffset = Engine::Vector2(0, 0);
    Engine::Vector2 guiAreaSize = Engine::Vector2(1, 1);
    Engine::Vector2 guiSpaceBetweenButtons = Engine::Vector2(0.0035f, 0.0035f);
};

State& Get()
{
    // Built on first use, so the grid is ready even for a call made during static initialisation
    // elsewhere.
    static State state;
    return state;
}

// Columns x rows of each EItemCount member, in member order.
constexpr std::array<Engine::Vector2, 8> c_Grids = {
    Engine::Vector2(3, 5),  Engine::Vector2(5, 24), Engine::Vector2(6, 15),  Engine::Vector2(6, 24),
    Engine::Vector2(7, 12), Engine::Vector2(7, 24), Engine::Vector2(15, 12), Engine::Vector2(15, 24)};

// Draws a button with a background colour for it alone.
bool ColouredButton(const Engine::Rect& rect, std::string_view text, const Engine::Color& background)
{
    Engine::Gui::SetBackgroundColor(background);
    const bool clicked = Engine::Gui::Button(rect, text);
    // The colour goes back to white, not to whatever was set before the call.
    Engine::Gui::SetBackgroundColor(Engine::Color::White());
    return clicked;
}

void ColouredBox(const Engine::Rect& rect, std::string_view text, const Engine::Color& background)
{
    Engine::GuiStyle style = Engine::Gui::Skin().box;
    // Borrows the button's pressed background for the box, while the rest of the style comes from
    // the skin's box.
    style.normal.background = Engine::Gui::Skin().button.active.background;
    Engine::Gui::SetBackgroundColor(background);
    Engine::Gui::Box(rect, text, style);
    Engine::Gui::SetBackgroundColor(Engine::Color::White());
}

} // namespace

// ---- the grid ----

const Engine::Vector2& GUIHelper::ItemCount()
{
    // Refers to the live state, so a reference that is kept shows later changes; copy it to
    // remember a size.
    return Get().guiItemCount;
}
void GUIHelper::SetItemCount(const Engine::Vector2& count)
{
    // The remembered choices stay untouched, so a later RevertItemCount returns to the previous
    // named choice, not to the size replaced here.
    Get().guiItemCount = count;
}

void GUIHelper::SetItemCount(EItemCount itemCount)
{
    State& s = Get();
    // Must precede the next assignment, or the old choice would be lost.
    s.previousItemCount = s.itemCount;
    s.itemCount = itemCount;
    const int index = static_cast<int>(itemCount);
    // The negative test comes first because a negative index cast to size_t would become a huge
    // number.
    if (index < 0 || static_cast<size_t>(index) >= c_Grids.size())
    {
        QBLog::LogRed("Error", "SetItemCount - Unhandled parameter " + Engine::EnumName(itemCount));
        return;
    }
    s.guiItemCount = c_Grids[static_cast<size_t>(index)];
}

void GUIHelper::RevertItemCount()
{
    // Passed by value, so the call can overwrite the stored previous choice while using it. The
    // two choices swap: after W03_H05 then W05_H24, one revert gives W03_H05 and a second gives
    // W05_H24 again.
    SetItemCount(Get().previousItemCount);
}

const Engine::Vector2& GUIHelper::AreaOffset()
{
    return Get().guiAreaOffset;
}
void GUIHelper::SetAreaOffset(const Engine::Vector2& offset)
{
    Get().guiAreaOffset = offset;
}
const Engine::Vector2& GUIHelper::AreaSize()
{
    return Get().guiAreaSize;
}
void GUIHelper::SetAreaSize(const Engine::Vector2& size)
{
    Get().guiAreaSize = size;
}
const Engine::Vector2& GUIHelper::SpaceBetweenButtons()
{
    return Get().guiSpaceBetweenButtons;
}
void GUIHelper::SetSpaceBetweenButtons(const Engine::Vector2& gap)
{
    Get().guiSpaceBetweenButtons = gap;
}

Engine::Rect GUIHelper::CellRect(int i, int j, const Engine::Vector2& cellScale)
{
    const State& s = Get();
    // All settings are read afresh here, so the cell-based controls share one layout rule.
    return ImmediateGui::ScreenDevice::CreateRect(Engine::Vector2(static_cast<float>(i), static_cast<float>(j)),
                                                  s.guiItemCount, s.guiAreaOffset, s.guiAreaSize,
                                                  s.guiSpaceBetweenButtons, cellScale);
}

// ---- controls ----

std::string GUIHelper::TextField(int idx, std::string_view text)
{
    return TextField(1, idx, text);
}

std::string GUIHelper::TextField(int i, int j, std::string_view text)
{
    return Engine::Gui::TextField(CellRect(i, j), text);
}

float GUIHelper::FloatField(int i, int j, float value)
{
    // The field is refilled from the number on each call, so text that does not parse is not kept
    // for the next draw.
    const std::string text = Engine::Gui::TextField(CellRect(i, j), Engine::Number::ToString(value));
    float parsed = 0;
    // An overflowing text parses as an infinity: the old value stays.
    if (Engine::Number::TryParse(text, parsed) && std::isfinite(parsed)) return parsed;
    return value;
}

int GUIHelper::IntField(int i, int j, int value)
{
    const std::string text = Engine::Gui::TextField(CellRect(i, j), Engine::Number::ToString(int32_t{value}));
    int32_t parsed = 0;
    // Text that fails to parse leaves the caller's value unchanged.
    return Engine::Number::TryParse(text, parsed) ? parsed : value;
}

float GUIHelper::Slider(int i, int j, float& value, float leftValue, float rightValue)
{
    value = Engine::Gui::HorizontalSlider(CellRect(i, j), value, leftValue, rightValue);
    return value;
}

int GUIHelper::Slider(int i, int j, int& value, int leftValue, int rightValue)
{
    // The value passes through float even when the slider is not touched, so integers are exact
    // only up to 16777216 in size.
    const float slid = Engine::Gui::HorizontalSlider(CellRect(i, j), static_cast<float>(value),
                                                     static_cast<float>(leftValue), static_cast<float>(rightValue));
    // Cutting toward zero means 3.9 gives 3, so the right-hand value of a 0 to 4 slider is reached
    // only at its very end.
    value = Engine::Number::ToInt32(slid);
    return value;
}

bool GUIHelper::Button(int idx, std::string_view text, std::string_view id, const Engine::Color& background)
{
    return Button(1, idx, text, id, background);
}

bool GUIHelper::Button(int i, int j, std::string_view text, std::string_view id, const Engine::Color& background)
{
    (void)id;
    return ColouredButton(CellRect(i, j), text, background);
}

bool GUIHelper::Button(const Engine::Rect& rect, std::string_view text)
{
    // Unlike the cell forms, this one neither sets nor resets the background colour.
    return Engine::Gui::Button(rect, text);
}

bool GUIHelper::TranslatedButton(int idx, std::string_view textId)
{
    // Goes through the cell form with its default white background; the rectangle form below
    // leaves the colour alone.
    return Button(idx, Localization::GetLocalizedText(textId));
}

bool GUIHelper::TranslatedButton(int i, int j, std::string_view textId)
{
    return Button(i, j, Localization::GetLocalizedText(textId));
}

bool GUIHelper::TranslatedButton(const Engine::Rect& rect, std::string_view textId)
{
    return Button(rect, Localization::GetLocalizedText(textId));
}

void GUIHelper::TranslatedLabel(int idx, std::string_view textId)
{
    Label(idx, Localization::GetLocalizedText(textId));
}

void GUIHelper::Label(int idx, std::string_view text)
{
    Label(1, idx, text);
}

void GUIHelper::Label(int i, int j, std::string_view text)
{
    Engine::Gui::Label(CellRect(i, j), text);
}

void GUIHelper::Box(int idx, std::string_view text)
{
    Box(1, idx, text);
}

void GUIHelper::Box(int i, int j, std::string_view text)
{
    // Uses whatever background colour is current, whereas the form with a colour sets its own and
    // then resets to white.
    Engine::Gui::Box(CellRect(i, j), text);
}

void GUIHelper::Box(int idx, std::string_view text, const Engine::Color& background)
{
    Box(1, idx, text, background);
}

void GUIHelper::Box(int i, int j, std::string_view text, const Engine::Color& background)
{
    ColouredBox(CellRect(i, j), text, background);
}

bool GUIHelper::Toggle(int i, int j, std::string_view text, bool& value, const Engine::Vector2& cellScale)
{
    const bool toggled = Engine::Gui::Toggle(CellRect(i, j, cellScale), value, text);
    // Compared before the new state is stored, as afterwards the two would be equal. A click on a
    // set toggle stores false and returns true.
    const bool changed = toggled != value;
    value = toggled;
    return changed;
}

void GUIHelper::ResetForTests()
{
    // Assigned in place, so references handed out earlier stay valid and show the defaults.
    Get() = State{};
}

} // namespace QBTools
