/*
 * Builds the default look by filling in a fresh GuiSkin, one style after another. States that get
 * no background here keep GuiBackground::None, and sizes left alone keep the defaults of their
 * declarations.
 */
#include "engine/ui/GuiSkin.h"

namespace Engine
{

GuiSkin GuiSkin::Default()
{
    GuiSkin skin;

    skin.label.wordWrap = true;
    // Padding is in the order left, right, top, bottom: here 1 pixel above the text and 2 on the
    // other sides.
    skin.label.padding = {2, 2, 1, 2};

    skin.box.normal.background = GuiBackground::Box;
    skin.box.alignment = TextAnchor::UpperCenter;
    skin.box.padding = {4, 4, 4, 4};

    skin.button.normal.background = GuiBackground::Button;
    skin.button.hover.background = GuiBackground::ButtonHover;
    skin.button.active.background = GuiBackground::ButtonPressed;
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.button.padding = {6, 6, 3, 3};

    skin.textField.normal.background = GuiBackground::TextField;
    skin.textField.hover.background = GuiBackground::TextField;
    skin.textField.focused.background = GuiBackground::TextFieldFocused;
    skin.textField.alignment = TextAnchor::MiddleLeft;
    skin.textField.padding = {3, 3, 3, 3};

    // The check box sits in the left padding.
    skin.toggle.normal.background = GuiBackground::ToggleOff;
    skin.toggle.onNormal.background = GuiBackground::ToggleOn;
    skin.toggle.alignment = TextAnchor::MiddleLeft;
    // With the default box of 14 pixels the text starts 18 pixels in, which leaves a gap of 4.
    skin.toggle.padding = {skin.toggleBoxSize + 4, 0, 1, 2};

    skin.horizontalSlider.normal.background = GuiBackground::SliderTrack;
    skin.horizontalSliderThumb.normal.background = GuiBackground::SliderThumb;
    skin.horizontalSliderThumb.active.background = GuiBackground::ButtonPressed;
    return skin;
}

} // namespace Engine
