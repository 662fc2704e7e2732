/*
 * Draws the interface pictures and particle sprites in code and lists them as entries whose make
 * function returns PNG bytes. AddInterfaceFiles and AddEffectFiles only append entries; the
 * drawing happens when make is called, so each lambda must hold its own copies of what it needs.
 * Picture sets up a canvas scaled from design units to pixels, runs a drawing function on it and
 * encodes the result, while the threshold ring, the fader and the menu background handle their
 * canvas themselves. Glyph serves the tintable pictograms, the round buttons and the cheat marker.
 */
#include "tools/quorvane-art/Interface.h"

#include "tools/quorvane-art/Draw.h"
#include "tools/quorvane-art/Math.h"
#include "tools/quorvane-art/Png.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace QuorvaneArt
{

namespace
{

using Drawer = std::function<void(Canvas&)>;

// A transparent picture of w x h pixels whose drawing works in a box of design units scaled to fit it.
std::string Picture(int w, int h, double designW, double designH, const Drawer& draw)
{
    Canvas c(w, h);
    // The design box is stretched over the whole picture: 100 units on 128 pixels scale by 1.28.
    // The two factors are separate, so a box with other proportions than the picture would distort
    // the drawing.
    c.Scale(w / designW, h / designH);
    draw(c);
    return EncodePng(c, false);
}

const Color c_White = Rgb(0xFFFFFF);

// ---- pictograms, white, in a 100 x 100 box ----

void Glyph(Canvas& c, const std::string& name, Color g)
{
    // The names are compared in turn and an unknown one draws nothing, without an error, so a new
    // pictogram needs its own branch here. Shapes added with a final true cut a hole in the shape
    // around them. The colour is a parameter because RoundButton draws the same glyph twice, once
    // as a shadow.
    if (name == "Home")
    {
        c.Fill(Path().Polygon({{50, 18},
                               {84, 48},
                               {76, 48},
                               {76, 80},
                               {58, 80},
                               {58, 60},
                               {42, 60},
                               {42, 80},
                               {24, 80},
                               {24, 48},
                               {16, 48}}),
               g);
    }
    else if (name == "Settings")
    {
        // Each tooth is drawn above the origin and turned 45 degrees further than the last. Save
        // and Restore undo the turn, otherwise the angles would add up. The teeth reach in to 18
        // units from the centre, under the disc of radius 24 drawn next, so no gap opens between
        // them.
        for (int i = 0; i < 8; ++i)
        {
            c.Save();
            c.Translate(50, 50);
            c.Rotate(c_TwoPi * i / 8);
            c.Fill(Path().RoundRect(-7, -34, 14, 16, 3), g);
            c.Restore();
        }
        c.Fill(Path().Circle(50, 50, 24).Circle(50, 50, 10, true), g);
    }
    else if (name == "Info")
    {
        c.Fill(Path().Circle(50, 26, 8), g);
        c.Fill(Path().RoundRect(42, 40, 16, 40, 5), g);
    }
    else if (name == "SoundOn" || name == "SoundOff")
    {
        c.Fill(Path().Polygon({{18, 40}, {32, 40}, {50, 22}, {50, 78}, {32, 60}, {18, 60}}), g);
        if (name == "SoundOn")
        {
            // A quadratic curve goes only halfway to its control point, so these arcs bulge to x =
            // 64 and x = 75, not to 68 and 82.
            c.Stroke(Path().MoveTo(60, 38).QuadTo({68, 50}, {60, 62}), 6, g);
            c.Stroke(Path().MoveTo(68, 28).QuadTo({82, 50}, {68, 72}), 6, g);
        }
        else
        {
            Line(c, {{60, 38}, {82, 62}}, 7, g);
            Line(c, {{82, 38}, {60, 62}}, 7, g);
        }
    }
    else if (name == "Magnifier")
    {
        c.Fill(Path().Circle(44, 44, 24).Circle(44, 44, 15, true), g);
        // The handle starts on the rim of the lens: 24 units from (44, 44) along the diagonal is
        // close to (61, 61).
        Line(c, {{61, 61}, {80, 80}}, 12, g);
    }
    else if (name == "Prev")
        c.Fill(Path().Polygon({{64, 20}, {64, 80}, {28, 50}}), g);
    else if (name == "Next")
        c.Fill(Path().Polygon({{36, 20}, {36, 80}, {72, 50}}), g);
    else if (name == "Close" || name == "Cancel")
    {
        Line(c, {{30, 30}, {70, 70}}, 12, g);
        Line(c, {{70, 30}, {30, 70}}, 12, g);
    }
    else if (name == "Ok")
        c.Stroke(Path().MoveTo(24, 52).LineTo(42, 70).LineTo(76, 32), 12, g);
    else if (name == "Retry" || name == "Reset")
    {
        c.Stroke(Path().MoveTo(72, 40).CubicTo({64, 20}, {32, 18}, {26, 44}).CubicTo({20, 70}, {50, 84}, {68, 68}), 9,
                 g);
        // The arrowhead is laid over the start of the arc at (72, 40). Reset is the same sign with
        // a dot in the middle.
        c.Fill(Path().Polygon({{62, 26}, {82, 30}, {76, 50}}), g);
        if (name == "Reset") c.Fill(Path().Circle(50, 52, 7), g);
    }
    else if (name == "Play")
        c.Fill(Path().Polygon({{36, 22}, {78, 50}, {36, 78}}), g);
    else if (name == "Partners")
    {
        // Two people side by side.
        for (const double x : {36.0, 64.0})
        {
            // The bodies reach 17 units to each side, so they cover 19 to 53 and 47 to 81 and
            // merge over 6 units in the middle.
            c.Fill(Path().Circle(x, 34, 11), g);
            c.Fill(Path().MoveTo(x - 17, 80).QuadTo({x - 17, 50}, {x, 50}).QuadTo({x + 17, 50}, {x + 17, 80}).Close(),
                   g);
        }
    }
    else if (name == "Credits")
    {
        // The start angle of minus a quarter turn puts the first point at the top, as y grows
        // downwards.
        c.Fill(Path().Star(50, 50, 5, 34, 14, -c_Pi / 2), g);
    }
    else if (name == "UnlockClue")
    {
        c.Fill(Path().RoundRect(22, 18, 46, 62, 6), g);
        c.Fill(Path().Circle(68, 68, 18).Circle(68, 68, 11, true), g);
        Line(c, {{80, 80}, {88, 88}}, 7, g);
    }
    else if (name == "UnlockSolution")
    {
        c.Fill(Path().Circle(50, 50, 30).Circle(50, 50, 22, true), g);
        c.Fill(Path().Circle(50, 50, 12).Circle(50, 50, 5, true), g);
        Line(c, {{50, 10}, {50, 30}}, 5, g);
        Line(c, {{50, 70}, {50, 90}}, 5, g);
        Line(c, {{10, 50}, {30, 50}}, 5, g);
        Line(c, {{70, 50}, {90, 50}}, 5, g);
    }
    else if (name == "WatchVideo" || name == "Video")
    {
        // A strip of film: a band with sprocket holes, and a frame in the middle.
        Path film;
        film.Rect(12, 26, 76, 48);
        // The last pair of holes starts at 16 + 5 * 12.4 = 78 and ends at 85, inside the band,
        // which ends at 88. The holes must be in the same path as the band to be cut out of it.
        for (int k = 0; k < 6; ++k)
            film.Rect(16 + k * 12.4, 30, 7, 6, true).Rect(16 + k * 12.4, 64, 7, 6, true);
        film.Rect(30, 40, 40, 20, true);
        c.Fill(film, g);
        // The triangle must stay inside the frame hole (30 to 70 by 40 to 60); over the band it
        // would be lost, being the same colour.
        if (name == "WatchVideo") c.Fill(Path().Polygon({{44, 43}, {44, 57}, {57, 50}}), g);
    }
    else if (name == "Voucher")
    {
        // Both short sides have a notch. The control point lies 8 units in, so the curve itself is
        // 4 units deep at y = 50.
        c.Fill(Path()
                   .MoveTo(14, 30)
                   .LineTo(86, 30)
                   .LineTo(86, 42)
                   .QuadTo({78, 50}, {86, 58})
                   .LineTo(86, 70)
                   .LineTo(14, 70)
                   .LineTo(14, 58)
                   .QuadTo({22, 50}, {14, 42})
                   .Close()
                   .Circle(62, 50, 6, true),
               g);
    }
    else if (name == "Store")
    {
        c.Fill(Path().RoundRect(20, 36, 60, 46, 6), g);
        // The ends of the handle at y = 40 lie inside the body, which starts at 36, so the two
        // join.
        c.Stroke(
            Path().MoveTo(36, 40).LineTo(36, 30).QuadTo({36, 18}, {50, 18}).QuadTo({64, 18}, {64, 30}).LineTo(64, 40),
            6, g);
    }
    else if (name == "StoreAlt")
    {
        c.Stroke(Path().MoveTo(12, 24).LineTo(24, 24).LineTo(34, 64).LineTo(78, 64), 7, g);
        c.Fill(Path().Polygon({{28, 32}, {86, 32}, {78, 56}, {33, 56}}), g);
        c.Fill(Path().Circle(38, 78, 6).Circle(72, 78, 6), g);
    }
    else if (name == "PerformanceAuto" || name == "PerformanceHigh" || name == "PerformanceLow")
    {
        // A battery, full, low, or half with a lightning bolt for the adaptive level.
        c.Fill(Path().RoundRect(16, 32, 62, 36, 6).RoundRect(22, 38, 50, 24, 3, true), g);
        c.Fill(Path().RoundRect(78, 42, 8, 16, 2), g);
        // The level scales a bar of 42 units: 42 when high, 10.5 when low and 23.1 for the
        // adaptive level. The full bar ends at 68 and keeps a gap of 4 units to the casing, whose
        // hole runs from 22 to 72.
        const double level = name == "PerformanceHigh" ? 1.0 : (name == "PerformanceLow" ? 0.25 : 0.55);
        c.Fill(Path().Rect(26, 42, 42 * level, 16), g);
        if (name == "PerformanceAuto")
            c.Fill(Path().Polygon({{52, 20}, {40, 52}, {50, 52}, {44, 80}, {62, 44}, {52, 44}}), g);
    }
    else if (name == "PullData")
    {
        // A cloud with an arrow coming down from it: fresh tuning data.
        c.Fill(Path().Ellipse(50, 42, 30, 16).Circle(36, 36, 14).Circle(58, 30, 17), g);
        // The head starts at y = 70 and the shaft ends at 72, so the overlap leaves no seam.
        c.Fill(Path().Rect(45, 50, 10, 22).Polygon({{34, 70}, {66, 70}, {50, 88}}), g);
    }
    else if (name == "Rate")
    {
        for (int k = 0; k < 3; ++k)
            c.Fill(Path().Star(24 + k * 26, 54 - (k == 1 ? 8 : 0), 5, 14, 6, -c_Pi / 2), g);
    }
    else if (name == "Language")
    {
        c.Fill(Path().Circle(50, 50, 32).Circle(50, 50, 26, true), g);
        // The two ellipses are 32 and 26 high, like the radii of the globe's ring, so the meridian
        // runs into the rim at top and bottom.
        c.Fill(Path().Ellipse(50, 50, 13, 32).Ellipse(50, 50, 8, 26, true), g);
        c.Fill(Path().Rect(20, 47, 60, 6), g);
        // The upper and lower bars are shorter than the middle one to stay inside the globe: at y
        // = 32 the circle reaches only about 26 units to each side, and the bar reaches 25.
        c.Fill(Path().Rect(25, 32, 50, 5), g);
        c.Fill(Path().Rect(25, 63, 50, 5), g);
    }
}

// A round button: a coloured disc with a rim, a soft light on top, and a white pictogram.
std::string RoundButton(const std::string& glyph, Color base)
{
    return Picture(
        128, 128, 100, 100,
        [glyph, base](Canvas& c)
        {
            c.Shadow(Path().Circle(50, 50, 44), 0, 3, 5, Rgb(0x000000, 0.35));
            // The rim is this darker disc showing round the lighter one. The upper disc is 3 units
            // smaller and sits 2 units higher, so the rim is 1 unit wide at the top and 5 at the
            // bottom, which makes the button look raised.
            c.Fill(Path().Circle(50, 50, 45), Shade(base, -0.4));
            c.Fill(Path().Circle(50, 48, 42), Paint::Linear({0, 6}, {0, 90}, Shade(base, 0.25), Shade(base, -0.12)));
            c.Fill(Path().Ellipse(50, 28, 30, 16), Rgb(0xFFFFFF, 0.22));
            c.Save();
            // Read the three calls from the last to the first: the glyph's middle (50, 50) goes to
            // the origin, is scaled by 0.62 and lands on (50, 48), the centre of the upper disc.
            // The glyph's box of 100 units then covers 62.
            c.Translate(50, 48);
            c.Scale(0.62);
            c.Translate(-50, -50);
            // This inner pair holds the shift of the shadow alone; without its Restore the white
            // glyph would move too. The shift is made inside the scale, so 3 units become 1.86
            // units of the button.
            c.Save();
            c.Translate(0, 3);
            Glyph(c, glyph, Rgb(0x000000, 0.25));
            c.Restore();
            Glyph(c, glyph, c_White);
            c.Restore();
        });
}

// A rounded panel to stretch by nine slices: corners of radius r design units in a 96 x 96 picture.
std::string NinePanel(Color fill, Color border, double borderWidth, double radius, Color top = {})
{
    return Picture(96, 96, 96, 96,
                   [=](Canvas& c)
                   {
                       const Path outer = Path().RoundRect(2, 2, 92, 92, radius);
                       c.Fill(outer, border);
                       const double b = borderWidth;
                       // The inner radius shrinks by the border width so that the border stays
                       // equally wide round the corners. A border of 5 and a radius of 30 give an
                       // inner shape at 7, 82 units wide, with radius 25. The radius must
                       // therefore not be smaller than the border.
                       const Path inner = Path().RoundRect(2 + b, 2 + b, 92 - 2 * b, 92 - 2 * b, radius - b);
                       c.Fill(inner, fill);
                       // A top colour with alpha 0 means no band. The band is a plain rectangle,
                       // so the clip is needed to keep its square corners off the rounded border.
                       if (top.a > 0)
                       {
                           c.Save();
                           c.Clip(inner);
                           c.Fill(Path().Rect(0, 0, 96, 26), top);
                           c.Restore();
                       }
                   });
}

void StarShape(Canvas& c, Color fill, Color ink)
{
    // The centre is at 54, not 50, because a star with one point up reaches 44 units upwards but
    // only about 36 downwards. It then spans about 10 to 90 and looks centred.
    const Path star = Path().Star(50, 54, 5, 44, 19, -c_Pi / 2);
    c.Shadow(star, 0, 3, 4, Rgb(0x000000, 0.3));
    Part(c, star, Paint::Linear({0, 10}, {0, 95}, Shade(fill, 0.3), Shade(fill, -0.1)), ink, 4);
    c.Fill(Path().Star(44, 42, 5, 10, 4, -c_Pi / 2), Rgb(0xFFFFFF, 0.35));
}

void CheckShape(Canvas& c, bool badge)
{
    if (badge)
    {
        c.Shadow(Path().Circle(50, 50, 42), 0, 3, 4, Rgb(0x000000, 0.3));
        Part(c, Path().Circle(50, 50, 42), Paint::Linear({0, 8}, {0, 92}, Rgb(0x66BB6A), Rgb(0x2E7D32)), Rgb(0x1B5E20),
             3);
    }
    const Path tick = Path().MoveTo(26, 52).LineTo(43, 69).LineTo(76, 33);
    // Without the badge the white tick would have no contrast of its own. The stroke of 20 under
    // the one of 13 leaves a dark edge of 3.5 units on each side.
    if (!badge) c.Stroke(tick, 20, Rgb(0x1B5E20));
    c.Stroke(tick, 13, c_White);
}

void KeyShape(Canvas& c)
{
    const Color gold = Rgb(0xFFC83D), ink = Rgb(0x8A5A00);
    c.Save();
    // The key is laid out flat and then turned by 45 degrees about the middle of the box, which
    // needs the shift to the origin and back.
    c.Translate(50, 50);
    c.Rotate(-c_Pi / 4);
    c.Translate(-50, -50);
    // The parts overlap so that they form one outline. The shaft starts at x = 42, within the bow,
    // which ends at 46, but clear of its hole, which ends at 36. The teeth start 1 unit inside the
    // shaft.
    const Path key = Path()
                         .Circle(28, 50, 18)
                         .Circle(28, 50, 8, true)
                         .RoundRect(42, 45, 48, 10, 3)
                         .Rect(72, 54, 7, 12)
                         .Rect(83, 54, 6, 9);
    c.Shadow(key, 2, 3, 4, Rgb(0x000000, 0.3));
    Part(c, key, Paint::Linear({0, 30}, {0, 70}, Shade(gold, 0.35), Shade(gold, -0.15)), ink, 3);
    c.Restore();
}

void LockShape(Canvas& c)
{
    c.Shadow(Path().RoundRect(20, 42, 60, 48, 10), 0, 3, 4, Rgb(0x000000, 0.3));
    // The same curve is stroked twice, and the widths 11 and 6.5 leave a dark edge of 2.25 units
    // on each side. Its ends at y = 46 lie below the top of the body at 42; the body is drawn
    // later and hides them.
    c.Stroke(Path().MoveTo(32, 46).LineTo(32, 32).CubicTo({32, 8}, {68, 8}, {68, 32}).LineTo(68, 46), 11,
             Rgb(0x455A64));
    c.Stroke(Path().MoveTo(32, 46).LineTo(32, 32).CubicTo({32, 8}, {68, 8}, {68, 32}).LineTo(68, 46), 6.5,
             Rgb(0xB0BEC5));
    Part(c, Path().RoundRect(20, 42, 60, 48, 10), Paint::Linear({0, 42}, {0, 90}, Rgb(0xFFD54F), Rgb(0xF9A825)),
         Rgb(0x8A5A00), 3);
    c.Fill(Path().Circle(50, 62, 7), Rgb(0x5D4037));
    c.Fill(Path().RoundRect(47, 64, 6, 14, 2), Rgb(0x5D4037));
}

void RingGauge(Canvas& c, Color color)
{
    // The radii 46 and 34 are the same as in ThresholdRing, so both rings cover the same band;
    // change them together.
    c.Fill(Path().Circle(50, 50, 46).Circle(50, 50, 34, true), color);
}

// The completion ring for a threshold material: alpha grows clockwise from the top, from 1/255 up to 1, so that
// the pixels whose alpha is at most the threshold draw the filled part. Its edge is hard: a threshold is binary.
std::string ThresholdRing()
{
    const int size = 128;
    Canvas c(size, size);
    c.Scale(size / 100.0);
    // Only the coverage of this ring is used, as a mask; the loop below rewrites the colour and
    // alpha of each pixel.
    c.Fill(Path().Circle(50, 50, 46).Circle(50, 50, 34, true), c_White);
    std::vector<uint8_t> rgba = c.Rgba8();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            // A pixel at least about half covered belongs to the ring, and any other is cleared.
            // The soft edge cannot be kept, since the alpha has to carry the angle from here on.
            if (p[3] < 128)
            {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // The 0.5 takes the middle of the pixel. With an even size the values nearest the
            // centre are -0.5 and 0.5, so dx and dy are never 0.
            const double dx = (x + 0.5) - size / 2.0, dy = (y + 0.5) - size / 2.0;
            // The angle by a polynomial arctangent (error under 1e-5 rad: far below one of the 255 steps).
            const double ax = std::fabs(dx), ay = std::fabs(dy);
            // Dividing the smaller side by the larger keeps t between 0 and 1, so the polynomial
            // only has to cover angles up to 45 degrees. Steeper angles are restored by the
            // subtraction from a quarter turn below.
            const double t = std::max(ax, ay) > 0 ? std::min(ax, ay) / std::max(ax, ay) : 0, t2 = t * t;
            double a = t * (0.9998660 + t2 * (-0.3302995 + t2 * (0.1801410 + t2 * (-0.0851330 + t2 * 0.0208351))));
            if (ay > ax) a = c_Pi / 2 - a; // a: angle from the x axis within the quadrant
            double clockwise = 0;          // from 12 o'clock, y pointing down
            // The x axis is at a quarter turn on the right and at three quarters on the left, and
            // a is added or taken away depending on the side. For the pixel x = 115, y = 64, dx is
            // 51.5 and dy is 0.5, so a is about 0.0097 and clockwise about 1.5805.
            if (dx >= 0 && dy < 0)
                clockwise = c_Pi / 2 - a;
            else if (dx >= 0)
                clockwise = c_Pi / 2 + a;
            else if (dy >= 0)
                clockwise = 3 * c_Pi / 2 - a;
            else
                clockwise = 3 * c_Pi / 2 + a;
            p[0] = p[1] = p[2] = 255;
            // The pixel of that example gets 1 + 63 = 64, a quarter of the range for a quarter of
            // the circle. Adding 1 keeps the first pixels after the top different from the cleared
            // ones, whose alpha is 0.
            p[3] = static_cast<uint8_t>(std::clamp(1 + static_cast<int>(clockwise / c_TwoPi * 254.0), 1, 255));
        }
    return EncodeRgbaPng(rgba, size, size);
}

void GroupMarker(Canvas& c, bool start, bool landscapeBar)
{
    // A bracket that opens a group (start) or closes it, along the bar's length.
    const Color col = Rgb(0xFFB300);
    Path p;
    if (!landscapeBar)
    {
        // A horizontal bar: a vertical bracket, 48 x 96 design units.
        const double x0 = start ? 34 : 14;
        // s mirrors the bracket. Opening, it runs from x = 34 back to a spine at 34 - 24 = 10;
        // closing, from 14 to a spine at 14 + 24 = 38, which is as far from the other edge of the
        // 48 units.
        const double s = start ? 1 : -1;
        p.MoveTo(x0, 8)
            .LineTo(x0 + s * -18, 8)
            .QuadTo({x0 + s * -24, 8}, {x0 + s * -24, 14})
            .LineTo(x0 + s * -24, 82)
            .QuadTo({x0 + s * -24, 88}, {x0 + s * -18, 88})
            .LineTo(x0, 88);
    }
    else
    {
        // A vertical bar: a horizontal bracket, 96 x 48 design units.
        const double y0 = start ? 34 : 14;
        // The same shape with x and y exchanged, so a change to one bracket has to be repeated in
        // the other.
        const double s = start ? 1 : -1;
        p.MoveTo(8, y0)
            .LineTo(8, y0 + s * -18)
            .QuadTo({8, y0 + s * -24}, {14, y0 + s * -24})
            .LineTo(82, y0 + s * -24)
            .QuadTo({88, y0 + s * -24}, {88, y0 + s * -18})
            .LineTo(88, y0);
    }
    // The darker stroke goes first; the widths 9 and 5.5 leave an edge of 1.75 units on each side.
    c.Stroke(p, 9, Rgb(0x8A5A00));
    c.Stroke(p, 5.5, col);
}

void FlagFrench(Canvas& c)
{
    const Path r = Path().RoundRect(4, 4, 120, 88, 8);
    c.Shadow(r, 0, 2, 3, Rgb(0x000000, 0.3));
    c.Save();
    c.Clip(r);
    // The outer bands are 44 units wide and the middle one 40, but the clip takes 4 units from
    // each outer band, so three equal bands of 40 remain.
    c.Fill(Path().Rect(0, 0, 44, 96), Rgb(0x1F4FA8));
    c.Fill(Path().Rect(44, 0, 40, 96), Rgb(0xFFFFFF));
    c.Fill(Path().Rect(84, 0, 44, 96), Rgb(0xE1343F));
    c.Restore();
    // Stroked after Restore, because the clip would cut off the outer half of the line.
    c.Stroke(r, 2, Rgb(0x000000, 0.25));
}

void FlagEnglish(Canvas& c)
{
    // A simple cross flag in blue, white and red.
    const Path r = Path().RoundRect(4, 4, 120, 88, 8);
    c.Shadow(r, 0, 2, 3, Rgb(0x000000, 0.3));
    c.Save();
    c.Clip(r);
    c.Fill(Path().Rect(0, 0, 128, 96), Rgb(0x1F3A8A));
    // Both white diagonals come before the red ones; otherwise the second white one would cut
    // through the first red one where they cross.
    Line(c, {{0, 0}, {128, 96}}, 18, c_White);
    Line(c, {{128, 0}, {0, 96}}, 18, c_White);
    Line(c, {{0, 0}, {128, 96}}, 6, Rgb(0xD7263D));
    Line(c, {{128, 0}, {0, 96}}, 6, Rgb(0xD7263D));
    // The upright cross covers the middle of the diagonals and so must come after them. White arms
    // of 24 units under red ones of 14 leave a border of 5 on each side.
    c.Fill(Path().Rect(52, 0, 24, 96).Rect(0, 36, 128, 24), c_White);
    c.Fill(Path().Rect(57, 0, 14, 96).Rect(0, 41, 128, 14), Rgb(0xD7263D));
    c.Restore();
    c.Stroke(r, 2, Rgb(0x000000, 0.25));
}

void Logo(Canvas& c)
{
    // The game's emblem: a sun over the sea, a hill with a church and the roofs of the port, in a round badge.
    const Path badge = Path().Circle(128, 128, 118);
    c.Shadow(badge, 0, 6, 10, Rgb(0x000000, 0.35));
    c.Fill(badge, Rgb(0xFFFFFF));
    c.Save();
    // The scene is painted from back to front inside this circle. The last stroke, 8 wide on a
    // radius of 114, covers 110 to 118, so it hides both the clip's edge and the white ring left
    // outside it.
    c.Clip(Path().Circle(128, 128, 110));
    c.Fill(Path().Rect(0, 0, 256, 256), Paint::Linear({0, 20}, {0, 170}, Rgb(0xFFB36B), Rgb(0xFFE7B0)));
    c.Fill(Path().Circle(170, 110, 34), Rgb(0xFFF4D6));
    c.Fill(Path()
               .MoveTo(0, 170)
               .QuadTo({70, 80}, {130, 110})
               .QuadTo({190, 140}, {256, 150})
               .LineTo(256, 256)
               .LineTo(0, 256)
               .Close(),
           Rgb(0x8FBF6A));
    c.Fill(Path().Rect(96, 74, 22, 40), Rgb(0xF5E3C0));
    c.Fill(Path().Polygon({{92, 76}, {107, 52}, {122, 76}}), Rgb(0xC8742E));
    c.Fill(Path().Circle(107, 48, 5), Rgb(0xFFD23F));
    const uint32_t roofs[] = {0xE76F51, 0xF4A261, 0xE9C46A, 0xD35D47, 0xF08A4B};
    for (int i = 0; i < 7; ++i)
    {
        // i % 3 sets the houses at three heights, 150, 158 and 166, so the roofs do not form one
        // line. There are five roof colours for seven houses, so the last two repeat the first
        // two.
        const double x = 12 + i * 34, y = 150 + (i % 3) * 8;
        c.Fill(Path().Rect(x, y, 30, 40), Rgb(0xFBF3E4));
        c.Fill(Path().Polygon({{x - 3, y}, {x + 15, y - 14}, {x + 33, y}}), Rgb(roofs[i % 5]));
        c.Fill(Path().Rect(x + 10, y + 12, 8, 10), Rgb(0x3D5A80));
    }
    // The sea is painted after the houses, because the lower ones reach down to 198 and 206 and
    // their feet have to disappear behind its edge at 196.
    c.Fill(Path().Rect(0, 196, 256, 60), Paint::Linear({0, 196}, {0, 256}, Rgb(0x2A9D8F), Rgb(0x1D5F8C)));
    for (int i = 0; i < 5; ++i)
    {
        // i % 2 puts the ripples on two rows, at y = 214 and 228. Each is 28 units wide and the
        // step is 46, so they keep apart.
        const double x = 20.0 + i * 46, y = 214.0 + (i % 2) * 14;
        c.Stroke(Path().MoveTo(x, y).QuadTo({x + 14, y - 6}, {x + 28, y}), 3, Rgb(0xFFFFFF, 0.6));
    }
    c.Restore();
    c.Stroke(Path().Circle(128, 128, 114), 8, Rgb(0x1D5F8C));
}

void MenuBackground(Canvas& c)
{
    c.Fill(Path().Rect(0, 0, 1024, 768), Paint::Linear({0, 0}, {0, 768}, Rgb(0x8ECAE6), Rgb(0xE8F4F8)));
    for (int layer = 0; layer < 4; ++layer)
    {
        Path wave;
        // Each layer starts 75 units lower and is darker than the one before. Later layers are
        // painted over earlier ones, with an alpha of 0.85 that lets a little of them through.
        const double y = 470 + layer * 75;
        wave.MoveTo(0, y);
        // Nine arcs of 128 units run to x = 1152, so the slanted line back to (1024, 768) stays
        // outside the picture. The control points swing by 22, which moves the curve by 11. Adding
        // layer to i swaps crests and troughs from one layer to the next.
        for (int i = 0; i <= 8; ++i)
            wave.QuadTo({i * 128.0 + 64, y + ((i + layer) % 2 == 0 ? -22 : 22)}, {i * 128.0 + 128, y});
        wave.LineTo(1024, 768).LineTo(0, 768).Close();
        const uint32_t cols[] = {0x5FA8D3, 0x3A86C1, 0x2A6FA8, 0x1B4F80};
        c.Fill(wave, Rgb(cols[layer], 0.85));
    }
    c.Fill(Path().Circle(820, 150, 80), Paint::Radial({820, 150}, 80, Rgb(0xFFF8E1), Rgb(0xFFE082)));
}

} // namespace

void AddInterfaceFiles(std::vector<OutputFile>& files)
{
    // Every file added here has the same cost, 0.3, so the stable sort in Generate keeps them in
    // the order of these calls.
    const auto add = [&files](const std::string& path, const std::string& what, std::function<std::string()> make) {
        files.push_back({path, what, 0.3, std::move(make)});
    };

    // name becomes the file name in both the Buttons and Glyphs folders, while glyph has to match
    // a name tested in Glyph exactly, or the picture comes out without a pictogram. what completes
    // the description that the manifest prints.
    struct ButtonDef
    {
        const char* name;
        const char* glyph;
        uint32_t color;
        const char* what;
    };
    const ButtonDef buttons[] = {
        {"Home", "Home", 0x3A86C1, "back to the map menu"},
        {"Settings", "Settings", 0x607D8B, "settings"},
        {"Info", "Info", 0x29B6F6, "information; also the tutorial's info button"},
        {"SoundOn", "SoundOn", 0x43A047, "sound is on (press to mute)"},
        {"SoundOff", "SoundOff", 0x9E9E9E, "sound is off (press to unmute)"},
        {"Magnifier", "Magnifier", 0xFB8C00, "the magnifying glass: fly to the target"},
        {"Prev", "Prev", 0x3A86C1, "previous page or choice"},
        {"Next", "Next", 0x3A86C1, "next page or choice"},
        {"Close", "Close", 0xE53935, "close"},
        {"Ok", "Ok", 0x43A047, "ok, validate"},
        {"Cancel", "Cancel", 0x9E9E9E, "cancel"},
        {"Retry", "Retry", 0xFB8C00, "retry"},
        {"Play", "Play", 0x43A047, "play"},
        {"Reset", "Reset", 0xE53935, "reset the map"},
        {"Partners", "Partners", 0x8E24AA, "partners"},
        {"Credits", "Credits", 0xFFB300, "credits"},
        {"UnlockClue", "UnlockClue", 0x7CB342, "unlock the next clue page"},
        {"UnlockSolution", "UnlockSolution", 0xF4511E, "unlock the solution page"},
        {"WatchVideo", "WatchVideo", 0xAB47BC, "watch a video to unlock a clue"},
        {"Voucher", "Voucher", 0x6D4C41, "the airport voucher"},
        {"Store", "Store", 0x1E88E5, "a store page"},
        {"StoreAlt", "StoreAlt", 0x3949AB, "another store page"},
        {"Video", "Video", 0x00897B, "a video page"},
        {"Language", "Language", 0x26A69A, "language choice"},
        {"PerformanceAuto", "PerformanceAuto", 0x7CB342, "performance level: adaptive"},
        {"PerformanceHigh", "PerformanceHigh", 0x43A047, "performance level: high"},
        {"PerformanceLow", "PerformanceLow", 0xF4511E, "performance level: battery saving"},
        {"PullData", "PullData", 0x5C6BC0, "fetch the latest tuning data"},
        {"Rate", "Rate", 0xFFB300, "rate the game"},
    };
    for (const ButtonDef& b : buttons)
    {
        // The lambdas run after this function has returned, when b and the table no longer exist,
        // so they capture these copies by value.
        const std::string glyph = b.glyph;
        const Color col = Rgb(b.color);
        add(std::string("Art/UI/Buttons/") + b.name + ".png", std::string("128 x 128 round button: ") + b.what,
            [glyph, col]() { return RoundButton(glyph, col); });
        // Here the pictogram's box fills the whole picture, about 96 pixels, while on the 128
        // pixel button it is scaled to about 79.
        add(std::string("Art/UI/Glyphs/") + b.name + ".png", std::string("96 x 96 white pictogram to tint: ") + b.what,
            [glyph]() { return Picture(96, 96, 100, 100, [glyph](Canvas& c) { Glyph(c, glyph, c_White); }); });
    }
    add("Art/UI/Flags/English.png", "128 x 96 flag for English",
        []() { return Picture(128, 96, 128, 96, FlagEnglish); });
    add("Art/UI/Flags/French.png", "128 x 96 flag for French", []() { return Picture(128, 96, 128, 96, FlagFrench); });

    // The colours are 0xRRGGBB values and only the fill has an alpha of its own. A top of 0 stands
    // for no band, so a pure black band cannot be asked for.
    struct PanelDef
    {
        const char* name;
        uint32_t fill;
        double fillAlpha;
        uint32_t border;
        double width, radius;
        uint32_t top;
        const char* what;
    };
    const PanelDef panels[] = {
        {"Bar", 0xFFFFFF, 0.88, 0x1D5F8C, 4, 26, 0, "the heads-up bar"},
        {"Entry", 0xF4F8FB, 1.0, 0x90A4AE, 3, 20, 0, "one entry of the bar"},
        {"Clue", 0xFFF8E7, 1.0, 0xB08D57, 4, 22, 0, "the clue panel (paper)"},
        {"Header", 0x1D5F8C, 1.0, 0x0F3D5E, 3, 22, 0, "the clue panel's header"},
        {"Popup", 0xFFFFFF, 1.0, 0x1D5F8C, 5, 30, 0xD6ECF8, "popup frame"},
        {"PopupInfo", 0xFFFFFF, 1.0, 0x29B6F6, 5, 30, 0xDDF3FD, "information popup frame"},
        {"PopupError", 0xFFFFFF, 1.0, 0xD32F2F, 5, 30, 0xFDE0E0, "error popup frame"},
        {"PopupReward", 0xFFFFFF, 1.0, 0xFFB300, 5, 30, 0xFFF1C7, "map end, unlock and voucher popup frame"},
        {"Progression", 0x102A3D, 0.8, 0xFFFFFF, 3, 20, 0, "a map icon's progression panel"},
        {"ButtonWide", 0x43A047, 1.0, 0x1B5E20, 4, 30, 0, "a wide button for a label (green)"},
        {"ButtonWideBlue", 0x1E88E5, 1.0, 0x0D47A1, 4, 30, 0, "a wide button for a label (blue)"},
        {"ButtonWideGray", 0x9E9E9E, 1.0, 0x616161, 4, 30, 0, "a wide button for a label (grey)"},
        {"Selector", 0xFFFFFF, 0.9, 0x3A86C1, 4, 30, 0, "the background of a text selector (language, map)"},
        {"GaugeBar", 0xFFFFFF, 1.0, 0xFFFFFF, 1, 30, 0, "a bar gauge to tint and fill"},
        {"GaugeBarBack", 0x37474F, 0.6, 0x263238, 3, 30, 0, "the back of a bar gauge"},
    };
    for (const PanelDef& p : panels)
    {
        const PanelDef d = p;
        // The description gives the slice size: the outer shape starts 2 pixels in, so a corner
        // ends at radius + 2, and 2 more pixels are spare. A radius of 30 gives 34 and leaves 96 -
        // 2 * 34 = 28 pixels to stretch. The band of the popup frames ends at 26, inside the top
        // slice.
        add(std::string("Art/UI/Panels/") + p.name + ".png",
            std::string("96 x 96 nine-slice panel (corners ") + std::to_string(static_cast<int>(p.radius) + 4) +
                " px): " + p.what,
            [d]() {
                return NinePanel(Rgb(d.fill, d.fillAlpha), Rgb(d.border), d.width, d.radius,
                                 d.top ? Rgb(d.top) : Color{});
            });
    }
    add("Art/UI/Panels/Underline.png", "64 x 16 underline of the selected entry",
        []() {
            return Picture(64, 16, 64, 16, [](Canvas& c) { c.Fill(Path().RoundRect(2, 3, 60, 10, 5), Rgb(0xFFB300)); });
        });

    // The three stars differ only in fill and outline, so they can replace one another without
    // moving.
    add("Art/UI/StarOn.png", "128 x 128 lit star (rating)",
        []() { return Picture(128, 128, 100, 100, [](Canvas& c) { StarShape(c, Rgb(0xFFC107), Rgb(0x9A6A00)); }); });
    add("Art/UI/StarOff.png", "128 x 128 unlit star (rating)",
        []() { return Picture(128, 128, 100, 100, [](Canvas& c) { StarShape(c, Rgb(0xCFD8DC), Rgb(0x78909C)); }); });
    add("Art/UI/Star.png", "128 x 128 white star to tint (the rating popup colours its stars)",
        []() { return Picture(128, 128, 100, 100, [](Canvas& c) { StarShape(c, Rgb(0xFFFFFF), Rgb(0xB0BEC5)); }); });
    add("Art/UI/CheckMark.png", "96 x 96 green badge with a tick: found",
        []() { return Picture(96, 96, 100, 100, [](Canvas& c) { CheckShape(c, true); }); });
    add("Art/UI/CheckMarkPlain.png", "96 x 96 white tick with a dark edge",
        []() { return Picture(96, 96, 100, 100, [](Canvas& c) { CheckShape(c, false); }); });
    add("Art/UI/Key.png", "96 x 96 golden key: the group reward marker",
        []() { return Picture(96, 96, 100, 100, KeyShape); });
    add("Art/UI/Lock.png", "96 x 96 padlock: a locked map", []() { return Picture(96, 96, 100, 100, LockShape); });
    add("Art/UI/PlayMark.png", "96 x 96 green play badge shown on a map icon that can be played",
        []() { return RoundButton("Play", Rgb(0x43A047)); });
    add("Art/UI/Fader.png", "16 x 16 plain black: the screen fader",
        []()
        {
            // The canvas is created with the colour as its background, so nothing has to be drawn.
            Canvas c(16, 16, Rgb(0x000000));
            return EncodePng(c, false);
        });
    // This ring and the one behind it come from the same function, so their edges coincide when
    // they are laid over each other.
    add("Art/UI/FillerRing.png", "128 x 128 white ring to tint and fill radially (bar entries, popups)",
        []() { return Picture(128, 128, 100, 100, [](Canvas& c) { RingGauge(c, c_White); }); });
    add("Art/UI/FillerRingBack.png", "128 x 128 dark ring behind a filler ring",
        []() { return Picture(128, 128, 100, 100, [](Canvas& c) { RingGauge(c, Rgb(0x263238, 0.55)); }); });
    add("Art/UI/FillerThreshold.png",
        "128 x 128 ring for a threshold material: alpha grows clockwise from the top (1/255 to 1); the pixels whose "
        "alpha is at most the threshold show the completion",
        []() { return ThresholdRing(); });
    // Makes the four combinations. "Landscape" names the screen, where the bar is vertical, so its
    // bracket is the wide 96 x 48 picture; "Portrait" gets the tall one.
    for (const bool start : {true, false})
        for (const bool landscape : {true, false})
        {
            const std::string name =
                std::string(start ? "GroupStart" : "GroupEnd") + (landscape ? "Landscape" : "Portrait");
            add("Art/UI/" + name + ".png",
                std::string(landscape ? "96 x 48" : "48 x 96") + " bracket " + (start ? "opening" : "closing") +
                    " a group in the " + (landscape ? "vertical (landscape)" : "horizontal (portrait)") + " bar",
                [start, landscape]()
                {
                    return landscape ? Picture(96, 48, 96, 48, [start](Canvas& c) { GroupMarker(c, start, true); })
                                     : Picture(48, 96, 48, 96, [start](Canvas& c) { GroupMarker(c, start, false); });
                });
        }
    add("Art/UI/CheatActivated.png", "64 x 64 marker shown while the developer mode is on",
        []()
        {
            return Picture(64, 64, 100, 100,
                           [](Canvas& c)
                           {
                               c.Fill(Path().Circle(50, 50, 44), Rgb(0xD32F2F));
                               c.Save();
                               c.Translate(50, 50);
                               // As in RoundButton, the glyph is scaled about its middle: at 0.6
                               // its box covers 20 to 80 of the 100 units, inside the red disc.
                               c.Scale(0.6);
                               c.Translate(-50, -50);
                               Glyph(c, "Settings", c_White);
                               c.Restore();
                           });
        });
    add("Art/UI/Logo.png", "256 x 256 emblem of the game (no text)",
        []() { return Picture(256, 256, 256, 256, Logo); });
    add("Art/UI/MenuBackground.png", "1024 x 768 soft sea background for the menu screens",
        []()
        {
            // This does not use Picture because Picture passes false to EncodePng, and this call
            // needs true. The drawing works directly in pixels.
            Canvas c(1024, 768);
            MenuBackground(c);
            return EncodePng(c, true);
        });
}

// ---- particles ----

void AddEffectFiles(std::vector<OutputFile>& files)
{
    // The drawing function is copied into the entry and runs only when the file is made. All the
    // sprites share the 128 pixel size and the box of 100 units.
    const auto add = [&files](const std::string& name, const std::string& what, Drawer d) {
        files.push_back({"Art/FX/" + name + ".png", what, 0.2, [d]() { return Picture(128, 128, 100, 100, d); }});
    };
    add("Sparkle", "white four-pointed sparkle with a glow (ObjectiveFound, InteractiveFinder)",
        [](Canvas& c)
        {
            // The gradient reaches alpha 0 at the radius of the circle it fills, so the glow has
            // no visible edge. The sparkle's points, 46 units long, reach beyond it.
            c.Fill(Path().Circle(50, 50, 40), Paint::Radial({50, 50}, 40, Rgb(0xFFFFFF, 0.45), Rgb(0xFFFFFF, 0)));
            c.Fill(Sparkle(50, 50, 46, 0.14), c_White);
        });
    add("Star", "white five-pointed star (ObjectiveFound, GestureFound)",
        [](Canvas& c) { c.Fill(Path().Star(50, 53, 5, 44, 19, -c_Pi / 2), c_White); });
    add("Ring", "white ring, soft on both edges (ObjectiveAlreadyFound)",
        [](Canvas& c)
        {
            // The stops are fractions of the radius 46: clear up to about 32, full at about 39 and
            // clear again at 46.
            c.Fill(
                Path().Circle(50, 50, 46),
                Paint::Radial(
                    {50, 50}, 46,
                    {{0, Rgb(0xFFFFFF, 0)}, {0.7, Rgb(0xFFFFFF, 0)}, {0.85, Rgb(0xFFFFFF, 1)}, {1, Rgb(0xFFFFFF, 0)}}));
        });
    add("Puff", "white soft cloud puff (GestureFound, ObjectiveAlreadyFound)",
        [](Canvas& c)
        {
            const Vec2 blobs[] = {{50, 56}, {34, 58}, {66, 58}, {42, 42}, {60, 44}};
            const double radii[] = {24, 16, 16, 17, 15};
            // Each blob is drawn 8 units larger than its radius and fades to nothing at its edge.
            // No blob is more than 0.55 opaque, so the puff gets denser where they overlap.
            for (int i = 0; i < 5; ++i)
                c.Fill(Path().Circle(blobs[i].x, blobs[i].y, radii[i] + 8),
                       Paint::Radial(blobs[i], radii[i] + 8, Rgb(0xFFFFFF, 0.55), Rgb(0xFFFFFF, 0)));
        });
    add("Glow", "white round glow",
        [](Canvas& c)
        {
            // The middle stop makes the light fall off quickly at first: alpha is down to 0.6 at
            // about 17 units, then fades slowly to 0 at 48.
            c.Fill(Path().Circle(50, 50, 48),
                   Paint::Radial({50, 50}, 48,
                                 {{0, Rgb(0xFFFFFF, 1)}, {0.35, Rgb(0xFFFFFF, 0.6)}, {1, Rgb(0xFFFFFF, 0)}}));
        });
    add("Leaf", "white leaf (GestureFound)",
        [](Canvas& c)
        {
            c.Fill(Path()
                       .MoveTo(18, 82)
                       .CubicTo({16, 40}, {50, 16}, {86, 16})
                       .CubicTo({86, 54}, {60, 84}, {18, 82})
                       .Close(),
                   c_White);
            // The vein is a light grey rather than white, or it would not show on the leaf.
            c.Stroke(Path().MoveTo(22, 78).QuadTo({48, 50}, {76, 26}), 3, Rgb(0xDDDDDD));
        });
    add("Confetti", "white confetti strip",
        [](Canvas& c)
        {
            c.Save();
            c.Translate(50, 50);
            // About 29 degrees. The strip's corners are at most about 32 units from its centre, so
            // it stays within the picture at any angle.
            c.Rotate(0.5);
            c.Fill(Path().RoundRect(-12, -30, 24, 60, 4), c_White);
            c.Restore();
        });
}

} // namespace QuorvaneArt
