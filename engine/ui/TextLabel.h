#pragma once
// Engine::TextLabel: a component that shows a text in its node's rectangle: font size, colour, alignment, word
// wrapping and line spacing, with rich-text tags when RichText is on (see TextLayout). Localization and text sizing
// work against this class; PlainTextLabel and RichTextLabel are the two kinds a UI uses (the second adds links).
//
// Layouts are kept: the label lays its text out again only when the text, a setting or the width changes, so
// reading Layout() or PreferredSize() every frame costs a comparison.

#include "engine/base/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/TextLayout.h"

#include <array>
#include <cstdint>
#include <string>

namespace Engine
{

void RegisterUiTypes();

class TextLabel : public Graphic, public LayoutSource
{
public:
    TextLabel() = default;

    // The text shown (rich-text tags included).
    virtual const std::string& Text() const { return m_Text; }
    virtual void SetText(std::string text);

    // In canvas units (pixels on an unscaled screen canvas), clamped to 1 .. 500 when laid out.
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment);
    // Break lines that are wider than the rectangle (at spaces, or inside a word longer than a line).
    bool WordWrap() const { return m_WordWrap; }
    void SetWordWrap(bool wrap);
    // Read tags (otherwise the text shows as written).
    bool RichText() const { return m_RichText; }
    void SetRichText(bool rich);
    // Multiplies the font's line height.
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    // Whether <link> tags are read.
    virtual bool SupportsLinks() const { return false; }

    // The size the text needs when its lines may be `widthLimit` wide (wrapped there when word wrap is on;
    // infinity: only line feeds break): the widest line and the height of all lines. The height limit does not cut
    // the text; it is taken for the call's shape only. (0, 0) for an empty text.
    Vector2 PreferredSize(float widthLimit = Mathf::Infinity, float heightLimit = Mathf::Infinity) const;
    // The text laid out in the node's rectangle (wrapped at its width), for drawing and link lookups; a glyph is drawn
    // with its ColorIn(DrawColor()). Valid until the label changes.
    const TextLayout& Layout() const;
    // The settings the layouts use.
    TextLayoutSettings Settings() const;

    // Layout: preferred width is the unwrapped width; preferred height is the height at the node's width.
    float LayoutMinSize(int axis) const override;
    float LayoutPreferredSize(int axis) const override;
    float LayoutFlexibleSize(int axis) const override;

protected:
    TextLabel(const TextLabel& other);

private:
    friend void RegisterUiTypes();
    struct Cached
    {
        TextLayout layout;
        std::string text;
        TextLayoutSettings settings;
        Rect rect;
        float wrapWidth = 0;
        uint64_t used = 0;
        bool valid = false;
    };
    const TextLayout& Cache(const Rect& rect, float wrapWidth) const;

    std::string m_Text;
    float m_FontSize = 14.0f;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_WordWrap = true;
    bool m_RichText = true;
    float m_LineSpacing = 1.0f;
    // The drawing layout, the unwrapped one and one for the last other width asked: reused, never reallocated
    // while the text keeps its shape.
    mutable std::array<Cached, 3> m_Cache;
    mutable uint64_t m_CacheClock = 0;
};

} // namespace Engine
