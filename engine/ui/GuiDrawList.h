#pragma once
// Engine::GuiDrawList: what one immediate-mode GUI pass drew, in drawing order, for the backend to draw over the
// scene and for tests to read. Every rectangle is in pixels from the top-left corner of the screen, y downward.
//
// Two kinds of command: a background (a look from GuiBackground, tinted by `color`) and a text run (one line of
// text, its box measured with Gui::LineWidth and Gui::LineHeight, in `color`, to be cut at `clip`). Colours are final:
// the GUI's colour, background and content colours are already applied.
//
// The list keeps its storage from pass to pass, so a GUI of the same size allocates nothing once warm.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/ui/GuiStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

QB_ENUM(GuiDrawKind, int, Background = 0, Text = 1)

struct GuiDrawCommand
{
    GuiDrawKind kind = GuiDrawKind::Background;
    // Background: the control's area (or its part: a check box, a slider thumb). Text: the line's box, x at the start
    // of the line, y at its top, the measured width and the line height.
    Rect rect;
    Color color;
    // Background only.
    GuiBackground background = GuiBackground::None;
    // Text only: the line (read it with GuiDrawList::Text), its size in pixels, and the area outside which its glyphs
    // are not drawn (the control's area less its padding).
    uint32_t textStart = 0;
    uint32_t textLength = 0;
    float fontSize = 0;
    Rect clip;
};

class GuiDrawList
{
public:
    const std::vector<GuiDrawCommand>& Commands() const { return m_Commands; }
    bool Empty() const { return m_Commands.empty(); }
    // The line of a text command (empty for a background). Valid until the list changes.
    std::string_view Text(const GuiDrawCommand& command) const;

    void Clear();
    void AddBackground(const Rect& rect, GuiBackground background, const Color& color);
    void AddText(const Rect& line, std::string_view text, float fontSize, const Color& color, const Rect& clip);

private:
    std::vector<GuiDrawCommand> m_Commands;
    // The lines of every text command, one after the other.
    std::string m_Text;
};

} // namespace Engine
