#pragma once
// GUIHelper: developer panels laid out on a grid. It keeps a current grid (columns x rows over a relative area of the
// screen, with a gap between and around the cells) and draws immediate-mode controls in its cells: the forms with one
// index draw in column 1, row `idx`; the forms with (i, j) in column i, row j. A cell outside the grid logs the
// grid's "Error" line and the control is drawn with no size (see ScreenDevice::CreateRect).
//
// Drawing calls belong in OnImmediateGui (Engine::Gui). The grid is process-wide. Main thread only.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"

#include <string>
#include <string_view>

namespace QBTools
{

class GUIHelper
{
public:
    // Grid choices, columns x rows.
    QB_NESTED_ENUM(EItemCount, int, W03_H05 = 0, W05_H24 = 1, W06_H15 = 2, W06_H24 = 3, W07_H12 = 4, W07_H24 = 5,
                   W15_H12 = 6, W15_H24 = 7)

    // ---- the grid ----
    // Columns, rows ((3, 5) unless set).
    static const Engine::Vector2& ItemCount();
    static void SetItemCount(const Engine::Vector2& count);
    // Remembers the current choice as the previous one, then takes the new one; an unknown choice logs an "Error"
    // line and leaves the grid as it was (the remembered choices have changed all the same).
    static void SetItemCount(EItemCount itemCount);
    // SetItemCount of the previous choice.
    static void RevertItemCount();
    // The grid's area (top-left corner and size, relative to the screen; the whole screen unless set) and the gap
    // between and around the cells (0.0035 of the screen unless set).
    static const Engine::Vector2& AreaOffset();
    static void SetAreaOffset(const Engine::Vector2& offset);
    static const Engine::Vector2& AreaSize();
    static void SetAreaSize(const Engine::Vector2& size);
    static const Engine::Vector2& SpaceBetweenButtons();
    static void SetSpaceBetweenButtons(const Engine::Vector2& gap);
    // The pixel rectangle of cell (i, j), scaled by `cellScale` from its top-left corner.
    static Engine::Rect CellRect(int i, int j, const Engine::Vector2& cellScale = Engine::Vector2(1, 1));

    // ---- controls ----
    // The edited text.
    static std::string TextField(int idx, std::string_view text);
    static std::string TextField(int i, int j, std::string_view text);
    // A field showing the value; text that parses as a number gives that number, anything else (or a number out of
    // range) the old value.
    static float FloatField(int i, int j, float value);
    static int IntField(int i, int j, int value);
    // A horizontal slider; the new value is stored and returned (the integer form cuts toward zero).
    static float Slider(int i, int j, float& value, float leftValue, float rightValue);
    static int Slider(int i, int j, int& value, int leftValue, int rightValue);
    // True when clicked; the background is `background` for this button only. `id` is not used.
    static bool Button(int idx, std::string_view text, std::string_view id = {},
                       const Engine::Color& background = Engine::Color::White());
    static bool Button(int i, int j, std::string_view text, std::string_view id = {},
                       const Engine::Color& background = Engine::Color::White());
    static bool Button(const Engine::Rect& rect, std::string_view text);
    // A button whose caption is the localized text of `textId`.
    static bool TranslatedButton(int idx, std::string_view textId);
    static bool TranslatedButton(int i, int j, std::string_view textId);
    static bool TranslatedButton(const Engine::Rect& rect, std::string_view textId);
    static void TranslatedLabel(int idx, std::string_view textId);
    static void Label(int idx, std::string_view text);
    static void Label(int i, int j, std::string_view text);
    // A boxed text; with a colour, the skin's box with the pressed-button background in that colour.
    static void Box(int idx, std::string_view text);
    static void Box(int i, int j, std::string_view text);
    static void Box(int idx, std::string_view text, const Engine::Color& background);
    static void Box(int i, int j, std::string_view text, const Engine::Color& background);
    // A toggle; the new state is stored in `value`. True when it changed.
    static bool Toggle(int i, int j, std::string_view text, bool& value,
                       const Engine::Vector2& cellScale = Engine::Vector2(1, 1));

    static void ResetForTests();
};

} // namespace QBTools
