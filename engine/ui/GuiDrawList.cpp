/*
 * Records backgrounds and lines of text as commands in call order. The characters of all lines
 * share one string, and a text command keeps an offset and length into it, which stay right when
 * the string grows and moves.
 */
#include "engine/ui/GuiDrawList.h"

namespace Engine
{

std::string_view GuiDrawList::Text(const GuiDrawCommand& command) const
{
    // substr throws for a start past the end, so such a command gives an empty view.
    if (command.kind != GuiDrawKind::Text || command.textStart > m_Text.size()) return {};
    return std::string_view(m_Text).substr(command.textStart, command.textLength);
}

void GuiDrawList::Clear()
{
    m_Commands.clear();
    m_Text.clear();
}

void GuiDrawList::AddBackground(const Rect& rect, GuiBackground background, const Color& color)
{
    if (background == GuiBackground::None) return;
    GuiDrawCommand& command = m_Commands.emplace_back();
    command.kind = GuiDrawKind::Background;
    command.rect = rect;
    command.color = color;
    command.background = background;
}

void GuiDrawList::AddText(const Rect& line, std::string_view text, float fontSize, const Color& color, const Rect& clip)
{
    if (text.empty()) return;
    GuiDrawCommand& command = m_Commands.emplace_back();
    command.kind = GuiDrawKind::Text;
    command.rect = line;
    command.color = color;
    // The offset is the string's size before the append below.
    command.textStart = static_cast<uint32_t>(m_Text.size());
    command.textLength = static_cast<uint32_t>(text.size());
    command.fontSize = fontSize;
    command.clip = clip;
    m_Text.append(text);
}

} // namespace Engine
