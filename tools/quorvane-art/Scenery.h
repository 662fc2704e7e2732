#pragma once
// Building blocks of the map pictures: skies, seas, hills, houses and towns, trees, boats, quays and rocks.
// Every block draws in map pixels and takes its variety from the map's generator.

#include "tools/quorvane-art/Math.h"
#include "tools/quorvane-art/Raster.h"

#include <vector>

namespace QuorvaneArt
{

struct Palette
{
    Color skyTop, skyBottom, seaTop, seaBottom, far, mid, near;
    std::vector<Color> walls, roofs, shutters;
    bool evening = false; // lit windows
};

// Mixes a colour towards the palette's horizon, for distance.
Color Haze(const Palette& p, Color c, double amount);

void Sky(Canvas& c, const Palette& p, double w, double horizon);
void Sun(Canvas& c, double x, double y, double r, Color core, Color glow);
void Cloud(Canvas& c, double x, double y, double s, Color color, double alpha = 0.9);
void Sea(Canvas& c, const Palette& p, double x0, double y0, double x1, double y1, Rng& rng, double waveScale = 1);
// A smooth ridge from x0 to x1 around baseline y with bumps of up to amplitude, filled down to bottom.
Path Ridge(Rng& rng, double x0, double x1, double y, double amplitude, double bottom, int bumps);

struct HouseStyle
{
    Color wall, roof, shutter;
    int floors = 2;
    int columns = 2;
    bool flatRoof = false;
    bool balcony = false;
    bool lit = false;
    double litChance = 0.5;
};
void House(Canvas& c, double x, double base, double w, double floorH, const HouseStyle& s, Rng& rng);
// A row of houses side by side from x0 to x1 standing on base; heights in floors.
void HouseRow(Canvas& c, const Palette& p, Rng& rng, double x0, double x1, double base, double floorH, int minFloors,
              int maxFloors, double haze = 0);

void UmbrellaPine(Canvas& c, double x, double base, double s, Color leaves, Rng& rng);
void Cypress(Canvas& c, double x, double base, double s, Color leaves);
void RoundTree(Canvas& c, double x, double base, double s, Color leaves, Rng& rng);
void Palm(Canvas& c, double x, double base, double s, Color leaves);

enum class BoatKind
{
    Sail,
    Fishing, // a small wooden fishing boat
    Motor,
    Ferry
};
// A boat seen from the side, floating on y, s = 1 for a 160 px hull; facing right unless flip.
void Boat(Canvas& c, BoatKind kind, double x, double y, double s, Color hull, Rng& rng, bool flip = false);
// A stone quay edge from x0 to x1, top at y, height h, with bollards.
void Quay(Canvas& c, double x0, double x1, double y, double h, Color stone, Rng& rng);
// A rounded rock.
void Rock(Canvas& c, double x, double y, double w, double h, Color color, Rng& rng);
// A bird seen far off: a small "m".
void FarBird(Canvas& c, double x, double y, double s, Color color);
// A street lamp standing on base.
void Lamp(Canvas& c, double x, double base, double s, bool lit);

} // namespace QuorvaneArt
