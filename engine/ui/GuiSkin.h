#pragma once
// Engine::GuiSkin: the styles of every immediate-mode control. Default() is the engine's look: plain labels, grey
// buttons and boxes, dark text fields, a check box before a toggle's text.

#include "engine/ui/GuiStyle.h"

namespace Engine
{

struct GuiSkin
{
    GuiStyle label;
    GuiStyle box;
    GuiStyle button;
    GuiStyle textField;
    GuiStyle toggle;
    GuiStyle horizontalSlider;
    GuiStyle horizontalSliderThumb;
    // Side of a toggle's check box and width of a slider's thumb, in pixels.
    float toggleBoxSize = 14;
    float sliderThumbWidth = 12;

    static GuiSkin Default();

    friend bool operator==(const GuiSkin&, const GuiSkin&) = default;
};

} // namespace Engine
