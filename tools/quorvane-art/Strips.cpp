/*
 * Turns the comic-strip pages into output entries, each with a path, a description and a closure
 * that paints the page and returns it as PNG bytes. Nothing is drawn while the list is built: the
 * page tables hold lambdas, and a closure later creates its own canvas and random generator and
 * runs one of them. A lambda hands its scene to Page, which clips it to the frame, and the scene
 * is painted back to front with the small helpers for figures, bins, arrows and marks. The
 * generator is seeded from the file path, so a page does not depend on when or in which order the
 * closures run.
 */
#include "tools/quorvane-art/Strips.h"

#include "tools/quorvane-art/Draw.h"
#include "tools/quorvane-art/Figures.h"
#include "tools/quorvane-art/Math.h"
#include "tools/quorvane-art/Png.h"
#include "tools/quorvane-art/Props.h"
#include "tools/quorvane-art/Scenery.h"

#include <functional>

namespace QuorvaneArt
{

namespace
{

// The scenes below place things at fixed pixel positions laid out for this size, and the
// description in AddStrip spells it out, so a new size means reworking both.
constexpr int c_PageW = 1024, c_PageH = 640;

// An unknown name gives no error but the first figure of the cast, so a misspelt name shows up
// only as the wrong person in the picture. The result refers into the list Cast() returns, which
// has to outlive its use.
const Figure& Person(const char* name)
{
    for (const NamedFigure& f : Cast())
        if (f.name == name) return f.figure;
    return Cast().front().figure;
}

// A figure standing with its feet at (x, base), height in pixels.
void Stand(Canvas& c, const Figure& f, double x, double base, double height, Pose pose)
{
    // In the figure's own units the feet are at (50, 114) and 120 units make the full height. With
    // x 360, base 520 and height 240 the scale is 2 and the origin goes to (260, 292), so the feet
    // land at 260 + 100 = 360 and 292 + 228 = 520.
    c.Save();
    c.Translate(x - 50 * height / 120, base - 114 * height / 120);
    c.Scale(height / 120);
    DrawFigure(c, f, pose);
    c.Restore();
}

// Something held in a figure's hands (Hold pose) at (x, base, height).
void Held(Canvas& c, double x, double base, double height, Waste w, double scale = 1.4)
{
    // The hands are at y 68 in figure units, 46 above the feet. For base 560 and height 380 that
    // is 46 * 380 / 120, about 146 pixels up, at y 414. Pass the same x, base and height as to
    // Stand, and call it afterwards so that the object lies over the body.
    c.Save();
    c.Translate(x, base - (114 - 68) * height / 120);
    c.Scale(height / 120 * scale);
    DrawWaste(c, w);
    c.Restore();
}

// x is the middle of the bin and base its foot line, which is at 94 of the 100 units of the bin
// drawing. A bin of size 190 on base 520 therefore has its origin at about y 341.
void Bin(Canvas& c, BinKind kind, double x, double base, double size, bool open)
{
    c.Save();
    c.Translate(x - size / 2, base - size * 0.94);
    c.Scale(size / 100);
    DrawBin(c, kind, open);
    c.Restore();
}

void Arrow(Canvas& c, Vec2 from, Vec2 to, Color col, double width = 14)
{
    // The shaft stops at the neck, 2.2 widths before the tip, so its blunt end does not show
    // beyond the point. At width 14 the head is about 31 long and 45 across. The two ends should
    // be more than 2.2 widths apart, or the neck falls behind the start.
    const Vec2 d = to - from;
    const double len = Length(d);
    // Returning here also keeps the division by len below away from zero.
    if (len < 1) return;
    const Vec2 u = d * (1.0 / len), n{-u.y, u.x};
    const Vec2 neck = to - u * (width * 2.2);
    c.Stroke(Path().MoveTo(from).LineTo(neck), width, col);
    c.Fill(Path().Polygon({to, neck + n * (width * 1.6), neck - n * (width * 1.6)}), col);
}

void CurvedArrow(Canvas& c, Vec2 from, Vec2 ctrl, Vec2 to, Color col, double width = 12)
{
    // A quadratic curve ends in the direction of its control point, and its end lies on the line
    // from ctrl to the tip, so the straight arrow continues it without a kink. The arrow starts a
    // little earlier, at 0.7, to overlap the curve. With 112 pixels from ctrl to the tip and width
    // 12, the curve ends 22 pixels short, hidden under the 26 pixel head.
    c.Stroke(Path().MoveTo(from).QuadTo(ctrl, Mix(ctrl, to, 0.8)), width, col);
    Arrow(c, Mix(ctrl, to, 0.7), to, col, width);
}

void Tick(Canvas& c, double x, double y, double r)
{
    // The gradient is given in the same coordinates as the disc, so it has to move with y and r.
    // The remaining measures are fractions of r, which lets one drawing serve both the small bar
    // tick and the large one.
    c.Fill(Path().Circle(x, y, r), Paint::Linear({0, y - r}, {0, y + r}, Rgb(0x66BB6A), Rgb(0x2E7D32)));
    c.Stroke(
        Path().MoveTo(x - r * 0.5, y + r * 0.02).LineTo(x - r * 0.12, y + r * 0.4).LineTo(x + r * 0.55, y - r * 0.4),
        r * 0.28, Rgb(0xFFFFFF));
}

void Cross(Canvas& c, double x, double y, double r)
{
    c.Fill(Path().Circle(x, y, r), Paint::Linear({0, y - r}, {0, y + r}, Rgb(0xEF5350), Rgb(0xC62828)));
    Line(c, {{x - r * 0.45, y - r * 0.45}, {x + r * 0.45, y + r * 0.45}}, r * 0.28, Rgb(0xFFFFFF));
    Line(c, {{x + r * 0.45, y - r * 0.45}, {x - r * 0.45, y + r * 0.45}}, r * 0.28, Rgb(0xFFFFFF));
}

// A pointing hand, its fingertip at (x, y).
void Finger(Canvas& c, double x, double y, double s)
{
    // The fingertip is the local origin and the hand hangs below it, so a larger s grows the hand
    // downwards while the touched point stays put. At 2.2 the hand reaches 104 * 2.2, about 229
    // pixels, below the tip.
    c.Save();
    c.Translate(x, y);
    c.Scale(s);
    const Color skin = Rgb(0xF3C9A3);
    Part(c, Path().RoundRect(-9, 0, 18, 60, 9), skin, 2.5);
    Part(c, Path().RoundRect(-14, 40, 56, 64, 18), skin, 2.5);
    // The curled fingers come after the palm so that they lie on top of it, each 11 units further
    // right and 3 lower.
    for (int k = 0; k < 3; ++k)
        Part(c, Path().RoundRect(10 + k * 11, 34 + k * 3, 12, 30, 6), skin, 2);
    c.Fill(Path().RoundRect(-5, 3, 10, 12, 4), Rgb(0xFFFFFF, 0.6));
    c.Restore();
}

void TapRings(Canvas& c, double x, double y)
{
    // The rings fade outwards: radii 18, 34 and 50, widths 5, 4 and 3, opacities 0.9, 0.65 and
    // 0.4.
    for (int k = 0; k < 3; ++k)
        c.Stroke(Path().Circle(x, y, 18 + k * 16), 5 - k, Rgb(0xFFFFFF), 0.9 - k * 0.25);
}

void Burst(Canvas& c, double x, double y, double r)
{
    // Ten sparkles stand 36 degrees apart, the odd ones smaller. Numbers 0, 3, 6 and 9 are white,
    // so two white ones meet where the circle closes.
    for (int k = 0; k < 10; ++k)
    {
        const double a = c_TwoPi * k / 10;
        c.Fill(Sparkle(x + r * Cos(a), y + r * Sin(a), r * (k % 2 ? 0.18 : 0.26), 0.2),
               Rgb(k % 3 ? 0xFFD54F : 0xFFFFFF));
    }
}

// The page: a soft background and a white frame with rounded corners; the scene is drawn inside the frame.
void Page(Canvas& c, Color top, Color bottom, const std::function<void(Canvas&)>& scene)
{
    // White covers the whole page first because the clip below keeps the scene out of the margin
    // and the rounded corners.
    c.Fill(Path().Rect(0, 0, c_PageW, c_PageH), Rgb(0xFFFFFF));
    const Path frame = Path().RoundRect(16, 16, c_PageW - 32, c_PageH - 32, 28);
    c.Save();
    c.Clip(frame);
    c.Fill(Path().Rect(0, 0, c_PageW, c_PageH), Paint::Linear({0, 16}, {0, c_PageH - 16.0}, top, bottom));
    scene(c);
    c.Restore();
    // Stroked after Restore, since the 8 pixel line straddles the frame's edge and the clip would
    // cut off its outer half. Coming last, it also covers the edge of the scene.
    c.Stroke(frame, 8, Rgb(0x1D5F8C));
}

void Ground(Canvas& c, double y, Color col)
{
    // This fills down to the bottom of the page, so call it after LittleTown and before whatever
    // stands on the ground.
    c.Fill(Path().Rect(0, y, c_PageW, c_PageH - y),
           Paint::Linear({0, y}, {0, c_PageH}, Shade(col, 0.1), Shade(col, -0.15)));
}

void LittleTown(Canvas& c, Rng& rng, double base)
{
    // The colours are matched to the fields of Palette by position, so their order must follow
    // that struct.
    Palette p{Rgb(0x9AD0F5),
              Rgb(0xE6F4FC),
              Rgb(0x5AA6D6),
              Rgb(0x1F6AA5),
              Rgb(0xB9C9B0),
              Rgb(0x9DBE7A),
              Rgb(0x79A85A),
              {Rgb(0xF6E7CF), Rgb(0xF2D6A9), Rgb(0xEFC9A0), Rgb(0xF7EEDD)},
              {Rgb(0xD9643A), Rgb(0xC8542F), Rgb(0xE07A48)},
              {Rgb(0x4A7C9B), Rgb(0x5E8C61)},
              false};
    HouseRow(c, p, rng, 0, c_PageW, base, 42, 2, 3, 0.2);
}

// The bar of the map, seen small at the bottom of a page: entries, one of them checked.
void MiniBar(Canvas& c, int checked)
{
    // Five entries 84 wide, 112 apart, run from x 258 to 790 and so fit inside the bar, which
    // spans 220 to 804. A sixth would need a wider bar.
    c.Fill(Path().RoundRect(220, 520, 584, 84, 24), Rgb(0xFFFFFF, 0.92));
    c.Stroke(Path().RoundRect(220, 520, 584, 84, 24), 4, Rgb(0x1D5F8C));
    const char* who[] = {"Man_00", "Woman_01", "GabianMan_02", "Man_05", "Dolphin_01"};
    for (int k = 0; k < 5; ++k)
    {
        const double x = 258 + k * 112;
        c.Fill(Path().RoundRect(x, 528, 84, 68, 14), Rgb(0xF4F8FB));
        c.Save();
        c.Translate(x + 42, 528);
        // Half scale comes between two moves, so the figure's point (50, 4) lands at the top
        // middle of the entry. Its feet, at 114, come to 528 + 55 = 583, inside the entry that
        // ends at 596.
        c.Scale(0.5);
        c.Translate(-50, -4);
        DrawFigure(c, Person(who[k]), Pose::ArmsDown);
        c.Restore();
        // A checked value of -1 matches no entry and leaves the bar without a tick.
        if (k == checked) Tick(c, x + 74, 538, 16);
    }
}

void ThreeBins(Canvas& c, int good, Waste held)
{
    // good is an index into this order, and BinPages works out its number from the same order, so
    // change both together. It must be 0 to 2: any other value crosses out the three bins and puts
    // the object outside the columns.
    const BinKind kinds[] = {BinKind::Green, BinKind::Yellow, BinKind::Gray};
    for (int k = 0; k < 3; ++k)
    {
        // The columns are at 250, 512 and 774, the middle one on the centre line of the page.
        const double x = 250 + k * 262;
        Bin(c, kinds[k], x, 520, 190, false);
        if (k == good)
            Tick(c, x + 70, 300, 34);
        else
            Cross(c, x + 70, 300, 30);
    }
    c.Save();
    c.Translate(250 + good * 262, 150);
    c.Scale(3.2);
    DrawWaste(c, held);
    c.Restore();
    // The arrow ends at y 300, above the bin's top at about 341, and the tick sits 70 pixels to
    // the right, clear of it.
    Arrow(c, {250 + good * 262.0, 200}, {250 + good * 262.0, 300}, Rgb(0x1D5F8C));
}

// draw paints the complete page, frame included, on a fresh canvas. what is kept as a bare
// pointer, so give it a string literal or other text that outlives the page.
struct StripPage
{
    const char* what;
    std::function<void(Canvas&, Rng&)> draw;
};

// The position in this list becomes the number in the file name, and the name feeds the random
// seed, so reordering pages can also change how a town looks. The outer lambdas capture by value
// because they run after this function has returned; the inner ones may capture by reference
// because Page calls them before it returns.
std::vector<StripPage> TutorialPages()
{
    const Color skyTop = Rgb(0x8ECAE6), skyBottom = Rgb(0xE8F4F8);
    return {
        {"tap a hidden character in the map to find it",
         [=](Canvas& c, Rng& rng)
         {
             Page(c, skyTop, skyBottom,
                  [&](Canvas& cc)
                  {
                      LittleTown(cc, rng, 380);
                      Ground(cc, 380, Rgb(0xD9C7A0));
                      Stand(cc, Person("Man_05"), 360, 520, 230, Pose::Point);
                      Stand(cc, Person("Woman_06"), 600, 520, 220, Pose::ArmsDown);
                      // The rings and the fingertip share the point (600, 400), which lies on the
                      // second figure, 120 pixels above her feet. Move the three together.
                      TapRings(cc, 600, 400);
                      Finger(cc, 600, 400, 2.2);
                  });
         }},
        {"a find: sparkles and a tick in the bar",
         [=](Canvas& c, Rng& rng)
         {
             Page(c, skyTop, skyBottom,
                  [&](Canvas& cc)
                  {
                      LittleTown(cc, rng, 330);
                      Ground(cc, 330, Rgb(0xD9C7A0));
                      // The burst goes before the figure, so that the person stands in front of
                      // the sparkles.
                      Burst(cc, 512, 300, 170);
                      Stand(cc, Person("Woman_01"), 512, 480, 260, Pose::Cheer);
                      Tick(cc, 650, 190, 44);
                      // Entry 1 of the bar is Woman_01, the same person who cheers above it;
                      // changing one means changing the other.
                      MiniBar(cc, 1);
                  });
         }},
        {"an entry of the bar opens clue pages; the magnifying glass flies to the target",
         [=](Canvas& c, Rng&)
         {
             Page(c, skyTop, skyBottom,
                  [&](Canvas& cc)
                  {
                      MiniBar(cc, -1);
                      cc.Fill(Path().RoundRect(340, 90, 360, 320, 26), Rgb(0xFFF8E7));
                      cc.Stroke(Path().RoundRect(340, 90, 360, 320, 26), 5, Rgb(0xB08D57));
                      cc.Fill(Path().RoundRect(360, 104, 320, 48, 16), Rgb(0x1D5F8C));
                      // Bars stand in for lines of text, so the page needs no translation. The
                      // last one is shorter, like the end of a paragraph.
                      for (int k = 0; k < 5; ++k)
                          cc.Fill(Path().RoundRect(376, 180 + k * 34, k == 4 ? 150 : 288, 14, 7), Rgb(0xC9B48F));
                      CurvedArrow(cc, {370, 520}, {300, 420}, {350, 380}, Rgb(0x1D5F8C));
                      cc.Save();
                      cc.Translate(760, 250);
                      cc.Fill(Path().Circle(0, 0, 70).Circle(0, 0, 50, true), Rgb(0xFB8C00));
                      cc.Fill(Path().Circle(0, 0, 50), Rgb(0xFFFFFF, 0.5));
                      // The handle starts at (50, 50), about 71 from the centre, just where the
                      // rim of radius 70 ends.
                      Line(cc, {{50, 50}, {110, 110}}, 26, Rgb(0xFB8C00));
                      cc.Restore();
                      Arrow(cc, {690, 330}, {860, 430}, Rgb(0xFB8C00));
                      Stand(cc, Person("Man_00"), 900, 500, 150, Pose::Wave);
                  });
         }},
        {"drag to move over the map, pinch to zoom",
         [=](Canvas& c, Rng& rng)
         {
             Page(c, skyTop, skyBottom,
                  [&](Canvas& cc)
                  {
                      LittleTown(cc, rng, 420);
                      Ground(cc, 420, Rgb(0xD9C7A0));
                      Finger(cc, 280, 300, 1.8);
                      Arrow(cc, {240, 270}, {110, 270}, Rgb(0x1D5F8C));
                      Arrow(cc, {320, 270}, {450, 270}, Rgb(0x1D5F8C));
                      // The two fingers of a pinch mirror each other around x 720. For -1 the
                      // finger is at (660, 340) and its arrow runs from (630, 330) to (530, 420);
                      // for 1 they are at (780, 260) and from (810, 210) to (910, 120), so the
                      // arrows point apart.
                      for (const double s : {-1.0, 1.0})
                      {
                          Finger(cc, 720 + s * 60, 300 - s * 40, 1.6);
                          Arrow(cc, {720 + s * 90, 270 - s * 60}, {720 + s * 190, 270 - s * 150}, Rgb(0xFB8C00));
                      }
                  });
         }},
        {"find them all: new maps open, with their keys",
         [=](Canvas& c, Rng&)
         {
             Page(c, Rgb(0xFFE0B2), Rgb(0xFFF8E1),
                  [&](Canvas& cc)
                  {
                      for (int k = 0; k < 3; ++k)
                      {
                          const double x = 250 + k * 262;
                          cc.Fill(Path().Circle(x, 300, 96), Rgb(0xFFFFFF));
                          cc.Fill(Path().Circle(x, 300, 84), Rgb(k == 0 ? 0xE0A13A : (k == 1 ? 0x22A6A6 : 0x2D7DBA)));
                          if (k == 2)
                          {
                              // The left leg of the shackle goes 10 pixels into the body, which is
                              // painted over it, while the right leg stops 18 pixels above it.
                              // That gap is what makes the lock look open.
                              cc.Stroke(Path()
                                            .MoveTo(x - 26, 290)
                                            .LineTo(x - 26, 262)
                                            .CubicTo({x - 26, 228}, {x + 26, 228}, {x + 26, 262}),
                                        14, Rgb(0x455A64));
                              cc.Fill(Path().RoundRect(x - 40, 280, 80, 64, 10), Rgb(0xFFC83D));
                          }
                          else
                              Tick(cc, x + 60, 230, 34);
                      }
                      cc.Save();
                      cc.Translate(700, 440);
                      cc.Rotate(-0.6);
                      // The parts overlap slightly, the shaft by 4 units with the ring and the
                      // teeth by 2 with the shaft, so that one fill shows a single piece. The move
                      // comes before the rotation, so the key turns around its own origin.
                      const Path key = Path()
                                           .Circle(-40, 0, 30)
                                           .Circle(-40, 0, 13, true)
                                           .RoundRect(-14, -8, 90, 16, 4)
                                           .Rect(50, 6, 10, 18)
                                           .Rect(66, 6, 9, 13);
                      cc.Fill(key, Paint::Linear({0, -30}, {0, 30}, Rgb(0xFFE082), Rgb(0xF9A825)));
                      cc.Restore();
                      for (int k = 0; k < 5; ++k)
                          cc.Fill(Path().Star(300 + k * 106, 500, 5, 34, 14, -c_Pi / 2), Rgb(0xFFC107));
                  });
         }},
    };
}

// a is the object held and thrown away first; b follows it into the bin and is also what comes
// back on the last page. The lambdas copy only the pointer who, so the name must outlive them, as
// a literal does.
std::vector<StripPage> BinPages(BinKind kind, Waste a, Waste b, const char* who, Color top)
{
    // Position of the bin in the row that ThreeBins draws; a kind that is neither green nor yellow
    // counts as gray.
    const int good = kind == BinKind::Green ? 0 : (kind == BinKind::Yellow ? 1 : 2);
    const Color bottom = Rgb(0xFFFFFF);
    return {
        {"someone holds what is left to throw away and wonders where it goes",
         [=](Canvas& c, Rng& rng)
         {
             Page(c, top, bottom,
                  [&](Canvas& cc)
                  {
                      LittleTown(cc, rng, 360);
                      Ground(cc, 360, Rgb(0xD9C7A0));
                      Stand(cc, Person(who), 380, 560, 380, Pose::Hold);
                      // Same x, base and height as the figure above, which is what keeps the
                      // object in the hands.
                      Held(cc, 380, 560, 380, a, 1.6);
                      // A thought bubble with the three bins.
                      cc.Fill(Path().Circle(560, 250, 14).Circle(600, 200, 22), Rgb(0xFFFFFF));
                      cc.Fill(Path().Ellipse(780, 150, 200, 110), Rgb(0xFFFFFF));
                      const BinKind kinds[] = {BinKind::Green, BinKind::Yellow, BinKind::Gray};
                      for (int k = 0; k < 3; ++k)
                          Bin(cc, kinds[k], 680 + k * 100, 220, 90, false);
                  });
         }},
        {"of the three bins, this one is right",
         [=](Canvas& c, Rng&) { Page(c, top, bottom, [&](Canvas& cc) { ThreeBins(cc, good, a); }); }},
        {"into the open bin it goes",
         [=](Canvas& c, Rng& rng)
         {
             Page(c, top, bottom,
                  [&](Canvas& cc)
                  {
                      LittleTown(cc, rng, 330);
                      Ground(cc, 330, Rgb(0xD9C7A0));
                      Bin(cc, kind, 640, 560, 300, true);
                      Stand(cc, Person(who), 330, 560, 360, Pose::Wave);
                      for (int k = 0; k < 2; ++k)
                      {
                          // Each object is turned around its own middle point of the fall: a at
                          // (560, 170) by 0.5 radians, b at (650, 210) by 1.5.
                          cc.Save();
                          cc.Translate(560 + k * 90, 170 + k * 40);
                          cc.Rotate(0.5 + k);
                          cc.Scale(3);
                          DrawWaste(cc, k == 0 ? a : b);
                          cc.Restore();
                      }
                      for (int k = 0; k < 3; ++k)
                          Line(cc, {{470 + k * 20.0, 120 + k * 30.0}, {520 + k * 20.0, 150 + k * 30.0}}, 6,
                               Rgb(0x1D5F8C), 0.6);
                      Tick(cc, 850, 200, 50);
                  });
         }},
        {"sorted waste comes back as new things; the city stays clean",
         [=](Canvas& c, Rng& rng)
         {
             Page(c, top, bottom,
                  [&](Canvas& cc)
                  {
                      // A circle of arrows from the bin to the truck, the plant and back as new objects.
                      const Vec2 centre{512, 300};
                      for (int k = 0; k < 4; ++k)
                      {
                          // Each arrow covers a quarter turn less 0.35 radians at either end,
                          // leaving room for the pictures at the top, right, bottom and left. The
                          // first runs from about -70 to -20 degrees, and as y grows downwards the
                          // circle goes clockwise.
                          const double a0 = c_TwoPi * k / 4 - c_Pi / 2 + 0.35, a1 = a0 + c_TwoPi / 4 - 0.7;
                          const Vec2 p0 = centre + Vec2{Cos(a0), Sin(a0)} * 190,
                                     p1 = centre + Vec2{Cos(a1), Sin(a1)} * 190;
                          // The control point lies at radius 250, outside the 190 of the ends, so
                          // the arrows bow outwards.
                          const Vec2 mid = centre + Vec2{Cos((a0 + a1) / 2), Sin((a0 + a1) / 2)} * 250;
                          CurvedArrow(cc, p0, mid, p1, Rgb(0x2E7D32), 12);
                      }
                      Bin(cc, kind, 512, 190, 130, false);
                      // The truck.
                      cc.Save();
                      cc.Translate(700, 300);
                      cc.Fill(Path().RoundRect(-70, -60, 100, 70, 10), Rgb(0x43A047));
                      cc.Fill(Path().RoundRect(30, -44, 44, 54, 8), Rgb(0xFFFFFF));
                      cc.Fill(Path().RoundRect(40, -36, 26, 20, 4), Rgb(0x90CAF9));
                      cc.Fill(Path().Circle(-40, 14, 14).Circle(48, 14, 14), Rgb(0x263238));
                      cc.Restore();
                      // The plant.
                      cc.Fill(Path().Rect(460, 420, 110, 70).Rect(540, 370, 20, 60), Rgb(0x90A4AE));
                      cc.Fill(Path().Circle(550, 350, 14).Circle(566, 330, 18), Rgb(0xFFFFFF, 0.8));
                      // What comes back: new objects with a sparkle.
                      cc.Save();
                      cc.Translate(320, 300);
                      cc.Scale(3.4);
                      DrawWaste(cc, b);
                      cc.Restore();
                      Burst(cc, 320, 300, 70);
                      (void)rng;
                  });
         }},
    };
}

void AddStrip(std::vector<OutputFile>& files, const std::string& name, const std::vector<StripPage>& pages)
{
    for (size_t i = 0; i < pages.size(); ++i)
    {
        // Two digits keep the names in page order when sorted, "00" before "10". The buffer also
        // has room for the 20 digits of the largest 64-bit index.
        char idx[24];
        std::snprintf(idx, sizeof idx, "%02zu", i);
        const std::string path = "Art/Strips/" + name + "_" + idx + ".png";
        // A copy, because the closure runs later, when the caller's temporary list no longer
        // exists.
        const StripPage page = pages[i];
        files.push_back({path, "1024 x 640 page " + std::string(idx) + " of the " + name + " strip: " + page.what, 1.5,
                         [path, page]()
                         {
                             Canvas c(c_PageW, c_PageH);
                             // Seeding anew from the path on each call gives the same picture
                             // however often or on whichever thread the closure runs. Renaming a
                             // strip therefore changes the random details of its pages.
                             Rng rng(c_SetSeed ^ HashText(path.c_str()));
                             page.draw(c, rng);
                             return EncodePng(c, true);
                         }});
    }
}

} // namespace

void AddStripFiles(std::vector<OutputFile>& files)
{
    // Entries are appended and those already in files are kept. The name given here becomes part
    // of the path, as in "Art/Strips/Tutorial_00.png"; the tutorial adds five pages and each bin
    // four.
    AddStrip(files, "Tutorial", TutorialPages());
    AddStrip(files, "GreenBin", BinPages(BinKind::Green, Waste::GlassBottle, Waste::Jar, "Woman_00", Rgb(0xC8E6C9)));
    AddStrip(files, "YellowBin", BinPages(BinKind::Yellow, Waste::PlasticBottle, Waste::Can, "Man_13", Rgb(0xFFF59D)));
    AddStrip(files, "GrayBin", BinPages(BinKind::Gray, Waste::Bag, Waste::AppleCore, "Man_04", Rgb(0xCFD8DC)));
}

} // namespace QuorvaneArt
