/*
 * Lists the pictures of the art set and knows how to draw the characters, gestures and group
 * rewards among them. AddArtFiles appends one entry per picture, with its path, its manifest text
 * and a callback; nothing is drawn while these entries are added, as the canvas is made and
 * encoded to PNG inside the callback. The drawing code works in small fixed boxes, and each sprite
 * function sets up the translation and scale from that box to pixels first. The manifest
 * introduction at the end repeats sizes and offsets used by the sprite functions, so they have to
 * change together.
 */
#include "tools/quorvane-art/ArtSet.h"

#include "tools/quorvane-art/Draw.h"
#include "tools/quorvane-art/Figures.h"
#include "tools/quorvane-art/Interface.h"
#include "tools/quorvane-art/Maps.h"
#include "tools/quorvane-art/Math.h"
#include "tools/quorvane-art/Png.h"
#include "tools/quorvane-art/Props.h"
#include "tools/quorvane-art/Strips.h"

namespace QuorvaneArt
{

namespace
{

constexpr int c_SpriteSize = 192;

std::string CharacterSprite(const NamedFigure& f)
{
    Canvas c(c_SpriteSize, c_SpriteSize);
    // The 100 x 120 figure box, feet 8 px above the bottom, centred.
    const double s = 1.45;
    // In the figure box the feet are at y = 114 and the middle is x = 50. With s = 1.45 the offset
    // is (23.5, 18.7), so x = 50 lands on 23.5 + 72.5 = 96, the centre, and y = 114 on 18.7 +
    // 165.3 = 184, which is 8 px above the bottom.
    c.Translate(c_SpriteSize / 2.0 - 50 * s, c_SpriteSize - 8 - 114 * s);
    c.Scale(s);
    DrawFigure(c, f.figure, f.pose);
    return EncodePng(c, false);
}

std::string GestureSprite(int kind)
{
    Canvas c(c_SpriteSize, c_SpriteSize);
    // A 6 px margin on each side leaves 180 px for the 100-unit gesture box, a scale of 1.8: unit
    // 0 lands on pixel 6 and unit 100 on pixel 186.
    c.Translate(6, 6);
    c.Scale((c_SpriteSize - 12) / 100.0);
    // The shadow goes first so that the gesture covers it.
    c.Shadow(Path().Ellipse(50, 95, 36, 4), 0, 0, 4, Rgb(0x000000, 0.25));
    DrawGesture(c, kind);
    return EncodePng(c, false);
}

std::string GestureIcon(int kind)
{
    const int size = 128;
    Canvas c(size, size);
    c.Scale(size / 100.0);
    const Color col = GestureColor(kind);
    c.Shadow(Path().Circle(50, 50, 45), 0, 2, 4, Rgb(0x000000, 0.3));
    // The coloured disc has radius 46 and the pale one over it 40, which leaves a ring 6 units
    // wide in the colour of the gesture kind.
    c.Fill(Path().Circle(50, 50, 46), col);
    c.Fill(Path().Circle(50, 50, 40), Paint::Radial({44, 40}, 50, Rgb(0xFFFFFF), Rgb(0xE9EEF2)));
    // The three calls shrink the drawing to 0.66 about the point (50, 52), which stays in place.
    // The 0 to 100 box then covers 17 to 83 across and about 17.7 to 83.7 down, inside the ring's
    // square.
    c.Translate(50, 52);
    c.Scale(0.66);
    c.Translate(-50, -52);
    DrawGesture(c, kind);
    return EncodePng(c, false);
}

// Group rewards: what a completed group of characters reveals in the map.
void Reward(Canvas& c, int kind)
{
    // Each case draws in a 100 x 100 box, from back to front. The case numbers are the indexes of
    // c_Rewards, so a new picture needs a case here, a name there and a higher count in
    // AddArtFiles.
    switch (kind)
    {
    case 0: // treasure chest
    {
        GroundShadow(c, 50, 92, 40, 5);
        Part(c, Path().RoundRect(14, 46, 72, 44, 5), Paint::Linear({0, 46}, {0, 90}, Rgb(0xB5763A), Rgb(0x7A4A1E)),
             Rgb(0x3E2410), 2);
        Part(c, Path().MoveTo(14, 50).LineTo(14, 38).CubicTo({14, 16}, {86, 16}, {86, 38}).LineTo(86, 50).Close(),
             Paint::Linear({0, 20}, {0, 50}, Rgb(0xC98A4B), Rgb(0x8C5626)), Rgb(0x3E2410), 2);
        // The straps run from y = 22 to 90, over both the lid and the box, so they are filled
        // after those two.
        for (const double x : {26.0, 74.0})
            c.Fill(Path().Rect(x - 4, 22, 8, 68), Rgb(0xFFC83D));
        Part(c, Path().RoundRect(42, 44, 16, 18, 3), Rgb(0xFFC83D), Rgb(0x8A5A00), 1.5);
        c.Fill(Path().Circle(50, 52, 2.5), Rgb(0x3E2410));
        for (const Vec2 p : {Vec2{30, 18}, Vec2{64, 12}, Vec2{80, 26}})
            c.Fill(Sparkle(p.x, p.y, 8, 0.2), Rgb(0xFFF59D));
        break;
    }
    case 1: // gift box
        GroundShadow(c, 50, 92, 36, 5);
        Part(c, Path().RoundRect(18, 44, 64, 46, 4), Paint::Linear({0, 44}, {0, 90}, Rgb(0xEC407A), Rgb(0xAD1457)),
             Rgb(0x5C0A2E), 2);
        Part(c, Path().RoundRect(14, 34, 72, 14, 4), Rgb(0xF06292), Rgb(0x5C0A2E), 2);
        c.Fill(Path().Rect(45, 34, 10, 56), Rgb(0xFFD54F));
        // The factor s mirrors the shape about x = 50, so one outline gives both loops of the bow.
        for (const double s : {-1.0, 1.0})
            Part(c, Path().MoveTo(50, 34).CubicTo({50 + s * 10, 10}, {50 + s * 30, 18}, {50 + s * 8, 34}).Close(),
                 Rgb(0xFFD54F), Rgb(0x8A5A00), 1.5);
        break;
    case 2: // trophy
        GroundShadow(c, 50, 92, 26, 4);
        Part(c, Path().RoundRect(32, 80, 36, 10, 2), Rgb(0x6D4C41), 1.6);
        Part(c, Path().RoundRect(44, 60, 12, 22, 2), Rgb(0xF9A825), 1.4);
        // The handles come before the cup, which covers their upper ends: these start at x = 28
        // and 72, inside the rim that spans 26 to 74.
        for (const double s : {-1.0, 1.0})
            c.Stroke(Path().MoveTo(50 + s * 22, 24).QuadTo({50 + s * 38, 26}, {50 + s * 22, 48}), 5, Rgb(0xC68A00));
        Part(c, Path().MoveTo(26, 16).LineTo(74, 16).QuadTo({74, 60}, {50, 62}).QuadTo({26, 60}, {26, 16}).Close(),
             Paint::Linear({26, 0}, {74, 0}, Rgb(0xFFE082), Rgb(0xF9A825)), Rgb(0x8A5A00), 2);
        c.Fill(Path().Star(50, 36, 5, 10, 4.5, -c_Pi / 2), Rgb(0xFFFFFF, 0.8));
        break;
    case 3: // balloons
    {
        const uint32_t cols[] = {0xE53935, 0x1E88E5, 0xFDD835};
        const Vec2 at[] = {{34, 30}, {62, 24}, {50, 46}};
        // The strings are drawn in a loop of their own, before the balloons, so none crosses a
        // balloon. Each leaves the lowest point of its ellipse (y + 16) and they meet at (50, 92).
        for (int i = 0; i < 3; ++i)
            c.Stroke(Path().MoveTo(at[i].x, at[i].y + 16).QuadTo({at[i].x + 4, 70}, {50, 92}), 1.2, Rgb(0x616161));
        for (int i = 0; i < 3; ++i)
        {
            Part(c, Path().Ellipse(at[i].x, at[i].y, 13, 16),
                 Paint::Radial({at[i].x - 4, at[i].y - 6}, 20, Shade(Rgb(cols[i]), 0.4), Rgb(cols[i])),
                 Ink(Rgb(cols[i])), 1.5);
            c.Fill(Path().Ellipse(at[i].x - 5, at[i].y - 6, 3, 5), Rgb(0xFFFFFF, 0.5));
        }
        break;
    }
    case 4: // cake
        GroundShadow(c, 50, 92, 38, 5);
        Part(c, Path().Ellipse(50, 86, 40, 7), Rgb(0xECEFF1), 1.5);
        Part(c, Path().RoundRect(16, 56, 68, 30, 6), Rgb(0xF8BBD0), Rgb(0x8E4460), 2);
        Part(c, Path().RoundRect(24, 34, 52, 24, 6), Rgb(0xFFF3E0), Rgb(0x8D6E63), 2);
        c.Stroke(Path().MoveTo(16, 64).QuadTo({30, 72}, {40, 62}).QuadTo({52, 72}, {62, 62}).QuadTo({74, 72}, {84, 64}),
                 4, Rgb(0xFFFFFF));
        // A candle spans y = 20 to 35 and so dips one unit into the upper layer, which begins at
        // 34. Its flame reaches down to 20.5 and touches the candle.
        for (const double x : {38.0, 50.0, 62.0})
        {
            Part(c, Path().RoundRect(x - 2, 20, 4, 15, 1.5), Rgb(0x64B5F6), 1.0);
            c.Fill(Path().Ellipse(x, 16, 2.6, 4.5), Rgb(0xFFB300));
        }
        break;
    default: // a medal on its ribbon
        // The two strips cross and end at y = 48. The disc, drawn next, starts at y = 40 and hides
        // their ends.
        Part(c, Path().Polygon({{34, 8}, {46, 8}, {56, 48}, {44, 48}}), Rgb(0x1E88E5), 1.5);
        Part(c, Path().Polygon({{66, 8}, {54, 8}, {44, 48}, {56, 48}}), Rgb(0xE53935), 1.5);
        Part(c, Path().Circle(50, 64, 24), Paint::Radial({44, 58}, 30, Rgb(0xFFE082), Rgb(0xF9A825)), Rgb(0x8A5A00), 2);
        c.Fill(Path().Star(50, 65, 5, 13, 6, -c_Pi / 2), Rgb(0xFFFFFF, 0.75));
        break;
    }
}

// Indexed by the kind that Reward takes, and used as the file name, so the order must follow the
// cases of that switch.
const char* c_Rewards[] = {"Chest", "Gift", "Trophy", "Balloons", "Cake", "Medal"};

} // namespace

// Entries are appended, so what the vector already holds stays, and the order of the calls is the
// order of the list.
void AddArtFiles(std::vector<OutputFile>& files)
{
    AddMapFiles(files);
    AddStripFiles(files);
    for (const NamedFigure& f : Cast())
    {
        // The callback captures its own copy of the figure, so it can run long after this loop has
        // moved on.
        const NamedFigure copy = f;
        files.push_back({"Art/Characters/" + f.name + ".png", "192 x 192 character: " + f.description, 0.4,
                         [copy]() { return CharacterSprite(copy); }});
    }
    // Each kind gives two files, for instance Art/Gestures/Bike.png and Art/GestureIcons/Bike.png.
    // The same number indexes the name, the description and the drawing, so kinds 0 to 17 must
    // agree in all of them.
    for (int k = 0; k < 18; ++k)
    {
        const std::string name = GestureKinds()[static_cast<size_t>(k)];
        files.push_back({"Art/Gestures/" + name + ".png", "192 x 192 gesture in a map: " + GestureDescription(k), 0.4,
                         [k]() { return GestureSprite(k); }});
        files.push_back({"Art/GestureIcons/" + name + ".png",
                         "128 x 128 bar icon of the gesture kind (a sprite selector lists them in kind order, Bike 0 "
                         "to GrayBin 17)",
                         0.3, [k]() { return GestureIcon(k); }});
    }
    // The count must equal the length of c_Rewards; a larger one would read past the array.
    for (int k = 0; k < 6; ++k)
    {
        files.push_back({std::string("Art/Rewards/") + c_Rewards[k] + ".png", "192 x 192 group reward", 0.3,
                         [k]()
                         {
                             Canvas c(c_SpriteSize, c_SpriteSize);
                             c.Translate(6, 6);
                             c.Scale((c_SpriteSize - 12) / 100.0);
                             Reward(c, k);
                             return EncodePng(c, false);
                         }});
    }
    AddAmbientFiles(files);
    AddInterfaceFiles(files);
    AddEffectFiles(files);
}

// The sprite size of 192 and the 8 px under the feet quoted here are set by c_SpriteSize and
// CharacterSprite.
std::string ArtManifestIntro()
{
    return "Pictures made by tools/quorvane-art from a fixed seed (run it to remake them; a test checks that the "
           "committed files are exactly what it makes). Every file is a PNG, loaded by its path without the "
           "extension (\"Art/Characters/Man_00\"). Sprites have a transparent background; maps, strip pages and the "
           "menu background are opaque. Pictures hold no text: the interface writes its localized labels over them.\n"
           "\n"
           "- Maps are 2400 x 1600, one per `EMap` member, named after it; MapMenu is the city overview where the "
           "eleven places can carry their icons (Art/MapIcons). The places' positions on the overview are listed "
           "under Art/Maps.\n"
           "- Characters stand on the bottom centre of their 192 x 192 sprite (feet 8 px above the bottom): a pivot "
           "at (0.5, 0.05) keeps them on the ground. Man_NN and Woman_NN match the voices Man_N and Woman_N of "
           "Sound/Objectives when a scene wants a fixed voice.\n"
           "- Panels are nine-slice pictures: stretch their middle, keep their corners.\n";
}

} // namespace QuorvaneArt
