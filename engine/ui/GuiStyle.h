#pragma once
// Engine::GuiStyle: how one kind of immediate-mode control looks: a background and a text colour per state, the text
// alignment, size, wrapping and the padding between the control's edges and its text. Copy a skin's style and change
// the copy to draw one control differently.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/ui/TextAnchor.h"

namespace Engine
{

// The looks a renderer knows for a control's background (each drawn tinted by the background colour); None draws
// nothing.
QB_ENUM(GuiBackground, int, None = 0, Box = 1, Button = 2, ButtonHover = 3, ButtonPressed = 4, TextField = 5,
        TextFieldFocused = 6, SliderTrack = 7, SliderThumb = 8, ToggleOff = 9, ToggleOn = 10)

// A control's look in one state.
struct GuiStyleState
{
    GuiBackground background = GuiBackground::None;
    Color textColor = Color(0.9f, 0.9f, 0.9f, 1.0f);

    friend bool operator==(const GuiStyleState&, const GuiStyleState&) = default;
};

struct GuiStyle
{
    // Pixels between the control's edges and its text.
    struct Padding
    {
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;

        friend bool operator==(const Padding&, const Padding&) = default;
    };

    // Idle; under the pointer; pressed (the pointer went down on it and is still held); holding the keyboard focus.
    GuiStyleState normal;
    GuiStyleState hover;
    GuiStyleState active;
    GuiStyleState focused;
    // A toggle that is on.
    GuiStyleState onNormal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Pixels; 0 takes Gui::c_DefaultFontSize.
    float fontSize = 0;
    // Long lines break at spaces to fit the width (a word longer than the width stays whole).
    bool wordWrap = false;
    Padding padding;

    friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

} // namespace Engine
