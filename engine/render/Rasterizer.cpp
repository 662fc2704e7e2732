#include "engine/render/Rasterizer.h"

#include "engine/resources/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine
{

namespace
{

// A colour in 0..1, premultiplied by its alpha.
struct Premultiplied
{
    float r, g, b, a;
};

constexpr float c_ByteScale = 1.0f / 255.0f;

// Values are clamped into the box before any conversion, so NaN and huge coordinates never reach a cast.
int ClampToInt(float value, int low, int high)
{
    if (!(value > static_cast<float>(low))) return low; // NaN too
    if (!(value < static_cast<float>(high))) return high;
    return static_cast<int>(value);
}

// In this argument order max and min turn NaN into 0 and compile to single instructions.
inline uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::min(std::max(0.0f, value), 255.0f) + 0.5f);
}

// A box worth drawing into: not empty, and the image holds all its pixels.
bool CanDraw(const FrameImage& image, const PixelBox& area)
{
    return !area.Empty() && image.width > 0 && image.height > 0 &&
           image.rgba.size() >= static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

uint8_t* PixelAt(FrameImage& image, int x, int y)
{
    return image.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
}

// Pixel `p` blended with a premultiplied colour in 0..255 units and its remaining transparency.
inline void BlendOver(uint8_t* p, float r, float g, float b, float keep)
{
    p[0] = ToByte(r + static_cast<float>(p[0]) * keep);
    p[1] = ToByte(g + static_cast<float>(p[1]) * keep);
    p[2] = ToByte(b + static_cast<float>(p[2]) * keep);
}

inline void BlendPixel(uint8_t* p, const Premultiplied& c, bool additive)
{
    if (additive)
        BlendOver(p, c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, 1.0f);
    else
        BlendOver(p, c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, 1.0f - c.a);
}

// The texel index along an axis of `size` texels, wrapped or clamped.
inline int Address(int index, int size, bool repeat)
{
    if (repeat)
    {
        const int wrapped = index % size;
        return wrapped < 0 ? wrapped + size : wrapped;
    }
    return std::min(std::max(index, 0), size - 1);
}

// A coordinate safe to floor: texture coordinates this far out sample the same texels as nearer ones.
inline float Tame(float coordinate)
{
    if (!(coordinate > -1.0e6f)) return -1.0e6f; // NaN too
    return coordinate < 1.0e6f ? coordinate : 1.0e6f;
}

// The floor of a tamed coordinate, without the library call.
inline int FloorOf(float tamed)
{
    const int truncated = static_cast<int>(tamed);
    return static_cast<float>(truncated) > tamed ? truncated - 1 : truncated;
}

inline const uint8_t* TexelAt(const uint8_t* pixels, int width, int x, int y)
{
    return pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

constexpr float c_SquaredByteScale = 1.0f / (255.0f * 255.0f);

// The two texel rows a bilinear sample at `v` mixes, and the lower one's weight.
struct TexelRows
{
    const uint8_t* upper;
    const uint8_t* lower;
    float weight;
};

TexelRows RowsAt(const RasterPaint& paint, const uint8_t* pixels, int width, int height, float v)
{
    const float fy = Tame(v * static_cast<float>(height) - 0.5f);
    const int y0 = FloorOf(fy);
    return {TexelAt(pixels, width, 0, Address(y0, height, paint.repeat)),
            TexelAt(pixels, width, 0, Address(y0 + 1, height, paint.repeat)), fy - static_cast<float>(y0)};
}

// A bilinear sample at `u` between two texel rows.
inline Premultiplied SampleAlong(const RasterPaint& paint, const TexelRows& rows, int width, float u)
{
    const float fx = Tame(u * static_cast<float>(width) - 0.5f);
    const int x0 = FloorOf(fx);
    const float tx = fx - static_cast<float>(x0);
    const float ty = rows.weight;
    const size_t xa = static_cast<size_t>(Address(x0, width, paint.repeat)) * 4;
    const size_t xb = static_cast<size_t>(Address(x0 + 1, width, paint.repeat)) * 4;
    const uint8_t* p00 = rows.upper + xa;
    const uint8_t* p10 = rows.upper + xb;
    const uint8_t* p01 = rows.lower + xa;
    const uint8_t* p11 = rows.lower + xb;
    // Transparent all round (most of a sprite's margin): nothing to mix.
    if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0) return {0, 0, 0, 0};
    // Each texel weighs its share times its alpha: the mix of premultiplied texels, scaled once at the end.
    const float a00 = static_cast<float>(p00[3]) * ((1 - tx) * (1 - ty));
    const float a10 = static_cast<float>(p10[3]) * (tx * (1 - ty));
    const float a01 = static_cast<float>(p01[3]) * ((1 - tx) * ty);
    const float a11 = static_cast<float>(p11[3]) * (tx * ty);
    const auto channel = [&](int c)
    {
        return (static_cast<float>(p00[c]) * a00 + static_cast<float>(p10[c]) * a10 + static_cast<float>(p01[c]) * a01 +
                static_cast<float>(p11[c]) * a11) *
               c_SquaredByteScale;
    };
    return {channel(0), channel(1), channel(2), (a00 + a10 + a01 + a11) * c_ByteScale};
}

Premultiplied Sample(const RasterPaint& paint, const uint8_t* pixels, int width, int height, float u, float v)
{
    if (!paint.bilinear)
    {
        const int x = Address(FloorOf(Tame(u * static_cast<float>(width))), width, paint.repeat);
        const int y = Address(FloorOf(Tame(v * static_cast<float>(height))), height, paint.repeat);
        const uint8_t* p = TexelAt(pixels, width, x, y);
        const float s = static_cast<float>(p[3]) * c_SquaredByteScale;
        return {static_cast<float>(p[0]) * s, static_cast<float>(p[1]) * s, static_cast<float>(p[2]) * s,
                static_cast<float>(p[3]) * c_ByteScale};
    }
    return SampleAlong(paint, RowsAt(paint, pixels, width, height, v), width, u);
}

Premultiplied PremultipliedTint(const Color& tint)
{
    const float a = std::clamp(std::isnan(tint.a) ? 0.0f : tint.a, 0.0f, 1.0f);
    const auto channel = [a](float c) { return std::clamp(std::isnan(c) ? 0.0f : c, 0.0f, 1.0f) * a; };
    return {channel(tint.r), channel(tint.g), channel(tint.b), a};
}

inline void Grey(Premultiplied& c, float level)
{
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    c.r += (luma - c.r) * level;
    c.g += (luma - c.g) * level;
    c.b += (luma - c.b) * level;
}

// An attribute's plane over the triangle: value = at + dx (x - x0) + dy (y - y0).
struct Plane
{
    float at, dx, dy;
};

Plane PlaneOf(float fa, float fb, float fc, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
              float area)
{
    const float dx = ((fb - fa) * (c.y - a.y) - (fc - fa) * (b.y - a.y)) / area;
    const float dy = ((fc - fa) * (b.x - a.x) - (fb - fa) * (c.x - a.x)) / area;
    return {fa, dx, dy};
}

// One edge p -> q as A x + B y + C, positive inside a triangle whose corners run with a positive area. The
// coefficients of the reversed edge are exactly the negated ones, which keeps shared edges watertight.
struct Edge
{
    float a, b, c;
};

Edge EdgeOf(const RasterVertex& p, const RasterVertex& q)
{
    return {p.y - q.y, q.x - p.x, p.x * q.y - q.x * p.y};
}

} // namespace

