// The frame renderer's canvases, immediate GUI and debug lines (the world's drawing is in FrameRenderer.cpp).

#include "engine/base/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/FrameLook.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gui.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{

// The pixels whose centres lie in [left, right) x [top, bottom), the rule triangles follow too.
PixelBox BoxOf(float left, float top, float right, float bottom)
{
    // Pixel n has its centre at n + 0.5, so the first one included is ceil(at - 0.5). Edges 2.5
    // and 4.6 become 2 and 5, covering pixels 2, 3 and 4. Boxes that share an edge therefore share
    // no pixel.
    const auto edge = [](float at)
    {
        const float e = std::ceil(at - 0.5f);
        // The limits keep the conversion within int, where an out-of-range float would be
        // undefined behaviour.
        if (!(e > -1.0e8f)) return -100000000; // NaN too
        return e < 1.0e8f ? static_cast<int>(e) : 100000000;
    };
    return {edge(left), edge(top), edge(right), edge(bottom)};
}

// Moves each channel towards the grey value and leaves alpha alone: a red of 1 with grey 0.3 at
// level 0.5 becomes 0.65. Levels above 1 count as 1; zero, negative and NaN levels change nothing.
// DrawLabel needs this because the glyph cache is handed a finished colour, not a paint.
Color Greyed(const Color& c, float level)
{
    if (!(level > 0.0f)) return c;
    const float luma = c.Grayscale();
    const float t = std::min(level, 1.0f);
    return {c.r + (luma - c.r) * t, c.g + (luma - c.g) * t, c.b + (luma - c.b) * t, c.a};
}

// The colour of each background look of the GUI, before the command's tint; a toggle that is on adds its check, an
// outlined look its border.
struct GuiLook
{
    Color fill;
    Color border;
    // When false, DrawGui leaves out the border strips altogether.
    bool outlined;
};

GuiLook LookOf(GuiBackground background)
{
    switch (background)
    {
    case GuiBackground::Box:
        return {Color(0.08f, 0.08f, 0.1f, 0.85f), Color(0.35f, 0.35f, 0.4f, 0.9f), true};
    case GuiBackground::Button:
        return {Color(0.25f, 0.26f, 0.3f, 0.95f), Color(0.5f, 0.5f, 0.55f, 1.0f), true};
    case GuiBackground::ButtonHover:
        return {Color(0.33f, 0.35f, 0.4f, 0.95f), Color(0.65f, 0.65f, 0.7f, 1.0f), true};
    case GuiBackground::ButtonPressed:
        return {Color(0.16f, 0.17f, 0.2f, 0.95f), Color(0.75f, 0.75f, 0.8f, 1.0f), true};
    case GuiBackground::TextField:
        return {Color(0.05f, 0.05f, 0.06f, 0.95f), Color(0.4f, 0.4f, 0.45f, 1.0f), true};
    case GuiBackground::TextFieldFocused:
        return {Color(0.05f, 0.05f, 0.08f, 0.95f), Color(0.45f, 0.65f, 1.0f, 1.0f), true};
    case GuiBackground::SliderTrack:
        return {Color(0.15f, 0.15f, 0.18f, 0.9f), Color(0.4f, 0.4f, 0.45f, 1.0f), true};
    case GuiBackground::SliderThumb:
        return {Color(0.7f, 0.7f, 0.75f, 1.0f), Color(0.9f, 0.9f, 0.95f, 1.0f), true};
    case GuiBackground::ToggleOff:
    case GuiBackground::ToggleOn:
        return {Color(0.12f, 0.12f, 0.14f, 0.95f), Color(0.55f, 0.55f, 0.6f, 1.0f), true};
    case GuiBackground::None:
        break;
    }
    // Reached for None and for values outside the enum; fully transparent, so only the command's
    // text is meant to be seen.
    return {Color(0, 0, 0, 0), Color(0, 0, 0, 0), false};
}

} // namespace

// Both branches give image pixels with y downwards, so callers need not know which kind of canvas
// they draw. On false the point must not be used.
bool FrameRenderer::CanvasPoint(const Vector3& world, const View* view, float& x, float& y) const
{
    if (view) return Project(*view, world, x, y);
    // An overlay canvas's world is the screen in pixels from the bottom-left corner.
    x = world.x;
    y = static_cast<float>(m_Image.height) - world.y;
    return std::isfinite(x) && std::isfinite(y);
}

