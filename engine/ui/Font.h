#pragma once
// Engine::Font: the typeface UI text is measured and drawn with, DejaVu Sans ("DejaVuSans.ttf" of the Debian package
// fonts-dejavu-core), looked up in the system's font folders: $XDG_DATA_HOME/fonts (~/.local/share/fonts), ~/.fonts,
// then "fonts" under each of $XDG_DATA_DIRS (/usr/local/share and /usr/share when unset), searched below each.
//
// Metrics are read with FreeType in the font's design units and given per em: multiply by the font size (in the
// label's units, pixels on a screen canvas) to get lengths. They scale linearly, so a layout does not depend on the
// size it is drawn at; the renderer rasterises the same file (Path()) at the drawn size.
//
// Without the file (or when FreeType cannot read it) one error line is logged and a fallback metric stands in:
// every glyph 0.55 em wide, ascender 0.76 em, descender 0.24 em, line height 1.17 em.
//
// Main thread only. The default font is loaded on first use and lives for the process.

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Font
{
public:
    static constexpr const char* c_FileName = "DejaVuSans.ttf";

    // The font of UI text.
    static const Font& Default();

    // The font file; empty when the fallback metric stands in.
    const std::string& Path() const { return m_Path; }
    bool IsFallback() const { return m_Path.empty(); }

    // Per em: height above the baseline, depth below it (positive), and the distance between two baselines.
    float Ascender() const { return m_Ascender; }
    float Descender() const { return m_Descender; }
    float LineHeight() const { return m_LineHeight; }
    // The horizontal advance of a character, per em; a character the font lacks advances by its missing-glyph box.
    // A tab advances by four spaces; other control characters by nothing.
    float Advance(char32_t codepoint) const;

    // Tests and tools: look only in these folders (empty: the system's) and forget the loaded font.
    static void SetSearchFolders(std::vector<std::string> folders);
    static void ResetForTests();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    struct Face;
    Font();
    float LoadAdvance(char32_t codepoint) const;

    std::string m_Path;
    float m_Ascender = 0.76f;
    float m_Descender = 0.24f;
    float m_LineHeight = 1.17f;
    std::unique_ptr<Face> m_Face;
};

} // namespace Engine