PixelBox PixelBox::Intersect(const PixelBox& other) const
{
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
}

void Rasterizer::FillTriangle(FrameImage& image, const RasterVertex& va, const RasterVertex& vb, const RasterVertex& vc,
                              const RasterPaint& paint)
{
    const PixelBox clip = paint.clip.Intersect(PixelBox::Of(image));
    if (!CanDraw(image, clip)) return;
    for (const RasterVertex* v : {&va, &vb, &vc})
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->q)) return;
    RasterVertex a = va, b = vb, c = vc;
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(area != 0.0f) || !std::isfinite(area)) return;
    if (area < 0)
    {
        std::swap(b, c);
        area = -area;
    }
    const Texture2D* texture = paint.texture;
    if (texture &&
        (texture->Width() < 1 || texture->Height() < 1 ||
         texture->Pixels().size() < static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4))
        return;
    const Premultiplied tint = PremultipliedTint(paint.tint);
    const bool cutout = paint.alphaCut >= 0.0f;
    const Premultiplied opaqueTint = PremultipliedTint(Color(paint.tint.r, paint.tint.g, paint.tint.b, 1.0f));
    const float gray = std::clamp(std::isnan(paint.grayLevel) ? 0.0f : paint.grayLevel, 0.0f, 1.0f);
    if (tint.a <= 0.0f && !paint.additive) return;

    const Edge edges[3] = {EdgeOf(a, b), EdgeOf(b, c), EdgeOf(c, a)};
    const float top = std::min({a.y, b.y, c.y});
    const float bottom = std::max({a.y, b.y, c.y});
    const float left = std::min({a.x, b.x, c.x});
    const float right = std::max({a.x, b.x, c.x});
    const int rowBegin = ClampToInt(std::floor(top), clip.y0, clip.y1);
    const int rowEnd = ClampToInt(std::ceil(bottom), clip.y0, clip.y1);
    const int columnBegin = ClampToInt(std::floor(left), clip.x0, clip.x1);
    const int columnEnd = ClampToInt(std::ceil(right), clip.x0, clip.x1);

    // Texture coordinates: u q, v q and q are linear in screen space; u and v follow by dividing.
    Plane pq{}, puq{}, pvq{};
    bool perspective = false;
    if (texture)
    {
        pq = PlaneOf(a.q, b.q, c.q, a, b, c, area);
        puq = PlaneOf(a.u * a.q, b.u * b.q, c.u * c.q, a, b, c, area);
        pvq = PlaneOf(a.v * a.q, b.v * b.q, c.v * c.q, a, b, c, area);
        perspective = a.q != b.q || a.q != c.q;
    }
    const uint8_t* texels = texture ? texture->Pixels().data() : nullptr;
    const int texWidth = texture ? texture->Width() : 0;
    const int texHeight = texture ? texture->Height() : 0;

    for (int row = rowBegin; row < rowEnd; ++row)
    {
        const float yc = static_cast<float>(row) + 0.5f;
        float low = static_cast<float>(columnBegin);
        float high = static_cast<float>(columnEnd);
        bool empty = false;
        for (const Edge& e : edges)
        {
            const float rest = e.b * yc + e.c;
            if (e.a == 0.0f)
            {
                // A horizontal edge takes the row whole or not at all; its top side owns the pixels on it.
                if (e.b > 0.0f ? rest < 0.0f : !(rest > 0.0f)) empty = true;
                continue;
            }
            // The centre x + 0.5 crosses the edge at t; left edges own the centres on them, right edges do not.
            const float t = -rest / e.a - 0.5f;
            const float bound = std::ceil(Tame(t));
            if (e.a > 0.0f)
                low = std::max(low, bound);
            else
                high = std::min(high, bound);
        }
        if (empty || !(low < high)) continue;
        const int x0 = ClampToInt(low, columnBegin, columnEnd);
        const int x1 = ClampToInt(high, columnBegin, columnEnd);
        uint8_t* p = PixelAt(image, x0, row);
        if (!texture)
        {
            if (cutout && tint.a <= paint.alphaCut) continue;
            Premultiplied colour = cutout ? opaqueTint : tint;
            if (gray > 0.0f) Grey(colour, gray);
            for (int x = x0; x < x1; ++x, p += 4)
                BlendPixel(p, colour, paint.additive);
            continue;
        }
        const auto shade = [&](uint8_t* pixel, Premultiplied texel)
        {
            if (texel.a <= 0.0f) return;
            if (cutout)
            {
                // What passes the test is drawn opaque: the texel's own colour (not premultiplied) times the tint's.
                if (texel.a * tint.a <= paint.alphaCut) return;
                const float straight = 1.0f / texel.a;
                texel = {texel.r * straight * opaqueTint.r, texel.g * straight * opaqueTint.g,
                         texel.b * straight * opaqueTint.b, 1.0f};
            }
            else
                texel = {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, texel.a * tint.a};
            if (gray > 0.0f) Grey(texel, gray);
            BlendPixel(pixel, texel, paint.additive);
        };
        const float dx0 = static_cast<float>(x0) + 0.5f - a.x;
        const float dy = yc - a.y;
        if (!perspective && pvq.dx == 0.0f && paint.bilinear)
        {
            // Upright: the row samples two texel rows only, found once.
            const float scale = 1.0f / a.q;
            const TexelRows rows =
                RowsAt(paint, texels, texWidth, texHeight, (pvq.at + pvq.dx * dx0 + pvq.dy * dy) * scale);
            const float u0 = (puq.at + puq.dx * dx0 + puq.dy * dy) * scale;
            const float du = puq.dx * scale;
            for (int x = x0; x < x1; ++x, p += 4)
                shade(p, SampleAlong(paint, rows, texWidth, u0 + du * static_cast<float>(x - x0)));
            continue;
        }
        for (int x = x0; x < x1; ++x, p += 4)
        {
            const float dx = dx0 + static_cast<float>(x - x0);
            float u = puq.at + puq.dx * dx + puq.dy * dy;
            float v = pvq.at + pvq.dx * dx + pvq.dy * dy;
            if (perspective)
            {
                const float q = pq.at + pq.dx * dx + pq.dy * dy;
                if (!(q != 0.0f)) continue;
                u /= q;
                v /= q;
            }
            else if (a.q != 1.0f)
            {
                u /= a.q;
                v /= a.q;
            }
            shade(p, Sample(paint, texels, texWidth, texHeight, u, v));
        }
    }
}

