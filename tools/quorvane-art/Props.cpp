/*
 * Draws the pictograms of the gestures, the bins and the waste items from simple shapes on a
 * caller's canvas. A gesture is known by its number, which picks its name, description, colour and
 * drawing, so these tables and the switch in DrawGesture must keep one order. Gestures and bins
 * are laid out in a box of about 100 units with y growing downwards, while waste items are laid
 * out around the origin so that a caller can place and scale them. Later shapes cover earlier
 * ones, so the order of the calls is the depth order. Clips and transforms are set between Save
 * and Restore, and nothing is kept from one call to the next.
 */
#include "tools/quorvane-art/Props.h"

#include "tools/quorvane-art/Draw.h"
#include "tools/quorvane-art/Math.h"

namespace QuorvaneArt
{

// The position in this list is the gesture's number: Bike is 0 and GrayBin is 17. Inserting a name
// in the middle renumbers those after it, so new kinds are simplest to add at the end, together
// with their description, colour and case.
const std::vector<std::string>& GestureKinds()
{
    static const std::vector<std::string> kinds = {
        "Bike",    "Car", "Bus",       "Subway", "ElectricCar", "Water", "Solar",    "Bulb",      "Flower",
        "Harvest", "Bin", "Recycling", "Poo",    "Citizenship", "Fire",  "GreenBin", "YellowBin", "GrayBin"};
    return kinds;
}

// The range check comes before the lookup, so -1 or 18 gives an empty text instead of a read
// outside the table. The bound is a literal and has to grow with the table.
std::string GestureDescription(int kind)
{
    static const char* what[] = {"a bicycle",
                                 "a shared car with two riders",
                                 "a city bus",
                                 "a metro train at its station",
                                 "an electric car at its charging post",
                                 "a tap shut off, one last drop",
                                 "a solar panel in the sun",
                                 "a low-energy bulb",
                                 "a flower pot",
                                 "a basket of home-grown vegetables",
                                 "a litter bin",
                                 "the recycling arrows",
                                 "a bag for the dog's mess",
                                 "two hands holding a heart",
                                 "a fire extinguisher by a put-out barbecue",
                                 "the green glass bin",
                                 "the yellow packaging bin",
                                 "the grey household-waste bin"};
    return kind >= 0 && kind < 18 ? what[kind] : "";
}

// Numbers outside the table get a neutral grey. The drawings do not read this table: Bike, Car,
// Bus and others repeat their colour as a literal, so a change here does not recolour the picture.
Color GestureColor(int kind)
{
    static const uint32_t colors[] = {0x43A047, 0x5C6BC0, 0xFB8C00, 0x1E88E5, 0x00ACC1, 0x29B6F6,
                                      0xFFB300, 0xFDD835, 0xEC407A, 0x7CB342, 0x78909C, 0x2E7D32,
                                      0x8D6E63, 0xE53935, 0xF4511E, 0x388E3C, 0xFBC02D, 0x757575};
    return Rgb(kind >= 0 && kind < 18 ? colors[kind] : 0x999999);
}

namespace
{

// The hub takes 45 percent of the radius, so a wheel of radius 9 has a hub of about 4. It is
// painted second because the tyre is a full disc that would hide it.
void Wheel(Canvas& c, double x, double y, double r)
{
    Part(c, Path().Circle(x, y, r), Rgb(0x263238), 1.4);
    Part(c, Path().Circle(x, y, r * 0.45), Rgb(0xB0BEC5), 1.0);
}

void Bike(Canvas& c)
{
    const Color frame = Rgb(0x43A047);
    // Both wheels come from one loop. With half of the 4.2 stroke added, a wheel reaches 19.1 from
    // its axle, which leaves a gap of about 10 between the two.
    for (const double x : {26.0, 74.0})
    {
        c.Stroke(Path().Circle(x, 72, 17), 4.2, Rgb(0x263238));
        c.Stroke(Path().Circle(x, 72, 17), 1.0, Rgb(0x78909C));
        for (int i = 0; i < 6; ++i)
        {
            const double a = c_Pi * i / 6;
            Line(c, {{x + 16 * Cos(a), 72 + 16 * Sin(a)}, {x - 16 * Cos(a), 72 - 16 * Sin(a)}}, 0.6, Rgb(0x90A4AE));
        }
        Part(c, Path().Circle(x, 72, 2.5), Rgb(0x90A4AE), 0.8);
    }
    const Path f = Path()
                       .MoveTo(26, 72)
                       .LineTo(44, 50)
                       .LineTo(68, 50)
                       .LineTo(74, 72)
                       .MoveTo(44, 50)
                       .LineTo(50, 72)
                       .LineTo(68, 50)
                       .MoveTo(26, 72)
                       .LineTo(50, 72);
    // The same path is stroked twice, wide and dark, then narrower in the frame's colour, which
    // leaves an outline of (5.0 - 3.4) / 2 = 0.8 on each side. As the tubes share one path, no
    // dark line cuts across their joints.
    c.Stroke(f, 5.0, Ink(frame));
    c.Stroke(f, 3.4, frame);
    Line(c, {{44, 50}, {41, 42}}, 3, Ink(frame));
    Part(c, Path().RoundRect(33, 38, 15, 5, 2.5), Rgb(0x3E2723), 1.0);
    Line(c, {{68, 50}, {66, 38}, {74, 36}}, 3, Rgb(0x455A64));
    Part(c, Path().RoundRect(70, 33, 10, 5, 2.5), Rgb(0x3E2723), 1.0);
    Part(c, Path().RoundRect(72, 50, 14, 9, 2), Rgb(0x8D6E63), 1.0); // a basket
    Part(c, Path().Circle(50, 72, 4), Rgb(0x607D8B), 1.0);
}

// The shared side view for Car and ElectricCar, front to the right; only the colour and the light
// on the roof differ. It is drawn at fixed coordinates, so a caller that wants another size or
// place sets the transform first.
void CarBody(Canvas& c, Color body, bool roofLight)
{
    Part(c,
         Path()
             .MoveTo(10, 76)
             .LineTo(10, 62)
             .QuadTo({12, 54}, {24, 52})
             .LineTo(32, 38)
             .QuadTo({36, 33}, {44, 33})
             .LineTo(64, 33)
             .QuadTo({72, 33}, {76, 40})
             .LineTo(82, 52)
             .QuadTo({92, 54}, {92, 64})
             .LineTo(92, 76)
             .Close(),
         Paint::Linear({0, 33}, {0, 78}, Shade(body, 0.2), Shade(body, -0.1)), Ink(body), 1.8);
    // Car repeats the corners of these two panes in its clip, so a change to the windows has to be
    // made there as well.
    Part(c, Path().Polygon({{35, 50}, {40, 39}, {53, 39}, {53, 50}}), Rgb(0xB3E5FC), 1.2);
    Part(c, Path().Polygon({{57, 50}, {57, 39}, {66, 39}, {72, 50}}), Rgb(0xB3E5FC), 1.2);
    Part(c, Path().RoundRect(86, 58, 6, 4, 1.5), Rgb(0xFFF59D), 0.8);
    Part(c, Path().RoundRect(10, 58, 5, 4, 1.5), Rgb(0xEF5350), 0.8);
    Line(c, {{44, 56}, {49, 56}}, 1.5, Ink(body));
    if (roofLight) Part(c, Path().RoundRect(46, 28, 10, 5, 2), Rgb(0x80DEEA), 1.0);
    // The wheels come after the body so that they cover its lower edge at y = 76; they reach down
    // to 86.
    Wheel(c, 28, 77, 9);
    Wheel(c, 74, 77, 9);
}

// The hair's curve rises half way to its control point, to y - 4, and is slightly wider than the
// head, so no skin shows beside its base.
void Head(Canvas& c, double x, double y, uint32_t skin, uint32_t hair)
{
    c.Fill(Path().Circle(x, y, 4.5), Rgb(skin));
    c.Fill(Path().MoveTo(x - 4.6, y).QuadTo({x, y - 8}, {x + 4.6, y}).Close(), Rgb(hair));
}

void Car(Canvas& c)
{
    CarBody(c, Rgb(0x5C6BC0), false);
    // Two riders share the ride.
    c.Save();
    // The riders are painted over the finished car, so the clip to both panes is what puts them
    // behind the glass. A head at y = 47 reaches down to 51.5 and is cut at the window's lower
    // edge, y = 50.
    c.Clip(Path().Polygon({{35, 50}, {40, 39}, {53, 39}, {53, 50}}).Polygon({{57, 50}, {57, 39}, {66, 39}, {72, 50}}));
    Head(c, 46, 47, 0xEBB58F, 0x5C3A21);
    Head(c, 63, 47, 0xA26A44, 0x1F1A17);
    c.Restore();
}

void Bus(Canvas& c)
{
    const Color body = Rgb(0xFB8C00);
    Part(c, Path().RoundRect(6, 30, 88, 48, 8), Paint::Linear({0, 30}, {0, 78}, Shade(body, 0.15), Shade(body, -0.1)),
         Ink(body), 1.8);
    // The stripe starts 0.9 inside the body, half the outline's width of 1.8, so it meets the
    // outline without painting over it.
    c.Fill(Path().Rect(6.9, 60, 86.2, 5), Rgb(0xFFFFFF, 0.85));
    // Windows of width 13 at steps of 17 start at 12, 29, 46 and 63. The last ends at 76 and
    // leaves room for the taller pane at 80.
    for (int i = 0; i < 4; ++i)
        Part(c, Path().RoundRect(12 + i * 17, 36, 13, 16, 2), Rgb(0xB3E5FC), 1.1);
    Part(c, Path().RoundRect(80, 36, 10, 26, 2), Rgb(0x90CAF9), 1.1);
    Part(c, Path().RoundRect(88, 66, 5, 5, 1.5), Rgb(0xFFF59D), 0.8);
    Part(c, Path().RoundRect(30, 24, 40, 7, 3), Rgb(0x37474F), 1.0);
    for (int i = 0; i < 4; ++i)
        c.Fill(Path().Circle(36 + i * 9, 27.5, 1.5), Rgb(0xFFCA28));
    Wheel(c, 24, 78, 9);
    Wheel(c, 74, 78, 9);
}

void Subway(Canvas& c)
{
    // A station arch with a train in it.
    Part(c,
         Path().MoveTo(4, 90).LineTo(4, 44).QuadTo({4, 10}, {50, 10}).QuadTo({96, 10}, {96, 44}).LineTo(96, 90).Close(),
         Rgb(0xCFD8DC), 1.6);
    // The dark opening is a smaller arch inside the first one, which leaves a band of wall 10 wide
    // at both sides and at the top.
    c.Fill(Path()
               .MoveTo(14, 90)
               .LineTo(14, 46)
               .QuadTo({14, 20}, {50, 20})
               .QuadTo({86, 20}, {86, 46})
               .LineTo(86, 90)
               .Close(),
           Rgb(0x263238));
    const Color body = Rgb(0x1E88E5);
    Part(c, Path().RoundRect(20, 34, 60, 50, 10), Paint::Linear({0, 34}, {0, 84}, Shade(body, 0.2), Shade(body, -0.15)),
         Ink(body), 1.6);
    Part(c, Path().RoundRect(27, 40, 46, 18, 4), Rgb(0xB3E5FC), 1.2);
    c.Fill(Path().Rect(20.8, 63, 58.4, 4), Rgb(0xFFFFFF, 0.9));
    for (const double x : {30.0, 70.0})
        Part(c, Path().Circle(x, 75, 3.4), Rgb(0xFFF59D), 0.9);
    // Painted last, so the strip covers the feet of the arch and of the opening. The train's body
    // ends at 84, just above it.
    c.Fill(Path().Rect(10, 86, 80, 4), Rgb(0x90A4AE));
}

void ElectricCar(Canvas& c)
{
    // The charging post with its cable.
    Part(c, Path().RoundRect(80, 30, 14, 60, 3), Rgb(0xECEFF1), 1.5);
    Part(c, Path().RoundRect(83, 36, 8, 10, 2), Rgb(0x26C6DA), 1.0);
    Part(c, Path().Polygon({{88, 50}, {84, 58}, {87.5, 58}, {85, 66}, {91, 56}, {87.5, 56}}), Rgb(0xFFD600), 0.8);
    // The cable's end at (66, 60) lies under the car drawn next, so the cable seems to go into the
    // body.
    c.Stroke(Path().MoveTo(84, 70).CubicTo({76, 84}, {70, 62}, {66, 60}), 2.4, Rgb(0x263238));
    c.Save();
    // The scale is set first, so it also applies to the shift: a point (x, y) of the car lands on
    // (0.82 x, 0.82 (y + 18)). The front at 92 moves to 75.4, clear of the post at 80, and the
    // wheels stand at 85.3.
    c.Scale(0.82);
    c.Translate(0, 18);
    CarBody(c, Rgb(0x00ACC1), true);
    c.Restore();
}

void Water(Canvas& c)
{
    const Color metal = Rgb(0xB0BEC5);
    Part(c, Path().RoundRect(6, 20, 16, 18, 3), Rgb(0xECEFF1), 1.4); // the wall plate
    // The pipe bends down into an outlet from x = 56 to 66. Its middle, 61, is also the middle of
    // the drop and of the glass, so the three have to move together.
    Part(c,
         Path()
             .MoveTo(20, 24)
             .LineTo(56, 24)
             .QuadTo({66, 24}, {66, 34})
             .LineTo(66, 44)
             .LineTo(56, 44)
             .LineTo(56, 34)
             .LineTo(20, 34)
             .Close(),
         Paint::Linear({0, 24}, {0, 44}, Shade(metal, 0.4), Shade(metal, -0.1)), Ink(metal), 1.6);
    Part(c, Path().RoundRect(34, 10, 10, 15, 3), Rgb(0xE53935), 1.4);
    Part(c, Path().RoundRect(27, 8, 24, 6, 3), Rgb(0xE53935), 1.4);
    // One last drop and a happy, full glass.
    Part(c, Path().MoveTo(61, 50).QuadTo({55, 60}, {61, 62}).QuadTo({67, 60}, {61, 50}).Close(), Rgb(0x4FC3F7), 1.2);
    c.Fill(Path().Circle(59.6, 58.5, 1.1), Rgb(0xFFFFFF, 0.8));
    Part(c, Path().Polygon({{48, 68}, {74, 68}, {71, 94}, {51, 94}}), Rgb(0xE1F5FE, 0.8), Rgb(0x607D8B), 1.4);
    // The water follows the slanting sides of the glass: at y = 76 the left side is at 48 + 3 * 8
    // / 26 = 48.9, and the water starts at 49.4.
    c.Fill(Path().Polygon({{49.4, 76}, {72.6, 76}, {71.2, 93}, {51, 93}}), Rgb(0x4FC3F7, 0.7));
}

void Solar(Canvas& c)
{
    // Ten rays 36 degrees apart run from radius 10 to 15, which leaves a gap of 2 around the disc
    // of radius 8.
    for (int i = 0; i < 10; ++i)
    {
        const double a = c_TwoPi * i / 10;
        Line(c, {{80 + 10 * Cos(a), 18 + 10 * Sin(a)}, {80 + 15 * Cos(a), 18 + 15 * Sin(a)}}, 2.2, Rgb(0xFFB300));
    }
    Part(c, Path().Circle(80, 18, 8), Rgb(0xFFD54F), 1.2);
    // The legs start at y = 66, behind the panel, which is painted later and hides their tops down
    // to 74.
    Line(c, {{44, 66}, {40, 92}}, 4, Rgb(0x78909C));
    Line(c, {{62, 66}, {66, 92}}, 4, Rgb(0x78909C));
    const Path panel = Path().Polygon({{8, 74}, {24, 36}, {86, 36}, {92, 74}});
    Part(c, panel, Paint::Linear({0, 36}, {0, 74}, Rgb(0x3F51B5), Rgb(0x1A237E)), Rgb(0x0D1442), 1.8);
    c.Save();
    c.Clip(panel);
    // Both ends slide down the panel's slanting sides by the same fraction: at i = 2 the line runs
    // from x = 16 to 89 at y = 55. The loop leaves out 0 and 4, where the outline already lies, so
    // three lines make four rows.
    for (int i = 1; i < 4; ++i)
    {
        const double t = i / 4.0;
        Line(c, {{Lerp(24, 8, t), Lerp(36, 74, t)}, {Lerp(86, 92, t), Lerp(36, 74, t)}}, 1.1, Rgb(0x9FA8DA));
    }
    // The columns join equal fractions of the top and bottom edges, so they fan out towards the
    // wider bottom: the middle one goes from x = 55 down to 50.
    for (int i = 1; i < 6; ++i)
    {
        const double t = i / 6.0;
        Line(c, {{Lerp(24, 86, t), 36}, {Lerp(8, 92, t), 74}}, 1.1, Rgb(0x9FA8DA));
    }
    c.Fill(Path().Polygon({{24, 36}, {40, 36}, {20, 74}, {8, 74}}), Rgb(0xFFFFFF, 0.15));
    c.Restore();
}

void Bulb(Canvas& c)
{
    for (int i = 0; i < 7; ++i)
    {
        // The angles run from 1.1 to 1.9 times pi, which is the upper half because y grows
        // downwards. The middle ray, i = 3, is at 1.5 pi and points straight up.
        const double a = c_Pi * (1.1 + 0.8 * i / 6.0);
        Line(c, {{50 + 32 * Cos(a), 40 + 32 * Sin(a)}, {50 + 40 * Cos(a), 40 + 40 * Sin(a)}}, 2.6, Rgb(0xFFC107));
    }
    // The glow fades to zero alpha at radius 30, the radius of the circle itself, so no rim shows.
    c.Fill(Path().Circle(50, 40, 30), Paint::Radial({50, 40}, 30, Rgb(0xFFF59D, 0.7), Rgb(0xFFF59D, 0)));
    const Path glass = Path()
                           .MoveTo(38, 62)
                           .QuadTo({24, 48}, {28, 34})
                           .CubicTo({32, 16}, {68, 16}, {72, 34})
                           .QuadTo({76, 48}, {62, 62})
                           .Close();
    Part(c, glass, Paint::Radial({44, 32}, 34, Rgb(0xFFFDE7), Rgb(0xFFE082)), Rgb(0xB08D2F), 1.6);
    c.Stroke(Path().MoveTo(44, 60).LineTo(44, 44).QuadTo({50, 38}, {56, 44}).LineTo(56, 60), 1.6, Rgb(0xF57F17));
    // Three rings of height 6 are stacked from y = 62 to 80, where the contact below begins.
    for (int i = 0; i < 3; ++i)
        Part(c, Path().RoundRect(38, 62 + i * 6, 24, 6, 2.5), Rgb(0x9E9E9E), 1.2);
    Part(c, Path().MoveTo(43, 80).QuadTo({50, 88}, {57, 80}).Close(), Rgb(0x616161), 1.2);
    c.Fill(Path().Ellipse(38, 32, 4, 7), Rgb(0xFFFFFF, 0.7));
}

void Flower(Canvas& c)
{
    // The stem goes first because petals, centre and pot cover its ends.
    Line(c, {{50, 62}, {50, 34}}, 3.2, Rgb(0x388E3C));
    Part(c, Path().MoveTo(50, 54).QuadTo({62, 42}, {70, 46}).QuadTo({62, 56}, {50, 54}).Close(), Rgb(0x66BB6A), 1.2);
    Part(c, Path().MoveTo(50, 50).QuadTo({38, 38}, {30, 42}).QuadTo({38, 52}, {50, 50}).Close(), Rgb(0x66BB6A), 1.2);
    // The petals sit 60 degrees apart at radius 9, so neighbours are 9 apart and overlap with
    // their radius of 7. They reach to within 2 of the middle, and the yellow disc then hides
    // where they meet.
    for (int i = 0; i < 6; ++i)
    {
        const double a = c_TwoPi * i / 6;
        Part(c, Path().Ellipse(50 + 9 * Cos(a), 26 + 9 * Sin(a), 7, 7), Rgb(0xEC407A), 1.2);
    }
    Part(c, Path().Circle(50, 26, 6), Rgb(0xFFD54F), 1.2);
    Part(c, Path().Polygon({{30, 62}, {70, 62}, {64, 94}, {36, 94}}),
         Paint::Linear({0, 62}, {0, 94}, Rgb(0xE07A4A), Rgb(0xB4532A)), Rgb(0x6D3319), 1.6);
    // The rim is wider than the pot and starts 2 above it, so it covers both the pot's upper edge
    // and the foot of the stem.
    Part(c, Path().RoundRect(27, 60, 46, 8, 2), Rgb(0xD9693A), 1.4);
}

void Harvest(Canvas& c)
{
    // Carrots, a tomato and a lettuce in a wicker basket.
    Part(c, Path().Polygon({{34, 36}, {30, 14}, {38, 34}}), Rgb(0x43A047), 1.0);
    Part(c, Path().MoveTo(30, 40).LineTo(40, 40).LineTo(36, 62).Close(), Rgb(0xFB8C00), 1.2);
    Part(c, Path().Polygon({{46, 32}, {48, 12}, {52, 32}}), Rgb(0x43A047), 1.0);
    Part(c, Path().MoveTo(44, 36).LineTo(54, 36).LineTo(49, 60).Close(), Rgb(0xFB8C00), 1.2);
    Part(c, Path().Circle(68, 44, 12), Paint::Radial({64, 40}, 14, Rgb(0xFF7043), Rgb(0xD32F2F)), Rgb(0x7F1D1D), 1.4);
    Part(c, Path().Star(68, 33, 5, 5, 2, -c_Pi / 2), Rgb(0x388E3C), 0.8);
    // The remainder lifts every second leaf by 4: the heights are 50, 46, 50, 46, which gives the
    // lettuce a ruffled top.
    for (int i = 0; i < 4; ++i)
        Part(c, Path().Circle(20 + i * 5, 50 - (i % 2) * 4, 8), Rgb(0x9CCC65), 1.1);
    const Path basket = Path().MoveTo(10, 52).LineTo(90, 52).LineTo(82, 92).QuadTo({50, 96}, {18, 92}).Close();
    // The basket is painted after the vegetables and hides what lies below y = 52, such as the
    // carrot tips at 62 and 60, so they seem to stand in it.
    Part(c, basket, Paint::Linear({0, 52}, {0, 94}, Rgb(0xD7A35C), Rgb(0xA8743A)), Rgb(0x5D3A16), 1.8);
    c.Save();
    // The wicker lines are drawn straight across from 8 to 92, and the clip trims them to the
    // basket's slanting sides.
    c.Clip(basket);
    for (double y = 58; y < 96; y += 8)
        Line(c, {{8, y}, {92, y}}, 1.2, Rgb(0x8A5A2A), 0.7);
    for (double x = 16; x < 90; x += 10)
        Line(c, {{x, 52}, {x + 2, 96}}, 1.2, Rgb(0x8A5A2A), 0.5);
    c.Restore();
    // The rim comes after the Restore because it is wider than the basket and would be cut by the
    // clip. It covers the upper edge, where the vegetables go in.
    Part(c, Path().RoundRect(6, 48, 88, 8, 4), Rgb(0xC48A4A), 1.5);
}

void Recycling(Canvas& c)
{
    // Three chasing arrows around a triangle.
    const Color g = Rgb(0x2E7D32);
    for (int i = 0; i < 3; ++i)
    {
        // Each arrow starts from the caller's transform, so the turns are 0, 120 and 240 degrees
        // about (50, 54). Without the Restore they would add up, and the third arrow would land on
        // the first at 360.
        c.Save();
        c.Translate(50, 54);
        c.Rotate(c_TwoPi * i / 3);
        c.Translate(-50, -54);
        const Path arm = Path()
                             .MoveTo(36, 36)
                             .LineTo(50, 14)
                             .LineTo(60, 30)
                             .LineTo(66, 26)
                             .LineTo(63, 44)
                             .LineTo(46, 42)
                             .LineTo(52, 38)
                             .LineTo(50, 34)
                             .LineTo(42, 47)
                             .Close();
        Part(c, arm, Paint::Linear({40, 14}, {60, 46}, Rgb(0x66BB6A), g), Ink(g), 1.6);
        c.Restore();
    }
}

void Poo(Canvas& c)
{
    // A little dispenser post of bags, and a tied bag full.
    Part(c, Path().RoundRect(16, 20, 8, 74, 3), Rgb(0x4CAF50), 1.4);
    Part(c, Path().RoundRect(8, 14, 26, 22, 4), Rgb(0x66BB6A), 1.4);
    Part(c,
         Path().MoveTo(18, 22).QuadTo({21, 18}, {24, 22}).QuadTo({27, 28}, {21, 30}).QuadTo({15, 28}, {18, 22}).Close(),
         Rgb(0x8D6E63), 0.9);
    const Path bag = Path()
                         .MoveTo(56, 56)
                         .QuadTo({44, 62}, {46, 80})
                         .QuadTo({48, 94}, {64, 94})
                         .QuadTo({80, 94}, {82, 80})
                         .QuadTo({84, 62}, {72, 56})
                         .Close();
    Part(c, bag, Paint::Linear({0, 56}, {0, 94}, Rgb(0xA5D6A7), Rgb(0x66BB6A)), Rgb(0x2E7D32), 1.6);
    // The knot is painted over the mouth of the bag and shares its width there, from 58 to 70 at y
    // = 56, inside the bag's 56 to 72.
    Part(c,
         Path()
             .MoveTo(58, 56)
             .LineTo(54, 44)
             .QuadTo({60, 48}, {64, 50})
             .QuadTo({68, 48}, {74, 44})
             .LineTo(70, 56)
             .Close(),
         Rgb(0x81C784), 1.3);
    c.Fill(Path().Ellipse(56, 74, 3, 8), Rgb(0xFFFFFF, 0.45));
    // The dog, satisfied.
    Part(c, Path().Ellipse(40, 80, 12, 8), Rgb(0xD7A35C), 1.3);
    Part(c, Path().Circle(30, 70, 7), Rgb(0xD7A35C), 1.3);
    Part(c, Path().Ellipse(25, 66, 3, 6), Rgb(0x8D6E63), 1.0);
    c.Fill(Path().Circle(28, 69, 1.3), Rgb(0x212121));
    c.Fill(Path().Circle(24, 72, 1.6), Rgb(0x212121));
    // The legs end at y = 94, the same ground line as the post and the bag. They are painted over
    // the body, whose lower edge is at 88.
    for (const double x : {32.0, 46.0})
        Part(c, Path().RoundRect(x, 84, 4, 10, 2), Rgb(0xD7A35C), 1.0);
}

void Citizenship(Canvas& c)
{
    // The two halves mirror each other about x = 50, so each control point on one side has a
    // partner at 100 - x; moving only one makes the heart lopsided.
    const Path heart = Path()
                           .MoveTo(50, 70)
                           .CubicTo({20, 50}, {22, 18}, {40, 20})
                           .QuadTo({48, 21}, {50, 30})
                           .QuadTo({52, 21}, {60, 20})
                           .CubicTo({78, 18}, {80, 50}, {50, 70})
                           .Close();
    Part(c, heart, Paint::Radial({42, 32}, 40, Rgb(0xFF6F6F), Rgb(0xC62828)), Rgb(0x7F1D1D), 1.8);
    c.Fill(Path().Ellipse(39, 32, 4, 6), Rgb(0xFFFFFF, 0.55));
    // Two open hands below, cupped around it.
    for (const double s : {-1.0, 1.0})
    {
        // The factor s mirrors the hand about x = 50: the outer control point is at 20 for -1 and
        // at 80 for 1. The sign also picks the skin tone, so the two hands belong to different
        // people.
        const Path hand = Path()
                              .MoveTo(50, 92)
                              .QuadTo({50 + s * 30, 92}, {50 + s * 40, 64})
                              .QuadTo({50 + s * 44, 56}, {50 + s * 38, 58})
                              .QuadTo({50 + s * 30, 74}, {50 + s * 4, 76})
                              .Close();
        Part(c, hand, s < 0 ? Rgb(0xF3C9A3) : Rgb(0xA26A44), 1.5);
    }
}

void Fire(Canvas& c)
{
    // A barbecue with its flames out, and the extinguisher that did it.
    Part(c, Path().MoveTo(10, 50).LineTo(54, 50).QuadTo({54, 72}, {32, 72}).QuadTo({10, 72}, {10, 50}).Close(),
         Rgb(0x424242), 1.6);
    Line(c, {{20, 70}, {14, 94}}, 2.4, Rgb(0x616161));
    Line(c, {{44, 70}, {50, 94}}, 2.4, Rgb(0x616161));
    Line(c, {{8, 50}, {56, 50}}, 2.4, Rgb(0x9E9E9E));
    // Three wisps of smoke at x = 20, 32 and 44 start at y = 44, just above the grill at 50. The
    // control points swing left and then right, which gives the curl.
    for (int i = 0; i < 3; ++i)
    {
        const double x = 20.0 + i * 12;
        c.Stroke(Path().MoveTo(x, 44).QuadTo({x - 4, 36}, {x + 2, 30}).QuadTo({x + 8, 24}, {x + 2, 16}), 3.2,
                 Rgb(0xB0BEC5), 0.7);
    }
    // The gradient runs sideways across exactly the body's width, 66 to 86, which makes the flat
    // shape look like a cylinder.
    Part(c, Path().RoundRect(66, 34, 20, 58, 8), Paint::Linear({66, 0}, {86, 0}, Rgb(0xEF5350), Rgb(0xC62828)),
         Rgb(0x7F1D1D), 1.6);
    Part(c, Path().RoundRect(70, 26, 12, 10, 2), Rgb(0x424242), 1.3);
    Part(c, Path().MoveTo(72, 28).LineTo(62, 22).LineTo(58, 24).LineTo(68, 32).Close(), Rgb(0x212121), 1.2);
    c.Stroke(Path().MoveTo(82, 30).QuadTo({96, 40}, {88, 56}), 2.4, Rgb(0x212121));
    Part(c, Path().RoundRect(69, 52, 14, 16, 2), Rgb(0xFFFFFF), 1.0);
    c.Fill(Path().Star(76, 60, 5, 5, 2.3, -c_Pi / 2), Rgb(0xC62828));
}

} // namespace

// The street bin is drawn in a branch of its own that returns early, so the open flag has no
// effect on it. The three sorting bins share one body and differ in colour and sign.
void DrawBin(Canvas& c, BinKind kind, bool open)
{
    uint32_t body = 0x388E3C;
    switch (kind)
    {
    case BinKind::Green:
        body = 0x388E3C;
        break;
    case BinKind::Yellow:
        body = 0xFBC02D;
        break;
    case BinKind::Gray:
        body = 0x757575;
        break;
    case BinKind::Street:
        body = 0x607D8B;
        break;
    }
    const Color b = Rgb(body);
    if (kind == BinKind::Street)
    {
        Part(c, Path().RoundRect(44, 50, 12, 44, 3), Rgb(0x455A64), 1.4);
        const Path can = Path().MoveTo(24, 22).LineTo(76, 22).LineTo(70, 74).QuadTo({50, 78}, {30, 74}).Close();
        Part(c, can, Paint::Linear({24, 0}, {76, 0}, Shade(b, 0.25), Shade(b, -0.15)), Ink(b), 1.8);
        // The grooves lean towards the middle as the can narrows: one starting at x = 36 ends at
        // 37.4, the middle one stays at 50.
        for (const double x : {36.0, 50.0, 64.0})
            Line(c, {{x, 28}, {x - (x - 50) * 0.1, 70}}, 2, Shade(b, -0.25), 0.6);
        Part(c, Path().RoundRect(20, 16, 60, 8, 4), Shade(b, -0.1), 1.6);
        return;
    }
    const Path bodyPath = Path().MoveTo(20, 30).LineTo(80, 30).LineTo(74, 88).LineTo(26, 88).Close();
    Part(c, bodyPath, Paint::Linear({20, 0}, {80, 0}, Shade(b, 0.22), Shade(b, -0.18)), Ink(b), 1.8);
    c.Save();
    // The grooves are 60 high and would stick out 2 below the body, which ends at 88; the clip
    // cuts them off. It has to be lifted before the wheels and the lid, which reach beyond the
    // body.
    c.Clip(bodyPath);
    for (const double x : {36.0, 64.0})
        c.Fill(Path().Rect(x - 2, 30, 4, 60), Shade(b, -0.12));
    c.Restore();
    // The sign of what goes in: a bottle for glass, a bottle and a can for packaging, a bag for the rest.
    Part(c, Path().Circle(50, 56, 13), Rgb(0xFFFFFF, 0.92), Ink(b), 1.2);
    c.Save();
    // Waste items are drawn around the origin, so the origin moves to the centre of the white
    // disc. At 0.62 a bottle 27 high becomes about 17 and fits the disc's diameter of 26.
    c.Translate(50, 56);
    c.Scale(0.62);
    switch (kind)
    {
    case BinKind::Green:
        DrawWaste(c, Waste::GlassBottle);
        break;
    case BinKind::Yellow:
        // The transforms add up. The bottle goes 6 to the left, the can ends up at -6 + 13 = 7 to
        // the right and 3 lower, and its scale is 0.62 * 0.8, about 0.5.
        c.Translate(-6, 0);
        DrawWaste(c, Waste::PlasticBottle);
        c.Translate(13, 3);
        c.Scale(0.8);
        DrawWaste(c, Waste::Can);
        break;
    // Only the grey bin gets here among the named kinds, since the street bin has already
    // returned.
    default:
        DrawWaste(c, Waste::Bag);
        break;
    }
    c.Restore();
    Wheel(c, 30, 88, 6);
    Wheel(c, 70, 88, 6);
    // Either lid is painted after the body to cover its upper edge at y = 30. Open, the lid stands
    // up at the left and a dark strip shows the opening; closed, it lies across the top with its
    // handle.
    if (open)
    {
        Part(c, Path().MoveTo(16, 28).LineTo(22, 4).LineTo(28, 4).LineTo(24, 28).Close(), Shade(b, -0.05), 1.6);
        c.Fill(Path().RoundRect(20, 26, 60, 6, 2), Shade(b, -0.4));
    }
    else
    {
        Part(c, Path().RoundRect(15, 22, 70, 10, 3), Shade(b, -0.05), 1.6);
        Part(c, Path().RoundRect(42, 18, 16, 5, 2), Shade(b, -0.25), 1.2);
    }
}

// The items stay within about 16 units of the origin, and no transform is set here, so position
// and size are the caller's. There is no default case: a value outside the list draws nothing.
void DrawWaste(Canvas& c, Waste w)
{
    switch (w)
    {
    case Waste::GlassBottle:
        Part(c,
             Path()
                 .MoveTo(-2.5, -12)
                 .LineTo(2.5, -12)
                 .LineTo(2.5, -6)
                 .QuadTo({6, -3}, {6, 2})
                 .LineTo(6, 11)
                 .QuadTo({6, 13}, {4, 13})
                 .LineTo(-4, 13)
                 .QuadTo({-6, 13}, {-6, 11})
                 .LineTo(-6, 2)
                 .QuadTo({-6, -3}, {-2.5, -6})
                 .Close(),
             Rgb(0x43A047, 0.9), Rgb(0x1B5E20), 1.0);
        c.Fill(Path().RoundRect(-3, -14, 6, 3, 1), Rgb(0xA1887F));
        c.Fill(Path().RoundRect(-4.5, 2, 2, 8, 1), Rgb(0xFFFFFF, 0.5));
        break;
    case Waste::Jar:
        Part(c, Path().RoundRect(-7, -7, 14, 18, 3), Rgb(0xB2EBF2, 0.85), Rgb(0x00838F), 1.0);
        Part(c, Path().RoundRect(-6, -11, 12, 5, 1.5), Rgb(0xE53935), 0.9);
        c.Fill(Path().RoundRect(-5, -3, 10, 8, 1), Rgb(0xFFCC80));
        break;
    case Waste::PlasticBottle:
        Part(c,
             Path()
                 .MoveTo(-2.5, -12)
                 .LineTo(2.5, -12)
                 .LineTo(2.5, -8)
                 .QuadTo({5.5, -6}, {5.5, -1})
                 .LineTo(5.5, 11)
                 .QuadTo({5.5, 13}, {3.5, 13})
                 .LineTo(-3.5, 13)
                 .QuadTo({-5.5, 13}, {-5.5, 11})
                 .LineTo(-5.5, -1)
                 .QuadTo({-5.5, -6}, {-2.5, -8})
                 .Close(),
             Rgb(0x81D4FA, 0.9), Rgb(0x0277BD), 1.0);
        c.Fill(Path().RoundRect(-3, -14, 6, 3, 1), Rgb(0x1565C0));
        // The label stops 0.1 short of the bottle's sides at 5.5, so it does not show beyond the
        // outline. The bands of the can below keep the same margin.
        c.Fill(Path().Rect(-5.4, 1, 10.8, 5), Rgb(0xFFFFFF, 0.8));
        break;
    case Waste::Can:
        Part(c, Path().RoundRect(-5.5, -9, 11, 19, 2), Paint::Linear({-5.5, 0}, {5.5, 0}, Rgb(0xEF9A9A), Rgb(0xC62828)),
             Rgb(0x7F1D1D), 1.0);
        c.Fill(Path().Rect(-5.4, -5, 10.8, 2.2), Rgb(0xECEFF1));
        c.Fill(Path().Rect(-5.4, 5, 10.8, 2.2), Rgb(0xECEFF1));
        break;
    case Waste::Carton:
        Part(c, Path().Polygon({{-7, -6}, {0, -12}, {7, -6}, {7, 12}, {-7, 12}}), Rgb(0xFFF8E1), Rgb(0x8D6E63), 1.0);
        c.Fill(Path().Rect(-6.4, 0, 12.8, 6), Rgb(0x42A5F5));
        break;
    case Waste::Newspaper:
        Part(c, Path().Polygon({{-10, -8}, {9, -10}, {10, 9}, {-9, 11}}), Rgb(0xF5F5F5), Rgb(0x757575), 1.0);
        // The right end of each line is 1 higher than the left, in keeping with the tilt of the
        // sheet, whose top edge rises from -8 to -10.
        for (int i = 0; i < 4; ++i)
            Line(c, {{-7, -4.0 + i * 4}, {7, -5.0 + i * 4}}, 1.2, Rgb(0x9E9E9E));
        break;
    case Waste::AppleCore:
        // The sides are bitten in by the curves: with ends at -6 and the control point at -1, the
        // left side comes in to -3.5. The red caps added next are wider than the core and cover
        // its flat ends.
        Part(c,
             Path()
                 .MoveTo(-6, -9)
                 .QuadTo({-1, -4}, {-6, 1})
                 .QuadTo({-1, 6}, {-6, 11})
                 .LineTo(6, 11)
                 .QuadTo({1, 6}, {6, 1})
                 .QuadTo({1, -4}, {6, -9})
                 .Close(),
             Rgb(0xFFF3C4), Rgb(0x8D6E63), 1.0);
        c.Fill(Path().Ellipse(0, -10, 7, 2.5), Rgb(0xE53935));
        c.Fill(Path().Ellipse(0, 11, 7, 2.5), Rgb(0xE53935));
        Line(c, {{0, -12}, {1, -16}}, 1.2, Rgb(0x5D4037));
        break;
    case Waste::FishBone:
        Line(c, {{-10, 0}, {8, 0}}, 1.6, Rgb(0x9E9E9E));
        // Each rib's lower end lies 2 to the right of its upper end, so the ribs slant towards the
        // tail; the last runs from x = 6 to 8, where the tail begins.
        for (int i = 0; i < 4; ++i)
            Line(c, {{-6.0 + i * 4, -5}, {-4.0 + i * 4, 5}}, 1.3, Rgb(0x9E9E9E));
        Part(c, Path().Polygon({{8, 0}, {13, -5}, {13, 5}}), Rgb(0xBDBDBD), 0.8);
        Part(c, Path().Circle(-11, 0, 3), Rgb(0xBDBDBD), 0.8);
        break;
    case Waste::Bag:
        Part(c,
             Path()
                 .MoveTo(-3, -8)
                 .QuadTo({-10, -4}, {-9, 6})
                 .QuadTo({-8, 13}, {0, 13})
                 .QuadTo({8, 13}, {9, 6})
                 .QuadTo({10, -4}, {3, -8})
                 .Close(),
             Rgb(0x546E7A), Rgb(0x263238), 1.0);
        // The tied top meets the bag at the same neck, from -3 to 3 at y = -8, so no gap shows
        // between them.
        Part(c, Path().Polygon({{-3, -8}, {-5, -14}, {0, -11}, {5, -14}, {3, -8}}), Rgb(0x607D8B), 0.9);
        break;
    }
}

// The case numbers are positions in GestureKinds, so 12 draws Poo because that name has index 12.
// Numbers 10 and 15 to 17 are bins and go through DrawBin with the lid closed.
void DrawGesture(Canvas& c, int kind)
{
    switch (kind)
    {
    case 0:
        Bike(c);
        break;
    case 1:
        Car(c);
        break;
    case 2:
        Bus(c);
        break;
    case 3:
        Subway(c);
        break;
    case 4:
        ElectricCar(c);
        break;
    case 5:
        Water(c);
        break;
    case 6:
        Solar(c);
        break;
    case 7:
        Bulb(c);
        break;
    case 8:
        Flower(c);
        break;
    case 9:
        Harvest(c);
        break;
    case 10:
        DrawBin(c, BinKind::Street, false);
        break;
    case 11:
        Recycling(c);
        break;
    case 12:
        Poo(c);
        break;
    case 13:
        Citizenship(c);
        break;
    case 14:
        Fire(c);
        break;
    case 15:
        DrawBin(c, BinKind::Green, false);
        break;
    case 16:
        DrawBin(c, BinKind::Yellow, false);
        break;
    case 17:
        DrawBin(c, BinKind::Gray, false);
        break;
    // An unknown number leaves the canvas as it was, in line with the empty description it gets.
    default:
        break;
    }
}

} // namespace QuorvaneArt
