#pragma once
// Interface pictures: buttons and their pictograms, panels that stretch by nine slices, stars, check marks, keys,
// locks, gauges, group markers, flags, the fader, and the particles of the effects.

#include "tools/quorvane-art/Output.h"

#include <vector>

namespace QuorvaneArt
{

void AddInterfaceFiles(std::vector<OutputFile>& files);
void AddEffectFiles(std::vector<OutputFile>& files);

} // namespace QuorvaneArt
