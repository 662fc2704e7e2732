/*
 * Draws the characters as layered vector shapes in a shared box whose middle is x = 50 and whose
 * feet are at y = 114. DrawFigure applies the figure's height and picks the routine for its
 * species; people, bird people and the cat share one body routine, while the other species draw
 * their own. Parts are painted from back to front, so the order of the calls decides what hides
 * what. The colours, styles and accessories come from a Figure, and MakeCast fills one for each
 * named character. Cast keeps that list for the whole run.
 */
#include "tools/quorvane-art/Figures.h"

#include "tools/quorvane-art/Draw.h"
#include "tools/quorvane-art/Math.h"

namespace QuorvaneArt
{

namespace
{

// These give a head circle from x = 33 to 67 with its top at y = 15. The hair, hats, eyes and ears
// are written as plain numbers that fit this circle, so changing the constants alone would leave
// them behind.
constexpr double c_HeadX = 50, c_HeadY = 32, c_HeadR = 17;

// L is the side with the smaller x on the picture, R the larger. Limb uses the elbow as the
// control point of a curve, so an arm bends towards it without passing through it.
struct Arms
{
    Vec2 elbowL, handL, elbowR, handR;
};

// sw is half the shoulder width, so elbows and hands move outwards with wider figures. With sw =
// 15 the shoulders are at 35 and 65, and the raised hand of Wave is at (76, 30).
Arms ArmPose(Pose pose, double sw)
{
    const double l = 50 - sw, r = 50 + sw;
    switch (pose)
    {
    case Pose::Wave:
        return {{l - 5, 68}, {l - 3, 82}, {r + 10, 48}, {r + 11, 30}};
    case Pose::Hold:
        // The hands of Hold stay at x = 44 and 56 whatever the width, so they meet in front of the
        // body.
        return {{l - 3, 70}, {44, 72}, {r + 3, 70}, {56, 72}};
    case Pose::Cheer:
        return {{l - 9, 46}, {l - 9, 29}, {r + 9, 46}, {r + 9, 29}};
    case Pose::Point:
        return {{l - 5, 68}, {l - 3, 82}, {r + 11, 57}, {r + 23, 58}};
    case Pose::ArmsDown:
        break;
    }
    // Arms hanging at the sides. A pose without a case of its own would end up here too.
    return {{l - 5, 68}, {l - 3, 82}, {r + 5, 68}, {r + 3, 82}};
}

void Limb(Canvas& c, Vec2 a, Vec2 b, Vec2 d, double width, Color color)
{
    // The curve is stroked twice, dark and wide first, then in colour. A width of 7.5 gives 10.1
    // underneath, which leaves an outline of 1.3 on each side.
    const Path p = Path().MoveTo(a).QuadTo(b, d);
    c.Stroke(p, width + 2.6, Ink(color));
    c.Stroke(p, width, color);
}

void Hand(Canvas& c, Vec2 p, Color skin)
{
    Part(c, Path().Circle(p.x, p.y, 4.4), skin, 1.4);
}

Path TorsoPath(double sw, double hw)
{
    // sw is half the width at the shoulders, hw half the width at the hem. For width 1 they are 15
    // and 13, so the torso narrows from 35..65 to 37..63 at y = 86; the shoulder corners are
    // rounded over 7 units.
    return Path()
        .MoveTo(50 - sw, 57)
        .QuadTo({50 - sw, 50}, {50 - sw + 7, 50})
        .LineTo(50 + sw - 7, 50)
        .QuadTo({50 + sw, 50}, {50 + sw, 57})
        .LineTo(50 + hw, 86)
        .LineTo(50 - hw, 86)
        .Close();
}

Path SkirtPath(double hw)
{
    // Flares from hw - 1 on each side at the waist to hw + 9 at the hem: with hw = 13 that is
    // 38..62 at y = 74 and 28..72 at y = 99.
    return Path()
        .MoveTo(50 - hw + 1, 74)
        .LineTo(50 + hw - 1, 74)
        .QuadTo({50 + hw + 6, 88}, {50 + hw + 9, 99})
        .QuadTo({50, 103}, {50 - hw - 9, 99})
        .QuadTo({50 - hw - 6, 88}, {50 - hw + 1, 74})
        .Close();
}

void Legs(Canvas& c, const Figure& f, bool dress, bool birdLegs)
{
    const double w = f.width;
    // Bird legs bring their own feet, so this branch returns before the shoes and reads neither
    // the skin, the trousers nor the shoe colour.
    if (birdLegs)
    {
        const Color leg = Rgb(0xF39C34);
        for (const double s : {-1.0, 1.0})
        {
            Line(c, {{50 + s * 6, 84}, {50 + s * 6, 109}}, 3.2, Ink(leg));
            Line(c, {{50 + s * 6, 84}, {50 + s * 6, 109}}, 2.0, leg);
            Part(c, Path().Polygon({{50 + s * 6, 107}, {50 + s * 6 - 7, 113}, {50 + s * 6 + 7, 113}}), leg, 1.2);
        }
        return;
    }
    if (dress)
    {
        // Bare legs start at y = 94, above the skirt's hem, and the skirt painted later hides
        // their upper ends.
        for (const double s : {-1.0, 1.0})
            Part(c, Path().RoundRect(50 + s * 6 - 3, 94, 6, 16, 3), f.skin, 1.3);
    }
    else
    {
        // At width 1 the trouser legs cover x = 38 to 48.5 and 51.5 to 62. Their tops at y = 80
        // lie under the torso, which reaches 86.
        Part(c, Path().RoundRect(50 - 12 * w, 80, 10.5 * w, 30, 4), f.bottom);
        Part(c, Path().RoundRect(50 + 1.5 * w, 80, 10.5 * w, 30, 4), f.bottom);
        // The gap between the legs.
        c.Fill(Path().Rect(50 - 1.6 * w, 86, 3.2 * w, 4), f.bottom);
    }
    // Shoes come last so that they cover the bottom of the legs. Their centres are 7 * w + 1 from
    // the middle, so 42 and 58 at width 1.
    for (const double s : {-1.0, 1.0})
        Part(c, Path().Ellipse(50 + s * 7 * w + s * 1, 110.5, 7.5, 4.2), f.shoes, 1.4);
}

void TorsoDetails(Canvas& c, const Figure& f, const Path& torso, double sw, double hw)
{
    switch (f.topStyle)
    {
    case Top::Stripes:
    {
        // The stripes are plain bars from x = 20 to 80, wider than the body, so they are clipped
        // to the torso. Restore removes the clip again; without it everything drawn afterwards
        // would be cut off too.
        c.Save();
        c.Clip(torso);
        for (double y = 55; y < 88; y += 6)
            c.Fill(Path().Rect(20, y, 60, 2.6), Rgb(0xF7F7F2));
        c.Restore();
        // The stripes cover the inner half of the torso's outline, so it is stroked once more.
        c.Stroke(torso, 1.6, Ink(f.top));
        break;
    }
    case Top::Buttons:
        for (int i = 0; i < 3; ++i)
            Part(c, Path().Circle(50, 60 + i * 8, 1.6), Shade(f.top, 0.5), 0.8);
        Line(c, {{50, 51}, {50, 85}}, 0.9, Ink(f.top), 0.5);
        break;
    case Top::Vest:
        for (const double s : {-1.0, 1.0})
        {
            // s mirrors one panel to both sides. The panels start 4 units from the middle, which
            // leaves an opening of 8 units where the shirt shows.
            const Path panel = Path().Polygon({{50 + s * 4, 51},
                                               {50 + s * (sw - 4), 51},
                                               {50 + s * (sw + 0.2), 58},
                                               {50 + s * hw, 86},
                                               {50 + s * 4, 86}});
            Part(c, panel, f.accent, 1.2);
        }
        break;
    case Top::Dress:
        // A darker belt where the torso meets the skirt.
        c.Fill(Path().Rect(50 - hw - 1, 73, 2 * hw + 2, 3.2), Shade(f.top, -0.25));
        break;
    case Top::Plain:
        break;
    }
}

void TorsoExtra(Canvas& c, const Figure& f, Extra e, double sw, double hw)
{
    // HumanBody calls this once for each of the two accessory slots. Glasses and sunglasses fall
    // through to the default here because FaceExtra draws them on the head.
    switch (e)
    {
    case Extra::Scarf:
        Part(c, Path().RoundRect(37, 46, 26, 8, 4), f.accent, 1.3);
        Part(c, Path().Polygon({{40, 51}, {46, 52}, {44, 70}, {37, 68}}), Shade(f.accent, -0.1), 1.3);
        break;
    case Extra::Bag:
        // The strap crosses the chest from the right shoulder to the left hip, where the bag then
        // covers its lower end.
        Line(c, {{50 + sw - 4, 51}, {50 - hw + 2, 80}}, 2.2, Shade(f.accent, -0.3));
        Part(c, Path().RoundRect(50 - hw - 7, 74, 14, 12, 3), f.accent, 1.3);
        break;
    case Extra::Necklace:
        for (int i = 0; i < 9; ++i)
        {
            // Nine beads from 27 to 153 degrees. As y grows downwards this is the lower part of an
            // ellipse, and the middle bead, i = 4, hangs at (50, 56).
            const double a = c_Pi * (0.15 + 0.7 * i / 8.0);
            Part(c, Path().Circle(50 + 9 * Cos(a), 49 + 7 * Sin(a), 1.3), Rgb(0xF5D76E), 0.6);
        }
        break;
    case Extra::BowTie:
        Part(c, Path().Polygon({{50, 52}, {43, 48}, {43, 56}}), f.accent, 1.1);
        Part(c, Path().Polygon({{50, 52}, {57, 48}, {57, 56}}), f.accent, 1.1);
        Part(c, Path().Circle(50, 52, 1.8), Shade(f.accent, -0.2), 0.8);
        break;
    case Extra::Tie:
        Part(c, Path().Polygon({{48, 51}, {52, 51}, {53.5, 70}, {50, 74}, {46.5, 70}}), f.accent, 1.1);
        break;
    case Extra::Camera:
        Line(c, {{42, 51}, {47, 62}}, 1.2, Rgb(0x222222));
        Line(c, {{58, 51}, {53, 62}}, 1.2, Rgb(0x222222));
        Part(c, Path().RoundRect(42, 60, 16, 11, 2), Rgb(0x333840), 1.2);
        Part(c, Path().Circle(50, 65.5, 3.6), Rgb(0x6A8CAF), 1.0);
        c.Fill(Path().Circle(49, 64.5, 1.1), Rgb(0xFFFFFF, 0.8));
        break;
    case Extra::Backpack:
        // These are the straps on the chest. The pack itself has to lie behind the body, so
        // Backpack draws it at the start of HumanBody.
        for (const double s : {-1.0, 1.0})
            Line(c, {{50 + s * 8, 51}, {50 + s * 9, 80}}, 2.6, Shade(f.accent, -0.2));
        break;
    case Extra::Apron:
        Part(c, Path().RoundRect(40, 60, 20, 32, 3), f.accent, 1.2);
        Line(c, {{42, 60}, {45, 51}}, 1.2, Shade(f.accent, -0.3));
        Line(c, {{58, 60}, {55, 51}}, 1.2, Shade(f.accent, -0.3));
        Part(c, Path().RoundRect(45, 71, 10, 6, 1.5), Shade(f.accent, -0.1), 0.8);
        break;
    default:
        break;
    }
}

// The pack spans x = 30 to 70 at any width. A torso of width 1 covers 35 to 65 and leaves 5 units
// on each side; a wider figure hides more of it.
void Backpack(Canvas& c, const Figure& f)
{
    // The pack shows past both shoulders, behind the body.
    Part(c, Path().RoundRect(30, 52, 40, 30, 8), Shade(f.accent, -0.1), 1.5);
}

void HairBack(Canvas& c, const Figure& f)
{
    const Color h = f.hair;
    // The part of the hair that must be painted before the body. Styles that fall to the default
    // have nothing behind the head, and HairFront alone draws them.
    switch (f.hairStyle)
    {
    case Hair::Long:
        Part(c, Path().RoundRect(30.5, 20, 39, 44, 15), h, 1.5);
        break;
    case Hair::Bob:
        Part(c, Path().RoundRect(31, 19, 38, 29, 13), h, 1.5);
        break;
    case Hair::Afro:
        Part(c, Path().Circle(50, 27, 23.5), h, 1.5);
        break;
    case Hair::Ponytail:
        Part(c, Path().Ellipse(71, 38, 6, 11), h, 1.4);
        Part(c, Path().Circle(66, 27, 3), f.accent, 1.0);
        break;
    case Hair::Braids:
        // Each braid is four ellipses at y = 40, 46, 52 and 58. Their half height of 4 is more
        // than half the spacing, so they overlap into one chain.
        for (const double s : {-1.0, 1.0})
            for (int i = 0; i < 4; ++i)
                Part(c, Path().Ellipse(50 + s * 18.5, 40 + i * 6, 3.6, 4.0), h, 1.1);
        break;
    default:
        break;
    }
}

Path HairCap(double fringeY, double tilt)
{
    // The ends stay at the temples, y = 35, while fringeY moves the lower edge of the fringe. tilt
    // slants it by raising the right and lowering the left: with fringeY = 26 and tilt = 2 the
    // edge passes y = 23 at x = 60 and y = 27 at x = 40.
    return Path()
        .MoveTo(32.8, 35)
        .CubicTo({31, 10}, {69, 10}, {67.2, 35})
        .QuadTo({66, fringeY - tilt}, {60, fringeY - 1 - tilt})
        .QuadTo({50, fringeY + 3 + tilt * 0.3}, {40, fringeY - 1 + tilt})
        .QuadTo({34, fringeY + tilt}, {32.8, 35})
        .Close();
}

void HairFront(Canvas& c, const Figure& f)
{
    const Color h = f.hair;
    // The part of the hair that lies over the face. Ponytail, Braids, Long, Bob and Afro also have
    // a part in HairBack, so a change to one of these styles usually touches both.
    switch (f.hairStyle)
    {
    case Hair::None:
        // Only a fringe of hair above the ears.
        Part(c, Path().Ellipse(34, 27, 3, 6), h, 1.0);
        Part(c, Path().Ellipse(66, 27, 3, 6), h, 1.0);
        break;
    case Hair::Short:
        Part(c, HairCap(24, 0), h, 1.5);
        break;
    case Hair::SidePart:
        Part(c,
             Path()
                 .MoveTo(32.8, 34)
                 .CubicTo({30, 9}, {70, 8}, {67.2, 34})
                 .QuadTo({66, 20}, {52, 21})
                 .QuadTo({40, 24}, {32.8, 34})
                 .Close(),
             h, 1.5);
        Line(c, {{42, 17}, {47, 22}}, 1.0, Ink(h), 0.7);
        break;
    case Hair::Curly:
        for (int i = 0; i < 9; ++i)
        {
            // Nine curls from 189 to 351 degrees. Sines in that range are negative, which is up on
            // the canvas, so they run over the crown from one side to the other.
            const double a = c_Pi * (1.05 + 0.9 * i / 8.0);
            Part(c, Path().Circle(50 + 16.5 * Cos(a), 30 + 15.5 * Sin(a), 5.6), h, 1.2);
        }
        break;
    case Hair::Spiky:
    {
        std::vector<Vec2> pts = {{33, 35}};
        for (int i = 0; i <= 8; ++i)
        {
            // Nine points half way round the head, 22.5 degrees apart. Even ones sit at radius
            // 17.5, close to the skull, and odd ones at 24, which gives four spikes between five
            // dips.
            const double a = c_Pi * (1.0 + i / 8.0);
            const double r = (i % 2 == 0) ? 17.5 : 24;
            pts.push_back({50 + r * Cos(a), 31 + r * Sin(a) * 0.95});
        }
        // These three points bring the outline back along the hairline, so the polygon closes
        // above the face.
        pts.push_back({67, 35});
        pts.push_back({60, 23});
        pts.push_back({40, 23});
        Part(c, Path().Polygon(pts), h, 1.4);
        break;
    }
    case Hair::Ponytail:
    case Hair::Braids:
        Part(c, HairCap(25, 1), h, 1.5);
        break;
    case Hair::Long:
        Part(c, HairCap(26, 2), h, 1.5);
        break;
    case Hair::Bob:
        Part(c, HairCap(26, 0), h, 1.5);
        break;
    case Hair::Bun:
        Part(c, HairCap(25, 0), h, 1.5);
        Part(c, Path().Circle(50, 12, 7), h, 1.4);
        break;
    case Hair::Afro:
        for (int i = 0; i < 7; ++i)
        {
            // Seven curls from 198 to 342 degrees break up the edge over the forehead. The large
            // disc behind them is already there from HairBack.
            const double a = c_Pi * (1.1 + 0.8 * i / 6.0);
            Part(c, Path().Circle(50 + 14 * Cos(a), 27 + 11 * Sin(a), 6.5), h, 1.1);
        }
        break;
    case Hair::Pixie:
        // The strongest slant of the caps; the lighter lock drawn over it follows the sweep of the
        // fringe.
        Part(c, HairCap(23, 3), h, 1.5);
        Part(c, Path().MoveTo(36, 24).QuadTo({46, 20}, {58, 30}).QuadTo({48, 22}, {36, 27}).Close(), Shade(h, 0.15),
             1.0);
        break;
    }
}

void HatOn(Canvas& c, Hat hat, Color accent, double topY)
{
    // topY: the head's top in this user space; hats are drawn for a head of radius 17 centred on x = 50.
    c.Save();
    // 15 is the top of a human head, so that value leaves the hat where it is written. A crab
    // passes 66 and gets the hat 51 units lower. The hat is moved but not resized for other heads.
    c.Translate(0, topY - 15);
    // Most hats take the accent as their main colour. The straw hat, sailor cap and top hat have
    // fixed colours with the accent on the band, and the chef hat ignores it.
    switch (hat)
    {
    case Hat::Cap:
        Part(c, Path().MoveTo(33, 27).CubicTo({32, 8}, {68, 8}, {67, 27}).Close(), accent, 1.5);
        Part(c, Path().MoveTo(56, 24).QuadTo({72, 21}, {80, 27}).QuadTo({70, 29}, {56, 28}).Close(),
             Shade(accent, -0.15), 1.3);
        Part(c, Path().Circle(50, 12, 1.8), Shade(accent, 0.3), 0.8);
        break;
    case Hat::Beret:
        Part(c, Path().Ellipse(46, 19, 20, 7.5), accent, 1.5);
        Part(c, Path().RoundRect(45, 9, 3, 5, 1), Shade(accent, -0.2), 0.9);
        break;
    case Hat::StrawHat:
        Part(c, Path().Ellipse(50, 24, 31, 6.5), Rgb(0xE8C872), 1.5);
        Part(c, Path().MoveTo(36, 24).CubicTo({36, 4}, {64, 4}, {64, 24}).Close(), Rgb(0xEFD488), 1.5);
        c.Fill(Path().Rect(36.4, 18.5, 27.2, 4), accent);
        break;
    case Hat::SailorCap:
        Part(c, Path().MoveTo(34, 24).CubicTo({34, 10}, {66, 10}, {66, 24}).Close(), Rgb(0xFAFAFA), 1.4);
        c.Fill(Path().Rect(34.5, 19.5, 31, 4.5), accent);
        Part(c, Path().Circle(50, 11, 2.6), Rgb(0xE53935), 1.0);
        break;
    case Hat::Beanie:
        Part(c, Path().MoveTo(33, 26).CubicTo({32, 4}, {68, 4}, {67, 26}).Close(), accent, 1.5);
        // The ribs end at y = 22, one unit inside the turn-up that starts at 21 and is drawn over
        // them.
        for (double x = 38; x < 64; x += 4)
            Line(c, {{x, 12}, {x, 22}}, 0.8, Ink(accent), 0.4);
        Part(c, Path().RoundRect(32, 21, 36, 7, 3), Shade(accent, -0.12), 1.3);
        Part(c, Path().Circle(50, 5.5, 4.5), Shade(accent, 0.35), 1.2);
        break;
    case Hat::ChefHat:
        Part(c, Path().RoundRect(37, 13, 26, 12, 2), Rgb(0xFFFFFF), 1.3);
        for (const double x : {41.0, 50.0, 59.0})
            Part(c, Path().Circle(x, 9, 7.5), Rgb(0xFFFFFF), 1.3);
        // Plain white without ink, to wipe out the outlines where the three puffs and the band
        // overlap, so they read as one piece.
        c.Fill(Path().Rect(38.4, 11, 23.2, 10), Rgb(0xFFFFFF));
        break;
    case Hat::TopHat:
        Part(c, Path().Ellipse(50, 21, 22, 4.2), Rgb(0x2A2A2E), 1.4);
        // The tallest hat, up to y = -6. On Man_12, with height 1.03, that becomes 114 - 1.03 *
        // 120 = -9.6, which CharacterSprite puts about 4.8 px below the top of the picture. A much
        // taller hat would be cut off.
        Part(c, Path().RoundRect(39, -6, 22, 27, 2), Rgb(0x2A2A2E), 1.4);
        c.Fill(Path().Rect(39.7, 13, 20.6, 4), accent);
        break;
    case Hat::Helmet:
        Part(c, Path().MoveTo(31, 27).CubicTo({29, 4}, {71, 4}, {69, 27}).QuadTo({50, 24}, {31, 27}).Close(), accent,
             1.5);
        for (const double x : {42.0, 50.0, 58.0})
            Part(c, Path().RoundRect(x - 1.8, 9, 3.6, 9, 1.8), Shade(accent, -0.35), 0.6);
        break;
    case Hat::Flower:
        for (int i = 0; i < 5; ++i)
        {
            // Five petals 72 degrees apart around (63, 20), on one side of the head. The yellow
            // centre comes last and covers where they meet.
            const double a = c_TwoPi * i / 5;
            Part(c, Path().Circle(63 + 4 * Cos(a), 20 + 4 * Sin(a), 3.4), accent, 0.9);
        }
        Part(c, Path().Circle(63, 20, 2.4), Rgb(0xFFE066), 0.8);
        break;
    case Hat::BucketHat:
        Part(c, Path().Polygon({{28, 27}, {38, 20}, {62, 20}, {72, 27}, {62, 26}, {38, 26}}), Shade(accent, -0.1), 1.4);
        Part(c, Path().MoveTo(37, 21).QuadTo({38, 7}, {50, 7}).QuadTo({62, 7}, {63, 21}).Close(), accent, 1.4);
        break;
    case Hat::Headband:
        Part(c,
             Path().MoveTo(33.5, 25).QuadTo({50, 16}, {66.5, 25}).LineTo(66.8, 29).QuadTo({50, 20}, {33.2, 29}).Close(),
             accent, 1.1);
        break;
    case Hat::None:
        break;
    }
    c.Restore();
}

void Eyes(Canvas& c, const Figure& f, double lx, double rx, double y)
{
    const Color dark = Rgb(0x2B2230);
    // The remainder picks the eyes: 0 gives white eyes with a pupil, 1 plain dark ovals, 2 curved
    // lines as if closed in a smile. Face uses the quotient of the same number for the mouth.
    const int style = f.variant % 3;
    for (const double x : {lx, rx})
    {
        if (style == 0)
        {
            Part(c, Path().Ellipse(x, y, 3.4, 4.0), Rgb(0xFFFFFF), 0.9);
            c.Fill(Path().Circle(x + 0.4, y + 0.5, 2.2), dark);
            c.Fill(Path().Circle(x + 1.1, y - 0.4, 0.8), Rgb(0xFFFFFF));
        }
        else if (style == 1)
        {
            c.Fill(Path().Ellipse(x, y, 2.1, 2.6), dark);
            c.Fill(Path().Circle(x + 0.7, y - 0.8, 0.7), Rgb(0xFFFFFF));
        }
        else
            c.Stroke(Path().MoveTo(x - 2.8, y + 1).QuadTo({x, y - 2.6}, {x + 2.8, y + 1}), 1.5, dark);
    }
}

void Face(Canvas& c, const Figure& f)
{
    const Color dark = Rgb(0x2B2230);
    // HumanHead passes the same three numbers to FaceExtra, so glasses sit on the eyes. Move both
    // together.
    Eyes(c, f, 43.5, 56.5, 33);
    for (const double s : {-1.0, 1.0})
        Line(c, {{50 + s * 4.3, 27.5}, {50 + s * 9.5, 26.8}}, 1.3, Ink(f.hair), 0.85);
    c.Stroke(Path().MoveTo(50, 35.5).QuadTo({52.2, 38}, {50, 39}), 1.1, Ink(f.skin), 0.8);
    for (const double s : {-1.0, 1.0})
        c.Fill(Path().Circle(50 + s * 11, 39, 2.8), Rgb(0xFF7F7F, 0.28));
    // The beard is painted before the mouth, which would otherwise vanish under it.
    if (f.beard)
        Part(c,
             Path()
                 .MoveTo(33.5, 31)
                 .QuadTo({33, 52}, {50, 53.5})
                 .QuadTo({67, 52}, {66.5, 31})
                 .QuadTo({64, 43}, {50, 43.5})
                 .QuadTo({36, 43}, {33.5, 31})
                 .Close(),
             f.hair, 1.3);
    // A beard brings the moustache with it, whether or not the mustache flag is set.
    if (f.mustache || f.beard)
        Part(c,
             Path()
                 .MoveTo(50, 40)
                 .QuadTo({45, 38}, {42, 42})
                 .QuadTo({46, 41.5}, {50, 42})
                 .QuadTo({54, 41.5}, {58, 42})
                 .QuadTo({55, 38}, {50, 40})
                 .Close(),
             Shade(f.hair, -0.1), 0.9);
    // With three eye styles and two mouths, variants 0 to 5 give six different faces: 0 to 2 smile
    // and 3 to 5 laugh. Variant 5, for instance, has eye style 5 % 3 = 2 and 5 / 3 = 1, so an open
    // mouth.
    if ((f.variant / 3) % 2 == 1)
    {
        // An open, laughing mouth.
        Part(c,
             Path()
                 .MoveTo(45, 42.5)
                 .QuadTo({50, 43.5}, {55, 42.5})
                 .QuadTo({54, 48}, {50, 48})
                 .QuadTo({46, 48}, {45, 42.5})
                 .Close(),
             Rgb(0x8E2F3C), 1.0);
        c.Fill(Path().Ellipse(50, 46.6, 2.6, 1.2), Rgb(0xE57373));
    }
    else
        c.Stroke(Path().MoveTo(45.5, 43).QuadTo({50, 46.5}, {54.5, 43}), 1.5, dark);
}

void FaceExtra(Canvas& c, Extra e, double lx, double rx, double y)
{
    // Accessories other than glasses and sunglasses draw nothing here, so callers can pass a slot
    // without testing it first. The bridge joins the inner edges of the lenses: for eyes at 43.5
    // and 56.5 it runs from 48.5 to 51.5.
    if (e == Extra::Glasses)
    {
        for (const double x : {lx, rx})
            c.Stroke(Path().Circle(x, y, 5), 1.4, Rgb(0x3A3A44));
        Line(c, {{lx + 5, y}, {rx - 5, y}}, 1.2, Rgb(0x3A3A44));
    }
    else if (e == Extra::Sunglasses)
    {
        for (const double x : {lx, rx})
        {
            Part(c, Path().RoundRect(x - 5.5, y - 3.5, 11, 7.5, 3), Rgb(0x1E2230), 1.0);
            c.Fill(Path().Ellipse(x - 1.8, y - 1.2, 2.2, 1.0), Rgb(0xFFFFFF, 0.5));
        }
        Line(c, {{lx + 5, y - 1}, {rx - 5, y - 1}}, 1.4, Rgb(0x1E2230));
    }
}

void HumanBody(Canvas& c, const Figure& f, Pose pose, bool birdLegs, bool wings, Color wingColor)
{
    // Half widths of the shoulders and the hem, handed on to the torso, details, accessories and
    // arms so that they all fit the same body.
    const double sw = 15 * f.width, hw = 13 * f.width;
    const bool dress = f.topStyle == Top::Dress;
    // Before the legs and torso, so that they cover the middle of the pack. Either slot may hold
    // it.
    if (f.extra == Extra::Backpack || f.extra2 == Extra::Backpack) Backpack(c, f);
    Legs(c, f, dress, birdLegs);
    const Path torso = TorsoPath(sw, hw);
    // The skirt goes under the torso, whose fill then hides the inked edge at the skirt's waist.
    if (dress) Part(c, SkirtPath(hw), f.top);
    Part(c, torso, f.top);
    if (dress) c.Fill(Path().Rect(50 - hw + 2, 72, 2 * hw - 4, 5), f.top);
    // Details, then accessories, then arms: hands in the Hold pose therefore lie in front of an
    // apron or a scarf.
    TorsoDetails(c, f, torso, sw, hw);
    TorsoExtra(c, f, f.extra, sw, hw);
    TorsoExtra(c, f, f.extra2, sw, hw);
    const Arms a = ArmPose(pose, sw);
    // The arms start 3 units inside the shoulder edges, at x = 38 and 62 for width 1, so they
    // overlap the torso instead of touching its corner.
    const Vec2 sl{50 - sw + 3, 56}, sr{50 + sw - 3, 56};
    if (wings)
    {
        // Wings in place of arms: broad feathers with darker tips.
        for (int side = 0; side < 2; ++side)
        {
            // Wings use the same shoulder, elbow and hand points as arms, so a pose works for
            // both.
            const Vec2 s = side == 0 ? sl : sr, e = side == 0 ? a.elbowL : a.elbowR, h = side == 0 ? a.handL : a.handR;
            const Vec2 dir = h - s;
            // A unit vector across the wing, used to give it breadth on either side of the line
            // from shoulder to hand. The lower limit on the length avoids a division by zero if
            // the two points ever coincide.
            const Vec2 n = Vec2{-dir.y, dir.x} * (1.0 / std::max(1e-6, Length(dir)));
            const Path wing = Path()
                                  .MoveTo(s + n * 5)
                                  .QuadTo(e + n * 7, h + n * 3)
                                  .LineTo(h - n * 3)
                                  .QuadTo(e - n * 2, s - n * 5)
                                  .Close();
            Part(c, wing, wingColor, 1.5);
            // The dark tip covers the outer part of the wing and runs past the hand by 8 percent
            // of the distance from the shoulder.
            Part(c,
                 Path()
                     .MoveTo(Mix(s, h, 0.72) + n * 4.5)
                     .QuadTo(h + n * 3, h + dir * 0.08)
                     .QuadTo(h - n * 3, Mix(s, h, 0.72) - n * 2.5)
                     .Close(),
                 Shade(wingColor, -0.55), 1.0);
        }
    }
    else
    {
        // Sleeves take the colour of the top. The hands follow so that they cover the ends of the
        // sleeves.
        Limb(c, sl, a.elbowL, a.handL, 7.5, f.top);
        Limb(c, sr, a.elbowR, a.handR, 7.5, f.top);
        Hand(c, a.handL, f.skin);
        Hand(c, a.handR, f.skin);
    }
}

void HumanHead(Canvas& c, const Figure& f)
{
    // Neck and ears come first, so the head circle covers their inner parts. After it the order is
    // face, front hair, hat and glasses, each allowed to overlap what came before.
    Part(c, Path().RoundRect(45.5, 44, 9, 8, 2), f.skin, 1.3);
    for (const double s : {-1.0, 1.0})
        Part(c, Path().Circle(50 + s * 16.8, 34, 4), f.skin, 1.4);
    Part(c, Path().Circle(c_HeadX, c_HeadY, c_HeadR), f.skin, 1.6);
    Face(c, f);
    HairFront(c, f);
    // 15 is c_HeadY - c_HeadR, the top of the head circle.
    HatOn(c, f.hat, f.accent, 15);
    FaceExtra(c, f.extra, 43.5, 56.5, 33);
    FaceExtra(c, f.extra2, 43.5, 56.5, 33);
}

void GullHead(Canvas& c, const Figure& f)
{
    // A gull's head has fixed colours, so the figure's skin and hair are not read here.
    const Color white = Rgb(0xF7F7F4), gray = Rgb(0xB7BEC6);
    Part(c, Path().RoundRect(45, 42, 10, 10, 3), white, 1.3);
    Part(c, Path().Ellipse(49, 31, 17, 17.5), white, 1.6);
    // The grey of the back and nape.
    c.Save();
    // The same ellipse as the head above, so the grey cannot spill over its edge. Change the two
    // together.
    c.Clip(Path().Ellipse(49, 31, 17, 17.5));
    c.Fill(Path().Ellipse(31, 34, 9, 16), gray, 0.6);
    c.Restore();
    // A yellow hooked beak with the red spot of a gull.
    const Path beak = Path()
                          .MoveTo(61, 31)
                          .QuadTo({75, 30}, {83, 34})
                          .QuadTo({84, 38}, {80, 39})
                          .QuadTo({70, 39.5}, {61, 39})
                          .Close();
    Part(c, beak, Rgb(0xF6C830), 1.4);
    Line(c, {{63, 35.5}, {79, 36}}, 0.9, Rgb(0xB38A10));
    c.Fill(Path().Circle(76.5, 37.8, 1.7), Rgb(0xE53935));
    Part(c, Path().Circle(57, 27.5, 3), Rgb(0xFFF3B0), 0.9);
    c.Fill(Path().Circle(57.6, 27.6, 1.7), Rgb(0x1B1B1B));
    Line(c, {{52.5, 23.5}, {61.5, 25}}, 1.6, Rgb(0x5A5F66)); // the famous frown
    // The head's centre is at 31 and its half height is 17.5, so its top is at 13.5.
    HatOn(c, f.hat, f.accent, 13.5);
    FaceExtra(c, f.extra, 51, 60, 27.5);
}

void BirdHead(Canvas& c, const Figure& f)
{
    // For bird people the hair colour is the colour of the feathers. DrawFigure gives the same one
    // to the wings.
    const Color head = f.hair;
    Part(c, Path().RoundRect(45, 42, 10, 10, 3), head, 1.3);
    // Here variant chooses the bird instead of the eyes and mouth of a human face. MakeCast uses 0
    // to 3, one for each head.
    switch (f.variant % 4)
    {
    case 0: // parrot: a crest, a pale face, a hooked beak
        // Three feathers at x = 44, 48 and 52, the middle one yellow. They are drawn before the
        // head, which covers their lower ends.
        for (int i = 0; i < 3; ++i)
            Part(c, Path().Ellipse(44.0 + i * 4, 13.0 - i, 3, 8), i == 1 ? Rgb(0xFFD54F) : Rgb(0xE53935), 1.0);
        Part(c, Path().Circle(50, 31, 17), head, 1.6);
        Part(c, Path().Ellipse(57, 31, 8, 9), Rgb(0xF5F5F5), 1.0);
        Part(c, Path().MoveTo(62, 28).QuadTo({76, 26}, {75, 40}).QuadTo({71, 34}, {63, 37}).Close(), Rgb(0x37474F),
             1.2);
        break;
    case 1: // toucan: a huge orange beak
        Part(c, Path().Circle(49, 31, 17), head, 1.6);
        Part(c, Path().Ellipse(56, 35, 7, 8), Rgb(0xFFF59D), 0.8);
        Part(c, Path().MoveTo(60, 25).QuadTo({86, 22}, {92, 36}).QuadTo({80, 44}, {60, 40}).Close(), Rgb(0xFF9800),
             1.4);
        c.Fill(Path().MoveTo(84, 27).QuadTo({91, 30}, {92, 36}).QuadTo({88, 38}, {84, 38}).Close(), Rgb(0xE53935));
        Line(c, {{61, 33}, {88, 35}}, 0.9, Rgb(0xA05A00));
        break;
    case 2: // owl: ear tufts and great round eyes
        // The tufts go before the head so that the circle hides their bases.
        Part(c, Path().Polygon({{35, 22}, {33, 8}, {43, 17}}), head, 1.3);
        Part(c, Path().Polygon({{65, 22}, {67, 8}, {57, 17}}), head, 1.3);
        Part(c, Path().Circle(50, 31, 18), head, 1.6);
        Part(c, Path().Ellipse(50, 33, 15, 12), Shade(head, 0.35), 1.0);
        break;
    default: // flamingo: pink, with a bent black-tipped beak
        Part(c, Path().Circle(50, 30, 16), head, 1.6);
        Part(c,
             Path()
                 .MoveTo(60, 29)
                 .QuadTo({74, 27}, {76, 36})
                 .QuadTo({75, 44}, {68, 46})
                 .QuadTo({71, 38}, {61, 37})
                 .Close(),
             Rgb(0xFFF1E6), 1.2);
        c.Fill(Path().MoveTo(75.6, 38).QuadTo({75, 44}, {68, 46}).QuadTo({71, 42}, {71.5, 39}).Close(), Rgb(0x222222));
        break;
    }
    // The owl looks straight ahead, so it gets two large eyes and a small beak in the middle. The
    // other heads are turned to the side and share one eye.
    if (f.variant % 4 == 2)
    {
        for (const double x : {43.0, 57.0})
        {
            Part(c, Path().Circle(x, 31, 6), Rgb(0xFFCA28), 1.0);
            c.Fill(Path().Circle(x, 31, 3), Rgb(0x1B1B1B));
            c.Fill(Path().Circle(x + 1, 30, 1), Rgb(0xFFFFFF));
        }
        Part(c, Path().Polygon({{47.5, 35}, {52.5, 35}, {50, 41}}), Rgb(0xF9A825), 1.0);
    }
    else
    {
        Part(c, Path().Circle(56, 27, 3), Rgb(0xFFFFFF), 0.9);
        c.Fill(Path().Circle(56.6, 27.3, 1.8), Rgb(0x1B1B1B));
    }
    HatOn(c, f.hat, f.accent, 14);
    FaceExtra(c, f.extra, 49, 58, 28);
    FaceExtra(c, f.extra2, 49, 58, 28);
}

void Dolphin(Canvas& c, const Figure& f, Pose pose)
{
    // The dolphin wears no clothes: the colour of the top is its skin, and a lighter shade of it
    // the belly.
    const Color body = f.top, belly = Shade(f.top, 0.55);
    GroundShadow(c, 50, 113, 22, 4);
    // The flukes, then the body standing on its tail.
    Part(c,
         Path()
             .MoveTo(50, 100)
             .QuadTo({38, 106}, {30, 114})
             .QuadTo({42, 113}, {50, 108})
             .QuadTo({58, 113}, {70, 114})
             .QuadTo({62, 106}, {50, 100})
             .Close(),
         Shade(body, -0.1), 1.5);
    Part(c, Path().MoveTo(36, 50).QuadTo({24, 54}, {20, 64}).QuadTo({30, 60}, {37, 62}).Close(), Shade(body, -0.15),
         1.4);
    const Path shape = Path().SmoothClosed({{47, 11},
                                            {60, 14},
                                            {66, 24},
                                            {63, 38},
                                            {62, 60},
                                            {57, 84},
                                            {52, 102},
                                            {47, 101},
                                            {39, 82},
                                            {35, 60},
                                            {35, 35},
                                            {38, 19}});
    Part(c, shape, Paint::Linear({30, 0}, {70, 0}, Shade(body, -0.12), Shade(body, 0.1)), Ink(body), 1.6);
    c.Save();
    // The belly ellipse reaches x = 73, beyond the body's edge, so it is clipped to the body and
    // ends exactly at the outline.
    c.Clip(shape);
    c.Fill(Path().Ellipse(62, 62, 11, 34), belly);
    c.Restore();
    // The beak and the smile.
    Part(c,
         Path().MoveTo(63, 25).QuadTo({78, 25}, {84, 30}).QuadTo({82, 35}, {75, 35}).QuadTo({68, 35}, {62, 37}).Close(),
         Shade(body, 0.05), 1.4);
    c.Stroke(Path().MoveTo(65, 32.5).QuadTo({73, 34}, {82, 31.5}), 1.2, Ink(body));
    Part(c, Path().Circle(57, 24, 2.6), Rgb(0x1B1B1B), 0.6);
    c.Fill(Path().Circle(57.8, 23.2, 0.9), Rgb(0xFFFFFF));
    c.Fill(Path().Circle(62, 30, 2.2), Rgb(0xFF8A80, 0.35));
    // The flippers: down, or one up to wave.
    const bool wave = pose == Pose::Wave || pose == Pose::Cheer;
    Part(c,
         Path()
             .MoveTo(57, 52)
             .QuadTo({68, 50}, {wave ? 74.0 : 70.0, wave ? 38.0 : 66.0})
             .QuadTo({64, 58}, {56, 60})
             .Close(),
         Shade(body, -0.12), 1.4);
    // 11 is the y of the highest point in the body outline above.
    HatOn(c, f.hat, f.accent, 11);
    if (f.extra == Extra::Sunglasses || f.extra == Extra::Glasses) FaceExtra(c, f.extra, 51, 60, 24);
    // The scarf is drawn anew because the one in TorsoExtra is placed for a human neck.
    if (f.extra == Extra::Scarf)
    {
        Part(c, Path().MoveTo(36, 40).QuadTo({50, 46}, {64, 40}).LineTo(64, 46).QuadTo({50, 52}, {36, 46}).Close(),
             f.accent, 1.2);
        Part(c, Path().Polygon({{40, 45}, {46, 47}, {42, 62}, {36, 60}}), Shade(f.accent, -0.1), 1.2);
    }
}

void Robot(Canvas& c, const Figure& f, Pose pose)
{
    // The top colour is the metal, and the robot takes no other colour from the figure. Its height
    // is applied by DrawFigure, but its width, hat and accessories are not read.
    const Color metal = f.top, dark = Rgb(0x37474F);
    GroundShadow(c, 50, 113, 22, 4);
    for (const double s : {-1.0, 1.0})
    {
        Part(c, Path().RoundRect(50 + s * 7 - 4, 84, 8, 24, 2), Shade(metal, -0.15), 1.4);
        Part(c, Path().RoundRect(50 + s * 7 - 7, 106, 14, 7, 3), dark, 1.3);
    }
    Part(c, Path().RoundRect(31, 50, 38, 36, 6),
         Paint::Linear({31, 0}, {69, 0}, Shade(metal, 0.2), Shade(metal, -0.15)), Ink(metal), 1.6);
    Part(c, Path().RoundRect(39, 58, 22, 14, 3), dark, 1.2);
    for (int i = 0; i < 3; ++i)
        c.Fill(Path().Circle(44 + i * 6, 65, 2), i == 1 ? Rgb(0x76FF03) : Rgb(0xFF5252));
    // 19 is half the width of the body box, 31 to 69, so the human arm poses fit the robot's
    // shoulders.
    const Arms a = ArmPose(pose, 19);
    for (int side = 0; side < 2; ++side)
    {
        const Vec2 s{side == 0 ? 32.0 : 68.0, 56}, e = side == 0 ? a.elbowL : a.elbowR,
                                                   h = side == 0 ? a.handL : a.handR;
        Limb(c, s, e, h, 5, Shade(metal, -0.1));
        Part(c, Path().Circle(h.x, h.y, 4.6), dark, 1.2);
    }
    // The antenna starts at y = 13, just inside the head box, which begins at 12 and is painted
    // over its foot.
    Line(c, {{50, 13}, {50, 4}}, 1.8, dark);
    Part(c, Path().Circle(50, 4, 3.2), Rgb(0xFF5252), 1.0);
    Part(c, Path().RoundRect(30, 12, 40, 34, 8),
         Paint::Linear({0, 12}, {0, 46}, Shade(metal, 0.3), Shade(metal, -0.05)), Ink(metal), 1.6);
    Part(c, Path().RoundRect(35, 18, 30, 21, 5), Rgb(0x1C2A33), 1.0);
    for (const double x : {43.0, 57.0})
        c.Fill(Path().RoundRect(x - 3, 23, 6, 7, 2.5), Rgb(0x4DD0E1));
    c.Stroke(Path().MoveTo(44, 33).QuadTo({50, 37}, {56, 33}), 1.5, Rgb(0x4DD0E1));
    for (const double s : {-1.0, 1.0})
        Part(c, Path().RoundRect(50 + s * 21 - 2.5, 22, 5, 12, 2), dark, 1.0);
}

void Cat(Canvas& c, const Figure& f, Pose pose)
{
    // The skin colour serves as fur. HumanBody uses it for the hands too, so the paws match the
    // head.
    const Color fur = f.skin;
    // The tail comes before the body, which hides its root. As in Limb, a wide dark stroke under a
    // narrower one makes the outline.
    c.Stroke(Path().MoveTo(62, 96).CubicTo({84, 96}, {88, 72}, {78, 62}), 6.5, Ink(fur));
    c.Stroke(Path().MoveTo(62, 96).CubicTo({84, 96}, {88, 72}, {78, 62}), 4.2, fur);
    Figure body = f;
    body.skin = fur;
    // The flags ask for ordinary legs and arms, so the last colour, meant for wings, has no
    // effect.
    HumanBody(c, body, pose, false, false, fur);
    Part(c, Path().RoundRect(45.5, 44, 9, 8, 2), fur, 1.3);
    for (const double s : {-1.0, 1.0})
    {
        // Ears before the head ellipse, so that it covers their lower edge.
        Part(c, Path().Polygon({{50 + s * 16, 28}, {50 + s * 17, 10}, {50 + s * 5, 18}}), fur, 1.4);
        c.Fill(Path().Polygon({{50 + s * 14.5, 24}, {50 + s * 15.5, 14}, {50 + s * 8, 19}}), Rgb(0xF8BBD0));
    }
    Part(c, Path().Ellipse(50, 32, 18, 16), fur, 1.6);
    for (const double x : {43.0, 50.0, 57.0})
        Line(c, {{x, 17.5}, {x, 22}}, 1.4, Shade(fur, -0.35), 0.7);
    Part(c, Path().Ellipse(50, 39, 8, 5.5), Shade(fur, 0.6), 0.8);
    for (const double x : {43.0, 57.0})
    {
        Part(c, Path().Ellipse(x, 31, 3.2, 3.8), Rgb(0xC6E36B), 0.9);
        c.Fill(Path().Ellipse(x, 31, 1.1, 3.2), Rgb(0x1B1B1B));
    }
    Part(c, Path().Polygon({{48, 36}, {52, 36}, {50, 38.5}}), Rgb(0xF06292), 0.7);
    c.Stroke(Path().MoveTo(46, 40).QuadTo({48, 42}, {50, 39}).QuadTo({52, 42}, {54, 40}), 1.1, Rgb(0x4E342E));
    // Two whiskers on each side that spread outwards: the upper one rises from y = 38.5 to 36, the
    // lower one from 40.5 to 40.
    for (const double s : {-1.0, 1.0})
        for (int i = 0; i < 2; ++i)
            Line(c, {{50 + s * 7, 38.5 + i * 2}, {50 + s * 19, 36.0 + i * 4}}, 0.7, Rgb(0x4E342E), 0.8);
    HatOn(c, f.hat, f.accent, 16);
}

void Octopus(Canvas& c, const Figure& f, Pose)
{
    const Color skin = f.skin;
    GroundShadow(c, 50, 112, 30, 4);
    for (int i = 0; i < 6; ++i)
    {
        // Six tentacles with roots from x = 26 to 74, 9.6 apart. The first three curl to the left
        // and the others to the right, so the tips spread to 22 and 78. The pose is not used.
        const double x = 26 + i * 9.6;
        const double s = i < 3 ? -1.0 : 1.0;
        const Path t = Path().MoveTo(x, 70).CubicTo({x + s * 3, 88}, {x - s * 8, 98}, {x + s * 4, 110});
        c.Stroke(t, 9.5, Ink(skin));
        c.Stroke(t, 7, skin);
        c.Fill(Path().Circle(x + s * 4, 110, 3.6), skin);
    }
    const Path head = Path().MoveTo(22, 72).CubicTo({14, 20}, {86, 20}, {78, 72}).QuadTo({50, 80}, {22, 72}).Close();
    // The head is painted after the tentacles and covers their roots at y = 70.
    Part(c, head, Paint::Radial({40, 36}, 50, Shade(skin, 0.25), Shade(skin, -0.15)), Ink(skin), 1.6);
    for (const Vec2 p : {Vec2{34, 42}, Vec2{66, 38}, Vec2{60, 28}, Vec2{40, 30}})
        c.Fill(Path().Circle(p.x, p.y, 2.6), Shade(skin, -0.2));
    for (const double x : {40.0, 60.0})
    {
        Part(c, Path().Circle(x, 54, 6), Rgb(0xFFFFFF), 1.0);
        c.Fill(Path().Circle(x + 1, 55, 3.2), Rgb(0x1B1B1B));
        c.Fill(Path().Circle(x + 2, 53.5, 1.1), Rgb(0xFFFFFF));
    }
    c.Stroke(Path().MoveTo(44, 64).QuadTo({50, 69}, {56, 64}), 1.6, Rgb(0x4A148C));
    // Moves the hat 15 units down from its place on a human head.
    HatOn(c, f.hat, f.accent, 30);
}

void Crab(Canvas& c, const Figure& f, Pose)
{
    const Color shell = f.skin;
    GroundShadow(c, 50, 112, 32, 4);
    for (const double s : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i)
        {
            // Three legs on each side, with roots at 14, 20 and 26 units from the middle. Those
            // roots lie under the shell, which is drawn after the legs and arms.
            const double x = 50 + s * (14 + i * 6);
            const Path leg = Path().MoveTo(x, 86).QuadTo({x + s * 10, 92}, {x + s * 9, 110});
            c.Stroke(leg, 5, Ink(shell));
            c.Stroke(leg, 3.2, shell);
        }
    for (const double s : {-1.0, 1.0})
    {
        // The arms always point up, as this routine ignores the pose.
        const Path arm = Path().MoveTo(50 + s * 20, 78).QuadTo({50 + s * 36, 70}, {50 + s * 32, 50});
        c.Stroke(arm, 7.5, Ink(shell));
        c.Stroke(arm, 5.5, shell);
        // A claw: a big pincer open upwards.
        Part(c,
             Path()
                 .MoveTo(50 + s * 26, 52)
                 .QuadTo({50 + s * 22, 30}, {50 + s * 34, 24})
                 .QuadTo({50 + s * 32, 36}, {50 + s * 36, 42})
                 .QuadTo({50 + s * 42, 32}, {50 + s * 44, 26})
                 .QuadTo({50 + s * 50, 44}, {50 + s * 36, 56})
                 .Close(),
             shell, 1.5);
    }
    Part(c, Path().Ellipse(50, 82, 27, 16), Paint::Radial({44, 74}, 30, Shade(shell, 0.25), Shade(shell, -0.12)),
         Ink(shell), 1.6);
    // The stalks come after the shell because they stand in front of its upper edge.
    for (const double s : {-1.0, 1.0})
    {
        Line(c, {{50 + s * 7, 70}, {50 + s * 9, 58}}, 3.6, Ink(shell));
        Line(c, {{50 + s * 7, 70}, {50 + s * 9, 58}}, 2.2, shell);
        Part(c, Path().Circle(50 + s * 9, 56, 5), Rgb(0xFFFFFF), 1.1);
        c.Fill(Path().Circle(50 + s * 9 + 1, 56.5, 2.6), Rgb(0x1B1B1B));
    }
    c.Stroke(Path().MoveTo(43, 86).QuadTo({50, 91}, {57, 86}), 1.6, Ink(shell));
    // The shell's centre is at 82 and its half height is 16, so its top is at 66.
    HatOn(c, f.hat, f.accent, 66);
}

} // namespace

void DrawFigure(Canvas& c, const Figure& f, Pose pose)
{
    c.Save();
    // Scales about the feet at (50, 114), so short and tall figures stand on the same line. At
    // height 0.82 the top of the head moves from 15 to 114 - 0.82 * 99, about 32.8.
    c.Translate(50, 114);
    c.Scale(f.height);
    c.Translate(-50, -114);
    // The species built on HumanBody get their ground shadow here; the dolphin, robot, octopus and
    // crab draw their own, in sizes of their own. A species without a case would draw nothing.
    switch (f.species)
    {
    case Species::Man:
    case Species::Woman:
        GroundShadow(c, 50, 113, 21, 4);
        HairBack(c, f); // long hair falls behind the shoulders
        HumanBody(c, f, pose, false, false, f.top);
        HumanHead(c, f);
        break;
    case Species::GabianMan:
        GroundShadow(c, 50, 113, 21, 4);
        // The two flags replace trousers with bird legs and arms with wings, so bottom, shoes and
        // skin do not show on bird people.
        HumanBody(c, f, pose, true, true, Rgb(0xAEB6BF));
        GullHead(c, f);
        break;
    case Species::BirdMan:
        GroundShadow(c, 50, 113, 21, 4);
        HumanBody(c, f, pose, true, true, f.hair);
        BirdHead(c, f);
        break;
    case Species::Dolphin:
        Dolphin(c, f, pose);
        break;
    case Species::Robot:
        Robot(c, f, pose);
        break;
    case Species::Cat:
        GroundShadow(c, 50, 113, 21, 4);
        Cat(c, f, pose);
        break;
    case Species::Octopus:
        Octopus(c, f, pose);
        break;
    case Species::Crab:
        Crab(c, f, pose);
        break;
    }
    // Gives the caller back the transform it had, so several figures can be drawn on one canvas.
    c.Restore();
}

namespace
{

// Neighbouring colour arguments have the same type, so two swapped ones still compile. Width,
// height, beard and mustache are not set here; they keep the defaults of Figure until MakeCast
// changes them.
Figure Person(Species sp, uint32_t skin, uint32_t hair, Hair hs, uint32_t top, Top ts, uint32_t bottom, uint32_t shoes,
              uint32_t accent, Hat hat, Extra e1, Extra e2 = Extra::None, int variant = 0)
{
    Figure f;
    f.species = sp;
    f.skin = Rgb(skin);
    f.hair = Rgb(hair);
    f.hairStyle = hs;
    f.top = Rgb(top);
    f.topStyle = ts;
    f.bottom = Rgb(bottom);
    f.shoes = Rgb(shoes);
    f.accent = Rgb(accent);
    f.hat = hat;
    f.extra = e1;
    f.extra2 = e2;
    f.variant = variant;
    return f;
}

// Skin colours as RGB values, from light to dark up to s5. s6 stands outside that order, with a
// tone between s1 and s2.
constexpr uint32_t s1 = 0xF7D5B8, s2 = 0xEBB58F, s3 = 0xCC9064, s4 = 0xA26A44, s5 = 0x72472B, s6 = 0xF3C9A3;

std::vector<NamedFigure> MakeCast()
{
    using S = Species;
    std::vector<NamedFigure> cast;
    // The figure is taken by value and stored as a copy, so one variable can serve for the next
    // character. The name becomes the file name under Art/Characters, and the text goes into the
    // picture's description.
    const auto add = [&cast](const std::string& name, const std::string& what, Figure f, Pose pose = Pose::ArmsDown) {
        cast.push_back({name, what, f, pose});
    };

    Figure m;
    m = Person(S::Man, s2, 0x8A8A8A, Hair::Short, 0x1F3A68, Top::Stripes, 0xF2EFE6, 0x3B2A20, 0x1F3A68, Hat::SailorCap,
               Extra::None, Extra::None, 0);
    m.beard = true;
    add("Man_00", "sailor: striped jersey, white cap, grey beard", m);
    // Person returns a whole new figure, so the beard set for the sailor does not carry over.
    // Flags and sizes must therefore be set after this call and before add.
    m = Person(S::Man, s1, 0x5C3A21, Hair::Short, 0xFFFFFF, Top::Buttons, 0x50545C, 0x222222, 0xE53935, Hat::ChefHat,
               Extra::None, Extra::None, 4);
    m.mustache = true;
    add("Man_01", "chef: white jacket, tall hat, moustache", m, Pose::Wave);
    m = Person(S::Man, s4, 0x2B2220, Hair::Short, 0x8BC34A, Top::Plain, 0x263238, 0xFFFFFF, 0x2E7D32, Hat::Helmet,
               Extra::Backpack, Extra::None, 1);
    add("Man_02", "cyclist: green jersey, helmet, backpack", m);
    m = Person(S::Man, s1, 0x6D4C2F, Hair::SidePart, 0x2E3B55, Top::Plain, 0x2E3B55, 0x1B1B1B, 0xC62828, Hat::None,
               Extra::Tie, Extra::Glasses, 0);
    add("Man_03", "office worker: dark suit, red tie, glasses", m);
    // Hair::None still needs a hair colour: it paints the tufts above the ears, the eyebrows and
    // the moustache.
    m = Person(S::Man, s6, 0xD9D9D9, Hair::None, 0x8D6E4A, Top::Buttons, 0xD7C9A8, 0x4E342E, 0x222222, Hat::Beret,
               Extra::Glasses, Extra::None, 1);
    m.mustache = true;
    m.height = 0.95;
    add("Man_04", "grandfather: brown cardigan, black beret, white moustache", m);
    m = Person(S::Man, s2, 0x9A4A23, Hair::Short, 0xFF8A3D, Top::Buttons, 0xC8B27A, 0x795548, 0x4FC3F7, Hat::BucketHat,
               Extra::Camera, Extra::Sunglasses, 3);
    add("Man_05", "tourist: orange shirt, bucket hat, camera, sunglasses", m, Pose::Point);
    m = Person(S::Man, s5, 0x1F1A17, Hair::Curly, 0x7E57C2, Top::Plain, 0x3F6FB5, 0x212121, 0xFFCA28, Hat::None,
               Extra::Scarf, Extra::None, 0);
    add("Man_06", "musician: purple jumper, curly hair, yellow scarf", m, Pose::Cheer);
    m = Person(S::Man, s3, 0x3E2723, Hair::Spiky, 0x29B6F6, Top::Plain, 0xFAFAFA, 0xE53935, 0x1565C0, Hat::None,
               Extra::None, Extra::None, 3);
    m.width = 0.95;
    add("Man_07", "football fan: sky-blue shirt, spiky hair", m, Pose::Cheer);
    // The accent is the apron's colour here. Width 1.15 gives half widths of 17.25 at the
    // shoulders and 14.95 at the hem.
    m = Person(S::Man, s1, 0xE2B84F, Hair::Short, 0xF5E6C8, Top::Plain, 0x6D4C41, 0x3E2723, 0xFFFFFF, Hat::None,
               Extra::Apron, Extra::None, 4);
    m.mustache = true;
    m.width = 1.15;
    add("Man_08", "baker: white apron, fair hair, moustache", m, Pose::Hold);
    m = Person(S::Man, s3, 0x1F1A17, Hair::Ponytail, 0x26A69A, Top::Plain, 0x757575, 0x3E2723, 0xFF7043, Hat::Beret,
               Extra::Scarf, Extra::None, 2);
    m.beard = true;
    // Replaces the accent passed to Person. The beret and the scarf share it, so both turn red.
    m.accent = Rgb(0xD32F2F);
    add("Man_09", "painter: red beret, teal smock, ponytail, beard", m, Pose::Point);
    m = Person(S::Man, s4, 0x4E342E, Hair::Short, 0xC0392B, Top::Vest, 0x3F6FB5, 0x5D4037, 0x558B2F, Hat::StrawHat,
               Extra::None, Extra::None, 5);
    m.beard = true;
    m.accent = Rgb(0x558B2F);
    add("Man_10", "gardener: straw hat, green waistcoat, beard", m, Pose::Wave);
    m = Person(S::Man, s5, 0x1F1A17, Hair::Afro, 0xFBC02D, Top::Plain, 0x37474F, 0xFFFFFF, 0x8D6E63, Hat::None,
               Extra::Bag, Extra::Glasses, 2);
    add("Man_11", "student: yellow top, big hair, shoulder bag, glasses", m);
    m = Person(S::Man, s1, 0x3E2723, Hair::SidePart, 0x1B1B1B, Top::Vest, 0x2B2B2B, 0x111111, 0x9E9E9E, Hat::TopHat,
               Extra::BowTie, Extra::None, 1);
    m.mustache = true;
    // One accent colours the hat band, the bow tie and the waistcoat panels.
    m.accent = Rgb(0x8E24AA);
    m.height = 1.03;
    add("Man_12", "gentleman: top hat, bow tie, waistcoat", m);
    m = Person(S::Man, s2, 0x6D4C2F, Hair::Short, 0xE53935, Top::Plain, 0x1E88E5, 0xFFFFFF, 0x1565C0, Hat::Cap,
               Extra::None, Extra::None, 3);
    m.height = 0.82;
    add("Man_13", "boy: red shirt, blue cap", m, Pose::Wave);

    Figure w;
    // With a dress the trouser colour is never read, because Legs draws bare legs in the skin
    // colour; hence the 0.
    w = Person(S::Woman, s1, 0xE7C15A, Hair::Long, 0xFF7F6E, Top::Dress, 0, 0xC62828, 0xFF4081, Hat::Flower,
               Extra::Necklace, Extra::None, 0);
    add("Woman_00", "fair long hair, coral dress, flower", w, Pose::Wave);
    w = Person(S::Woman, s3, 0x1F1A17, Hair::Bob, 0xFFD54F, Top::Plain, 0x3F6FB5, 0xFFFFFF, 0x8E24AA, Hat::None,
               Extra::Bag, Extra::Sunglasses, 1);
    add("Woman_01", "black bob, yellow top, purple bag, sunglasses", w);
    // Uses both accessory slots: the glasses are drawn with the head, the scarf with the torso.
    w = Person(S::Woman, s6, 0xC9C9C9, Hair::Bun, 0xB39DDB, Top::Buttons, 0x5D4A66, 0x4E342E, 0x26A69A, Hat::None,
               Extra::Glasses, Extra::Scarf, 2);
    w.height = 0.94;
    add("Woman_02", "grandmother: grey bun, lilac cardigan, glasses", w, Pose::Hold);
    w = Person(S::Woman, s5, 0x2B1D16, Hair::Afro, 0x66BB6A, Top::Plain, 0xF5F5F5, 0x6D4C41, 0xFF9800, Hat::Headband,
               Extra::Necklace, Extra::None, 3);
    add("Woman_03", "big hair, orange headband, green top", w, Pose::Cheer);
    w = Person(S::Woman, s2, 0x9A4A23, Hair::Ponytail, 0xEC407A, Top::Plain, 0x263238, 0xFFFFFF, 0xAD1457, Hat::Cap,
               Extra::Backpack, Extra::None, 4);
    add("Woman_04", "jogger: pink top, cap, auburn ponytail", w);
    w = Person(S::Woman, s4, 0x4E342E, Hair::Braids, 0x4DB6AC, Top::Dress, 0, 0x5D4037, 0xFFB300, Hat::StrawHat,
               Extra::None, Extra::None, 0);
    add("Woman_05", "braids, teal dress, straw hat", w, Pose::Wave);
    w = Person(S::Woman, s1, 0xE07BA5, Hair::Pixie, 0x37474F, Top::Plain, 0xB71C1C, 0x212121, 0xFFFFFF, Hat::None,
               Extra::Necklace, Extra::None, 5);
    add("Woman_06", "pink short hair, dark top, red trousers", w, Pose::Point);
    w = Person(S::Woman, s1, 0x1F1A17, Hair::Long, 0x3949AB, Top::Dress, 0, 0x212121, 0xD32F2F, Hat::Beret,
               Extra::Scarf, Extra::None, 1);
    add("Woman_07", "long black hair, navy dress, red beret and scarf", w);
    w = Person(S::Woman, s6, 0xC8502A, Hair::Curly, 0xFFFFFF, Top::Plain, 0x455A64, 0x37474F, 0x1E88E5, Hat::Headband,
               Extra::Apron, Extra::None, 3);
    add("Woman_08", "fish seller: red curls, blue apron", w, Pose::Hold);
    w = Person(S::Woman, s3, 0x6D4C2F, Hair::Bob, 0x607D8B, Top::Buttons, 0x455A64, 0x1B1B1B, 0xFFD54F, Hat::None,
               Extra::Glasses, Extra::Necklace, 2);
    add("Woman_09", "office worker: grey suit, brown bob, glasses", w);
    w = Person(S::Woman, s2, 0xE7C15A, Hair::Braids, 0xFFEB3B, Top::Dress, 0, 0xE53935, 0x42A5F5, Hat::Flower,
               Extra::None, Extra::None, 4);
    // The shortest of the cast; her head's top comes to 114 - 0.8 * 99 = 34.8.
    w.height = 0.8;
    add("Woman_10", "girl: fair braids, yellow dress, blue flower", w, Pose::Cheer);
    w = Person(S::Woman, s4, 0x3E2723, Hair::Long, 0x29B6F6, Top::Plain, 0x263238, 0xFFFFFF, 0x1565C0, Hat::Helmet,
               Extra::Backpack, Extra::None, 0);
    add("Woman_11", "cyclist: blue jersey, helmet, long hair", w);
    w = Person(S::Woman, s5, 0x1F1A17, Hair::Bun, 0x8E24AA, Top::Dress, 0, 0x212121, 0xFFD54F, Hat::None,
               Extra::Necklace, Extra::Sunglasses, 1);
    add("Woman_12", "black bun, purple dress, gold necklace, sunglasses", w, Pose::Wave);

    Figure g;
    // Skin, hair and shoe colours are fillers for gull people, whose head, wings and legs have
    // fixed colours. The clothes, the accent, the hat and the accessories are what tells them
    // apart.
    g = Person(S::GabianMan, s1, 0xFFFFFF, Hair::None, 0xFFD23F, Top::Buttons, 0x3D4F6B, 0, 0xFFD23F, Hat::BucketHat,
               Extra::None, Extra::None, 0);
    add("GabianMan_00", "gull man: yellow oilskin and rain hat", g);
    g = Person(S::GabianMan, s1, 0xFFFFFF, Hair::None, 0x1F3A68, Top::Stripes, 0x1F3A68, 0, 0x1F3A68, Hat::SailorCap,
               Extra::None, Extra::None, 0);
    add("GabianMan_01", "gull man: sailor's jersey and cap", g, Pose::Wave);
    g = Person(S::GabianMan, s1, 0xFFFFFF, Hair::None, 0xECEFF1, Top::Plain, 0x546E7A, 0, 0xE53935, Hat::None,
               Extra::Scarf, Extra::None, 0);
    add("GabianMan_02", "gull man: red scarf", g, Pose::Cheer);
    g = Person(S::GabianMan, s1, 0xFFFFFF, Hair::None, 0x43A047, Top::Plain, 0x37474F, 0, 0xFF6F00, Hat::Cap,
               Extra::Backpack, Extra::None, 0);
    add("GabianMan_03", "gull man: green top, orange cap, backpack", g);
    g = Person(S::GabianMan, s1, 0xFFFFFF, Hair::None, 0x212121, Top::Vest, 0x212121, 0, 0x8E24AA, Hat::TopHat,
               Extra::BowTie, Extra::None, 0);
    add("GabianMan_04", "gull man: top hat and bow tie", g, Pose::Point);

    Figure b;
    // The second colour is the feathers. The last number picks the head in BirdHead: 0 parrot, 1
    // toucan, 2 owl, 3 flamingo.
    b = Person(S::BirdMan, s1, 0x43A047, Hair::None, 0xFF8A65, Top::Buttons, 0xFFF3E0, 0, 0x43A047, Hat::None,
               Extra::None, Extra::None, 0);
    add("BirdMan_00", "parrot man: green feathers, red crest, holiday shirt", b, Pose::Wave);
    b = Person(S::BirdMan, s1, 0x212121, Hair::None, 0xFFFFFF, Top::Vest, 0x263238, 0, 0x00897B, Hat::None, Extra::None,
               Extra::None, 1);
    add("BirdMan_01", "toucan man: black feathers, huge orange beak, teal waistcoat", b);
    b = Person(S::BirdMan, s1, 0x8D6E63, Hair::None, 0xA1887F, Top::Buttons, 0x5D4037, 0, 0x6D4C41, Hat::None,
               Extra::Glasses, Extra::None, 2);
    add("BirdMan_02", "owl man: brown feathers, round eyes, glasses", b, Pose::Hold);
    // Feathers and dress share one pink, so body, wings and head look like a single plumage.
    b = Person(S::BirdMan, s1, 0xF48FB1, Hair::None, 0xF48FB1, Top::Dress, 0, 0, 0xFFFFFF, Hat::None, Extra::Sunglasses,
               Extra::None, 3);
    add("BirdMan_03", "flamingo: pink feathers, sunglasses", b, Pose::Cheer);

    Figure d;
    // The colour of the top is the dolphin's body, and the zeros stand for parts that it does not
    // draw. With no hat and no scarf, the accent is unused as well.
    d = Person(S::Dolphin, s1, 0, Hair::None, 0x5C8DB8, Top::Plain, 0, 0, 0, Hat::None, Extra::Sunglasses);
    add("Dolphin_00", "blue dolphin with sunglasses", d);
    d = Person(S::Dolphin, s1, 0, Hair::None, 0x3AA6A0, Top::Plain, 0, 0, 0x1F3A68, Hat::SailorCap, Extra::None);
    add("Dolphin_01", "teal dolphin in a sailor's cap", d, Pose::Wave);
    d = Person(S::Dolphin, s1, 0, Hair::None, 0x9C8CC0, Top::Plain, 0, 0, 0xFF7043, Hat::None, Extra::Scarf);
    add("Dolphin_02", "lilac dolphin with an orange scarf", d, Pose::Cheer);

    Figure o;
    o = Person(S::Robot, s1, 0, Hair::None, 0xB0BEC5, Top::Plain, 0, 0, 0, Hat::None, Extra::None);
    add("Other_00", "robot: silver, screen face, antenna", o, Pose::Wave);
    // The cat wears clothes like a person, so top, trousers and shoes count here, and the first
    // colour is its fur.
    o = Person(S::Cat, 0xF0A04B, 0, Hair::None, 0x3949AB, Top::Plain, 0x263238, 0x212121, 0xE53935, Hat::None,
               Extra::Scarf);
    add("Other_01", "cat: ginger tabby in a blue jumper and red scarf", o);
    // The octopus and the crab take their body colour from the skin argument, so their top is left
    // at 0.
    o = Person(S::Octopus, 0xAB47BC, 0, Hair::None, 0, Top::Plain, 0, 0, 0x1F3A68, Hat::SailorCap, Extra::None);
    add("Other_02", "octopus: purple, sailor's cap", o);
    o = Person(S::Crab, 0xE5533D, 0, Hair::None, 0, Top::Plain, 0, 0, 0, Hat::None, Extra::None);
    add("Other_03", "crab: red, claws up", o, Pose::Cheer);
    return cast;
}

} // namespace

const std::vector<NamedFigure>& Cast()
{
    // Built on the first call and then shared. C++ makes this initialisation run once even with
    // several threads, and the returned reference stays valid while the program runs.
    static const std::vector<NamedFigure> cast = MakeCast();
    return cast;
}

} // namespace QuorvaneArt
