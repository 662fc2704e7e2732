#pragma once
// Turns a map table into the text of its scene file (content/Scenes/<Map>.json).

#include "tools/quorvane-maps/MapTable.h"

#include <string>

namespace QuorvaneMaps
{

// The picture is 2400 x 1600 pixels at 100 pixels per world unit, centred on the origin.
inline constexpr double c_PictureWidth = 2400, c_PictureHeight = 1600, c_PixelsPerUnit = 100;
// World units from the picture's centre to its edges.
inline constexpr double c_HalfWidth = c_PictureWidth / c_PixelsPerUnit / 2;
inline constexpr double c_HalfHeight = c_PictureHeight / c_PixelsPerUnit / 2;

// The heads-up canvas template every map clones.
inline constexpr const char* c_GameCanvas = "UI/Game/GameCanvas";

// The object name of a character ("Objective_" + name) and of the n-th gesture of a kind (n from 1).
std::string CharacterObjectName(const Character& c);
std::string GestureObjectName(const std::string& kind, int n);

// The scene file of a map, one object per line where it fits.
std::string WriteScene(const MapTable& map);

// A number as the scene files write it: at most three decimals, no trailing zeros.
std::string Num(double v);

} // namespace QuorvaneMaps
