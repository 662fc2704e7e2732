/*
 * Holds a label's text and settings and answers size and drawing queries from a small cache of
 * layouts. The setters store values and, where the measured size can change, mark the layout pass
 * dirty; no text is laid out until a query reaches Cache. Cache compares the text, settings,
 * rectangle and wrap width with those each entry was built from, and rebuilds one entry when none
 * matches.
 */
#include "engine/ui/TextLabel.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectNode.h"

#include <cmath>

namespace Engine
{

// The cache is left out, so a copy starts with no valid entry and builds its own on the first
// query.
TextLabel::TextLabel(const TextLabel& other)
    : Graphic(other), m_Text(other.m_Text), m_FontSize(other.m_FontSize), m_Alignment(other.m_Alignment),
      m_WordWrap(other.m_WordWrap), m_RichText(other.m_RichText), m_LineSpacing(other.m_LineSpacing)
{
}

void TextLabel::SetText(std::string text)
{
    if (text == m_Text) return;
    m_Text = std::move(text);
    LayoutPass::MarkDirty();
}

void TextLabel::SetFontSize(float size)
{
    if (size == m_FontSize) return;
    m_FontSize = size;
    LayoutPass::MarkDirty();
}

void TextLabel::SetAlignment(TextAnchor alignment)
{
    // Alignment moves glyphs but leaves the measured size alone, so no layout pass is needed; the
    // settings comparison in Cache picks the change up.
    m_Alignment = alignment;
}

void TextLabel::SetWordWrap(bool wrap)
{
    if (wrap == m_WordWrap) return;
    m_WordWrap = wrap;
    LayoutPass::MarkDirty();
}

void TextLabel::SetRichText(bool rich)
{
    if (rich == m_RichText) return;
    m_RichText = rich;
    LayoutPass::MarkDirty();
}

void TextLabel::SetLineSpacing(float spacing)
{
    if (spacing == m_LineSpacing) return;
    m_LineSpacing = spacing;
    LayoutPass::MarkDirty();
}

TextLayoutSettings TextLabel::Settings() const
{
    TextLayoutSettings s;
    s.fontSize = m_FontSize;
    s.alignment = m_Alignment;
    s.wrap = m_WordWrap;
    s.richText = m_RichText;
    s.links = SupportsLinks();
    s.lineSpacing = m_LineSpacing;
    return s;
}

const TextLayout& TextLabel::Cache(const Rect& rect, float wrapWidth) const
{
    const TextLayoutSettings settings = Settings();
    const std::string& text = Text();
    // NaN never equals itself, so a plain comparison would miss the entry and rebuild it on every
    // call with a NaN width.
    auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    // A changed text or setting lays out again the layout kept for the same place and width (the drawing one
    // stays the drawing one); a new width takes a free or the least recently used layout.
    Cached* oldest = &m_Cache[0];
    Cached* samePlace = nullptr;
    for (Cached& c : m_Cache)
    {
        const bool place = c.valid && c.rect == rect && same(c.wrapWidth, wrapWidth);
        if (place && c.text == text && c.settings == settings)
        {
            c.used = ++m_CacheClock;
            return c.layout;
        }
        if (place) samePlace = &c;
        // A free entry beats any used one: once oldest points at a free entry, the age test no
        // longer applies.
        if (!c.valid || (oldest->valid && c.used < oldest->used)) oldest = &c;
    }
    if (samePlace) oldest = samePlace;
    oldest->text = text;
    oldest->settings = settings;
    oldest->rect = rect;
    oldest->wrapWidth = wrapWidth;
    oldest->used = ++m_CacheClock;
    oldest->valid = true;
    oldest->layout.Build(text, settings, rect, wrapWidth);
    return oldest->layout;
}

Vector2 TextLabel::PreferredSize(float widthLimit, float heightLimit) const
{
    (void)heightLimit;
    // An unknown width counts as no limit, which also lets it share the unwrapped entry.
    if (std::isnan(widthLimit)) widthLimit = Mathf::Infinity;
    // The size does not depend on the rectangle, so an empty one keeps this entry valid when the
    // node moves.
    return Cache(Rect(), widthLimit).Size();
}

const TextLayout& TextLabel::Layout() const
{
    const RectNode* node = GetRectNode();
    const Rect rect = node ? node->Rect() : Rect();
    return Cache(rect, rect.width);
}

float TextLabel::LayoutMinSize(int) const
{
    return 0.0f;
}

float TextLabel::LayoutPreferredSize(int axis) const
{
    if (axis == 0) return PreferredSize(Mathf::Infinity).x;
    const RectNode* node = GetRectNode();
    // The height follows the node's present width, so that width has to be settled before the
    // height is asked for.
    return PreferredSize(node ? node->Rect().width : Mathf::Infinity).y;
}

float TextLabel::LayoutFlexibleSize(int) const
{
    return -1.0f;
}

} // namespace Engine
