/*
 * Paints the pieces of a coastal scene straight onto a Canvas: sky, sun, sea, houses, trees,
 * boats, quay and small details. Nothing is kept between calls and later paint covers earlier
 * paint, so callers work from the back to the front, and inside a function the order of the fills
 * matters in the same way. Positions name a ground or water line from which shapes rise towards
 * smaller y, and most sizes follow a scale or a floor height. Variation comes from the caller's
 * Rng, so adding, dropping or moving a draw changes everything drawn later from that generator.
 */
#include "tools/quorvane-art/Scenery.h"

#include "tools/quorvane-art/Draw.h"

namespace QuorvaneArt
{

// Blends a colour towards the lower sky colour, the one Sky reaches at the horizon, so a larger
// amount makes a thing look further away.
Color Haze(const Palette& p, Color c, double amount)
{
    return MixColor(c, p.skyBottom, amount);
}

void Sky(Canvas& c, const Palette& p, double w, double horizon)
{
    // The gradient ends at the horizon but the rectangle runs 4 units past it, so whatever is
    // painted from the horizon down overlaps the sky and no background shows through the
    // anti-aliased edge.
    c.Fill(Path().Rect(0, 0, w, horizon + 4), Paint::Linear({0, 0}, {0, horizon}, p.skyTop, p.skyBottom));
}

void Sun(Canvas& c, double x, double y, double r, Color core, Color glow)
{
    // The glow goes under the disc. Both of its stops use the same colour and only alpha falls, to
    // 0 exactly at the circle's rim, so no outline shows.
    c.Fill(Path().Circle(x, y, r * 3.2), Paint::Radial({x, y}, r * 3.2, WithAlpha(glow, 0.45), WithAlpha(glow, 0)));
    c.Fill(Path().Circle(x, y, r), Paint::Radial({x - r * 0.3, y - r * 0.3}, r * 1.3, Shade(core, 0.4), core));
}

void Cloud(Canvas& c, double x, double y, double s, Color color, double alpha)
{
    // The four lobes form one path, and the non-zero rule merges their overlaps. Filled one by
    // one, a translucent cloud would be denser wherever two lobes cross.
    Path p;
    p.Ellipse(x, y, 90 * s, 26 * s)
        .Circle(x - 40 * s, y - 12 * s, 34 * s)
        .Circle(x + 10 * s, y - 26 * s, 44 * s)
        .Circle(x + 52 * s, y - 8 * s, 30 * s);
    // The gradient spans the exact height of the shape: the tallest lobe tops out at 26 + 44 = 70
    // s above y and the ellipse ends 26 s below it.
    c.Fill(p, Paint::Linear({0, y - 70 * s}, {0, y + 26 * s}, WithAlpha(Shade(color, 0.3), alpha),
                            WithAlpha(Shade(color, -0.08), alpha)));
}

// Fills the water, then scatters short curved strokes in rows. waveScale must be above zero
// because the stroke length, which it scales, is a divisor. The strokes are not clipped: one that
// starts close to x1 runs up to its own length beyond it.
void Sea(Canvas& c, const Palette& p, double x0, double y0, double x1, double y1, Rng& rng, double waveScale)
{
    c.Fill(Path().Rect(x0, y0, x1 - x0, y1 - y0), Paint::Linear({0, y0}, {0, y1}, p.seaTop, p.seaBottom));
    // Wave glints, smaller and denser towards the horizon.
    const int rows = 26;
    for (int r = 0; r < rows; ++r)
    {
        const double t = static_cast<double>(r) / rows;
        // Squaring t crowds the rows towards y0. With a height of 520, row 13 has t = 0.5 and sits
        // at 130 + 6, a quarter of the way down rather than half.
        const double y = y0 + (y1 - y0) * t * t + 6;
        const double len = (14 + 60 * t) * waveScale;
        // Longer strokes mean fewer per row: for a width of 1000 and waveScale 1, row 0 gets 1000
        // / 44.8 = 22 and row 13 gets 1000 / 140.8 = 7. The count sets how many random draws are
        // made, so a change of width also alters what is drawn later from rng.
        const int count = static_cast<int>((x1 - x0) / (len * 3.2));
        for (int i = 0; i < count; ++i)
        {
            const double x = x0 + rng.Range(0, x1 - x0);
            const double yy = y + rng.Range(-8, 8) * t;
            c.Stroke(Path().MoveTo(x, yy).QuadTo({x + len / 2, yy - len * 0.16}, {x + len, yy}),
                     1.5 + 3 * t * waveScale, Rgb(0xFFFFFF), 0.18 + 0.22 * t);
        }
    }
}

// Builds a closed hill outline for the caller to fill; nothing is painted here. The crest has
// bumps + 1 points, each between a quarter and the whole of amplitude above y. bumps must be at
// least 1, as it divides. The sides stand 40 units outside x0 and x1, which keeps the vertical
// edges out of that span.
Path Ridge(Rng& rng, double x0, double x1, double y, double amplitude, double bottom, int bumps)
{
    std::vector<Vec2> pts;
    pts.push_back({x0 - 40, bottom});
    for (int i = 0; i <= bumps; ++i)
        pts.push_back({Lerp(x0 - 40, x1 + 40, static_cast<double>(i) / bumps), y - rng.Range(0.25, 1.0) * amplitude});
    pts.push_back({x1 + 40, bottom});
    Path p;
    p.MoveTo(pts[0]);
    std::vector<Vec2> top(pts.begin() + 1, pts.end() - 1);
    p.LineTo(top.front());
    for (size_t i = 0; i + 1 < top.size(); ++i)
    {
        const Vec2 a = top[i], b = top[i + 1];
        const Vec2 m = Mix(a, b, 0.5);
        // Two quadratics meet at the midpoint. The first control is level with a and the second
        // level with b, so the crest is flat at each point and neighbouring spans join without a
        // corner. For a = (0, 100) and b = (80, 60) the controls are (20, 100) and (60, 60), in
        // line with the midpoint (40, 80), so the join there is smooth too.
        p.QuadTo({a.x + (b.x - a.x) * 0.25, a.y}, m).QuadTo({a.x + (b.x - a.x) * 0.75, b.y}, b);
    }
    p.LineTo(pts.back());
    return p.Close();
}

// Draws one house front with its left edge at x and its foot at base. It works from the wall
// outwards: wall, shaded strip, roof, eave shadow, then door and windows with their fittings.
// Details are sized in tenths of floorH, so a house keeps its proportions at any scale. The number
// of random draws depends on the style, for example a flat roof skips the chimney draw.
void House(Canvas& c, double x, double base, double w, double floorH, const HouseStyle& s, Rng& rng)
{
    const double h = floorH * s.floors;
    const double top = base - h;
    const Color wall = s.wall;
    c.Fill(Path().Rect(x, top, w, h + 2), Paint::Linear({x, 0}, {x + w, 0}, Shade(wall, 0.08), Shade(wall, -0.1)));
    // The side in shade.
    c.Fill(Path().Rect(x + w * 0.86, top, w * 0.14, h + 2), Shade(wall, -0.2));
    const double unit = floorH / 10.0;
    if (!s.flatRoof)
    {
        const double rh = floorH * 0.55;
        const Path roof = Path().Polygon({{x - unit * 1.4, top + unit * 0.5},
                                          {x + w + unit * 1.4, top + unit * 0.5},
                                          {x + w - w * 0.22, top - rh},
                                          {x + w * 0.22, top - rh}});
        c.Fill(roof, Paint::Linear({0, top - rh}, {0, top}, Shade(s.roof, 0.1), Shade(s.roof, -0.15)));
        for (int i = 1; i < 4; ++i)
        {
            const double yy = top - rh + rh * i / 4.0;
            // Each course follows the slanted sides, so it widens on the way down. With w = 100
            // and unit = 5, the first starts at x + 11.5 and is 77 wide, the third starts at x +
            // 0.5 and is 99 wide.
            c.Fill(Path().Rect(x + w * 0.22 * (1 - i / 4.0) - unit, yy, w - w * 0.44 * (1 - i / 4.0) + 2 * unit,
                               unit * 0.45),
                   Shade(s.roof, -0.25), 0.6);
        }
        if (rng.Chance(0.35))
        {
            const double cx = x + w * rng.Range(0.25, 0.65);
            // The chimney starts 0.15 rh above the ridge and ends 0.35 rh above the eaves, so its
            // foot lies on the roof face. It has to follow the roof fill or that part would be
            // hidden.
            c.Fill(Path().Rect(cx, top - rh * 1.15, unit * 2.2, rh * 0.8), Shade(wall, -0.15));
        }
    }
    else
        c.Fill(Path().Rect(x - unit * 0.6, top - unit * 1.2, w + unit * 1.2, unit * 1.4), Shade(wall, -0.25));
    // Begins where the pitched roof's lower edge ends, half a unit below the wall top, and darkens
    // the wall just beneath.
    c.Fill(Path().Rect(x, top + unit * 0.5, w, unit * 1.0), Rgb(0x000000, 0.14));
    // Windows with shutters, a door on the ground floor.
    const int cols = std::max(1, s.columns);
    const double cw = w / cols;
    // The second limit stops windows growing with very wide columns. A window and both its
    // shutters take 1.9 winW, at most about 0.8 of a column, so they stay clear of the next one.
    const double winW = std::min(cw * 0.42, floorH * 0.42), winH = floorH * 0.5;
    const int doorCol = rng.Int(0, cols - 1);
    for (int f = 0; f < s.floors; ++f)
        for (int k = 0; k < cols; ++k)
        {
            const double wx = x + cw * (k + 0.5) - winW / 2;
            // Storeys count up from the ground and the window fills the middle half of its storey.
            // With base 500 and floorH 40, storey 1 spans 460 up to 420 and its window runs from
            // 430 to 450.
            const double wy = base - floorH * (f + 1) + floorH * 0.25;
            if (f == 0 && k == doorCol)
            {
                const double dw = winW * 1.05, dh = floorH * 0.72;
                c.Fill(Path().RoundRect(x + cw * (k + 0.5) - dw / 2, base - dh, dw, dh + 1, dw * 0.45),
                       Shade(s.shutter, -0.35));
                // The door replaces the window in this cell, so none of the random draws below are
                // made for it.
                continue;
            }
            // The chance is drawn only when s.lit is set, so the same seed gives different
            // shutters, balconies and later houses with lit on and off.
            const bool lit = s.lit && rng.Chance(s.litChance);
            c.Fill(Path().Rect(wx - unit * 0.3, wy - unit * 0.3, winW + unit * 0.6, winH + unit * 0.6),
                   Shade(wall, 0.35));
            c.Fill(Path().Rect(wx, wy, winW, winH),
                   lit ? Paint::Linear({0, wy}, {0, wy + winH}, Rgb(0xFFE9A8), Rgb(0xFFB84D))
                       : Paint::Linear({0, wy}, {0, wy + winH}, Rgb(0x2F4858), Rgb(0x51708A)));
            // Narrow windows, up to a quarter of floorH wide, get no centre bar.
            if (winW > unit * 2.5)
                c.Fill(Path().Rect(wx + winW / 2 - unit * 0.2, wy, unit * 0.4, winH), Shade(wall, 0.3), 0.8);
            if (rng.Chance(0.7))
                for (const double sx : {wx - winW * 0.45, wx + winW})
                    c.Fill(Path().Rect(sx, wy, winW * 0.45, winH), s.shutter);
            if (s.balcony && f > 0 && rng.Chance(0.4))
            {
                c.Fill(Path().Rect(wx - winW * 0.3, wy + winH, winW * 1.6, unit * 0.6), Shade(wall, -0.4));
                // Five posts, centred on even steps from one end of the slab to the other: with
                // winW = 40 they stand 16 apart, from wx - 12 to wx + 52.
                for (int b = 0; b <= 4; ++b)
                    c.Fill(Path().Rect(wx - winW * 0.3 + winW * 1.6 * b / 4 - unit * 0.15, wy + winH - unit * 2.2,
                                       unit * 0.3, unit * 2.2),
                           Shade(wall, -0.45));
                c.Fill(Path().Rect(wx - winW * 0.3, wy + winH - unit * 2.4, winW * 1.6, unit * 0.35),
                       Shade(wall, -0.45));
            }
            if (rng.Chance(0.15))
            {
                // Flowers in a window box.
                c.Fill(Path().Rect(wx - unit * 0.2, wy + winH, winW + unit * 0.4, unit * 0.9), Rgb(0x8D5A3B));
                for (int fl = 0; fl < 4; ++fl)
                    c.Fill(Path().Circle(wx + winW * (fl + 0.5) / 4, wy + winH - unit * 0.2, unit * 0.7),
                           fl % 2 ? Rgb(0xE94F64) : Rgb(0x5DA341));
            }
        }
}

// Fills x0 to x1 with random houses from left to right. The first may begin up to one floorH
// before x0 and the last may run past x1, so the row has no bare ends. floorH must be above zero
// or x would never advance, and the wall, roof and shutter lists each need at least one colour.
void HouseRow(Canvas& c, const Palette& p, Rng& rng, double x0, double x1, double base, double floorH, int minFloors,
              int maxFloors, double haze)
{
    double x = x0 + rng.Range(-floorH, 0);
    while (x < x1)
    {
        HouseStyle s;
        s.wall = Haze(p, p.walls[static_cast<size_t>(rng.Int(0, static_cast<int>(p.walls.size()) - 1))], haze);
        s.roof = Haze(p, p.roofs[static_cast<size_t>(rng.Int(0, static_cast<int>(p.roofs.size()) - 1))], haze);
        s.shutter = Haze(p, p.shutters[static_cast<size_t>(rng.Int(0, static_cast<int>(p.shutters.size()) - 1))], haze);
        s.floors = rng.Int(minFloors, maxFloors);
        s.columns = rng.Int(2, 3);
        s.flatRoof = rng.Chance(0.2);
        s.balcony = rng.Chance(0.5);
        s.lit = p.evening;
        const double w = floorH * s.columns * rng.Range(0.75, 0.95);
        House(c, x, base + rng.Range(-floorH * 0.08, floorH * 0.08), w, floorH, s, rng);
        // Stepping slightly less than the width makes each house cover the right edge of the one
        // before, which leaves no gap between them. A house is at least 1.5 floorH wide, so the
        // step stays positive.
        x += w - floorH * 0.05;
    }
}

void UmbrellaPine(Canvas& c, double x, double base, double s, Color leaves, Rng& rng)
{
    const Color trunk = Rgb(0x6B4A34);
    const double lean = rng.Range(-14, 14) * s;
    c.Stroke(Path().MoveTo(x, base).QuadTo({x + lean * 0.3, base - 60 * s}, {x + lean, base - 96 * s}), 9 * s, trunk);
    c.Stroke(Path().MoveTo(x + lean * 0.6, base - 70 * s).LineTo(x + lean * 0.6 + 26 * s, base - 96 * s), 5 * s, trunk);
    // The crown reaches down to base - 84 s while trunk and branch end at base - 96 s, so filling
    // it after them hides their tips.
    const double cy = base - 104 * s;
    Path crown;
    crown.Ellipse(x + lean, cy, 62 * s, 20 * s)
        .Ellipse(x + lean - 30 * s, cy + 6 * s, 34 * s, 14 * s)
        .Ellipse(x + lean + 34 * s, cy + 4 * s, 36 * s, 15 * s)
        .Ellipse(x + lean + 6 * s, cy - 12 * s, 40 * s, 14 * s);
    c.Fill(crown, Paint::Linear({0, cy - 26 * s}, {0, cy + 22 * s}, Shade(leaves, 0.15), Shade(leaves, -0.25)));
}

void Cypress(Canvas& c, double x, double base, double s, Color leaves)
{
    // The controls lie 26 s out, but a quadratic only bends towards its control, so the tree is
    // about 15 s wide on either side and stays inside the gradient's 20 s.
    c.Fill(Path()
               .MoveTo(x, base - 150 * s)
               .QuadTo({x + 26 * s, base - 60 * s}, {x + 8 * s, base})
               .LineTo(x - 8 * s, base)
               .QuadTo({x - 26 * s, base - 60 * s}, {x, base - 150 * s})
               .Close(),
           Paint::Linear({x - 20 * s, 0}, {x + 20 * s, 0}, Shade(leaves, 0.1), Shade(leaves, -0.25)));
}

void RoundTree(Canvas& c, double x, double base, double s, Color leaves, Rng& rng)
{
    c.Fill(Path().RoundRect(x - 5 * s, base - 50 * s, 10 * s, 50 * s, 3 * s), Rgb(0x6B4A34));
    Path crown;
    for (int i = 0; i < 5; ++i)
        crown.Circle(x + rng.Range(-22, 22) * s, base - 70 * s + rng.Range(-16, 12) * s, rng.Range(20, 30) * s);
    // All five circles are filled as one path, so a single highlight, up and to the left, shades
    // the crown as one mass instead of marking each ball.
    c.Fill(crown, Paint::Radial({x - 14 * s, base - 88 * s}, 60 * s, Shade(leaves, 0.2), Shade(leaves, -0.2)));
}

void Palm(Canvas& c, double x, double base, double s, Color leaves)
{
    c.Stroke(Path().MoveTo(x, base).QuadTo({x + 10 * s, base - 70 * s}, {x + 24 * s, base - 130 * s}), 9 * s,
             Rgb(0x8B6A45));
    const Vec2 top{x + 24 * s, base - 132 * s};
    for (int i = 0; i < 7; ++i)
    {
        // The angles run from 1.05 pi to 1.95 pi, where the sine is negative, so fronds leave the
        // top upwards. The 40 s added to the tip makes them droop: the first one ends about 69 s
        // to the left and 35 s below the top.
        const double a = c_Pi * (1.05 + 0.9 * i / 6.0);
        const Vec2 tip{top.x + 70 * s * Cos(a), top.y + 34 * s * Sin(a) + 40 * s};
        const Vec2 mid{top.x + 40 * s * Cos(a), top.y + 30 * s * Sin(a) - 10 * s};
        c.Fill(Path().MoveTo(top).QuadTo(mid + Vec2{0, -8 * s}, tip).QuadTo(mid + Vec2{0, 6 * s}, top).Close(),
               Shade(leaves, (i % 2) ? -0.1 : 0.05));
    }
}

void Boat(Canvas& c, BoatKind kind, double x, double y, double s, Color hull, Rng& rng, bool flip)
{
    // The hull is drawn in fixed local units around (0, 0). Translate must come before Scale,
    // because each new transform applies to points before the existing one; swapped, x and y would
    // be scaled and mirrored as well. A flip negates only the x scale. Every path must reach the
    // Restore at the end, or the caller keeps this transform.
    c.Save();
    c.Translate(x, y);
    c.Scale(flip ? -s : s, s);
    // Its reflection first.
    c.Fill(Path().Ellipse(0, 10, 86, 9), Rgb(0x000000, 0.12));
    const Path body = Path()
                          .MoveTo(-80, -22)
                          .LineTo(84, -22)
                          .QuadTo({72, 6}, {52, 8})
                          .LineTo(-64, 8)
                          .QuadTo({-78, 0}, {-80, -22})
                          .Close();
    // Masts, sails and cabins go on before the hull. A kind without a case here would show as a
    // bare hull, and only Sail draws from rng.
    switch (kind)
    {
    case BoatKind::Sail:
    {
        c.Stroke(Path().MoveTo(0, -22).LineTo(0, -190), 4, Rgb(0x5D4037));
        const Path main = Path().MoveTo(4, -186).QuadTo({60, -110}, {70, -30}).LineTo(4, -30).Close();
        const Path jib = Path().MoveTo(-4, -176).QuadTo({-40, -110}, {-70, -30}).LineTo(-4, -30).Close();
        c.Fill(main, Paint::Linear({4, 0}, {70, 0}, Rgb(0xFFFFFF), Rgb(0xE3E7EA)));
        c.Fill(jib, Paint::Linear({-70, 0}, {-4, 0}, Rgb(0xE8ECEF), Rgb(0xFFFFFF)));
        if (rng.Chance(0.5)) c.Fill(Path().Rect(10, -110, 40, 10), WithAlpha(Shade(hull, 0.1), 0.8));
        break;
    }
    case BoatKind::Fishing:
        c.Fill(Path().RoundRect(-30, -46, 44, 26, 4), Rgb(0xF2E8D5));
        c.Fill(Path().Rect(-34, -50, 52, 6), Shade(hull, -0.3));
        c.Fill(Path().Rect(-22, -40, 10, 10), Rgb(0x4A6A85));
        c.Fill(Path().Rect(-6, -40, 10, 10), Rgb(0x4A6A85));
        c.Stroke(Path().MoveTo(40, -22).LineTo(60, -90), 3, Rgb(0x5D4037));
        break;
    case BoatKind::Motor:
        c.Fill(Path().MoveTo(-46, -22).LineTo(-40, -52).LineTo(30, -52).LineTo(56, -22).Close(), Rgb(0xFFFFFF));
        c.Fill(Path().Polygon({{-30, -46}, {20, -46}, {38, -28}, {-34, -28}}), Rgb(0x3C5A78));
        break;
    case BoatKind::Ferry:
        c.Fill(Path().RoundRect(-70, -62, 140, 42, 6), Rgb(0xFFFFFF));
        c.Fill(Path().RoundRect(-50, -90, 90, 30, 6), Rgb(0xF5F5F5));
        for (int i = 0; i < 8; ++i)
            c.Fill(Path().RoundRect(-62 + i * 16, -52, 10, 10, 2), Rgb(0x3C5A78));
        c.Fill(Path().Rect(-10, -116, 18, 28), Shade(hull, 0));
        c.Fill(Path().Rect(-10, -116, 18, 8), Rgb(0x263238));
        break;
    }
    // The fishing and ferry cabins end at -20, 2 units below the hull's top edge, so the hull and
    // the rail strip after it cover the joint.
    c.Fill(body, Paint::Linear({0, -22}, {0, 8}, Shade(hull, 0.12), Shade(hull, -0.22)));
    c.Fill(Path().Rect(-78, -24, 161, 6), Shade(hull, -0.35));
    if (kind == BoatKind::Fishing) c.Fill(Path().Rect(-70, -12, 140, 4), Rgb(0xFFFFFF, 0.7));
    c.Restore();
}

// Paints the wall from y down to y + h, a lighter strip along its top, the joints between blocks,
// then the bollards. h must be above zero, since the block length is 1.6 h and a zero step would
// never end the loop.
void Quay(Canvas& c, double x0, double x1, double y, double h, Color stone, Rng& rng)
{
    c.Fill(Path().Rect(x0, y, x1 - x0, h), Paint::Linear({0, y}, {0, y + h}, Shade(stone, 0.1), Shade(stone, -0.25)));
    c.Fill(Path().Rect(x0, y, x1 - x0, h * 0.16), Shade(stone, 0.25));
    const double block = h * 1.6;
    for (double bx = x0 + rng.Range(0, block); bx < x1; bx += block)
        c.Fill(Path().Rect(bx, y + h * 0.16, 2.5, h * 0.84), Shade(stone, -0.3), 0.5);
    // The level joint sits halfway down the face below the top strip: (0.16 + 1) / 2 = 0.58.
    c.Fill(Path().Rect(x0, y + h * 0.58, x1 - x0, 2.5), Shade(stone, -0.3), 0.5);
    // Bollards keep 80 units from the left end and 40 from the right, so a quay 120 wide or less
    // has none. Each one reaches 2 units below y and so stands on the stone without a gap.
    for (double bx = x0 + 80; bx < x1 - 40; bx += rng.Range(180, 320))
    {
        c.Fill(Path().RoundRect(bx - 7, y - 16, 14, 18, 5), Rgb(0x37474F));
        c.Fill(Path().Ellipse(bx, y - 16, 9, 4), Rgb(0x546E7A));
    }
}

void Rock(Canvas& c, double x, double y, double w, double h, Color color, Rng& rng)
{
    std::vector<Vec2> pts;
    const int n = 9;
    for (int i = 0; i < n; ++i)
    {
        // Half a turn from pi to 2 pi runs from the left end over the top to the right end. The
        // middle point, i = 4, lies above x at 0.8 to 1.05 h.
        const double a = c_Pi + c_Pi * i / (n - 1);
        pts.push_back({x + w / 2 * Cos(a) * rng.Range(0.85, 1.05), y + h * Sin(a) * rng.Range(0.8, 1.05)});
    }
    // The arc ends on the right, so the right base corner has to come first; in the other order
    // the outline would cross itself.
    pts.push_back({x + w / 2, y});
    pts.push_back({x - w / 2, y});
    const Path p = Path().SmoothClosed(pts);
    c.Fill(p, Paint::Linear({x - w / 2, y - h}, {x + w / 2, y}, Shade(color, 0.18), Shade(color, -0.25)));
}

void FarBird(Canvas& c, double x, double y, double s, Color color)
{
    // Both wings meet in a point at (x, y) and span 24 s. The line width scales too, so the bird
    // keeps its look at any size.
    c.Stroke(Path()
                 .MoveTo(x - 12 * s, y - 2 * s)
                 .QuadTo({x - 6 * s, y - 8 * s}, {x, y})
                 .QuadTo({x + 6 * s, y - 8 * s}, {x + 12 * s, y - 2 * s}),
             2.4 * s, color);
}

void Lamp(Canvas& c, double x, double base, double s, bool lit)
{
    c.Fill(Path().RoundRect(x - 3 * s, base - 120 * s, 6 * s, 120 * s, 2 * s), Rgb(0x2F3A40));
    c.Stroke(Path().MoveTo(x, base - 118 * s).QuadTo({x, base - 132 * s}, {x + 20 * s, base - 130 * s}), 4 * s,
             Rgb(0x2F3A40));
    c.Fill(Path().Polygon({{x + 12 * s, base - 130 * s},
                           {x + 28 * s, base - 130 * s},
                           {x + 24 * s, base - 120 * s},
                           {x + 16 * s, base - 120 * s}}),
           Rgb(0x2F3A40));
    // The glow comes last so that it tints the lamp head and the pole as well. It is centred on
    // the head's lower edge and fades to alpha 0 at its rim.
    if (lit)
        c.Fill(Path().Circle(x + 20 * s, base - 118 * s, 40 * s),
               Paint::Radial({x + 20 * s, base - 118 * s}, 40 * s, Rgb(0xFFE9A8, 0.6), Rgb(0xFFE9A8, 0)));
}

} // namespace QuorvaneArt