// The two pointers go together: both set for a camera's pass, both null for the overlay pass. The
// items come from one shared list in which each group owns a run.
void FrameRenderer::DrawCanvases(const Camera* camera, const View* view)
{
    const std::vector<UiDrawItem>& items = CanvasDrawList::Items();
    for (const UiDrawGroup& group : CanvasDrawList::Groups())
    {
        // A camera canvas without its camera shows as an overlay; a world canvas without any camera shows nowhere.
        const bool overlay = group.mode == RenderMode::ScreenSpaceOverlay ||
                             (group.mode == RenderMode::ScreenSpaceCamera && !group.camera);
        // With a camera, passes only groups bound to that very camera; without one, only overlays.
        // A world canvas with no camera fails both tests.
        if (camera ? (overlay || group.camera != camera) : !overlay) continue;
        // Cut to the list's length, so a group whose run reaches past the end draws only the items
        // that exist.
        const size_t end = std::min(items.size(), group.firstItem + group.itemCount);
        for (size_t i = group.firstItem; i < end; ++i)
            DrawItem(group, items[i], view);
    }
}

void FrameRenderer::DrawItem(const UiDrawGroup& group, const UiDrawItem& item, const View* view)
{
    if (!item.graphic) return;
    PixelBox clip = view ? view->box : PixelBox::Of(m_Image);
    if (item.clipped)
    {
        // The mask's box on the screen: around its four corners.
        float left = 0, top = 0, right = 0, bottom = 0;
        for (int i = 0; i < 4; ++i)
        {
            // Bit 0 of i picks the x side and bit 1 the y side, so i = 2 is the corner at XMin,
            // YMax.
            const Vector3 corner(i & 1 ? item.clip.XMax() : item.clip.XMin(),
                                 i & 2 ? item.clip.YMax() : item.clip.YMin(), 0.0f);
            float x = 0, y = 0;
            // A corner that does not project leaves no box to cut to, so the graphic is left out
            // entirely.
            if (!CanvasPoint(group.canvasToWorld.MultiplyPoint3x4(corner), view, x, y)) return;
            // The first corner seeds all four bounds; starting from the zeros above would stretch
            // each box to the image's corner. A mask turned on the screen cuts to the upright box
            // around it.
            left = i == 0 ? x : std::min(left, x);
            right = i == 0 ? x : std::max(right, x);
            top = i == 0 ? y : std::min(top, y);
            bottom = i == 0 ? y : std::max(bottom, y);
        }
        clip = clip.Intersect(BoxOf(left, top, right, bottom));
        if (clip.Empty()) return;
    }
    FrameLook look = FrameLook::Of(item.graphic->Material().Get());
    // Must come before Paint, which takes its grey level from the look. It overrides whatever
    // level the material set.
    if (item.greyed) look.grayLevel = 1.0f;
    const RasterPaint paint = look.Paint(item.graphic->DrawColor(), clip);
    const Matrix4x4 toWorld = group.canvasToWorld * item.localToCanvas;
    // An item with both an image and a text draws as an image.
    if (item.image)
        DrawImage(toWorld, item, view, paint);
    else if (item.text)
        DrawLabel(toWorld, item, view, paint);
}

void FrameRenderer::DrawImage(const Matrix4x4& toWorld, const UiDrawItem& item, const View* view,
                              const RasterPaint& base)
{
    RasterPaint paint = base;
    const Ptr<Sprite>& sprite = item.image->Sprite();
    // No sprite leaves the paint without a texture, for a flat fill, while a sprite lacking its
    // texture draws nothing.
    if (sprite)
    {
        if (!sprite->Texture()) return;
        paint.texture = sprite->Texture().Get();
    }
    // Refills the shared scratch list with corners in threes, which the loop below walks without
    // an index list.
    item.image->BuildMesh(m_ImageMesh);
    for (size_t i = 0; i + 2 < m_ImageMesh.size(); i += 3)
    {
        if (view)
        {
            ClipVertex corners[3];
            for (size_t k = 0; k < 3; ++k)
            {
                const Image::Vertex& v = m_ImageMesh[i + k];
                const Vector3 world = toWorld.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
                const Vector4 c = view->worldToClip * Vector4(world.x, world.y, world.z, 1.0f);
                corners[k] = ClipVertex{c.x, c.y, c.z, c.w, v.uv.x, v.uv.y};
            }
            // Seen through a camera, a canvas can cross the near plane, so its triangles take the
            // same cutting path as the world's.
            DrawClipTriangle(*view, corners[0], corners[1], corners[2], paint);
            continue;
        }
        RasterVertex corners[3];
        for (size_t k = 0; k < 3; ++k)
        {
            const Image::Vertex& v = m_ImageMesh[i + k];
            const Vector3 world = toWorld.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
            // Overlay positions are already pixels, so they only need y turned over. The constant
            // 1 stands where 1 / w goes for camera triangles, as there is no perspective.
            corners[k] = RasterVertex{world.x, static_cast<float>(m_Image.height) - world.y, 1.0f, v.uv.x, v.uv.y};
        }
        Rasterizer::FillTriangle(m_Image, corners[0], corners[1], corners[2], paint);
    }
}

