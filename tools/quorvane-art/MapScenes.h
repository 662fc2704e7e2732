#pragma once
// The compositions of the map pictures, each on a 2400 x 1600 canvas.

#include "tools/quorvane-art/Math.h"
#include "tools/quorvane-art/Raster.h"

#include <string>
#include <vector>

namespace QuorvaneArt
{

// Draws the map of that name; false for an unknown name.
bool DrawMap(Canvas& c, const std::string& name, Rng& rng);

struct Place
{
    std::string map;
    double x, y; // pixels on the overview
};
// Where each playable map lies on the MapMenu overview.
const std::vector<Place>& OverviewPlaces();

// The map's signature colours: badge rim and background of its icon.
Color MapColor(const std::string& name);

} // namespace QuorvaneArt