void Rasterizer::FillBox(FrameImage& image, const PixelBox& box, const Color& color, const PixelBox& clip)
{
    const PixelBox area = box.Intersect(clip).Intersect(PixelBox::Of(image));
    if (!CanDraw(image, area)) return;
    const Premultiplied c = PremultipliedTint(color);
    if (c.a <= 0.0f) return;
    for (int row = area.y0; row < area.y1; ++row)
    {
        uint8_t* p = PixelAt(image, area.x0, row);
        for (int x = area.x0; x < area.x1; ++x, p += 4)
            BlendPixel(p, c, false);
    }
}

void Rasterizer::BlendCoverage(FrameImage& image, int left, int top, const uint8_t* coverage, int width, int height,
                               int pitch, const Color& color, const PixelBox& clip)
{
    if (!coverage || width < 1 || height < 1 || pitch < width) return;
    // Wrapping-safe: the box is computed in 64 bits and cut to the image before use.
    const auto reach = [](int start, int length)
    { return static_cast<int>(std::clamp<int64_t>(int64_t{start} + length, INT32_MIN, INT32_MAX)); };
    const PixelBox area =
        PixelBox{left, top, reach(left, width), reach(top, height)}.Intersect(clip).Intersect(PixelBox::Of(image));
    if (!CanDraw(image, area)) return;
    const Premultiplied c = PremultipliedTint(color);
    if (c.a <= 0.0f) return;
    for (int row = area.y0; row < area.y1; ++row)
    {
        const uint8_t* mask = coverage + static_cast<size_t>(row - top) * static_cast<size_t>(pitch);
        uint8_t* p = PixelAt(image, area.x0, row);
        for (int x = area.x0; x < area.x1; ++x, p += 4)
        {
            const uint8_t m = mask[x - left];
            if (m == 0) continue;
            const float s = static_cast<float>(m) * c_ByteScale;
            BlendPixel(p, Premultiplied{c.r * s, c.g * s, c.b * s, c.a * s}, false);
        }
    }
}