void FrameRenderer::DrawLabel(const Matrix4x4& toWorld, const UiDrawItem& item, const View* view,
                              const RasterPaint& paint)
{
    const TextLayout& layout = item.text->Layout();
    const Color drawn = item.graphic->DrawColor();
    // Looked up again because each glyph has its own colour to tint. The grey level is taken from
    // the paint instead, since DrawItem may have raised it for a greyed item.
    const FrameLook look = FrameLook::Of(item.graphic->Material().Get());
    for (const TextLayout::Glyph& glyph : layout.Glyphs())
    {
        if (glyph.codepoint == U' ') continue;
        float x = 0, y = 0, upX = 0, upY = 0;
        const Vector3 pen = toWorld.MultiplyPoint3x4(Vector3(glyph.position.x, glyph.position.y, 0.0f));
        // A second point one glyph size above the pen measures the scale on the screen: size 20 on
        // a canvas scaled by 1.5 gives 30 pixels. Only the distance is used, so a turned label
        // keeps its glyph size.
        const Vector3 up = toWorld.MultiplyPoint3x4(Vector3(glyph.position.x, glyph.position.y + glyph.size, 0.0f));
        // Skips just this glyph, so a label partly behind the camera still shows the rest.
        if (!CanvasPoint(pen, view, x, y) || !CanvasPoint(up, view, upX, upY)) continue;
        // The em on the screen: how far the glyph's size reaches up from its pen.
        const float pixels = std::hypot(upX - x, upY - y);
        const Color colour = Greyed(look.Tint(glyph.ColorIn(drawn)), paint.grayLevel);
        m_Glyphs.Draw(m_Image, glyph.codepoint, pixels, x, y, colour, paint.clip);
    }
}

