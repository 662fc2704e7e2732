#pragma once
// Engine::TextLayout: a text laid out as positioned glyphs, the form the renderer draws and the layout measures.
//
// Rich text (when the settings ask for it) knows these tags; anything else that looks like a tag, and a tag without
// its closing '>', is shown as text:
//   <color=name> <color=#RRGGBB> <color=#RRGGBBAA> ... </color>   names: aqua black blue brown cyan darkblue fuchsia
//                                                                 green grey gray lightblue lime magenta maroon navy
//                                                                 olive orange purple red silver teal white yellow
//   <size=N> <size=N%> ... </size>   N in the label's units (a percentage of its font size), clamped to 1 .. 500
//   <link="id"> ... </link>          labels with links only: the glyphs between belong to link "id"
// Values may be quoted ("..." or '...'). A closing tag with nothing open is dropped. A tag left open runs to the end.
// A line feed breaks the line; spaces are where wrapping breaks (a no-break space U+00A0 never breaks); a word longer
// than the width breaks between characters. Text is UTF-8; a bad byte shows as U+FFFD.
//
// A layout is a reusable object: Build fills its lists again, reusing their storage, so rebuilding a label of
// similar length allocates nothing. Callers keep it until its text or settings change. It does not depend on the
// label's colour: glyphs carry their tags' colours and are drawn with Glyph::ColorIn.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

struct TextLayoutSettings
{
    float fontSize = 14.0f; // in the label's units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool links = false;
    float lineSpacing = 1.0f; // multiplies the font's line height

    friend bool operator==(const TextLayoutSettings&, const TextLayoutSettings&) = default;
};

class TextLayout
{
public:
    static constexpr float c_MinFontSize = 1.0f;
    static constexpr float c_MaxFontSize = 500.0f;

    struct Glyph
    {
        char32_t codepoint = 0;
        Vector2 position; // pen position on the baseline, in the space of the rectangle given to Build
        float size = 0;   // font size
        float advance = 0;
        // The colour of a <color> tag around the glyph, when `tagged`.
        Color color = Color::White();
        bool tagged = false;
        int link = -1; // index into Links(), -1 outside links
        int line = 0;

        // What the glyph is drawn with in a label of that colour: the label's colour, or the tag's with its alpha
        // times the label's (so that fading a label fades its tagged text too).
        Color ColorIn(const Color& labelColor) const
        {
            return tagged ? Color(color.r, color.g, color.b, color.a * labelColor.a) : labelColor;
        }
    };
    struct Line
    {
        int firstGlyph = 0;
        int glyphCount = 0;
        float width = 0;    // without trailing spaces
        float top = 0;      // in the rectangle's space (y up)
        float height = 0;   // from this line's top to the next one's
        float baseline = 0; // in the rectangle's space
    };

    // Lays `text` out. Lines wrap at `wrapWidth` (when the settings wrap; infinity never wraps) and are aligned in
    // `rect` (the label's rectangle; glyph positions are in its space, y up).
    void Build(std::string_view text, const TextLayoutSettings& settings, const Rect& rect, float wrapWidth);

    // Every character but line feeds, in text order (spaces included). Valid until the next Build.
    const std::vector<Glyph>& Glyphs() const { return m_Glyphs; }
    const std::vector<Line>& Lines() const { return m_Lines; }
    // The ids of the links, in order of appearance.
    const std::vector<std::string>& Links() const { return m_Links; }
    // The widest line and the height of all lines (0, 0 for no text).
    Vector2 Size() const { return m_Size; }
    // The link whose glyph box (advance wide, line high) holds the point (in the rectangle's space); -1 for none.
    int LinkAt(const Vector2& point) const;

private:
    struct Char
    {
        char32_t codepoint;
        float size;
        Color color; // the tag's, when tagged
        bool tagged;
        int link;
    };
    void Parse(std::string_view text, const TextLayoutSettings& settings);
    bool ParseTag(std::string_view tag, const TextLayoutSettings& settings);
    void BreakLines(const TextLayoutSettings& settings, float wrapWidth);
    void EndLine(int first, int end, float lineSize);
    void Place(const TextLayoutSettings& settings, const Rect& rect);

    std::vector<Char> m_Chars;
    std::vector<Color> m_ColorStack;
    std::vector<float> m_SizeStack;
    std::vector<int> m_LinkStack;
    std::vector<Glyph> m_Glyphs;
    std::vector<Line> m_Lines;
    std::vector<std::string> m_Links;
    Vector2 m_Size;
};

} // namespace Engine
