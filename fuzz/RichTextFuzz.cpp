// Rich text on any bytes: laid out, wrapped and hit-tested, never a crash; every glyph stays finite, within the size
// limits and on a line, and links point into the link list.

#include "engine/ui/TextLayout.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    if (size < 2) return 0;
    // The first two bytes choose the width and the settings; the rest is the text.
    Engine::TextLayoutSettings settings;
    settings.fontSize = 4.0f + static_cast<float>(data[0] % 64);
    settings.wrap = (data[1] & 1) != 0;
    settings.links = (data[1] & 2) != 0;
    settings.richText = (data[1] & 4) != 0;
    settings.alignment = static_cast<Engine::TextAnchor>((data[1] >> 3) % 9);
    const float width = static_cast<float>(data[0]) * 2.0f;
    static Engine::TextLayout layout;
    layout.Build(QuorvaneFuzz::Text(data + 2, size - 2), settings, Engine::Rect(-width / 2, -50, width, 100), width);

    int glyphs = 0;
    for (const auto& line : layout.Lines())
    {
        QuorvaneFuzz::Check(line.firstGlyph == glyphs && line.glyphCount >= 0);
        glyphs += line.glyphCount;
    }
    QuorvaneFuzz::Check(static_cast<size_t>(glyphs) == layout.Glyphs().size());
    QuorvaneFuzz::Check(layout.Glyphs().size() <= size - 2);
    for (const auto& g : layout.Glyphs())
    {
        QuorvaneFuzz::Check(std::isfinite(g.position.x) && std::isfinite(g.position.y));
        QuorvaneFuzz::Check(g.size >= Engine::TextLayout::c_MinFontSize && g.size <= Engine::TextLayout::c_MaxFontSize);
        QuorvaneFuzz::Check(g.link < static_cast<int>(layout.Links().size()));
    }
    const int link = layout.LinkAt(Engine::Vector2(0, 40));
    QuorvaneFuzz::Check(link >= -1 && link < static_cast<int>(layout.Links().size()));
    return 0;
}
