/*
 * Small helpers that build a path and paint it on the canvas at once, except Sparkle, which
 * returns its path to the caller. They work in the canvas's current user units, so sizes and line
 * widths follow the scale in force.
 */
#include "tools/quorvane-art/Draw.h"

#include "tools/quorvane-art/Math.h"

namespace QuorvaneArt
{

void Part(Canvas& c, const Path& p, const Paint& fill, Color ink, double width)
{
    // The outline is centred on the edge and painted after the fill, so its inner half covers the
    // fill. A width of 0 leaves the outline out.
    c.Fill(p, fill);
    if (width > 0) c.Stroke(p, width, ink);
}

void Part(Canvas& c, const Path& p, Color fill, double width)
{
    Part(c, p, Paint(fill), Ink(fill), width);
}

void Line(Canvas& c, std::initializer_list<Vec2> points, double width, Color color, double opacity)
{
    Path p;
    bool first = true;
    for (const Vec2& v : points)
    {
        if (first)
            p.MoveTo(v);
        else
            p.LineTo(v);
        first = false;
    }
    c.Stroke(p, width, color, opacity);
}

void Curve(Canvas& c, const std::vector<Vec2>& points, double width, Color color, double opacity)
{
    c.Stroke(Path().SmoothOpen(points), width, color, opacity);
}

void GroundShadow(Canvas& c, double cx, double cy, double rx, double ry, double alpha)
{
    c.Fill(Path().Ellipse(cx, cy, rx, ry),
           Paint::Radial({cx, cy}, rx, {{0, Rgb(0x000000, alpha)}, {0.6, Rgb(0x000000, alpha * 0.7)}, {1, Rgb(0, 0)}}));
}

Path Sparkle(double cx, double cy, double r, double thin)
{
    std::vector<Vec2> pts;
    for (int i = 0; i < 8; ++i)
    {
        // Even points are tips, odd ones lie at r * thin: r = 8 and thin = 0.2 give 8 and 1.6. The
        // first angle is -90 degrees, which points up because y grows downwards.
        const double a = c_Pi * i / 4 - c_Pi / 2;
        const double rr = (i % 2 == 0) ? r : r * thin;
        pts.push_back({cx + rr * Cos(a), cy + rr * Sin(a)});
    }
    Path p;
    p.MoveTo(pts[0]);
    for (int i = 0; i < 8; i += 2)
    {
        // Concave sides: each side curves in towards the centre.
        const Vec2 mid = pts[(i + 1) % 8];
        const Vec2 next = pts[(i + 2) % 8];
        p.QuadTo(mid, next);
    }
    return p.Close();
}

} // namespace QuorvaneArt
