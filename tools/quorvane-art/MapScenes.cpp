/*
 * Paints twelve scenes by name on a 2400 by 1600 canvas: a city overview and eleven places.
 * DrawMap finds the function for a name and passes it the canvas and the random generator; the
 * scene lays its shapes from back to front, so the order of calls decides what hides what. Church,
 * fort, plane, fish and street fronts have helpers in local or unit coordinates, which the scenes
 * place and scale. The generator is shared by reference, so an added or removed draw shifts the
 * random values after it. The place list, colour table and function table are matched by name text
 * alone.
 */
#include "tools/quorvane-art/MapScenes.h"

#include "tools/quorvane-art/Draw.h"
#include "tools/quorvane-art/Figures.h"
#include "tools/quorvane-art/Scenery.h"

#include <functional>
#include <map>

namespace QuorvaneArt
{

namespace
{

// The logical size that the scenes are laid out for. Many coordinates below are plain numbers
// chosen to fit it, such as the church hill from 200 to 2200, so changing W or H alone moves the
// backgrounds and the mirrored right sides but leaves the rest where it is.
constexpr double W = 2400, H = 1600;

// Turns a braced list of 0xRRGGBB numbers into the colour lists of a Palette. Facade picks from
// those lists with a random index from 0 to size - 1 and Street takes a remainder by the size of
// the roofs, so a palette used for a street needs at least one entry in each list.
std::vector<Color> Colors(std::initializer_list<uint32_t> rgb)
{
    std::vector<Color> out;
    for (const uint32_t v : rgb)
        out.push_back(Rgb(v));
    return out;
}

// A hill town: rows of houses from the back to the front, each row larger.
void TownRows(Canvas& c, const Palette& p, Rng& rng, double x0, double x1, double yTop, double yBottom, int rows,
              double floorFar, double floorNear)
{
    for (int r = 0; r < rows; ++r)
    {
        // A single row would divide by zero, so it takes t = 1 and stands at yBottom with
        // floorNear. IfCastle relies on this: rows = 1 with 560 to 570 and 10 to 12 gives one row
        // at 570 with the value 12.
        const double t = rows > 1 ? static_cast<double>(r) / (rows - 1) : 1.0;
        const double base = Lerp(yTop, yBottom, t);
        // Position and size share the same t, so they grow together. Basilique passes 880 to 1560
        // and 28 to 70 in 6 rows: t steps by 0.2, the rows stand at 880, 1016, 1152 and so on to
        // 1560, and the sizes run 28, 36.4, 44.8 up to 70. The last argument falls from 0.35 for
        // the back row to 0 for the front one.
        HouseRow(c, p, rng, x0, x1, base, Lerp(floorFar, floorNear, t), 1, 3, 0.35 * (1 - t));
    }
}

// Draws in local units with the origin on the ground line and y growing downwards, so heights are
// negative. The body spans x from -170 to 198 and the orb ends at -780; at s = 0.62 and base 610
// in Basilique the tip is therefore near y = 126. Choose s and base together when moving it, or
// the spire leaves the sky.
void Basilica(Canvas& c, double x, double base, double s)
{
    // A striped stone church with a dome and a tall bell tower crowned by a golden spire.
    const Color stone = Rgb(0xF3E6CF), band = Rgb(0xB9876A), dark = Rgb(0x8C6A55);
    // Keeps the caller's transform: the translate and scale below must be undone by the last
    // Restore, or whatever the scene draws next would be placed in church units. The inner Save
    // and Restore pairs do the same for the clips.
    c.Save();
    c.Translate(x, base);
    c.Scale(s);
    c.Fill(Path().Rect(-170, -120, 340, 120), Rgb(0xD9C6A5)); // the terrace wall
    // The corner radius of 13 is half the width of 26, which turns the top into a half circle. The
    // nave, tower and fort openings use the same ratio, so width and radius have to change
    // together.
    for (int i = 0; i < 7; ++i)
        c.Fill(Path().RoundRect(-160 + i * 48, -100, 26, 40, 13), dark, 0.5);
    const Path nave = Path().Rect(-120, -300, 210, 180);
    c.Fill(nave, stone);
    c.Save();
    // The stripes are drawn wider than the wall, -130 to 110 against -120 to 90, and the clip cuts
    // them flush. It matters at the foot too: the last stripe starts at -122 and is 9 high, so
    // without the clip it would run 7 units onto the terrace.
    c.Clip(nave);
    for (double y = -290; y < -120; y += 24)
        c.Fill(Path().Rect(-130, y, 240, 9), band, 0.7);
    c.Restore();
    for (int i = 0; i < 4; ++i)
        c.Fill(Path().RoundRect(-100 + i * 48, -270, 20, 60, 10), Rgb(0x5B4636));
    // The dome.
    c.Fill(Path().Rect(-70, -360, 110, 60), stone);
    // A cubic whose two control points lie 80 above its ends rises by three quarters of that, so
    // the dome peaks at -360 - 60 = -420. The gold pole drawn next spans -450 to -420 at x = -15,
    // the middle of the dome, and so stands exactly on its top.
    c.Fill(Path().MoveTo(-80, -360).CubicTo({-80, -440}, {50, -440}, {50, -360}).Close(),
           Paint::Linear({-80, 0}, {50, 0}, Rgb(0xE9D7B6), Rgb(0xB89B78)));
    c.Fill(Path().Rect(-18, -450, 6, 30), Rgb(0xE2B33A));
    // The bell tower.
    const Path tower = Path().Rect(100, -520, 90, 400);
    c.Fill(tower, Paint::Linear({100, 0}, {190, 0}, Rgb(0xF7EBD6), Rgb(0xD8C3A0)));
    c.Save();
    c.Clip(tower);
    // The loop stops before y = -120, so the last stripe lies at -150 to -140 and the tower's foot
    // stays plain. Here the clip trims the sides only.
    for (double y = -510; y < -120; y += 30)
        c.Fill(Path().Rect(90, y, 110, 10), band, 0.7);
    c.Restore();
    for (const double y : {-470.0, -380.0, -290.0})
        c.Fill(Path().RoundRect(128, y, 34, 56, 17), Rgb(0x5B4636));
    // From here the tower is stacked in pieces around x = 145: a ledge from -560 to -520, a
    // narrower storey up to -640, a cap from -680 to -638 that overlaps the storey by 2 to hide
    // the seam, then the spire from -680. Moving one piece means moving those above it.
    c.Fill(Path().Rect(92, -560, 106, 40), stone);
    c.Fill(Path().Rect(112, -640, 66, 80), Paint::Linear({112, 0}, {178, 0}, Rgb(0xF7EBD6), Rgb(0xD8C3A0)));
    c.Fill(Path().RoundRect(133, -626, 24, 50, 12), Rgb(0x5B4636));
    c.Fill(Path().Rect(126, -680, 38, 42), stone);
    // A golden spire on a small drum, with an orb at its tip.
    const Paint gold = Paint::Linear({130, 0}, {160, 0}, Rgb(0xFFE28A), Rgb(0xD79A1E));
    c.Fill(Path()
               .MoveTo(130, -680)
               .LineTo(160, -680)
               .QuadTo({152, -720}, {145, -768})
               .QuadTo({138, -720}, {130, -680})
               .Close(),
           gold);
    c.Fill(Path().Circle(145, -772, 8), gold);
    // The glow comes last so that it tints the spire and the cap beneath it. Its colour fades to
    // zero opacity at radius 60, the same radius as the circle, so no rim shows.
    c.Fill(Path().Circle(145, -740, 60), Paint::Radial({145, -740}, 60, Rgb(0xFFF1B8, 0.45), Rgb(0xFFF1B8, 0)));
    c.Restore();
}

// Uses local units with the origin at the middle of the wall's foot. The outer towers stand at
// -250 and 250 with radius 60, so the whole spans -310 to 310: at s = 1.35 around x = 1200 in
// IfCastle that is about 781 to 1619. The pieces go from back to front: wall, keep, towers,
// openings, flag.
void Fortress(Canvas& c, double x, double base, double s, Color stone)
{
    c.Save();
    c.Translate(x, base);
    c.Scale(s);
    const Paint wall = Paint::Linear({-260, 0}, {260, 0}, Shade(stone, 0.12), Shade(stone, -0.18));
    c.Fill(Path().Polygon({{-280, 0}, {-260, -120}, {260, -120}, {280, 0}}), wall);
    // The battlements reach from -140 to -118 and so sink 2 units into the wall top at -120, which
    // leaves no hairline gap. The keep's do the same, ending at -258 against its top at -260.
    for (int i = 0; i < 13; ++i)
        c.Fill(Path().Rect(-256 + i * 40, -140, 22, 22), Shade(stone, -0.05));
    c.Fill(Path().Rect(-90, -260, 180, 140), Paint::Linear({-90, 0}, {90, 0}, Shade(stone, 0.15), Shade(stone, -0.1)));
    for (int i = 0; i < 5; ++i)
        c.Fill(Path().Rect(-86 + i * 38, -280, 22, 22), Shade(stone, 0.05));
    // The value 90 marks the slimmer, taller tower beside the keep. The exact comparison with 90.0
    // works because tx is copied unchanged from this list; moving that tower means changing the
    // number here and in both tests below.
    for (const double tx : {-250.0, 250.0, 90.0})
    {
        const double r = tx == 90.0 ? 50 : 60;
        const double top = tx == 90.0 ? -330 : -200;
        // Since top is negative, -top is the height and each tower reaches down to the ground
        // line, in front of the wall. The tall one is 330 high and 100 wide, the others 200 and
        // 120.
        c.Fill(Path().Rect(tx - r, top, 2 * r, -top),
               Paint::Linear({tx - r, 0}, {tx + r, 0}, Shade(stone, 0.2), Shade(stone, -0.22)));
        c.Fill(Path().Ellipse(tx, top, r, 12), Shade(stone, -0.25));
        for (int k = 0; k < 5; ++k)
            c.Fill(Path().Rect(tx - r + k * r * 0.45, top - 20, r * 0.26, 20), Shade(stone, 0.05));
        c.Fill(Path().RoundRect(tx - 8, top + 40, 16, 30, 8), Rgb(0x3B3026));
    }
    for (const double wx : {-40.0, 20.0})
        c.Fill(Path().RoundRect(wx - 8, -220, 16, 34, 8), Rgb(0x3B3026));
    c.Fill(Path().RoundRect(-28, -70, 56, 70, 28), Rgb(0x3B3026));
    c.Fill(Path().Rect(-3, -400, 4, 140), Rgb(0x5D4037));
    c.Fill(Path().Polygon({{1, -400}, {46, -388}, {1, -374}}), Rgb(0x2E86DE));
    c.Restore();
}

// ---- perspective streets ----

struct Quad
{
    Vec2 a, b, c, d; // top near, top far, bottom far, bottom near
};

// Maps the unit square onto the quad: u runs along the top edge from a to b and along the bottom
// edge from d to c, then v goes down between those two points. The mapping is bilinear, so equal
// steps in u stay equal on screen and the squeeze with distance has to come from the caller's
// numbers. For corners (0,60), (920,490), (920,764), (0,1640), the middle u = v = 0.5 is (460,
// 738.5).
Vec2 QuadAt(const Quad& q, double u, double v)
{
    const Vec2 top = Mix(q.a, q.b, u), bottom = Mix(q.d, q.c, u);
    return Mix(top, bottom, v);
}

// Cuts a piece out of the quad by mapping its four corners in order around the outline. The sides
// stay straight, and because the pieces of a front share one mapping, windows, awnings and doors
// line up with the slanting wall.
Path QuadPart(const Quad& q, double u0, double v0, double u1, double v1)
{
    return Path().Polygon({QuadAt(q, u0, v0), QuadAt(q, u1, v0), QuadAt(q, u1, v1), QuadAt(q, u0, v1)});
}

// The switches and measures that turn one street routine into different scenes. A scene changes
// the fields it needs and passes the struct to Street, which reads it without changing it.
struct StreetStyle
{
    // The road does not run to this point: it starts 40 below it with a half width of 70, and the
    // small row of houses closes the view there.
    Vec2 vanish{1200, 700};
    // Street adds to this at the bottom edge: the road's lower corners lie streetHalf + 500 from
    // the centre, and the pavements run from + 380 to + 700. With 520 the road therefore leaves
    // the picture on both sides before it reaches the bottom.
    double streetHalf = 700; // half width of the street at the bottom edge
    // May be negative: the near top corner then lies above the canvas and the nearest fronts run
    // out of the picture.
    double facadeTop = 60;   // the facades' top at the near edge
    bool stairs = false;
    bool laundry = false;
    bool awnings = true;
    // Read only on the branch without stairs, so it has no effect when stairs is set.
    bool tram = false;
    // Covers the lamps as well as the trees, since both are placed by the same loop.
    bool trees = true;
    // Empty by default, so Street tests it before the call; calling an empty std::function throws.
    std::function<void(Canvas&)> sky; // drawn over the sky, behind the buildings
};

// Fills one side of a street with seven buildings, working in the unit coordinates of the quad, so
// the same numbers serve both sides. leftSide changes nothing but the wall's shade. For each
// building the random choices are made in sequence: wall, shutter, top, floors, windows, then the
// ground floor.
void Facade(Canvas& c, const Palette& p, Rng& rng, const Quad& q, bool leftSide)
{
    // Buildings along the street: each nearer one is wider, in perspective.
    // Seven buildings whose widths shrink towards the far end; the last takes what is left.
    std::vector<double> cuts = {0};
    double far = 1;
    // far is the share still uncovered, and each pass both shrinks it and uses the new value. The
    // cuts come out as 0, 0.28, 0.48, 0.63, 0.73, 0.81, 0.86 and the closing 1, so the widths are
    // 0.28, 0.20, 0.15, 0.10, 0.08, 0.05 and a remainder of 0.14.
    for (int k = 1; k < 7; ++k)
        cuts.push_back(1 - (far *= 0.72));
    cuts.push_back(1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
    {
        const double u0 = cuts[i], u1 = cuts[i + 1];
        const Color wall = p.walls[static_cast<size_t>(rng.Int(0, static_cast<int>(p.walls.size()) - 1))];
        const Color shutter = p.shutters[static_cast<size_t>(rng.Int(0, static_cast<int>(p.shutters.size()) - 1))];
        // Lowers the roof line by up to 12 percent of the front so that neighbours differ in
        // height. The windows are measured from this value and must follow it.
        const double topV = rng.Range(0.0, 0.12);
        c.Fill(QuadPart(q, u0, topV, u1, 1.0), Shade(wall, leftSide ? -0.02 : -0.12));
        c.Fill(QuadPart(q, u0, topV, u1, topV + 0.03), Shade(wall, -0.3));
        // A thin dark line from the very top of the quad to the ground parts this building from
        // the one before it. It is drawn before the windows, so they are not darkened.
        c.Fill(QuadPart(q, u0, 0.0, u0 + 0.004, 1.0), Rgb(0x000000, 0.15));
        const int floors = rng.Int(3, 5);
        const int cols = 2;
        for (int f = 0; f < floors; ++f)
            for (int k = 0; k < cols; ++k)
            {
                // Each column takes 0.235 of the building's width. With the shutters, which add
                // 0.082 on either side, the two columns cover 0.04 to 0.44 and 0.54 to 0.94, so
                // they neither touch each other nor leave the building. Check these sums before
                // changing cols or the offsets.
                const double cu0 = u0 + (u1 - u0) * (k + 0.25) / cols, cu1 = u0 + (u1 - u0) * (k + 0.72) / cols;
                // The floors share the height 0.72 - topV, and a window fills 55 percent of its
                // floor. With topV = 0 and 4 floors the pitch is 0.18, and the lowest window runs
                // from 0.59 to 0.689. Even with 5 floors and topV = 0.12 it ends near 0.716, above
                // the awning's edge at 0.77.
                const double fv0 = topV + 0.05 + (0.72 - topV) * f / floors, fv1 = fv0 + (0.72 - topV) / floors * 0.55;
                // The test on evening comes first, so a daytime palette makes no random draw here.
                // Switching a scene between day and evening therefore also changes the choices
                // that follow.
                const bool lit = p.evening && rng.Chance(0.55);
                c.Fill(QuadPart(q, cu0, fv0, cu1, fv1), lit ? Rgb(0xFFD27A) : Rgb(0x3E5568));
                const double su = (cu1 - cu0) * 0.35;
                c.Fill(QuadPart(q, cu0 - su, fv0, cu0, fv1), shutter);
                c.Fill(QuadPart(q, cu1, fv0, cu1 + su, fv1), shutter);
                if (rng.Chance(0.3))
                    c.Fill(QuadPart(q, cu0 - su * 0.5, fv1, cu1 + su * 0.5, fv1 + 0.012), Shade(wall, -0.4));
            }
        // The ground floor: a shop with its awning and lit window, or a door.
        const double gv0 = 0.78, gv1 = 1.0;
        if (rng.Chance(0.75))
        {
            c.Fill(QuadPart(q, u0 + (u1 - u0) * 0.1, gv0 + 0.03, u1 - (u1 - u0) * 0.1, gv1),
                   p.evening ? Rgb(0xFFE0A3) : Rgb(0x9FC3D6));
            c.Fill(QuadPart(q, u0 + (u1 - u0) * 0.1, gv0 + 0.03, u1 - (u1 - u0) * 0.1, gv1), Rgb(0xFFFFFF, 0.2));
            const Color awn = p.roofs[static_cast<size_t>(rng.Int(0, static_cast<int>(p.roofs.size()) - 1))];
            // Drawn after the shop window because it overlaps it: the awning covers 0.77 to 0.83
            // while the glass starts at 0.81. It is also wider, 0.05 to 0.95 against 0.1 to 0.9.
            c.Fill(QuadPart(q, u0 + (u1 - u0) * 0.05, gv0 - 0.01, u1 - (u1 - u0) * 0.05, gv0 + 0.05), awn);
            // Steps by two to paint alternate sixths: 0.9 / 6 = 0.15 of the width each, at 0.05 to
            // 0.20, 0.35 to 0.50 and 0.65 to 0.80. The awning's own colour shows between them.
            for (int s = 0; s < 6; s += 2)
                c.Fill(QuadPart(q, u0 + (u1 - u0) * (0.05 + 0.9 * s / 6), gv0 - 0.01,
                                u0 + (u1 - u0) * (0.05 + 0.9 * (s + 1) / 6), gv0 + 0.05),
                       Rgb(0xFFFFFF, 0.7));
        }
        else
            c.Fill(QuadPart(q, u0 + (u1 - u0) * 0.35, gv0, u1 - (u1 - u0) * 0.35, gv1), Shade(shutter, -0.3));
    }
}

// Builds a whole street from the vanishing point outwards: sky, ground, the closing row of houses,
// the road, the two fronts, then washing, trees and lamps on top. What a scene adds after this
// call, such as cars or flower pots, lands in front of it all and has to follow the same v.y + 40
// to H scale to look right.
void Street(Canvas& c, const Palette& p, Rng& rng, const StreetStyle& st)
{
    const Vec2 v = st.vanish;
    // The sky goes 40 units further down than the start of the pavement, so the two overlap and
    // leave no bare strip between them.
    Sky(c, p, W, v.y + 80);
    if (st.sky) st.sky(c);
    // Pavement everywhere below the far end, under the facades' feet.
    c.Fill(Path().Rect(0, v.y + 40, W, H - v.y - 40), st.stairs ? Rgb(0xCDB592) : Rgb(0xC8BFB2));
    // The far end of the street: a small frontal row.
    HouseRow(c, p, rng, v.x - 260, v.x + 260, v.y + 40, 36, 3, 5, 0.35);
    // The road's corners add another 500 to these, so bl and br are not the visible edges at the
    // bottom.
    const double bl = v.x - st.streetHalf, br = v.x + st.streetHalf;
    // The ground.
    const Path road = Path().Polygon({{v.x - 70, v.y + 40}, {v.x + 70, v.y + 40}, {br + 500, H}, {bl - 500, H}});
    c.Fill(road, Paint::Linear({0, v.y}, {0, H}, st.stairs ? Rgb(0xD9C2A0) : Rgb(0x8C8F94),
                               st.stairs ? Rgb(0xB9976E) : Rgb(0x5E6166)));
    if (st.stairs)
    {
        for (int i = 0; i < 22; ++i)
        {
            // Squaring t crowds the steps near the far end and spreads them towards the viewer.
            // Because y and the half width both use t2, the ends of each step stay on the road's
            // straight sides: with v.y = 520 and streetHalf = 260, step 11 has t2 = 0.25, y = 820
            // and a half width of 242.5.
            const double t = static_cast<double>(i) / 22, t2 = t * t;
            const double y = Lerp(v.y + 40, H, t2);
            const double hw = Lerp(70, st.streetHalf + 500, t2);
            c.Fill(Path().Rect(v.x - hw, y, 2 * hw, 3 + 14 * t2), Rgb(0x7A5C3E), 0.6);
        }
    }
    else
    {
        // Pavements and the centre line.
        for (const double s : {-1.0, 1.0})
            c.Fill(Path().Polygon({{v.x + s * 70, v.y + 40},
                                   {v.x + s * 90, v.y + 40},
                                   {v.x + s * (st.streetHalf + 700), H},
                                   {v.x + s * (st.streetHalf + 380), H}}),
                   Rgb(0xC8BFB2));
        for (int i = 0; i < 12; ++i)
        {
            // Each dash covers 40 percent of its twelfth before squaring, so dashes and gaps
            // lengthen together towards the viewer. With v.y = 720 the last one runs from about y
            // = 1492 to 1545. The half widths use the same squares, which keeps the line tapering
            // evenly.
            const double t0 = (i + 0.2) / 12.0, t1 = (i + 0.6) / 12.0;
            const double y0 = Lerp(v.y + 40, H, t0 * t0), y1 = Lerp(v.y + 40, H, t1 * t1);
            const double w0 = 2 + 16 * t0 * t0, w1 = 2 + 16 * t1 * t1;
            c.Fill(Path().Polygon({{v.x - w0, y0}, {v.x + w0, y0}, {v.x + w1, y1}, {v.x - w1, y1}}), Rgb(0xF5F1E6),
                   0.85);
        }
        if (st.tram)
            for (const double s : {-1.0, 1.0})
                c.Stroke(Path().MoveTo(v.x + s * 20, v.y + 40).LineTo(v.x + s * 420, H), 6, Rgb(0xB0B4B8));
    }
    // The far edge stands 280 from the centre, just outside the closing row of houses, which
    // reaches 260. The foot ends at H + 40 on the picture's edge, below the canvas, so the
    // slanting base line is cut off cleanly.
    const Quad left{{0, st.facadeTop}, {v.x - 280, v.y - 230}, {v.x - 280, v.y + 44}, {0, H + 40}};
    const Quad right{{W, st.facadeTop}, {v.x + 280, v.y - 230}, {v.x + 280, v.y + 44}, {W, H + 40}};
    // The far buildings first: the facades are drawn far to near by mirroring the near edge.
    const Quad leftFar{left.b, left.a, left.d, left.c}, rightFar{right.b, right.a, right.d, right.c};
    Facade(c, p, rng, leftFar, true);
    Facade(c, p, rng, rightFar, false);
    if (st.laundry)
    {
        for (int i = 0; i < 5; ++i)
        {
            const double t = 0.2 + i * 0.16;
            const Vec2 a = QuadAt(leftFar, 1 - t, 0.38), b = QuadAt(rightFar, 1 - t, 0.38);
            // The control point lies below the middle of the straight line; a quadratic curve
            // passes halfway to it, so the rope sags by 20 * t.
            const Vec2 mid = Mix(a, b, 0.5) + Vec2{0, 40 * t};
            c.Stroke(Path().MoveTo(a).QuadTo(mid, b), 1.5 + 2 * t, Rgb(0x4E4E4E));
            for (int k = 1; k < 8; ++k)
            {
                const double u = k / 8.0;
                // Three mixes give the point at u on the same quadratic curve that was just
                // stroked, so the clothes hang on the rope itself. A change to mid must reach
                // both. The ends u = 0 and 1 are left out, which keeps cloth off the walls.
                const Vec2 pt = Mix(Mix(a, mid, u), Mix(mid, b, u), u);
                const double sz = 18 + 44 * t;
                c.Fill(Path().Rect(pt.x - sz * 0.4, pt.y, sz * 0.8, sz * (0.7 + 0.3 * ((k + i) % 2))),
                       p.roofs[static_cast<size_t>((k + i) % p.roofs.size())]);
            }
        }
    }
    if (st.trees)
        for (int i = 0; i < 4; ++i)
        {
            // t takes 0.35, 0.55, 0.75 and 0.95, and its square sets place and size together,
            // giving scales of about 0.22, 0.54, 1.01 and 1.62. Going up in i draws the far pair
            // first, so nearer ones cover it. Trees stand at i = 0 and 2, lamps at 1 and 3.
            const double t = 0.35 + i * 0.2, s = t * t * 1.8;
            for (const double side : {-1.0, 1.0})
            {
                const double x = v.x + side * Lerp(90, st.streetHalf + 560, t * t);
                const double y = Lerp(v.y + 40, H, t * t);
                if (i % 2 == 0)
                    RoundTree(c, x, y, s, Rgb(0x5E9B45), rng);
                else
                    Lamp(c, x, y, s, p.evening);
            }
        }
}

// ---- the maps ----

void Basilique(Canvas& c, Rng& rng)
{
    // The palette is filled by position, here and in the other scenes, so the entries must keep
    // the order in which Palette declares them; two swapped colours would still compile.
    Palette p{Rgb(0x8EC3EC),
              Rgb(0xFFE2B0),
              Rgb(0x5AA6D6),
              Rgb(0x1F6AA5),
              Rgb(0xC9AE95),
              Rgb(0xC7A067),
              Rgb(0x8AA45A),
              Colors({0xF6E7CF, 0xF2D6A9, 0xEFC9A0, 0xF7EEDD, 0xE9BF8B, 0xF3DFC1}),
              Colors({0xD9643A, 0xC8542F, 0xE07A48, 0xB9482A}),
              Colors({0x4A7C9B, 0x5E8C61, 0x2E5E4E, 0x7A6A9B, 0xA35D3B}),
              false};
    Sky(c, p, W, 700);
    Sun(c, 1950, 240, 90, Rgb(0xFFE9A8), Rgb(0xFFD27A));
    for (int i = 0; i < 5; ++i)
        Cloud(c, rng.Range(100, 2300), rng.Range(120, 420), rng.Range(0.8, 1.6), Rgb(0xFFFFFF), 0.8);
    c.Fill(Path().Rect(0, 640, W, 120), Paint::Linear({0, 640}, {0, 760}, p.seaTop, p.seaBottom));
    c.Fill(Ridge(rng, 0, W, 660, 80, 900, 9), Haze(p, p.far, 0.4));
    // The hill with the church.
    c.Fill(Path()
               .MoveTo(200, 1100)
               .CubicTo({600, 700}, {900, 560}, {1150, 560})
               .CubicTo({1400, 560}, {1700, 700}, {2200, 1100})
               .Close(),
           Paint::Linear({0, 560}, {0, 1100}, Shade(p.mid, 0.1), Shade(p.mid, -0.2)));
    for (int i = 0; i < 40; ++i)
    {
        const double x = rng.Range(450, 1850), y = rng.Range(640, 900);
        // Keeps bushes away from the crest, where the church will stand. A bush at (1000, 650) is
        // dropped, being 150 from the centre and above 700, while one at (1000, 750) stays on the
        // slope.
        if (std::fabs(x - 1150) < 260 && y < 700) continue;
        c.Fill(Path().Ellipse(x, y, rng.Range(20, 50), rng.Range(10, 20)), Shade(p.near, rng.Range(-0.2, 0.1)), 0.8);
    }
    // The hill's crest is at (1150, 560). A base of 610 sets the church 50 units into the slope,
    // and drawing it after the hill and bushes keeps its foot whole.
    Basilica(c, 1090, 610, 0.62);
    // The extra 360 for i > 2 opens a gap on the slope: the trees stand at 720, 890 and 1060, then
    // at 1590, 1760 and 1930.
    for (int i = 0; i < 6; ++i)
        Cypress(c, 720 + i * 170 + (i > 2 ? 360 : 0), 720 + (i % 3) * 40, 0.8, Rgb(0x3F6B3A));
    c.Fill(Path().Rect(0, 860, W, H - 860), Paint::Linear({0, 860}, {0, H}, Rgb(0xC9A87A), Rgb(0xA9855A)));
    TownRows(c, p, rng, -40, W + 40, 880, 1560, 6, 28, 70);
    // Covers the bottom strip below the last row of houses, whose ground line is 1560.
    c.Fill(Path().Rect(0, 1560, W, 40), Rgb(0xA9855A));
    for (int i = 0; i < 7; ++i)
        UmbrellaPine(c, rng.Range(0, W), rng.Range(1100, 1500), rng.Range(1.0, 1.6), Rgb(0x4F7F3A), rng);
    for (int i = 0; i < 9; ++i)
        FarBird(c, rng.Range(300, 2100), rng.Range(150, 500), rng.Range(0.8, 1.5), Rgb(0x5B6770));
}

// Composes the cove around a gap in the middle: sea and shallows first, then two mirrored cliffs,
// then the beach, boats, paddlers and birds. There are no houses here, so the palette's three
// lists hold a single colour each.
void Calanques(Canvas& c, Rng& rng)
{
    Palette p{Rgb(0x3D9BE9), Rgb(0xD3EEFB),      Rgb(0x4FD1C5),      Rgb(0x0B6A8C),      Rgb(0xBFC8CC), Rgb(0xE9E4DA),
              Rgb(0x3D7A3A), Colors({0xF2EEE6}), Colors({0xD9643A}), Colors({0x4A7C9B}), false};
    Sky(c, p, W, 640);
    Sun(c, 500, 200, 70, Rgb(0xFFFBEA), Rgb(0xFFF3C4));
    for (int i = 0; i < 4; ++i)
        Cloud(c, rng.Range(900, 2300), rng.Range(120, 360), rng.Range(0.7, 1.3), Rgb(0xFFFFFF), 0.85);
    Sea(c, p, 0, 600, W, H, rng, 1.1);
    // A far island and the cliffs on both sides of the cove, with their strata.
    c.Fill(Path().MoveTo(1000, 610).QuadTo({1150, 520}, {1320, 560}).QuadTo({1420, 580}, {1500, 610}).Close(),
           Haze(p, p.mid, 0.45));
    c.Fill(Path().Ellipse(1200, 1330, 420, 70), Rgb(0x9FF0E3, 0.35));
    // Draws one cliff for either side. Distances are counted inwards from the picture's edge as x0
    // + s * d, so d = 780 lands at 780 on the left and at 1620 on the right. The shape is
    // mirrored, but the random details are drawn afresh and differ between the sides.
    const auto cliff = [&](bool left)
    {
        const double s = left ? 1 : -1, x0 = left ? 0 : W;
        const Path rock = Path()
                              .MoveTo(x0, 180)
                              .CubicTo({x0 + s * 380, 140}, {x0 + s * 640, 380}, {x0 + s * 780, 560})
                              .CubicTo({x0 + s * 900, 760}, {x0 + s * 760, 1000}, {x0 + s * 980, 1220})
                              .CubicTo({x0 + s * 1060, 1320}, {x0 + s * 900, 1500}, {x0 + s * 700, H})
                              .LineTo(x0, H)
                              .Close();
        c.Fill(rock, Paint::Linear({x0, 0}, {x0 + s * 900, 0}, Shade(p.mid, 0.1), Shade(p.mid, -0.22)));
        c.Save();
        // The strata run out to 1000 and the cracks down to H, past the rock's outline, so both
        // depend on this clip. It is lifted before the pines, whose crowns may stand out beyond
        // the edge.
        c.Clip(rock);
        for (int i = 0; i < 26; ++i)
        {
            const double y = rng.Range(220, H);
            c.Stroke(Path().MoveTo(x0, y).QuadTo({x0 + s * 400, y + rng.Range(-60, 60)},
                                                 {x0 + s * 1000, y + rng.Range(-80, 80)}),
                     rng.Range(3, 10), Shade(p.mid, -0.3), 0.35);
        }
        for (int i = 0; i < 14; ++i)
        {
            const double x = x0 + s * rng.Range(100, 800);
            c.Fill(Path().Polygon({{x, rng.Range(300, 700)}, {x + s * 40, H}, {x - s * 20, H}}), Shade(p.mid, -0.35),
                   0.18);
        }
        c.Restore();
        // Pines along the top and in the cracks.
        for (int i = 0; i < 9; ++i)
        {
            // On the first curve of the cliff's edge, a little inside it.
            const double t = rng.Range(0.02, 0.75), u = 1 - t;
            // The cubic Bezier formula for the first curve of rock, with x values 0, 380, 640, 780
            // here and y values 180, 140, 380, 560 below. These repeat the numbers of the path and
            // must change with it, or the pines leave the edge. At t = 0.5 it gives (480, 287.5);
            // the tree then goes 30 inwards and 24 down, to (450, 311.5) on the left side.
            const double ex = u * u * u * 0 + 3 * u * u * t * 380 + 3 * u * t * t * 640 + t * t * t * 780;
            const double ey = u * u * u * 180 + 3 * u * u * t * 140 + 3 * u * t * t * 380 + t * t * t * 560;
            UmbrellaPine(c, x0 + s * (ex - 30), ey + 24, rng.Range(0.7, 1.2), p.near, rng);
        }
        for (int i = 0; i < 30; ++i)
            c.Fill(
                Path().Ellipse(x0 + s * rng.Range(40, 700), rng.Range(200, 700), rng.Range(18, 40), rng.Range(8, 16)),
                Shade(p.near, rng.Range(-0.2, 0.15)), 0.9);
    };
    cliff(true);
    cliff(false);
    // The pebble beach at the end of the cove (the shallow patch is drawn before the cliffs).
    c.Fill(Path().MoveTo(700, H).QuadTo({1200, 1330}, {1700, H}).Close(),
           Paint::Linear({0, 1380}, {0, H}, Rgb(0xF1E3C6), Rgb(0xD9C39A)));
    for (int i = 0; i < 90; ++i)
    {
        const double x = rng.Range(820, 1580), y = rng.Range(1440, 1590);
        c.Fill(Path().Ellipse(x, y, rng.Range(6, 14), rng.Range(4, 8)), Rgb(rng.Chance(0.5) ? 0xE8E0D2 : 0xC9B99F));
    }
    Boat(c, BoatKind::Sail, 1150, 860, 0.9, Rgb(0xFFFFFF), rng);
    Boat(c, BoatKind::Motor, 1450, 1080, 0.8, Rgb(0xE53935), rng, true);
    for (int i = 0; i < 3; ++i)
    {
        const double x = 980 + i * 160, y = 1200 + i * 30;
        c.Fill(Path().Ellipse(x, y, 46, 9), Rgb(i == 1 ? 0xFFB300 : 0xE53935));
        c.Fill(Path().Circle(x, y - 14, 7), Rgb(0xEBB58F));
        Line(c, {{x - 30, y - 20}, {x + 30, y + 4}}, 3, Rgb(0x37474F));
    }
    for (int i = 0; i < 6; ++i)
        FarBird(c, rng.Range(800, 1700), rng.Range(200, 500), rng.Range(0.8, 1.4), Rgb(0x5B6770));
}

// An evening street with tram rails, where the low sun is drawn through the sky hook so that the
// houses stand before it. The cars are added after Street and so lie over the road and the fronts.
void BrellacStreet(Canvas& c, Rng& rng)
{
    Palette p{Rgb(0x5B4B8A),
              Rgb(0xF6A57A),
              Rgb(0x5AA6D6),
              Rgb(0x1F6AA5),
              Rgb(0x9C7FA8),
              Rgb(0x8E6C8A),
              Rgb(0x5E9B45),
              Colors({0xEBD3C4, 0xD9B8C4, 0xF2E2D0, 0xC9B2D6, 0xE6C7A8, 0xD4A5A5}),
              Colors({0xC0392B, 0x8E44AD, 0x16A085, 0xD35400, 0x2C3E50}),
              Colors({0x34495E, 0x7F8C8D, 0x6C3483, 0x1E8449}),
              true};
    StreetStyle st;
    st.vanish = {1200, 720};
    st.streetHalf = 520;
    st.tram = true;
    st.sky = [](Canvas& cc) { Sun(cc, 1200, 640, 60, Rgb(0xFFD9A0), Rgb(0xFF9E6B)); };
    Street(c, p, rng, st);
    for (int i = 0; i < 4; ++i)
    {
        // Cars use the road's own scale: 760 is vanish.y + 40, and t squared gives both place and
        // size. The first has t = 0.45, so y is about 930 and the scale 0.58; the last has t =
        // 0.87, y about 1396 and scale 2.17. They go from far to near so that a nearer car covers
        // a farther one.
        const double t = 0.45 + i * 0.14, s = t * t * 1.3;
        const double y = Lerp(760, H, t * t);
        const uint32_t cols[] = {0xE53935, 0x1E88E5, 0xFDD835, 0x43A047};
        c.Save();
        // Even cars go left of the centre line and odd ones right, moving outwards with t: 1065
        // for the first, about 1283 for the second.
        c.Translate(i % 2 ? 1200 + 140 * t : 1200 - 300 * t, y);
        c.Scale(s * 2.2);
        c.Fill(Path().RoundRect(-60, -40, 120, 30, 10), Rgb(cols[i]));
        c.Fill(Path().RoundRect(-36, -62, 70, 26, 10), Shade(Rgb(cols[i]), -0.1));
        c.Fill(Path().RoundRect(-30, -58, 26, 18, 4), Rgb(0xBBDEFB));
        c.Fill(Path().RoundRect(2, -58, 26, 18, 4), Rgb(0xBBDEFB));
        c.Fill(Path().Circle(-34, -10, 12), Rgb(0x263238));
        c.Fill(Path().Circle(34, -10, 12), Rgb(0x263238));
        c.Restore();
    }
}

// A steep lane in daylight: stairs replace the road and its markings, washing hangs across, and
// the row of trees and lamps is switched off. Potted flowers then go on the steps.
void PanierStreet(Canvas& c, Rng& rng)
{
    Palette p{Rgb(0x58B4F0),
              Rgb(0xE4F4FB),
              Rgb(0x5AA6D6),
              Rgb(0x1F6AA5),
              Rgb(0xE0C9A6),
              Rgb(0xD4A373),
              Rgb(0x5DA341),
              Colors({0xF7D794, 0xF5B971, 0xF8C8A0, 0xEFE1B2, 0xF2A98C, 0xFAE3C6}),
              Colors({0xE94F64, 0x4A90D9, 0xF5C542, 0x7BC67E, 0xB57EDC}),
              Colors({0x2E86AB, 0x3C9D5D, 0x9B5DE5, 0xE76F51}),
              false};
    StreetStyle st;
    st.vanish = {1200, 520};
    st.streetHalf = 260;
    st.stairs = true;
    st.laundry = true;
    st.trees = false;
    st.facadeTop = -40;
    Street(c, p, rng, st);
    // Pots of flowers on the steps and a cat on the wall.
    for (int i = 0; i < 10; ++i)
    {
        // The start at 560 is vanish.y + 40, as in Street. Pots stand at 80 to 700 from the centre
        // while the stairs reach 70 to 760 on the same squared scale, so they stay near the edge
        // but on the steps: at t = 0.94 that is 628 against 680.
        const double t = 0.4 + 0.06 * i, y = Lerp(560, H, t * t), s = t * t * 1.4;
        const double x = 1200 + (i % 2 ? 1 : -1) * Lerp(80, 700, t * t);
        c.Fill(Path().Polygon({{x - 30 * s, y - 50 * s}, {x + 30 * s, y - 50 * s}, {x + 22 * s, y}, {x - 22 * s, y}}),
               Rgb(0xC8643C));
        for (int k = 0; k < 5; ++k)
            c.Fill(Path().Circle(x + (k - 2) * 12 * s, y - 60 * s - (k % 2) * 10 * s, 13 * s),
                   Rgb(k % 2 ? 0x5DA341 : 0xE94F64));
    }
}

// Stacks the far hill, the town and the quay above the water, then frames the basin with side
// quays that narrow towards the viewer. The sea must come before those quays and the pontoons,
// since it is painted across the full width.
void VieuxPort(Canvas& c, Rng& rng)
{
    Palette p{Rgb(0x7FB9E6),
              Rgb(0xFCEFD9),
              Rgb(0x2D7DBA),
              Rgb(0x123F6E),
              Rgb(0xA9B7C2),
              Rgb(0xB6A07A),
              Rgb(0x6F9A4A),
              Colors({0xF4E3C8, 0xEDD2A8, 0xF7EDDF, 0xE9C99D, 0xF1DCC4, 0xDFC3A3}),
              Colors({0xD45D36, 0xC14F2D, 0xE07A48}),
              Colors({0x3E6E8E, 0x4F7A52, 0x7A5C3E, 0x2D4E6B}),
              false};
    Sky(c, p, W, 520);
    Sun(c, 420, 180, 70, Rgb(0xFFF2C7), Rgb(0xFFE08A));
    for (int i = 0; i < 5; ++i)
        Cloud(c, rng.Range(600, 2300), rng.Range(100, 320), rng.Range(0.7, 1.3), Rgb(0xFFFFFF), 0.85);
    // The far hill with its church, the town along the far quay.
    c.Fill(Ridge(rng, 0, W, 470, 120, 700, 7), Haze(p, p.far, 0.45));
    c.Fill(Path().MoveTo(1400, 600).CubicTo({1600, 300}, {1900, 300}, {2100, 600}).Close(), Haze(p, p.mid, 0.3));
    // The hill's curve tops out at (1750, 375), so a base of 392 sinks the church 17 units into
    // it.
    Basilica(c, 1720, 392, 0.32);
    TownRows(c, p, rng, -40, W + 40, 540, 640, 3, 22, 34);
    Quay(c, 0, W, 640, 30, Rgb(0xCDBFA6), rng);
    // The harbour basin, framed by the quays left and right.
    Sea(c, p, 0, 670, W, H, rng, 0.9);
    c.Fill(Path().Polygon({{0, 670}, {420, 670}, {120, H}, {0, H}}), Rgb(0xCDBFA6));
    c.Fill(Path().Polygon({{W, 670}, {W - 420, 670}, {W - 120, H}, {W, H}}), Rgb(0xCDBFA6));
    c.Fill(Path().Polygon({{420, 670}, {440, 670}, {150, H}, {120, H}}), Rgb(0x8D806C));
    c.Fill(Path().Polygon({{W - 420, 670}, {W - 440, 670}, {W - 150, H}, {W - 120, H}}), Rgb(0x8D806C));
    // Pontoons with moored boats, far rows first.
    const uint32_t hulls[] = {0xFFFFFF, 0x1F4E79, 0xC0392B, 0xF4D03F, 0x27AE60, 0xFFFFFF, 0xE67E22};
    for (int row = 0; row < 4; ++row)
    {
        // Rows come closer with growing y and size: y is 760, 960, 1160, 1360 and s is 0.45, 0.67,
        // 0.89, 1.11. Painting them in this order lets nearer boats cover the farther rows.
        const double y = 760 + row * 200, s = 0.45 + row * 0.22;
        c.Fill(Path().Rect(300 - row * 70, y + 6, W - 600 + row * 140, 10 + row * 3), Rgb(0x8B6B4A));
        // The step scales with the boats, so the crowding looks alike in each row: 117 units at
        // the back, about 289 in front, which gives 15 boats there and 8 here. The range widens by
        // 60 a side per row as the quays draw apart.
        for (double x = 340 - row * 60; x < W - 340 + row * 60; x += 260 * s)
            Boat(c, rng.Chance(0.7) ? BoatKind::Sail : BoatKind::Fishing, x, y, s, Rgb(hulls[rng.Int(0, 6)]), rng,
                 rng.Chance(0.5));
    }
    for (int i = 0; i < 3; ++i)
        Lamp(c, 60 + i * 30, 820 + i * 300, 1.2 + i * 0.4, false);
    for (int i = 0; i < 3; ++i)
        Lamp(c, W - 90 - i * 30, 820 + i * 300, 1.2 + i * 0.4, false);
    for (int i = 0; i < 8; ++i)
        FarBird(c, rng.Range(300, 2100), rng.Range(120, 420), rng.Range(0.8, 1.6), Rgb(0x5B6770));
}

// Draws a plane facing right around an origin inside the fuselage; flip mirrors it with a negative
// x scale. The wheels end 43 below the origin, so at y = 700 and s = 1.1 they touch near 747. With
// onGround false, both the wheels and the shadow are left out.
void Airplane(Canvas& c, double x, double y, double s, Color livery, bool flip, bool onGround = true)
{
    c.Save();
    c.Translate(x, y);
    c.Scale(flip ? -s : s, s);
    if (onGround)
    {
        for (const double gx : {-40.0, 10.0, 130.0})
        {
            c.Fill(Path().Rect(gx - 3, 6, 6, 26), Rgb(0x78909C));
            c.Fill(Path().Circle(gx, 34, 9), Rgb(0x263238));
        }
        c.Fill(Path().Ellipse(0, 46, 170, 8), Rgb(0x000000, 0.18));
    }
    c.Fill(Path()
               .MoveTo(-150, -20)
               .QuadTo({-150, -40}, {-120, -40})
               .LineTo(120, -40)
               .QuadTo({170, -36}, {180, -10})
               .QuadTo({170, 8}, {120, 10})
               .LineTo(-130, 10)
               .QuadTo({-150, 8}, {-150, -20})
               .Close(),
           Paint::Linear({0, -40}, {0, 10}, Rgb(0xFFFFFF), Rgb(0xCFD8DC)));
    c.Fill(Path().Polygon({{-150, -30}, {-180, -110}, {-150, -110}, {-100, -36}}), livery);
    c.Fill(Path().Polygon({{-20, -6}, {60, -6}, {-30, 60}, {-70, 60}}), Shade(livery, -0.1));
    c.Fill(Path().RoundRect(-10, 14, 50, 18, 8), Rgb(0x90A4AE));
    for (int i = 0; i < 12; ++i)
        c.Fill(Path().RoundRect(-100 + i * 18, -30, 9, 10, 3), Rgb(0x37474F));
    c.Fill(Path().MoveTo(140, -32).QuadTo({162, -30}, {168, -18}).LineTo(140, -18).Close(), Rgb(0x37474F));
    c.Fill(Path().Rect(-130, -12, 250, 6), livery);
    c.Restore();
}

// Puts the terminal and tower on the horizon, the apron with parked planes below them and the
// slanting runway in front. The planes come after the ground markings so that their wheels and
// shadows lie on top.
void Airport(Canvas& c, Rng& rng)
{
    Palette p{Rgb(0x9CC9EE), Rgb(0xEEF6FA),      Rgb(0x5AA6D6),      Rgb(0x1F6AA5),      Rgb(0xB9C9B0), Rgb(0x9DBE7A),
              Rgb(0x79A85A), Colors({0xECEFF1}), Colors({0x90A4AE}), Colors({0x455A64}), false};
    Sky(c, p, W, 560);
    for (int i = 0; i < 6; ++i)
        Cloud(c, rng.Range(100, 2300), rng.Range(100, 360), rng.Range(0.8, 1.5), Rgb(0xFFFFFF), 0.9);
    c.Fill(Ridge(rng, 0, W, 520, 90, 700, 8), Haze(p, p.far, 0.35));
    c.Fill(Path().Rect(0, 540, W, H - 540), Paint::Linear({0, 540}, {0, H}, p.mid, p.near));
    for (int i = 0; i < 6; ++i)
        c.Fill(Path().Rect(0, 560 + i * i * 30, W, 10 + i * 4), Rgb(0xFFFFFF, 0.08));
    // The terminal and the tower.
    c.Fill(Path().Rect(160, 430, 1500, 170), Paint::Linear({0, 430}, {0, 600}, Rgb(0xF5F7F8), Rgb(0xCFD8DC)));
    c.Fill(Path().Rect(160, 460, 1500, 90), Paint::Linear({0, 460}, {0, 550}, Rgb(0x7FB3D5), Rgb(0x3E6F94)));
    for (double x = 200; x < 1660; x += 60)
        c.Fill(Path().Rect(x, 460, 4, 90), Rgb(0xECEFF1));
    c.Fill(Path().MoveTo(140, 432).QuadTo({910, 360}, {1680, 432}).Close(), Rgb(0xB0BEC5));
    c.Fill(Path().Rect(1850, 240, 70, 360), Paint::Linear({1850, 0}, {1920, 0}, Rgb(0xECEFF1), Rgb(0xB0BEC5)));
    c.Fill(Path().Polygon({{1800, 240}, {1970, 240}, {1950, 170}, {1820, 170}}), Rgb(0x4F8FBF));
    c.Fill(Path().Rect(1810, 160, 150, 14), Rgb(0x607D8B));
    c.Fill(Path().Rect(1880, 110, 6, 50), Rgb(0x607D8B));
    // The apron and the runway in perspective.
    c.Fill(Path().Rect(0, 600, W, 220), Paint::Linear({0, 600}, {0, 820}, Rgb(0xA7ADB2), Rgb(0x8D9499)));
    for (double x = 120; x < W; x += 240)
        c.Fill(Path().Rect(x, 700, 120, 6), Rgb(0xFFD54F), 0.8);
    const Path runway = Path().Polygon({{-200, 1120}, {W + 200, 980}, {W + 200, 1300}, {-200, 1520}});
    c.Fill(runway, Paint::Linear({0, 980}, {0, 1520}, Rgb(0x5F6368), Rgb(0x45494D)));
    c.Save();
    // Holds the markings to the tilted runway. The first threshold bar starts at y = 1000, but the
    // upper edge is near 1002 there, so its corner is trimmed.
    c.Clip(runway);
    for (int i = 0; i < 14; ++i)
    {
        const double x = 60 + i * 180;
        // The line climbs 140 over 2800 units, the slope of the runway's upper edge, from about
        // 1311 at x = 60 to 1194 at x = 2400. The dashes lean by the same 5 units per 100, so they
        // join into one straight line.
        const double y = 1320 - x * (140.0 / 2800.0) - 6;
        c.Fill(Path().Polygon({{x, y - 5}, {x + 100, y - 10}, {x + 100, y}, {x, y + 5}}), Rgb(0xFFFFFF), 0.9);
    }
    for (int k = 0; k < 8; ++k)
    {
        const double x = 2150, y0 = 1000 + k * 36;
        c.Fill(Path().Rect(x, y0, 160, 16), Rgb(0xFFFFFF), 0.9);
    }
    c.Restore();
    // Planes at the gates, one taxiing and one taking off.
    Airplane(c, 480, 700, 1.1, Rgb(0xE53935), false);
    Airplane(c, 1180, 700, 1.1, Rgb(0x1E88E5), true);
    Airplane(c, 1500, 1180, 1.8, Rgb(0x43A047), false);
    // The tilt is applied around the plane's own middle: the canvas moves to the spot first, then
    // turns, and the plane is drawn at (0, 0). Passing the position to Airplane instead would
    // swing it around the picture's corner.
    c.Save();
    c.Translate(2180, 200);
    c.Rotate(-0.2);
    Airplane(c, 0, 0, 0.8, Rgb(0xFB8C00), false, false);
    c.Restore();
    // A luggage cart and a windsock.
    c.Fill(Path().RoundRect(860, 760, 120, 40, 8), Rgb(0xFDD835));
    c.Fill(Path().Circle(885, 805, 12), Rgb(0x263238));
    c.Fill(Path().Circle(955, 805, 12), Rgb(0x263238));
    c.Fill(Path().Rect(2200, 780, 8, 160), Rgb(0x9E9E9E));
    c.Fill(Path().Polygon({{2208, 780}, {2320, 796}, {2316, 820}, {2208, 822}}), Rgb(0xFB8C00));
    for (int i = 0; i < 3; ++i)
        c.Fill(Path().Rect(2236 + i * 28, 782 + i * 2, 14, 36 - i * 2), Rgb(0xFFFFFF));
}

// Sets the island in the middle of open water, with a hazy coast behind it and boats in front. The
// sea starts at 568, 2 units above the foot of the distant houses, and covers their base.
void IfCastle(Canvas& c, Rng& rng)
{
    Palette p{Rgb(0x3E7CB1), Rgb(0xBFE3EE),      Rgb(0x2A88B8),      Rgb(0x0D3B66),      Rgb(0xA6B9C4), Rgb(0xC9B48F),
              Rgb(0x7B8D5A), Colors({0xF4E3C8}), Colors({0xD45D36}), Colors({0x3E6E8E}), false};
    Sky(c, p, W, 560);
    Sun(c, 1980, 170, 70, Rgb(0xFFF6D5), Rgb(0xFFE9A0));
    for (int i = 0; i < 6; ++i)
        Cloud(c, rng.Range(0, 2400), rng.Range(120, 380), rng.Range(0.9, 1.8), Rgb(0xFFFFFF), 0.75);
    // The far coast and its town.
    c.Fill(Ridge(rng, 0, W, 500, 80, 600, 10), Haze(p, p.far, 0.5));
    TownRows(c, p, rng, -20, W + 20, 560, 570, 1, 10, 12);
    Sea(c, p, 0, 568, W, H, rng, 1.2);
    // Islets, then the island with its fortress.
    Rock(c, 340, 900, 360, 90, Rgb(0xB8A588), rng);
    Rock(c, 2060, 800, 300, 70, Rgb(0xB8A588), rng);
    const Path island = Path()
                            .MoveTo(520, 1180)
                            .CubicTo({600, 940}, {900, 860}, {1200, 860})
                            .CubicTo({1520, 860}, {1800, 940}, {1900, 1180})
                            .QuadTo({1200, 1260}, {520, 1180})
                            .Close();
    // The shadow goes down before the island itself, so just the part that sticks out below is
    // seen.
    c.Shadow(island, 0, 20, 30, Rgb(0x000000, 0.25));
    c.Fill(island, Paint::Linear({0, 860}, {0, 1200}, Rgb(0xD6C29E), Rgb(0x8F7A5C)));
    c.Save();
    c.Clip(island);
    for (int i = 0; i < 18; ++i)
    {
        const double y = rng.Range(900, 1200);
        c.Stroke(Path().MoveTo(500, y).QuadTo({1200, y + rng.Range(-30, 30)}, {1900, y}), rng.Range(2, 7),
                 Rgb(0x7A6549), 0.3);
    }
    c.Restore();
    // The base at 930 lies on the island's upper slope, whose top is at 860. At 1.35 the towers
    // span about 781 to 1619, inside the shore line from 520 to 1900.
    Fortress(c, 1200, 930, 1.35, Rgb(0xE2CFAA));
    for (int i = 0; i < 4; ++i)
        RoundTree(c, 700 + i * 110, 1040 + (i % 2) * 30, 0.9, p.near, rng);
    c.Fill(Path().Ellipse(1200, 1210, 760, 40), Rgb(0xFFFFFF, 0.25));
    Boat(c, BoatKind::Ferry, 1950, 1350, 1.5, Rgb(0x1F4E79), rng, true);
    Boat(c, BoatKind::Sail, 420, 1300, 1.1, Rgb(0xC0392B), rng);
    Boat(c, BoatKind::Fishing, 900, 1480, 1.2, Rgb(0x2E86AB), rng);
    for (int i = 0; i < 10; ++i)
        FarBird(c, rng.Range(200, 2200), rng.Range(150, 700), rng.Range(0.8, 1.8), Rgb(0x4A5A66));
}

// Builds an indoor set in layers: the dark hall, the framed backdrop, the floor, the curtains, the
// beams of light and, in front, the equipment. It needs no Palette because the colours are given
// on the spot.
void Studio(Canvas& c, Rng& rng)
{
    // A film studio: a painted backdrop on a stage, curtains, spotlights, a camera and its crew's chairs.
    c.Fill(Path().Rect(0, 0, W, H), Paint::Linear({0, 0}, {0, H}, Rgb(0x2B1B45), Rgb(0x120B22)));
    for (double x = 0; x < W; x += 120)
        c.Fill(Path().Rect(x, 0, 4, 900), Rgb(0x3A2760), 0.6);
    // The truss and the spotlights.
    c.Fill(Path().Rect(0, 90, W, 26), Rgb(0x555D66));
    for (double x = 0; x < W; x += 60)
        Line(c, {{x, 92}, {x + 30, 114}, {x + 60, 92}}, 3, Rgb(0x7A838C));
    // The backdrop: a sea at sunset, framed.
    const Path backdrop = Path().Rect(460, 200, 1480, 720);
    c.Fill(backdrop, Paint::Linear({0, 200}, {0, 640}, Rgb(0xFF8C61), Rgb(0xFFD7A0)));
    c.Save();
    // Keeps the painted sun, sea and boat inside the picture on the stage. The frame is stroked
    // after the Restore; under the clip, the outer 8 of its 16 units would be cut away.
    c.Clip(backdrop);
    Sun(c, 1200, 600, 120, Rgb(0xFFF1C9), Rgb(0xFFB27A));
    c.Fill(Path().Rect(460, 640, 1480, 280), Paint::Linear({0, 640}, {0, 920}, Rgb(0x3B6EA5), Rgb(0x1B365D)));
    for (int i = 0; i < 30; ++i)
    {
        const double x = rng.Range(480, 1920), y = rng.Range(650, 900);
        c.Stroke(Path().MoveTo(x, y).QuadTo({x + 20, y - 6}, {x + 40, y}), 3, Rgb(0xFFE0B2), 0.5);
    }
    Boat(c, BoatKind::Sail, 800, 720, 0.8, Rgb(0xFFFFFF), rng);
    c.Restore();
    c.Stroke(backdrop, 16, Rgb(0x8D6E63));
    // The stage floor in perspective.
    const Path floor = Path().Polygon({{0, 1040}, {W, 1040}, {W, H}, {0, H}});
    c.Fill(Path().Rect(0, 920, W, 120), Rgb(0x4E342E));
    c.Fill(floor, Paint::Linear({0, 1040}, {0, H}, Rgb(0xA1744B), Rgb(0x6B4526)));
    // Boards are 60 apart at the back and 240 at the front, so their lines head for one point
    // above the floor, at about (1200, 853). The decimals in 60.0 and 240.0 matter: an int
    // variable inside the braces would be a narrowing conversion, which C++ rejects.
    for (int i = -12; i <= 12; ++i)
        Line(c, {{1200 + i * 60.0, 1040}, {1200 + i * 240.0, H}}, 3, Rgb(0x5D3A1F), 0.6);
    // The gaps between the cross lines grow with the square of i: 1058, 1112, 1202, 1328 and 1490.
    for (int i = 1; i < 6; ++i)
        c.Fill(Path().Rect(0, 1040 + i * i * 18, W, 3), Rgb(0x5D3A1F), 0.5);
    // Curtains on both sides.
    for (const double side : {-1.0, 1.0})
    {
        const double x0 = side < 0 ? 0 : W, s = -side; // each curtain hangs from its edge inwards
        Path cur = Path()
                       .MoveTo(x0, 60)
                       .LineTo(x0 + s * 420, 60)
                       .QuadTo({x0 + s * 300, 600}, {x0 + s * 380, 1080})
                       .LineTo(x0, 1080)
                       .Close();
        c.Fill(cur, Paint::Linear({x0, 0}, {x0 + s * 420, 0}, Rgb(0x8E1B2C), Rgb(0xC62838)));
        // The folds stay within the cloth at each height: the fifth lies at 350 of 420 on top, 275
        // of 300 at the control point and 320 of 380 at the hem.
        for (int k = 1; k < 6; ++k)
            c.Stroke(Path().MoveTo(x0 + s * k * 70, 60).QuadTo({x0 + s * k * 55, 600}, {x0 + s * k * 64, 1080}), 8,
                     Rgb(0x5E0F1C), 0.5);
    }
    c.Fill(Path().Rect(0, 40, W, 60), Paint::Linear({0, 40}, {0, 100}, Rgb(0xC62838), Rgb(0x8E1B2C)));
    for (int i = 0; i < 5; ++i)
    {
        const double x = 400 + i * 400;
        const Vec2 lamp{x, 150};
        // Turns the outer lamps towards the middle. They hang at 400, 800, 1200, 1600 and 2000 and
        // aim at 640, 920, 1200, 1480 and 1760.
        const Vec2 aim{x + (i - 2) * -120.0, 1180};
        const Vec2 d = aim - lamp;
        // A unit vector across the beam, got by turning d a quarter and dividing by its length.
        // The aim lies 1030 below the lamp, so the length cannot be zero. It makes the cone 40
        // wide at the lamp and 480 at the floor, whatever its slant.
        const Vec2 n = Vec2{-d.y, d.x} * (1.0 / Length(d));
        // The corners go round the outline: both at the lamp, then both at the floor starting on
        // the same side. Swapping the last two would make the sides cross.
        c.Fill(Path().Polygon({lamp + n * 20, lamp - n * 20, aim - n * 240, aim + n * 240}),
               Paint::Linear(lamp, aim, Rgb(0xFFF3C4, 0.35), Rgb(0xFFF3C4, 0.02)));
        c.Fill(Path().RoundRect(x - 34, 118, 68, 56, 10), Rgb(0x2E3338));
        c.Fill(Path().Ellipse(x, 176, 26, 8), Rgb(0xFFF8E1));
    }
    // A pool of light on the floor.
    c.Fill(Path().Ellipse(1200, 1250, 700, 140),
           Paint::Radial({1200, 1250}, 700, Rgb(0xFFF3C4, 0.35), Rgb(0xFFF3C4, 0)));
    // The camera on its tripod.
    const Color dark = Rgb(0x263238);
    Line(c, {{560, 1180}, {470, 1480}}, 10, dark);
    Line(c, {{560, 1180}, {650, 1480}}, 10, dark);
    Line(c, {{560, 1180}, {560, 1470}}, 10, dark);
    c.Fill(Path().RoundRect(440, 1060, 220, 120, 14), Rgb(0x37474F));
    c.Fill(Path().Rect(660, 1090, 80, 60), dark);
    c.Fill(Path().Circle(740, 1120, 36), Rgb(0x455A64));
    c.Fill(Path().Circle(740, 1120, 22), Rgb(0x4FC3F7));
    for (const double x : {480.0, 600.0})
        c.Fill(Path().Circle(x, 1030, 44).Circle(x, 1030, 14, true), dark);
    // The director's chair and a clapperboard.
    const Color wood = Rgb(0x8D6E63);
    Line(c, {{1700, 1240}, {1800, 1480}}, 9, wood);
    Line(c, {{1800, 1240}, {1700, 1480}}, 9, wood);
    c.Fill(Path().Rect(1680, 1230, 140, 22), Rgb(0x1E3A5F));
    c.Fill(Path().Rect(1690, 1100, 120, 60), Rgb(0x1E3A5F));
    Line(c, {{1688, 1100}, {1688, 1240}}, 8, wood);
    Line(c, {{1812, 1100}, {1812, 1240}}, 8, wood);
    c.Fill(Path().Rect(1950, 1380, 170, 110), Rgb(0x212121));
    // The clapper stick turns around the board's upper left corner, because the origin is moved
    // there before the rotation.
    c.Save();
    c.Translate(1950, 1380);
    c.Rotate(-0.25);
    c.Fill(Path().Rect(0, -34, 170, 34), Rgb(0xFAFAFA));
    for (int k = 0; k < 4; ++k)
        c.Fill(Path().Polygon({{k * 44.0, -34}, {k * 44.0 + 22, -34}, {k * 44.0 + 40, 0}, {k * 44.0 + 18, 0}}),
               Rgb(0x212121));
    c.Restore();
    c.Stroke(Path().MoveTo(660, 1400).CubicTo({900, 1560}, {1300, 1380}, {1600, 1540}), 6, Rgb(0x111111));
}

// An evening shore scene read from left to right: fort, footbridge, then the glass cube. The cube
// is painted after the bridge and covers its last 40 units, so the walkway seems to enter it.
void Mucem(Canvas& c, Rng& rng)
{
    Palette p{Rgb(0xE9765B), Rgb(0xFFD9A0),      Rgb(0x2B5F8A),      Rgb(0x0E2F4F),      Rgb(0xB58A80), Rgb(0xD4B483),
              Rgb(0x6F8F4A), Colors({0xEAD7B7}), Colors({0xC9643C}), Colors({0x3E6E8E}), true};
    Sky(c, p, W, 760);
    Sun(c, 700, 560, 110, Rgb(0xFFEFC2), Rgb(0xFF9E6B));
    for (int i = 0; i < 5; ++i)
        Cloud(c, rng.Range(0, 2400), rng.Range(120, 400), rng.Range(1.0, 1.8), Rgb(0xFFB38A), 0.6);
    Sea(c, p, 0, 740, W, H, rng, 1.0);
    for (int i = 0; i < 60; ++i)
    {
        // The sun's glitter on the water, widening towards us.
        const double t = rng.Unit(), y = Lerp(750, H, t * t), half = Lerp(40, 260, t * t) * rng.Range(0.4, 1.0);
        c.Fill(Path().RoundRect(700 - half, y, 2 * half, 4 + 6 * t, 3), Rgb(0xFFE3A0), 0.8 * (1 - 0.5 * t));
    }
    // The old fort on the left, the footbridge, the museum's glass cube behind its screen of slats on the right.
    Fortress(c, 360, 900, 0.9, Rgb(0xD9B98C));
    c.Fill(Path().Rect(0, 900, 720, 90), Rgb(0xB89B70));
    c.Fill(Path().Rect(640, 700, 720, 14), Rgb(0x2B2B2B));
    for (double x = 660; x < 1360; x += 40)
        c.Fill(Path().Rect(x, 672, 3, 28), Rgb(0x2B2B2B));
    c.Fill(Path().Rect(640, 668, 720, 5), Rgb(0x2B2B2B));
    const Path cube = Path().Rect(1320, 420, 900, 600);
    c.Fill(cube, Paint::Linear({1320, 0}, {2220, 0}, Rgb(0x3B3A40), Rgb(0x24232A)));
    c.Fill(Path().Rect(1380, 480, 780, 480), Paint::Linear({0, 480}, {0, 960}, Rgb(0xFFCC80), Rgb(0xFF8A65)), 0.75);
    // Vertical slats of uneven width in front of the glass, and two floor bands.
    for (double x = 1380; x < 2160; x += 36)
        c.Fill(Path().Rect(x, 480, rng.Range(8, 16), 480), Rgb(0x2F2E35), 0.9);
    for (const double y : {620.0, 790.0})
        c.Fill(Path().Rect(1380, y, 780, 14), Rgb(0x2F2E35));
    c.Fill(Path().Rect(1300, 1020, 940, 30), Rgb(0x9E9E9E));
    c.Fill(Path().Rect(0, 1050, W, 80), Paint::Linear({0, 1050}, {0, 1130}, Rgb(0xD8C7A6), Rgb(0xA99372)));
    for (int i = 0; i < 6; ++i)
        Palm(c, 180 + i * 420, 1070, 1.3, Rgb(0x4F7F3A));
    Boat(c, BoatKind::Motor, 1700, 1320, 1.2, Rgb(0xFFFFFF), rng);
    Boat(c, BoatKind::Sail, 500, 1420, 1.3, Rgb(0x1F4E79), rng, true);
    for (int i = 0; i < 7; ++i)
        FarBird(c, rng.Range(200, 2200), rng.Range(150, 600), rng.Range(0.8, 1.6), Rgb(0x6B3A3A));
}

// Draws a fish facing right in local units, about 76 long from tail to nose; flip mirrors it with
// a negative x scale, eye included.
void Fish(Canvas& c, double x, double y, double s, Color col, bool flip)
{
    c.Save();
    c.Translate(x, y);
    c.Scale(flip ? -s : s, s);
    c.Fill(Path().MoveTo(-30, 0).QuadTo({0, -22}, {30, 0}).QuadTo({0, 22}, {-30, 0}).Close(),
           Paint::Linear({0, -20}, {0, 20}, Shade(col, 0.25), Shade(col, -0.2)));
    c.Fill(Path().Polygon({{-26, 0}, {-46, -16}, {-42, 0}, {-46, 16}}), Shade(col, -0.1));
    c.Fill(Path().Circle(16, -4, 4), Rgb(0xFFFFFF));
    c.Fill(Path().Circle(17, -4, 2), Rgb(0x111111));
    c.Restore();
}

// Paints the water column from the surface down, then rocks and sand, plants, the vessel, and fish
// and bubbles last, so that they also pass in front of it.
void Submarine(Canvas& c, Rng& rng)
{
    c.Fill(Path().Rect(0, 0, W, H),
           Paint::Linear({0, 0}, {0, H}, {{0, Rgb(0x6FD6E4)}, {0.45, Rgb(0x1E8AB0)}, {1, Rgb(0x0A3A5C)}}));
    // Light through the surface.
    for (int i = 0; i < 9; ++i)
    {
        const double x = rng.Range(0, W), w = rng.Range(60, 180);
        // Each ray leans 300 to the right and widens two and a half times on its way down, while
        // its white fades to nothing at the bottom.
        c.Fill(Path().Polygon({{x, -10}, {x + w, -10}, {x + w * 2.5 + 300, H}, {x + 300, H}}),
               Paint::Linear({0, 0}, {0, H}, Rgb(0xFFFFFF, 0.2), Rgb(0xFFFFFF, 0)));
    }
    c.Fill(Path().Rect(0, 0, W, 30), Rgb(0xB2F1F7, 0.5));
    // Far rocks, the sandy floor, near rocks.
    c.Fill(Ridge(rng, 0, W, 1150, 240, H, 8), Rgb(0x1A5E7D, 0.7));
    c.Fill(Ridge(rng, 0, W, 1380, 90, H, 6), Paint::Linear({0, 1280}, {0, H}, Rgb(0xE7D3A1), Rgb(0xC2A66E)));
    for (int i = 0; i < 60; ++i)
        c.Fill(Path().Ellipse(rng.Range(0, W), rng.Range(1400, 1590), rng.Range(6, 16), rng.Range(3, 6)), Rgb(0xB39560),
               0.6);
    // Seaweed and corals.
    for (int i = 0; i < 26; ++i)
    {
        const double x = rng.Range(0, W), base = rng.Range(1380, 1560), h = rng.Range(180, 480);
        std::vector<Vec2> pts;
        for (int k = 0; k <= 5; ++k)
            pts.push_back({x + Sin(k * 1.3 + i) * 26, base - h * k / 5});
        c.Stroke(Path().SmoothOpen(pts), rng.Range(10, 18), Rgb(rng.Chance(0.5) ? 0x2E8B57 : 0x3CA370));
    }
    for (int i = 0; i < 8; ++i)
    {
        const double x = rng.Range(100, 2300), base = rng.Range(1450, 1580);
        const Color col = Rgb(rng.Chance(0.5) ? 0xFF6F61 : 0xFFA07A);
        for (int b = 0; b < 5; ++b)
        {
            // Five branches fan out around straight up, which is -pi / 2 because y grows
            // downwards, from -0.7 to 0.7 radians. The middle one ends at base - 110, the last
            // about 71 to the right and 84 up. The bud below repeats the end point's formula and
            // must change with it.
            const double a = -c_Pi / 2 + (b - 2) * 0.35;
            c.Stroke(
                Path().MoveTo(x, base).QuadTo({x + 40 * Cos(a), base - 60}, {x + 110 * Cos(a), base + 110 * Sin(a)}),
                12, col);
            c.Fill(Path().Circle(x + 110 * Cos(a), base + 110 * Sin(a), 9), Shade(col, 0.2));
        }
    }
    Rock(c, 300, 1500, 520, 220, Rgb(0x4A6A7A), rng);
    Rock(c, 2100, 1530, 600, 260, Rgb(0x4A6A7A), rng);
    // The yellow submarine.
    c.Save();
    c.Translate(1200, 760);
    const Color sub = Rgb(0xFFC93C);
    const Path hull = Path()
                          .MoveTo(-460, 0)
                          .CubicTo({-460, -170}, {-200, -190}, {0, -190})
                          .CubicTo({300, -190}, {480, -120}, {480, 0})
                          .CubicTo({480, 120}, {300, 170}, {0, 170})
                          .CubicTo({-200, 170}, {-460, 150}, {-460, 0})
                          .Close();
    c.Shadow(hull, 20, 40, 30, Rgb(0x000000, 0.25));
    // The tower and its periscope come before the hull: the tower reaches down to -170 while the
    // hull's top is at -190, so the hull covers the joint.
    c.Fill(Path().RoundRect(-120, -330, 260, 160, 40),
           Paint::Linear({0, -330}, {0, -170}, Shade(sub, 0.2), Shade(sub, -0.1)));
    c.Stroke(Path().MoveTo(40, -330).LineTo(40, -420).LineTo(120, -420), 18, Rgb(0x9E9E9E));
    c.Fill(hull, Paint::Linear({0, -190}, {0, 170}, Shade(sub, 0.3), Shade(sub, -0.25)));
    for (int i = 0; i < 4; ++i)
    {
        const double x = -300 + i * 180;
        c.Fill(Path().Circle(x, -20, 54), Rgb(0x8C6A1E));
        c.Fill(Path().Circle(x, -20, 42), Paint::Radial({x - 12, -34}, 50, Rgb(0xBFF4FF), Rgb(0x2C8FB3)));
        c.Fill(Path().Ellipse(x - 14, -36, 12, 8), Rgb(0xFFFFFF, 0.7));
    }
    c.Fill(Path().Polygon({{-460, -20}, {-560, -110}, {-580, 90}, {-460, 20}}), Rgb(0xF39C12));
    c.Fill(Path().Ellipse(-600, 0, 24, 90), Rgb(0x9E9E9E));
    c.Fill(Path().Circle(480, 0, 30), Rgb(0xFFF59D));
    // The beam starts at the lamp on the nose and fades out at 1300 in local units, which is 2500
    // on the canvas and so past its right edge.
    c.Fill(Path().Polygon({{500, -10}, {1300, -260}, {1300, 260}, {500, 10}}),
           Paint::Linear({500, 0}, {1300, 0}, Rgb(0xFFFDE7, 0.4), Rgb(0xFFFDE7, 0)));
    c.Restore();
    // Fish, in schools and alone, and bubbles.
    const uint32_t fishCols[] = {0xFF8C42, 0xFFD166, 0x06D6A0, 0xEF476F, 0x118AB2};
    for (int school = 0; school < 4; ++school)
    {
        // Place, direction and colour are chosen once per school, so its eight fish swim together;
        // place within the school and size vary by fish.
        const double sx = rng.Range(100, 2300), sy = rng.Range(200, 1200);
        const bool flip = rng.Chance(0.5);
        const Color col = Rgb(fishCols[school % 5]);
        for (int k = 0; k < 8; ++k)
            Fish(c, sx + rng.Range(-160, 160), sy + rng.Range(-80, 80), rng.Range(0.8, 1.2), col, flip);
    }
    for (int i = 0; i < 10; ++i)
        Fish(c, rng.Range(50, 2350), rng.Range(150, 1400), rng.Range(1.4, 2.4), Rgb(fishCols[i % 5]), rng.Chance(0.5));
    for (int i = 0; i < 70; ++i)
    {
        const double x = rng.Range(0, W), y = rng.Range(0, 1400), r = rng.Range(4, 20);
        c.Stroke(Path().Circle(x, y, r), 2.5, Rgb(0xFFFFFF), 0.55);
        c.Fill(Path().Circle(x - r * 0.35, y - r * 0.35, r * 0.25), Rgb(0xFFFFFF, 0.6));
    }
}

// A dusk scene framed by two slopes of houses, with a bridge across the gap and the harbour in
// front. The water is painted after the slopes and the bridge and cuts them off at y = 980; the
// quays then go over its edge.
void VallonDesAuffes(Canvas& c, Rng& rng)
{
    Palette p{Rgb(0x1E2F5C),
              Rgb(0xF4A86A),
              Rgb(0x1E3F66),
              Rgb(0x0B1D33),
              Rgb(0x6E5A7A),
              Rgb(0x8C6E5A),
              Rgb(0x4E6B3A),
              Colors({0xF1DDBF, 0xE8C9A0, 0xF5E6D0, 0xE3B98F, 0xEFD3B4}),
              Colors({0xC8542F, 0xB9482A, 0xD9643A}),
              Colors({0x2E5E7E, 0x4F7A52, 0x7A5C3E, 0x8E3B46}),
              true};
    Sky(c, p, W, 700);
    for (int i = 0; i < 40; ++i)
        c.Fill(Path().Circle(rng.Range(0, W), rng.Range(0, 300), rng.Range(1.5, 3.5)), Rgb(0xFFFFFF, 0.8));
    c.Fill(Path().Circle(1900, 170, 46), Rgb(0xFFF6DC));
    c.Fill(Path().Rect(0, 620, W, 200), Paint::Linear({0, 620}, {0, 820}, Rgb(0x3A5B8C), Rgb(0x1E3F66)));
    // The valley sides with houses stacked up them.
    for (const double s : {-1.0, 1.0})
    {
        // Here inwards is x0 - s * d, the opposite sign to the cliffs of Calanques: s = -1 is the
        // left side, so d = 500 gives 500 there and 1900 on the right.
        const double x0 = s < 0 ? 0 : W;
        const Path side = Path()
                              .MoveTo(x0, 140)
                              .CubicTo({x0 - s * 500, 180}, {x0 - s * 800, 600}, {x0 - s * 880, 1100})
                              .LineTo(x0 - s * 900, H)
                              .LineTo(x0, H)
                              .Close();
        c.Fill(side, Paint::Linear({x0, 0}, {x0 - s * 900, 0}, Rgb(0x5C4A5E), Rgb(0x8A6A5E)));
        for (int r = 0; r < 7; ++r)
        {
            const double y = 330 + r * 130;
            // Lower rows reach further in, from 380 to 840, as the slope widens. The cast is
            // needed, since r / 6 in integers would be 0 for all rows but the last. The range is
            // then laid against the left or the right edge.
            const double reach = Lerp(380, 840, static_cast<double>(r) / 6);
            const double a = s < 0 ? 0 : W - reach, b = s < 0 ? reach : W;
            HouseRow(c, p, rng, a, b, y, 26 + r * 4, 1, 3, 0.25 * (1 - r / 6.0));
        }
    }
    // The arched bridge across the valley mouth.
    const Color stone = Rgb(0xC9A27E);
    Path bridge;
    bridge.Rect(600, 470, 1200, 70);
    for (int k = 0; k < 3; ++k)
    {
        const double ax = 700 + k * 340;
        bridge.MoveTo(ax - 20, 540).LineTo(ax - 20, 980).LineTo(ax + 360, 980).LineTo(ax + 360, 540).Close();
    }
    c.Fill(bridge, Paint::Linear({0, 470}, {0, 980}, Shade(stone, 0.1), Shade(stone, -0.3)));
    // The openings are not holes. Solid stone goes down first, and each arch is then painted over
    // with its own evening sky and water, so a change to the background has to be repeated here.
    // Arches are 320 wide and start every 340, which leaves piers of 20 between them; their tops
    // reach 590, below the deck's edge at 540.
    for (int k = 0; k < 3; ++k)
    {
        const double ax = 720 + k * 340;
        const Path arch = Path()
                              .MoveTo(ax, 980)
                              .LineTo(ax, 680)
                              .CubicTo({ax, 560}, {ax + 320, 560}, {ax + 320, 680})
                              .LineTo(ax + 320, 980)
                              .Close();
        c.Save();
        c.Clip(arch);
        c.Fill(Path().Rect(ax, 560, 320, 260), Paint::Linear({0, 560}, {0, 820}, Rgb(0x8A6F8E), Rgb(0xF4A86A)));
        c.Fill(Path().Rect(ax, 820, 320, 160), Paint::Linear({0, 820}, {0, 980}, Rgb(0x3A5B8C), Rgb(0x1E3F66)));
        c.Fill(Path().Rect(ax, 820, 320, 3), Rgb(0xFFD9A0), 0.7);
        c.Restore();
    }
    c.Fill(Path().Rect(590, 456, 1220, 20), Shade(stone, 0.2));
    for (double x = 620; x < 1800; x += 60)
        Lamp(c, x, 460, 0.5, true);
    // The little harbour: dark water with long reflections of the lights, and painted wooden boats.
    c.Fill(Path().Rect(0, 980, W, H - 980), Paint::Linear({0, 980}, {0, H}, p.seaTop, p.seaBottom));
    for (int i = 0; i < 30; ++i)
    {
        const double x = rng.Range(200, 2200), y = rng.Range(1000, 1580);
        c.Fill(Path().RoundRect(x, y, rng.Range(60, 180), 5, 2.5), Rgb(0xFFCF6E), 0.5);
    }
    Quay(c, 0, 700, 980, 40, Rgb(0xA88F78), rng);
    Quay(c, 1700, W, 980, 40, Rgb(0xA88F78), rng);
    // A restaurant terrace with strings of lights.
    for (const double s : {0.0, 1.0})
    {
        const double x0 = s == 0 ? 40 : 1740, x1 = x0 + 620;
        c.Stroke(Path().MoveTo(x0, 860).QuadTo({(x0 + x1) / 2, 920}, {x1, 860}), 2, Rgb(0x333333));
        for (int k = 0; k <= 12; ++k)
        {
            const double u = k / 12.0;
            // The same quadratic curve as the string above, evaluated by three mixes, so the
            // thirteen bulbs sit along it. In the middle u = 0.5 gives y = 890, and the bulb hangs
            // 6 lower.
            const Vec2 pt = Mix(Mix({x0, 860}, {(x0 + x1) / 2, 920}, u), Mix({(x0 + x1) / 2, 920}, {x1, 860}, u), u);
            c.Fill(Path().Circle(pt.x, pt.y + 6, 14),
                   Paint::Radial({pt.x, pt.y + 6}, 14, Rgb(0xFFE9A8, 0.9), Rgb(0xFFE9A8, 0)));
            c.Fill(Path().Circle(pt.x, pt.y + 6, 4), Rgb(0xFFF6D5));
        }
        for (int t = 0; t < 4; ++t)
        {
            const double tx = x0 + 80 + t * 150;
            c.Fill(Path().Ellipse(tx, 950, 46, 10), Rgb(0xF5F5F5));
            c.Fill(Path().Rect(tx - 4, 950, 8, 30), Rgb(0x5D4037));
        }
    }
    const uint32_t hulls[] = {0x2E86AB, 0xE94F37, 0xF6AE2D, 0x3BB273, 0xFFFFFF, 0x7768AE};
    for (int i = 0; i < 9; ++i)
    {
        // Boats spread across the width with a little jitter and cycle through three depths: y of
        // 1160, 1300 and 1440 with scales 0.8, 1.02 and 1.24. Odd ones pass true as the last
        // argument.
        const double x = 300 + i * 220 + rng.Range(-40, 40), y = 1160 + (i % 3) * 140;
        Boat(c, BoatKind::Fishing, x, y, 0.8 + (i % 3) * 0.22, Rgb(hulls[i % 6]), rng, i % 2 == 1);
    }
}

// ---- the overview ----

const std::vector<Place> c_Places = {
    {"Basilique", 1290, 1060}, {"Calanques", 1760, 1390}, {"BrellacStreet", 1480, 760},   {"PanierStreet", 1090, 640},
    {"VieuxPort", 1230, 850},  {"Airport", 1560, 260},    {"IfCastle", 560, 1000},        {"Studio", 1900, 600},
    {"Mucem", 1060, 960},      {"Submarine", 330, 560},   {"VallonDesAuffes", 800, 1190},
};

// Paints the sea with its waves over the whole canvas, then lays the land on top, which hides the
// waves beneath it. Hills, roads and roofs are clipped to the coast; landmarks follow without a
// clip, as the island, the compass and the submarine lie in the water.
void MapMenu(Canvas& c, Rng& rng)
{
    // The city from above, like a painted map: the sea to the west and south, hills, districts and roads.
    c.Fill(Path().Rect(0, 0, W, H), Paint::Linear({0, 0}, {W, H}, Rgb(0x4FA9D8), Rgb(0x1F6AA5)));
    for (int i = 0; i < 160; ++i)
    {
        const double x = rng.Range(0, 1300), y = rng.Range(0, H);
        c.Stroke(Path().MoveTo(x, y).QuadTo({x + 18, y - 8}, {x + 36, y}).QuadTo({x + 54, y + 8}, {x + 72, y}), 3,
                 Rgb(0xFFFFFF), 0.22);
    }
    const Path land = Path()
                          .MoveTo(900, -20)
                          .CubicTo({880, 300}, {1000, 500}, {1020, 760})
                          .LineTo(1150, 780)
                          .LineTo(1160, 900)
                          .LineTo(1010, 910)
                          .CubicTo({900, 1000}, {760, 1080}, {720, 1160})
                          .QuadTo({790, 1140}, {860, 1180})
                          .CubicTo({960, 1330}, {1200, 1420}, {1450, 1400})
                          .LineTo(1560, 1470)
                          .LineTo(1640, 1420)
                          .LineTo(1720, 1500)
                          .LineTo(1820, 1430)
                          .LineTo(1900, 1520)
                          .LineTo(2000, 1450)
                          .LineTo(2120, 1530)
                          .LineTo(2420, 1480)
                          .LineTo(2420, -20)
                          .Close();
    c.Shadow(land, -6, 10, 18, Rgb(0x0B3D5C, 0.5));
    // Half of this stroke falls inside the coast and is covered by the land's fill, so a pale rim
    // of 13 units remains in the water. At the top and right the outline runs 20 units outside the
    // canvas, which keeps the rim mostly out of sight there.
    c.Stroke(land, 26, Rgb(0xBFE9F2), 0.6);
    c.Fill(land, Paint::Linear({900, 0}, {W, 0}, Rgb(0xEADBB8), Rgb(0xD9C79C)));
    c.Save();
    c.Clip(land);
    // Hills and green patches.
    for (int i = 0; i < 14; ++i)
    {
        const double x = rng.Range(1100, 2400), y = rng.Range(0, 1500), r = rng.Range(90, 220);
        c.Fill(Path().Ellipse(x, y, r, r * 0.7),
               Paint::Radial({x - r * 0.3, y - r * 0.3}, r * 1.2, Rgb(0xB7CF8A), Rgb(0x8DAA5E)), 0.7);
    }
    // Roads.
    const Color road = Rgb(0xFFF8E7);
    for (const auto& pts :
         std::vector<std::vector<Vec2>>{{{1150, 830}, {1400, 760}, {1700, 640}, {2000, 520}, {2420, 480}},
                                        {{1150, 830}, {1300, 600}, {1500, 300}, {1560, 0}},
                                        {{1150, 860}, {1250, 1050}, {1500, 1250}, {1800, 1360}},
                                        {{1000, 900}, {900, 1060}, {820, 1170}},
                                        {{1400, 760}, {1520, 1000}, {1700, 1200}, {2100, 1300}}})
    {
        // The wide dark stroke under the narrower light one leaves a border of 3.5 units on each
        // side of the road.
        c.Stroke(Path().SmoothOpen(pts), 20, Rgb(0xC9B58A));
        c.Stroke(Path().SmoothOpen(pts), 13, road);
    }
    // Districts: roofs seen from above.
    const uint32_t roofs[] = {0xD9643A, 0xC8542F, 0xE07A48, 0xB9482A, 0xE89A5E};
    for (int i = 0; i < 420; ++i)
    {
        const double x = rng.Range(980, 2350), y = rng.Range(380, 1300);
        bool skip = false;
        // Leaves a clearing around each place. The test looks at the roof's upper left corner, so
        // a roof just outside on the left can still reach up to 34 units into the 90.
        for (const Place& pl : c_Places)
            if (std::fabs(pl.x - x) < 90 && std::fabs(pl.y - y) < 90) skip = true;
        if (skip) continue;
        const double w = rng.Range(16, 34), h = rng.Range(14, 28);
        c.Fill(Path().Rect(x + 3, y + 3, w, h), Rgb(0x000000, 0.15));
        c.Fill(Path().Rect(x, y, w, h), Rgb(roofs[rng.Int(0, 4)]));
        c.Fill(Path().Rect(x, y, w, h * 0.45), Rgb(0xFFFFFF, 0.12));
    }
    // Ends the clip to the land. It must come before the landmarks, or those at sea would vanish.
    c.Restore();
    // The landmarks, small, where the icons go.
    // Airport: a runway with a plane.
    c.Save();
    c.Translate(1560, 260);
    c.Rotate(-0.35);
    c.Fill(Path().RoundRect(-260, -34, 520, 68, 10), Rgb(0x6B7075));
    for (int i = 0; i < 9; ++i)
        c.Fill(Path().Rect(-220 + i * 50, -3, 26, 6), Rgb(0xFFFFFF));
    c.Fill(Path().Polygon({{-40, 0}, {60, -8}, {70, 0}, {60, 8}}), Rgb(0xFFFFFF));
    c.Fill(Path().Polygon({{10, -60}, {30, -6}, {30, 6}, {10, 60}}), Rgb(0xFFFFFF));
    c.Restore();
    // The port basin with its boats.
    c.Fill(Path().Rect(1030, 790, 120, 100), Rgb(0x2D7DBA));
    // Two rows of five: i % 5 gives the column and the integer division i / 5 gives row 0 or 1, at
    // y = 810 and 860.
    for (int i = 0; i < 10; ++i)
        c.Fill(Path().Ellipse(1050 + (i % 5) * 22, 810 + (i / 5) * 50, 8, 14), Rgb(0xFFFFFF));
    // The basilica hill.
    c.Fill(Path().Circle(1290, 1060, 70), Paint::Radial({1270, 1040}, 80, Rgb(0xC9D98F), Rgb(0x8DAA5E)));
    Basilica(c, 1280, 1080, 0.14);
    // The castle island and the islets.
    c.Fill(Path().Ellipse(560, 1000, 90, 60), Rgb(0xD6C29E));
    Fortress(c, 560, 1010, 0.18, Rgb(0xE2CFAA));
    c.Fill(Path().Ellipse(420, 1080, 50, 26), Rgb(0xC9B48F));
    // The museum cube by the water.
    c.Fill(Path().Rect(1020, 920, 80, 80), Rgb(0xFFB07A));
    for (int k = 0; k < 6; ++k)
        c.Fill(Path().Rect(1024.0 + k * 13, 920, 6, 80), Rgb(0x2F2E35));
    // The studio: a hangar roof.
    c.Fill(Path().RoundRect(1840, 560, 120, 80, 10), Rgb(0x7E57C2));
    for (int k = 0; k < 5; ++k)
        c.Fill(Path().Rect(1850 + k * 22, 566, 8, 68), Rgb(0x5E35B1));
    // The calanques: white cliffs and turquoise coves.
    for (int k = 0; k < 5; ++k)
        c.Fill(Path().Polygon({{1600.0 + k * 80, 1420}, {1640.0 + k * 80, 1360}, {1680.0 + k * 80, 1430}}),
               Rgb(0xF2EEE6));
    c.Fill(Path().Ellipse(1700, 1480, 40, 18), Rgb(0x4FD1C5));
    // The little harbour valley: an arch over a narrow inlet.
    c.Stroke(Path().MoveTo(770, 1180).QuadTo({800, 1130}, {830, 1180}), 10, Rgb(0xC9A27E));
    // The submarine's bubbles.
    for (int k = 0; k < 12; ++k)
        c.Stroke(Path().Circle(300 + rng.Range(-60, 60), 560 + rng.Range(-70, 70), rng.Range(6, 16)), 3, Rgb(0xFFFFFF),
                 0.7);
    c.Fill(Path().Ellipse(330, 600, 60, 22), Rgb(0xFFC93C));
    c.Fill(Path().RoundRect(315, 565, 30, 22, 6), Rgb(0xFFC93C));
    // The old quarter: a tight knot of roofs around a small square.
    c.Fill(Path().Circle(1090, 640, 40), Rgb(0xF7D794));
    // A compass rose in the sea.
    c.Save();
    c.Translate(200, 1380);
    c.Fill(Path().Circle(0, 0, 110), Rgb(0xFFF8E7, 0.9));
    c.Stroke(Path().Circle(0, 0, 110), 5, Rgb(0x8A6A3A));
    c.Fill(Path().Star(0, 0, 4, 95, 22, -c_Pi / 2), Rgb(0xC0392B));
    // A shorter star turned by an eighth of a circle marks the diagonals between the four long
    // points.
    c.Fill(Path().Star(0, 0, 4, 60, 16, -c_Pi / 4), Rgb(0x8A6A3A));
    c.Restore();
    Boat(c, BoatKind::Ferry, 700, 720, 0.5, Rgb(0x1F4E79), rng);
    Boat(c, BoatKind::Sail, 500, 1300, 0.6, Rgb(0xFFFFFF), rng);
}

} // namespace

// Returns a reference to the file's constant list, so nothing is copied and the reference stays
// valid while the program runs. MapMenu itself is not among the places.
const std::vector<Place>& OverviewPlaces()
{
    return c_Places;
}

// Looks up a scene's accent colour. The table is built on the first call and kept; an unknown name
// gives the grey 0x888888 instead of an error, so a misspelt or missing entry shows up just as a
// grey map.
Color MapColor(const std::string& name)
{
    static const std::map<std::string, uint32_t> colors = {
        {"MapMenu", 0x2A6FA8},      {"Basilique", 0xE0A13A}, {"Calanques", 0x22A6A6}, {"BrellacStreet", 0x8E5FA8},
        {"PanierStreet", 0xE9804A}, {"VieuxPort", 0x2D7DBA}, {"Airport", 0x78909C},   {"IfCastle", 0x3E7CB1},
        {"Studio", 0x5E35B1},       {"Mucem", 0xE9765B},     {"Submarine", 0x0E8FA8}, {"VallonDesAuffes", 0x1E2F5C}};
    const auto it = colors.find(name);
    return Rgb(it == colors.end() ? 0x888888 : it->second);
}

// Runs the scene with the given name, matched exactly and by case. An unknown name returns false
// before the canvas or the generator is touched. A new scene needs its function and an entry here,
// a colour in MapColor and, to appear on the overview, a point in c_Places; nothing checks that
// these lists agree.
bool DrawMap(Canvas& c, const std::string& name, Rng& rng)
{
    static const std::map<std::string, void (*)(Canvas&, Rng&)> maps = {{"MapMenu", &MapMenu},
                                                                        {"Basilique", &Basilique},
                                                                        {"Calanques", &Calanques},
                                                                        {"BrellacStreet", &BrellacStreet},
                                                                        {"PanierStreet", &PanierStreet},
                                                                        {"VieuxPort", &VieuxPort},
                                                                        {"Airport", &Airport},
                                                                        {"IfCastle", &IfCastle},
                                                                        {"Studio", &Studio},
                                                                        {"Mucem", &Mucem},
                                                                        {"Submarine", &Submarine},
                                                                        {"VallonDesAuffes", &VallonDesAuffes}};
    const auto it = maps.find(name);
    if (it == maps.end()) return false;
    it->second(c, rng);
    return true;
}

} // namespace QuorvaneArt
