#pragma once
// Objects: the eco-citizen gestures as they stand in a map, the sorting bins and the waste of the comic strips.

#include "tools/quorvane-art/Raster.h"

#include <string>
#include <vector>

namespace QuorvaneArt
{

// The gesture kinds in enumeration order (Bike 0 .. GrayBin 17).
const std::vector<std::string>& GestureKinds();
// What each kind shows, for the manifest.
std::string GestureDescription(int kind);
// The gesture's accent colour (badge of its icon).
Color GestureColor(int kind);

// Draws gesture kind (0 .. 17) in a 100 x 100 box of the current user space, standing on y = 94.
void DrawGesture(Canvas& c, int kind);

enum class BinKind
{
    Green,  // glass
    Yellow, // packaging
    Gray,   // everything else
    Street  // a public litter bin
};
// A wheeled sorting bin in a 100 x 100 box, lid open or shut.
void DrawBin(Canvas& c, BinKind kind, bool open);

enum class Waste
{
    GlassBottle,
    Jar,
    PlasticBottle,
    Can,
    Carton,
    Newspaper,
    AppleCore,
    FishBone,
    Bag
};
// A piece of waste centred on (0, 0), about 20 units tall.
void DrawWaste(Canvas& c, Waste w);

} // namespace QuorvaneArt
