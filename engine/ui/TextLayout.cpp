/*
 * Turns a UTF-8 string into glyphs and lines placed in a rectangle, in three passes run by Build.
 * Parse strips the tags and gives each character its size, colour and link from the tag stacks.
 * BreakLines gives the characters pen positions counted from their line's start and closes lines
 * through EndLine. Place then aligns the lines and moves everything into the rectangle's space.
 * Each pass reads what the one before left in the member lists, so their order is fixed, and
 * LinkAt is meaningful only after the last.
 */
#include "engine/ui/TextLayout.h"

#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "engine/ui/Font.h"

#include <array>
#include <cmath>
#include <optional>

namespace Engine
{

namespace
{
// A '<' further than this from its '>' is text: no tag is that long, and the search stays linear.
constexpr size_t c_MaxTagLength = 256;

// The colour is packed as 0xRRGGBBAA, the order FromRgba unpacks.
struct NamedColor
{
    std::string_view name;
    uint32_t rgba;
};

constexpr std::array<NamedColor, 24> c_Names{{
    {"aqua", 0x00FFFFFF},    {"black", 0x000000FF},    {"blue", 0x0000FFFF},      {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},    {"darkblue", 0x0000A0FF}, {"fuchsia", 0xFF00FFFF},   {"green", 0x008000FF},
    {"grey", 0x808080FF},    {"gray", 0x808080FF},     {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
    {"magenta", 0xFF00FFFF}, {"maroon", 0x800000FF},   {"navy", 0x000080FF},      {"olive", 0x808000FF},
    {"orange", 0xFFA500FF},  {"purple", 0x800080FF},   {"red", 0xFF0000FF},       {"silver", 0xC0C0C0FF},
    {"teal", 0x008080FF},    {"white", 0xFFFFFFFF},    {"yellow", 0xFFFF00FF},    {"transparent", 0x00000000},
}};

// Red is the top byte and alpha the lowest: 0xFFA500FF gives (1, 165/255, 0, 1).
Color FromRgba(uint32_t v)
{
    return Color(static_cast<float>((v >> 24) & 0xFF) / 255.0f, static_cast<float>((v >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An empty result makes ParseTag refuse the tag, which then shows as text.
std::optional<Color> ParseColor(std::string_view value)
{
    if (!value.empty() && value[0] == '#')
    {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (const char c : hex)
        {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        // Six digits carry no alpha, so full opacity is appended: FF8000 becomes 0xFF8000FF.
        if (hex.size() == 6) v = (v << 8) | 0xFF;
        return FromRgba(v);
    }
    for (const auto& named : c_Names)
        if (Text::EqualsIgnoreCase(named.name, value)) return FromRgba(named.rgba);
    return std::nullopt;
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s)
{
    // The length test keeps a lone quote character from counting as both its own opening and
    // closing quote.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

float ClampSize(float size)
{
    return Mathf::Clamp(size, TextLayout::c_MinFontSize, TextLayout::c_MaxFontSize);
}

float BaseSize(const TextLayoutSettings& settings)
{
    // Clamping cannot turn NaN into a usable size, so a size that is not finite falls back to the
    // default of 14.
    return std::isfinite(settings.fontSize) ? ClampSize(settings.fontSize) : 14.0f;
}

bool IsBreakingSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}
} // namespace

// Applies one tag, given without its angle brackets. Each path that returns false does so before
// touching a stack or the link list, so Parse can show the refused tag as plain text with no state
// to undo.
bool TextLayout::ParseTag(std::string_view tag, const TextLayoutSettings& settings)
{
    tag = TrimView(tag);
    const size_t equals = tag.find('=');
    const std::string_view name = TrimView(tag.substr(0, equals));
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? Unquote(TrimView(tag.substr(equals + 1))) : std::string_view{};
    const bool closing = !name.empty() && name.front() == '/';
    const std::string_view word = closing ? name.substr(1) : name;

    if (Text::EqualsIgnoreCase(word, "color"))
    {
        if (closing)
        {
            if (hasValue) return false;
            // Each kind of tag has its own stack, so closing a colour leaves an open size or link
            // alone even when the tags overlap instead of nesting.
            if (!m_ColorStack.empty()) m_ColorStack.pop_back();
            return true;
        }
        const std::optional<Color> color = hasValue ? ParseColor(value) : std::nullopt;
        if (!color) return false;
        m_ColorStack.push_back(*color);
        return true;
    }
    if (Text::EqualsIgnoreCase(word, "size"))
    {
        if (closing)
        {
            if (hasValue) return false;
            if (!m_SizeStack.empty()) m_SizeStack.pop_back();
            return true;
        }
        if (!hasValue) return false;
        std::string_view number = value;
        bool percent = false;
        if (Text::EndsWith(number, "%"))
        {
            percent = true;
            number.remove_suffix(1);
        }
        else if (Text::EndsWith(number, "px"))
            number.remove_suffix(2);
        float size = 0;
        if (number.empty() ||
            !Number::TryParse(number, size, NumberStyles::AllowLeadingSign | NumberStyles::AllowDecimalPoint) ||
            std::isnan(size))
            return false;
        // The percentage is of the label's own size, not of an enclosing tag: with a label size of
        // 20, 150% gives 30 even inside a size tag of 40.
        if (percent) size = BaseSize(settings) * size / 100.0f;
        m_SizeStack.push_back(ClampSize(size));
        return true;
    }
    if (settings.links && Text::EqualsIgnoreCase(word, "link"))
    {
        if (closing)
        {
            if (hasValue) return false;
            if (!m_LinkStack.empty()) m_LinkStack.pop_back();
            return true;
        }
        if (!hasValue) return false;
        // The index is taken before the id is added, so it is the new entry's place. The same id
        // used twice gets two entries.
        m_LinkStack.push_back(static_cast<int>(m_Links.size()));
        m_Links.emplace_back(value);
        return true;
    }
    return false;
}

void TextLayout::Parse(std::string_view text, const TextLayoutSettings& settings)
{
    m_Chars.clear();
    m_ColorStack.clear();
    m_SizeStack.clear();
    m_LinkStack.clear();
    m_Links.clear();
    const float baseSize = BaseSize(settings);
    size_t i = 0;
    while (i < text.size())
    {
        if (settings.richText && text[i] == '<')
        {
            const size_t close = text.substr(i + 1, c_MaxTagLength).find('>');
            // The position found counts from the character after '<'. For <size=20> it is 7, so
            // the tag text is 7 characters long and the skip below is 9, covering both brackets.
            if (close != std::string_view::npos && ParseTag(text.substr(i + 1, close), settings))
            {
                i += close + 2;
                continue;
            }
        }
        size_t length = 1;
        const char32_t c = Text::DecodeUtf8(text, i, length);
        // Moves on by at least one byte, so the loop ends even if decoding reports a length of
        // zero.
        i += length == 0 ? 1 : length;
        if (c == U'\r') continue; // "\r\n" is one line break
        // Kept apart from the colour because white is also the untagged default; text tagged white
        // must not take the label's colour.
        const bool tagged = !m_ColorStack.empty();
        m_Chars.push_back(Char{c, m_SizeStack.empty() ? baseSize : m_SizeStack.back(),
                               tagged ? m_ColorStack.back() : Color::White(), tagged,
                               m_LinkStack.empty() ? -1 : m_LinkStack.back()});
    }
}

// Closes the line made of glyphs first up to, but not including, end. Its height comes from its
// largest glyph; lineSize counts only when the line is empty, so a blank line still takes up room.
void TextLayout::EndLine(int first, int end, float lineSize)
{
    const Font& font = Font::Default();
    float size = 0;
    float width = 0;
    for (int i = first; i < end; ++i)
    {
        Glyph& g = m_Glyphs[static_cast<size_t>(i)];
        // The line is added to the list below, so the current count is already its index.
        g.line = static_cast<int>(m_Lines.size());
        size = Mathf::Max(size, g.size);
        // Spaces inside the line still count, as the next visible glyph's position includes them;
        // trailing ones do not, and a line of spaces alone has width 0.
        if (!IsBreakingSpace(g.codepoint)) width = g.position.x + g.advance;
    }
    Line line;
    line.firstGlyph = first;
    line.glyphCount = end - first;
    line.width = width;
    const float lineFontSize = end > first ? size : lineSize;
    line.height = lineFontSize * font.LineHeight();
    line.baseline = lineFontSize * font.Ascender(); // below the top, until Place
    m_Lines.push_back(line);
}

void TextLayout::BreakLines(const TextLayoutSettings& settings, float wrapWidth)
{
    m_Glyphs.clear();
    m_Lines.clear();
    if (m_Chars.empty()) return;
    const Font& font = Font::Default();
    const bool wrap = settings.wrap && !(wrapWidth >= Mathf::Infinity) && !std::isnan(wrapWidth);
    // A little slack, so rounding does not wrap a text given exactly its measured width: a width
    // of 200 allows 200.02.
    const float limit = wrapWidth + 1e-4f * Mathf::Max(1.0f, Mathf::Abs(wrapWidth));
    float pen = 0;
    int lineStart = 0;
    int lastSpace = -1;
    for (const Char& c : m_Chars)
    {
        if (c.codepoint == U'\n')
        {
            EndLine(lineStart, static_cast<int>(m_Glyphs.size()), c.size);
            lineStart = static_cast<int>(m_Glyphs.size());
            pen = 0;
            lastSpace = -1;
            continue;
        }
        const float advance = font.Advance(c.codepoint) * c.size;
        const bool space = IsBreakingSpace(c.codepoint);
        const int count = static_cast<int>(m_Glyphs.size());
        // A space never starts a new line but may run past the edge. The count test keeps at least
        // one glyph on a line, so a glyph wider than the limit cannot produce empty lines.
        if (wrap && !space && pen + advance > limit && count > lineStart)
        {
            if (lastSpace >= lineStart)
            {
                // Break after the last space; the word begun since moves to the new line.
                EndLine(lineStart, lastSpace + 1, c.size);
                lineStart = lastSpace + 1;
                // With a limit of 50 and advances of 10, the e of "ab cdef" would end at 60. The c
                // and d at 30 and 40 shift by 30 to 0 and 10, and the pen goes from 50 to 20 for
                // the e. When the space was the last glyph, the shift is the whole pen and the new
                // line starts at 0.
                const float shift = lineStart < count ? m_Glyphs[static_cast<size_t>(lineStart)].position.x : pen;
                for (int i = lineStart; i < count; ++i)
                    m_Glyphs[static_cast<size_t>(i)].position.x -= shift;
                pen -= shift;
            }
            else
            {
                EndLine(lineStart, count, c.size);
                lineStart = count;
                pen = 0;
            }
            lastSpace = -1;
        }
        Glyph g;
        g.codepoint = c.codepoint;
        g.position = Vector2(pen, 0);
        g.size = c.size;
        g.advance = advance;
        g.color = c.color;
        g.tagged = c.tagged;
        g.link = c.link;
        m_Glyphs.push_back(g);
        if (space) lastSpace = static_cast<int>(m_Glyphs.size()) - 1;
        pen += advance;
    }
    // The last line has no line feed to close it. A text ending in one gets an empty line here:
    // "a" and a line feed make two lines.
    EndLine(lineStart, static_cast<int>(m_Glyphs.size()), m_Chars.back().size);
    (void)settings;
}

// Must run once after each BreakLines: it scales heights and offsets positions in place, so a
// second run would apply both twice.
void TextLayout::Place(const TextLayoutSettings& settings, const Rect& rect)
{
    float height = 0;
    float width = 0;
    for (Line& line : m_Lines)
    {
        // A spacing that is zero, negative or not finite counts as 1. The ascent is not scaled, so
        // extra spacing goes below a line's text.
        line.height *= settings.lineSpacing > 0 && std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.0f;
        height += line.height;
        width = Mathf::Max(width, line.width);
    }
    m_Size = Vector2(width, height);
    const int anchor = static_cast<int>(settings.alignment);
    // The anchor values run row by row, three to a row: MiddleRight is 5, so its column is 2
    // (right) and its row 1 (middle). A value out of range falls back to the upper left.
    const int column = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
    const int row = anchor >= 0 && anchor <= 8 ? anchor / 3 : 0;
    // The distance from the rectangle's top down to the text: a height of 100 with 40 of text in
    // the middle gives 30. It is negative when centred or lower text is taller than the rectangle,
    // which then sticks out above.
    const float vertical = row == 0 ? 0.0f : row == 1 ? (rect.height - height) * 0.5f : rect.height - height;
    float top = rect.YMax() - vertical;
    for (Line& line : m_Lines)
    {
        // Until here baseline holds the distance below the line's top; as y points up, subtracting
        // it from the top gives the real position.
        const float ascent = line.baseline;
        line.top = top;
        line.baseline = top - ascent;
        const float horizontal = column == 0   ? 0.0f
                                 : column == 1 ? (rect.width - line.width) * 0.5f
                                               : rect.width - line.width;
        for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i)
        {
            Glyph& g = m_Glyphs[static_cast<size_t>(i)];
            g.position = Vector2(rect.x + horizontal + g.position.x, line.baseline);
        }
        top -= line.height;
    }
}

void TextLayout::Build(std::string_view text, const TextLayoutSettings& settings, const Rect& rect, float wrapWidth)
{
    Parse(text, settings);
    BreakLines(settings, wrapWidth);
    Place(settings, rect);
}

// The left and top edges belong to a glyph's box, the right and bottom ones do not, so a point on
// the border of two adjoining glyphs hits just one. If boxes overlap, the first in text order
// wins.
int TextLayout::LinkAt(const Vector2& point) const
{
    for (const Glyph& g : m_Glyphs)
    {
        if (g.link < 0) continue;
        const Line& line = m_Lines[static_cast<size_t>(g.line)];
        if (point.x >= g.position.x && point.x < g.position.x + g.advance && point.y <= line.top &&
            point.y > line.top - line.height)
            return g.link;
    }
    return -1;
}

} // namespace Engine