void Rasterizer::DrawLine(FrameImage& image, float x0, float y0, float x1, float y1, const Color& color,
                          const PixelBox& clip)
{
    const PixelBox box = clip.Intersect(PixelBox::Of(image));
    if (!CanDraw(image, box)) return;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    const Premultiplied c = PremultipliedTint(color);
    if (c.a <= 0.0f) return;
    // Cut the segment to the box first (Liang-Barsky), so a line reaching far off the frame costs what its visible
    // part costs.
    const float dx = x1 - x0, dy = y1 - y0;
    float enter = 0.0f, leave = 1.0f;
    const float edges[4][2] = {{-dx, x0 - static_cast<float>(box.x0)},
                               {dx, static_cast<float>(box.x1) - x0},
                               {-dy, y0 - static_cast<float>(box.y0)},
                               {dy, static_cast<float>(box.y1) - y0}};
    for (const auto& [p, q] : edges)
    {
        if (p == 0.0f)
        {
            if (q < 0.0f) return;
            continue;
        }
        const float r = q / p;
        if (p < 0.0f)
            enter = std::max(enter, r);
        else
            leave = std::min(leave, r);
        if (enter > leave) return;
    }
    const float sx = x0 + dx * enter, sy = y0 + dy * enter;
    const float ex = x0 + dx * leave, ey = y0 + dy * leave;
    const float length = std::max(std::fabs(ex - sx), std::fabs(ey - sy));
    const int steps = ClampToInt(std::ceil(length), 0, 1 << 16);
    int lastX = INT32_MIN, lastY = INT32_MIN;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = steps > 0 ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
        const int x = ClampToInt(std::floor(sx + (ex - sx) * t), box.x0 - 1, box.x1);
        const int y = ClampToInt(std::floor(sy + (ey - sy) * t), box.y0 - 1, box.y1);
        if (x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1 || (x == lastX && y == lastY)) continue;
        lastX = x;
        lastY = y;
        BlendPixel(PixelAt(image, x, y), c, false);
    }
}

} // namespace Engine
