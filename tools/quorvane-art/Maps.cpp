/*
 * Queues the map pictures, their badge icons and the ambient sprites as OutputFile entries. Adding
 * an entry draws nothing: its make function creates a canvas, draws on it and returns PNG bytes
 * when it is called. Each make function owns copies of the values it needs and shares no canvas or
 * generator with another, so the entries can be made in any order. The list of map names drives
 * both pictures and icons, while MapMenu gets its own description and its own icon entry.
 */
#include "tools/quorvane-art/Maps.h"

#include "tools/quorvane-art/Draw.h"
#include "tools/quorvane-art/MapScenes.h"
#include "tools/quorvane-art/Png.h"
#include "tools/quorvane-art/Scenery.h"

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace QuorvaneArt
{

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new name also needs a scene in DrawMap, a line in MapDescription and a branch in
// Pictogram. Without them its make function throws, its description is empty and its badge stays
// bare.
const std::vector<std::string>& MapNames()
{
    static const std::vector<std::string> names = {"MapMenu",      "Basilique", "Calanques", "BrellacStreet",
                                                   "PanierStreet", "VieuxPort", "Airport",   "IfCastle",
                                                   "Studio",       "Mucem",     "Submarine", "VallonDesAuffes"};
    return names;
}

namespace
{

// The MapMenu text is assembled from OverviewPlaces, so the manifest follows that table when a
// place moves. The other names are looked up in a fixed table.
std::string MapDescription(const std::string& name)
{
    if (name == "MapMenu")
    {
        std::string s = "2400 x 1600 city overview; the places of the maps (pixels from the top left): ";
        // The separator goes before an entry rather than after it, so the list has no trailing
        // comma.
        bool first = true;
        for (const Place& p : OverviewPlaces())
        {
            // snprintf cuts an entry at 95 characters; a name such as VallonDesAuffes with its
            // separator and two four-digit coordinates takes about 30. The casts drop the
            // fraction, so 812.7 prints as 812.
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s%s (%d, %d)", first ? "" : ", ", p.map.c_str(), static_cast<int>(p.x),
                          static_cast<int>(p.y));
            s += buf;
            first = false;
        }
        return s;
    }
    static const std::pair<const char*, const char*> what[] = {
        {"Basilique", "the hill church over the roofs of the city, golden afternoon"},
        {"Calanques", "white limestone cliffs, pines and a turquoise cove"},
        {"BrellacStreet", "a shopping street with a tramway at dusk, lit windows"},
        {"PanierStreet", "a stepped alley of the old quarter, washing lines and flowers"},
        {"VieuxPort", "the old harbour: quays, pontoons and rows of boats"},
        {"Airport", "terminal, control tower, runway and planes"},
        {"IfCastle", "the fortress island in a deep blue sea"},
        {"Studio", "a film studio: painted backdrop, curtains, spotlights, camera"},
        {"Mucem", "a modern museum by the sea, its footbridge and the old fort at sunset"},
        {"Submarine", "under the sea: a yellow submarine, fish, seaweed and coral"},
        {"VallonDesAuffes", "a small fishing harbour under an arched bridge at nightfall"},
    };
    for (const auto& [n, w] : what)
        if (name == n) return std::string("2400 x 1600 map: ") + w;
    // An unlisted name yields an empty description and no error; a missing scene shows up later,
    // when the picture is made.
    return "";
}

// The place's pictogram in a 100 x 100 box, clipped to the badge.
void Pictogram(Canvas& c, const std::string& map)
{
    // The branches below draw in the box's own units and leave position and size to MapIcon. A
    // name without a branch draws nothing.
    const Color white = Rgb(0xFFFFFF);
    if (map == "MapMenu")
    {
        // The start angles differ by c_Pi / 4, which sets the smaller, fainter star 45 degrees off
        // the first, between its points.
        c.Fill(Path().Star(50, 50, 4, 36, 9, -c_Pi / 2), white);
        c.Fill(Path().Star(50, 50, 4, 22, 6, -c_Pi / 4), Rgb(0xFFFFFF, 0.7));
    }
    else if (map == "Basilique")
    {
        c.Fill(Path().MoveTo(0, 100).QuadTo({50, 60}, {100, 100}).Close(), Rgb(0xFFFFFF, 0.35));
        c.Fill(Path().Rect(28, 50, 30, 26).Rect(58, 30, 14, 46), white);
        // A cubic with both control points at one height reaches three quarters of the way to
        // them, so the dome's top lies at 50 - 0.75 * 16 = 38, not at 34.
        c.Fill(Path().MoveTo(28, 50).CubicTo({28, 34}, {58, 34}, {58, 50}).Close(), white);
        c.Fill(Path().Rect(62, 18, 6, 12), Rgb(0xFFE082));
        c.Fill(Path().Circle(65, 15, 3.5), Rgb(0xFFE082));
    }
    else if (map == "Calanques")
    {
        c.Fill(
            Path().Polygon({{0, 82}, {10, 30}, {34, 40}, {42, 82}}).Polygon({{58, 82}, {66, 36}, {88, 26}, {100, 82}}),
            white);
        c.Fill(Path().Rect(0, 80, 100, 20), Rgb(0xFFFFFF, 0.45));
        c.Fill(Path().Ellipse(22, 24, 14, 6).Ellipse(78, 20, 14, 6), Rgb(0xC8E6C9));
    }
    else if (map == "BrellacStreet" || map == "PanierStreet")
    {
        // Both streets share these house fronts, mirrored about x = 50 by taking 100 - x: 8
        // becomes 92 and 40 becomes 60.
        c.Fill(Path().Polygon({{8, 12}, {40, 38}, {40, 70}, {8, 94}}).Polygon({{92, 12}, {60, 38}, {60, 70}, {92, 94}}),
               white);
        c.Fill(Path().Polygon({{40, 70}, {60, 70}, {80, 100}, {20, 100}}), Rgb(0xFFFFFF, 0.45));
        // Each step starts 5 further left and is 10 wider than the one before, which keeps it
        // centred on x = 50: the first spans 42 to 58, the last 27 to 73.
        if (map == "PanierStreet")
            for (int k = 0; k < 4; ++k)
                c.Fill(Path().Rect(42 - k * 5, 76 + k * 6, 16 + k * 10, 3), Rgb(0xFFFFFF, 0.8));
        else
            c.Fill(Path().Polygon({{12, 60}, {36, 54}, {36, 60}, {12, 68}}), Rgb(0xFFE082));
    }
    else if (map == "VieuxPort")
    {
        c.Fill(Path().Rect(48, 14, 3, 50), white);
        c.Fill(Path()
                   .MoveTo(52, 16)
                   .QuadTo({70, 40}, {74, 62})
                   .LineTo(52, 62)
                   .Close()
                   .MoveTo(46, 20)
                   .QuadTo({34, 42}, {28, 62})
                   .LineTo(46, 62)
                   .Close(),
               white);
        c.Fill(Path()
                   .MoveTo(18, 66)
                   .LineTo(84, 66)
                   .QuadTo({76, 80}, {66, 80})
                   .LineTo(32, 80)
                   .QuadTo({22, 76}, {18, 66})
                   .Close(),
               white);
    }
    else if (map == "Airport")
    {
        // A plane climbing away from its runway.
        c.Fill(Path().Rect(6, 78, 88, 8), Rgb(0xFFFFFF, 0.5));
        // This Save needs its own Restore. Otherwise the Restore in MapIcon would pop this state
        // instead of its own and leave the badge's clip and scale on the gloss.
        c.Save();
        c.Translate(52, 48);
        c.Rotate(-0.35);
        c.Fill(Path()
                   .RoundRect(-38, -7, 76, 14, 7)
                   .Polygon({{-6, 0}, {14, 0}, {-6, 30}})
                   .Polygon({{-6, 0}, {14, 0}, {-2, -22}})
                   .Polygon({{-38, -4}, {-30, -4}, {-36, -20}, {-42, -20}}),
               white);
        c.Restore();
    }
    else if (map == "IfCastle")
    {
        c.Fill(Path().Rect(22, 40, 56, 32).Rect(18, 30, 16, 42).Rect(66, 30, 16, 42).Rect(42, 22, 16, 50), white);
        // Three battlements of width 4 at steps of 6 fill a tower exactly: the last one on the
        // left starts at 30 and ends at 34, the tower's right edge.
        for (int k = 0; k < 3; ++k)
            c.Fill(Path().Rect(18 + k * 6, 24, 4, 6).Rect(66 + k * 6, 24, 4, 6), white);
        c.Fill(Path().Ellipse(50, 78, 44, 8), Rgb(0xFFFFFF, 0.5));
    }
    else if (map == "Studio")
    {
        c.Fill(Path().RoundRect(16, 42, 52, 36, 5).Polygon({{68, 50}, {88, 40}, {88, 80}, {68, 70}}), white);
        c.Fill(Path().Circle(28, 30, 12).Circle(54, 30, 12), white);
    }
    else if (map == "Mucem")
    {
        // The five bars start at 27, 37.4, 47.8, 58.2 and 68.6. The last ends at 73.6, inside the
        // cube's right edge at 78.
        Path cube;
        cube.Rect(22, 26, 56, 52);
        for (int k = 0; k < 5; ++k)
            cube.Rect(27 + k * 10.4, 32, 5, 40, true);
        c.Fill(cube, white);
        c.Fill(Path().Rect(16, 20, 68, 6), white);
    }
    else if (map == "Submarine")
    {
        c.Fill(Path().Ellipse(50, 58, 36, 16).RoundRect(40, 30, 22, 18, 5).Rect(52, 18, 3, 14).Rect(52, 18, 10, 3),
               white);
        // The portholes take the base colour of the badge's gradient, so they look like openings
        // in the white hull.
        for (int k = 0; k < 3; ++k)
            c.Fill(Path().Circle(34 + k * 16, 58, 4), MapColor("Submarine"));
    }
    else if (map == "VallonDesAuffes")
    {
        // The fourth pillar stands apart from the loop because it is only 4 wide: it ends at 92,
        // flush with the deck, where a width of 6 would stick out.
        Path arches;
        arches.Rect(8, 20, 84, 10);
        for (int k = 0; k < 3; ++k)
            arches.Rect(10 + k * 28, 30, 6, 46);
        arches.Rect(88, 30, 4, 46);
        c.Fill(arches, white);
        c.Fill(Path()
                   .MoveTo(30, 80)
                   .LineTo(70, 80)
                   .QuadTo({64, 90}, {56, 90})
                   .LineTo(40, 90)
                   .QuadTo({34, 88}, {30, 80})
                   .Close(),
               white);
    }
}

// Works in units of a hundredth of the badge, so one unit is 2.56 pixels. The layers go from back
// to front: shadow, white disc, coloured disc, pictogram, gloss. The radii 46 and 41 leave a white
// rim 5 units wide.
std::string MapIcon(const std::string& map)
{
    const int size = 256;
    Canvas c(size, size);
    c.Scale(size / 100.0);
    const Color col = MapColor(map);
    c.Shadow(Path().Circle(50, 50, 44), 0, 2, 4, Rgb(0x000000, 0.35));
    c.Fill(Path().Circle(50, 50, 46), Rgb(0xFFFFFF));
    c.Fill(Path().Circle(50, 50, 41), Paint::Linear({0, 9}, {0, 91}, Shade(col, 0.25), Shade(col, -0.2)));
    c.Save();
    // The clip is set before the scaling below, so its radius is 41 badge units and matches the
    // coloured disc; set afterwards it would shrink with the pictogram.
    c.Clip(Path().Circle(50, 50, 41));
    // Together the three calls shrink the pictogram about the centre: p becomes 50 + 0.7 * (p -
    // 50), so 0 lands on 15 and 100 on 85. The corner (15, 15) is 49.5 from the centre, so the
    // clip still cuts box corners.
    c.Translate(50, 50);
    c.Scale(0.7);
    c.Translate(-50, -50);
    Pictogram(c, map);
    c.Restore();
    // Drawn after the Restore, so the gloss lies over the pictogram at full badge scale.
    c.Fill(Path().Ellipse(50, 24, 28, 12), Rgb(0xFFFFFF, 0.18));
    return EncodePng(c, false);
}

// Sets no scale of its own, so a sprite's draw function works in pixels. The PNG keeps its alpha
// channel so that a sprite can lie over a map.
std::string AmbientPicture(int w, int h, const std::function<void(Canvas&)>& draw)
{
    Canvas c(w, h);
    draw(c);
    return EncodePng(c, false);
}

// One drawing serves both wing positions. As y grows downwards, a positive wing lifts the tips and
// a negative one lowers them: the near tip is at y = 12 for 18 and at 44 for -14. The far wing is
// painted before the body and the near wing last, which gives the depth.
void FlyingGull(Canvas& c, double wing)
{
    const Color white = Rgb(0xF7F7F4), gray = Rgb(0xAEB6BF);
    c.Fill(Path()
               .MoveTo(80, 50)
               .QuadTo({40, 50 - wing}, {6, 40 - wing * 1.3})
               .QuadTo({44, 60 - wing * 0.3}, {80, 58})
               .Close(),
           gray);
    c.Fill(Path().MoveTo(6, 40 - wing * 1.3).LineTo(20, 44 - wing * 1.1).LineTo(16, 38 - wing * 1.3).Close(),
           Rgb(0x263238));
    c.Fill(Path().Ellipse(82, 56, 34, 12), white);
    c.Fill(Path().Polygon({{50, 54}, {30, 48}, {32, 62}}), white);
    c.Fill(Path().Circle(112, 50, 10), white);
    c.Fill(Path().Polygon({{120, 48}, {134, 52}, {120, 55}}), Rgb(0xF6C830));
    c.Fill(Path().Circle(115, 48, 1.8), Rgb(0x111111));
    c.Fill(Path()
               .MoveTo(84, 52)
               .QuadTo({110, 40 - wing * 0.8}, {140, 30 - wing})
               .QuadTo({112, 56 - wing * 0.4}, {88, 60})
               .Close(),
           Shade(gray, 0.15));
}

} // namespace

