#pragma once
// The twelve map pictures (one per EMap member), their icons, and the ambient sprites the maps spawn.

#include "tools/quorvane-art/Output.h"

#include <string>
#include <vector>

namespace QuorvaneArt
{

inline constexpr int c_MapWidth = 2400;
inline constexpr int c_MapHeight = 1600;

// The EMap members that have a scene, in enumeration order (MapMenu .. VallonDesAuffes).
const std::vector<std::string>& MapNames();

void AddMapFiles(std::vector<OutputFile>& files);
void AddAmbientFiles(std::vector<OutputFile>& files);

} // namespace QuorvaneArt