void FrameRenderer::DrawGui()
{
    const GuiDrawList& list = Gui::DrawList();
    if (list.Empty()) return;
    const PixelBox frame = PixelBox::Of(m_Image);
    const Font& font = Font::Default();
    for (const GuiDrawCommand& command : list.Commands())
    {
        const Rect& r = command.rect;
        if (command.kind == GuiDrawKind::Background)
        {
            const GuiLook look = LookOf(command.background);
            // GUI rectangles already count from the top-left corner, so unlike canvas points their
            // y is not turned over.
            const PixelBox box = BoxOf(r.XMin(), r.YMin(), r.XMax(), r.YMax());
            Rasterizer::FillBox(m_Image, box, look.fill * command.color, frame);
            if (look.outlined)
            {
                const Color border = look.border * command.color;
                // The top and bottom strips take the full width and the side strips leave out
                // those rows, so a translucent border is not blended twice at the corners. For
                // rows 20 to 39, the sides cover 21 to 38.
                Rasterizer::FillBox(m_Image, {box.x0, box.y0, box.x1, box.y0 + 1}, border, frame);
                Rasterizer::FillBox(m_Image, {box.x0, box.y1 - 1, box.x1, box.y1}, border, frame);
                Rasterizer::FillBox(m_Image, {box.x0, box.y0 + 1, box.x0 + 1, box.y1 - 1}, border, frame);
                Rasterizer::FillBox(m_Image, {box.x1 - 1, box.y0 + 1, box.x1, box.y1 - 1}, border, frame);
            }
            if (command.background == GuiBackground::ToggleOn)
            {
                // A quarter of the width, but at least 2 so the check stays clear of the one-pixel
                // border: 20 wide gives 5, 6 wide gives 2. The same inset serves the height.
                const int inset = std::max(2, (box.x1 - box.x0) / 4);
                Rasterizer::FillBox(m_Image, {box.x0 + inset, box.y0 + inset, box.x1 - inset, box.y1 - inset},
                                    Color(0.85f, 0.9f, 1.0f, 1.0f) * command.color, frame);
            }
            continue;
        }
        // The GUI measures every character one cell wide; each glyph is centred in its cell, the line's glyphs
        // centred on its height.
        const std::string_view text = list.Text(command);
        const float size = command.fontSize;
        const float cell = Gui::LineWidth("M", size);
        // Centres the ascender plus descender in the rectangle, then goes down by the ascender.
        // With 0.8 and 0.2, size 20 and height 40, the baseline lies 10 + 16 = 26 below r.y.
        const float baseline =
            r.y + 0.5f * (r.height - (font.Ascender() + font.Descender()) * size) + font.Ascender() * size;
        const PixelBox clip = BoxOf(command.clip.XMin(), command.clip.YMin(), command.clip.XMax(), command.clip.YMax());
        float cellLeft = r.x;
        for (size_t at = 0; at < text.size();)
        {
            size_t length = 1;
            const char32_t codepoint = Text::DecodeUtf8(text, at, length);
            // Steps at least one byte even if decoding reports a length of 0, so the loop always
            // ends.
            at += std::max<size_t>(length, 1);
            // Control characters take no cell: in "A\nB" the B stands right beside the A, on the
            // same line.
            if (codepoint < 0x20 || codepoint == 0x7F) continue;
            const float advance = font.Advance(codepoint) * size;
            // Half the spare width goes on each side. In a cell of 10, an advance of 6 starts 2
            // pixels in, and one of 12 starts 1 pixel before the cell.
            m_Glyphs.Draw(m_Image, codepoint, size, cellLeft + 0.5f * (cell - advance), baseline, command.color, clip);
            cellLeft += cell;
        }
    }
}

void FrameRenderer::DrawDebugLines()
{
    if (!DebugDraw::Enabled()) return;
    const std::vector<DebugLine>& lines = DebugDraw::Lines();
    if (lines.empty()) return;
    const Ptr<Camera> main = Camera::Main();
    if (!main && !m_HasLastView) return;
    // The main camera's view is worked out afresh, so it serves even if that camera was not drawn
    // into this frame.
    const View view = main ? ViewOf(*main.Get()) : m_LastView;
    if (view.box.Empty()) return;
    for (const DebugLine& line : lines)
    {
        Vector4 a = view.worldToClip * Vector4(line.start.x, line.start.y, line.start.z, 1.0f);
        Vector4 b = view.worldToClip * Vector4(line.end.x, line.end.y, line.end.z, 1.0f);
        // Cut at the near plane (and keep w above zero), so a line passing the camera does not wrap round.
        const auto cut = [&a, &b](float da, float db)
        {
            // With both ends outside, no part of the line is left. Past this test at most one end
            // is negative, so only one of the two moves below takes place.
            if (!std::isfinite(da) || !std::isfinite(db) || (da < 0 && db < 0)) return false;
            // Distances of -1 and 3 give 0.25, moving a a quarter of the way towards b, exactly
            // onto the plane.
            if (da < 0) a = a + (b - a) * (da / (da - db));
            if (db < 0) b = b + (a - b) * (db / (db - da));
            return true;
        };
        // The order matters: the first cut changes a and b, and the second reads their w
        // afterwards. The far plane is not tested, so distant lines still show.
        if (!cut(a.z + a.w, b.z + b.w) || !cut(a.w - 1.0e-5f, b.w - 1.0e-5f)) continue;
        const auto pixel = [&view, this](const Vector4& c, float& x, float& y)
        {
            x = view.left + (c.x / c.w * 0.5f + 0.5f) * view.width;
            y = static_cast<float>(m_Image.height) - (view.bottom + (c.y / c.w * 0.5f + 0.5f) * view.height);
        };
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        pixel(a, x0, y0);
        pixel(b, x1, y1);
        // The sides of the view were not cut above; the view's box keeps the line inside the
        // camera's rectangle.
        Rasterizer::DrawLine(m_Image, x0, y0, x1, y1, line.color, view.box);
    }
}

} // namespace Engine