void AddMapFiles(std::vector<OutputFile>& files)
{
    for (const std::string& name : MapNames())
    {
        // The description is computed now and the picture later. The name is captured by value, so
        // the function does not rely on the loop's reference.
        files.push_back({"Art/Maps/" + name + ".png", MapDescription(name), 10.0,
                         [name]()
                         {
                             Canvas c(c_MapWidth, c_MapHeight, Rgb(0x000000));
                             // The hashed text is the path without its extension. Changing it, or
                             // the set's seed, changes the random details of the picture.
                             Rng rng(c_SetSeed ^ HashText(("Art/Maps/" + name).c_str()));
                             // The error is raised while the file is being made, not while the
                             // list is built.
                             if (!DrawMap(c, name, rng)) throw std::runtime_error("no composition for map " + name);
                             return EncodePng(c, true);
                         }});
        if (name != "MapMenu")
            files.push_back({"Art/MapIcons/" + name + ".png", "256 x 256 icon of the map, for the overview and the bar",
                             0.5, [name]() { return MapIcon(name); }});
    }
    files.push_back({"Art/MapIcons/MapMenu.png", "256 x 256 icon of the map menu itself (a compass)", 0.5,
                     []() { return MapIcon("MapMenu"); }});
}

void AddAmbientFiles(std::vector<OutputFile>& files)
{
    const auto add =
        [&files](const std::string& name, const std::string& what, int w, int h, std::function<void(Canvas&)> d)
    {
        // The size and the draw function are copied into the entry, because it is called after
        // this helper and its locals are gone.
        files.push_back({"Art/Ambient/" + name + ".png", std::to_string(w) + " x " + std::to_string(h) + " " + what,
                         0.3, [w, h, d]() { return AmbientPicture(w, h, d); }});
    };
    add("Gull_Up", "flying gull, wings up (facing right)", 160, 96,
        [](Canvas& c)
        {
            // The body sits 14 pixels lower here than in the wings-down frame; its lower edge
            // reaches 68 + 24 = 92 of the 96 rows.
            c.Translate(6, 24);
            FlyingGull(c, 18);
        });
    add("Gull_Down", "flying gull, wings down (facing right)", 160, 96,
        [](Canvas& c)
        {
            c.Translate(6, 10);
            FlyingGull(c, -14);
        });
    for (int i = 0; i < 3; ++i)
        add("Cloud_0" + std::to_string(i), "cloud", 320, 160,
            [i](Canvas& c) { Cloud(c, 160, 110, 1.2 - i * 0.15, i == 2 ? Rgb(0xFFE0C2) : Rgb(0xFFFFFF), 0.95); });
    const std::pair<const char*, BoatKind> boats[] = {{"Sail", BoatKind::Sail},
                                                      {"Fishing", BoatKind::Fishing},
                                                      {"Motor", BoatKind::Motor},
                                                      {"Ferry", BoatKind::Ferry}};
    // Paired with the boats by position, so both arrays must keep the same length and order.
    const uint32_t hulls[] = {0xFFFFFF, 0x2E86AB, 0xE53935, 0x1F4E79};
    int k = 0;
    for (const auto& [name, kind] : boats)
    {
        // A plain copy, because a lambda cannot capture a structured binding before C++20.
        const BoatKind bk = kind;
        const Color hull = Rgb(hulls[k++]);
        add(std::string("Boat_") + name, "boat (facing right, waterline near the bottom)", 320, 240,
            [bk, hull](Canvas& c)
            {
                // A fixed seed for each boat: its random details depend neither on the other boats
                // nor on its file name.
                Rng rng(7);
                Boat(c, bk, 150, 210, 1.0, hull, rng);
            });
    }
    const uint32_t fish[] = {0xFF8C42, 0x06D6A0, 0xEF476F};
    for (int i = 0; i < 3; ++i)
    {
        const Color col = Rgb(fish[i]);
        add("Fish_0" + std::to_string(i), "fish (facing right)", 128, 80,
            [col](Canvas& c)
            {
                // The tail reaches further from the origin than the nose (46 against 30), so the
                // origin sits right of the middle. Scaled by 1.2, the fish spans x from 14.8 to
                // 106 of 128.
                c.Translate(70, 40);
                c.Scale(1.2);
                c.Fill(Path().MoveTo(-30, 0).QuadTo({0, -22}, {30, 0}).QuadTo({0, 22}, {-30, 0}).Close(),
                       Paint::Linear({0, -20}, {0, 20}, Shade(col, 0.25), Shade(col, -0.2)));
                c.Fill(Path().Polygon({{-26, 0}, {-46, -16}, {-42, 0}, {-46, 16}}), Shade(col, -0.1));
                c.Fill(Path().Circle(16, -4, 4), Rgb(0xFFFFFF));
                c.Fill(Path().Circle(17, -4, 2), Rgb(0x111111));
            });
    }
    add("Bubble", "bubble", 64, 64,
        [](Canvas& c)
        {
            // The stroke lies half outside the circle: 26 + 2 = 28, which leaves 4 pixels free on
            // each side.
            c.Stroke(Path().Circle(32, 32, 26), 4, Rgb(0xFFFFFF), 0.8);
            c.Fill(Path().Circle(24, 24, 6), Rgb(0xFFFFFF, 0.7));
        });
    add("Plane", "plane in flight (facing right)", 320, 160,
        [](Canvas& c)
        {
            // With the scale of 0.8 the plane spans x from 21 to 309 and y from 12 to 148, so it
            // fits the 320 x 160 picture; a longer fin or wing needs a new scale or offset.
            c.Translate(165, 100);
            c.Scale(0.8);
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
            c.Fill(Path().Polygon({{-150, -30}, {-180, -110}, {-150, -110}, {-100, -36}}), Rgb(0xFB8C00));
            c.Fill(Path().Polygon({{-20, -6}, {60, -6}, {-30, 60}, {-70, 60}}), Rgb(0xEF6C00));
            for (int i = 0; i < 12; ++i)
                c.Fill(Path().RoundRect(-100 + i * 18, -30, 9, 10, 3), Rgb(0x37474F));
        });
}

} // namespace QuorvaneArt
