#pragma once
// Drawing helpers shared by every picture: inked parts, gradients, the palette of common colours.

#include "tools/quorvane-art/Raster.h"

namespace QuorvaneArt
{

// Outline colour of a part: its own colour, much darker.
inline Color Ink(Color c)
{
    return Shade(WithAlpha(c, 1.0), -0.55);
}

// A part filled and outlined in its own ink (width in user units).
void Part(Canvas& c, const Path& p, const Paint& fill, Color ink, double width = 1.6);
void Part(Canvas& c, const Path& p, Color fill, double width = 1.6);

// A vertical gradient from top colour at y0 to bottom colour at y1.
inline Paint VGrad(double y0, double y1, Color top, Color bottom)
{
    return Paint::Linear({0, y0}, {0, y1}, top, bottom);
}
inline Paint HGrad(double x0, double x1, Color left, Color right)
{
    return Paint::Linear({x0, 0}, {x1, 0}, left, right);
}

// A line through the points, as an open stroke.
void Line(Canvas& c, std::initializer_list<Vec2> points, double width, Color color, double opacity = 1.0);
// A smooth open curve through the points.
void Curve(Canvas& c, const std::vector<Vec2>& points, double width, Color color, double opacity = 1.0);

// A soft shadow ellipse on the ground.
void GroundShadow(Canvas& c, double cx, double cy, double rx, double ry, double alpha = 0.25);

// A shape from 1 (tip up) to points around a centre: a sparkle of four long thin tips.
Path Sparkle(double cx, double cy, double r, double thin);

} // namespace QuorvaneArt
