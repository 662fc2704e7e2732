#pragma once
// The pictures of the set.

#include "tools/quorvane-art/Output.h"

#include <string>
#include <vector>

namespace QuorvaneArt
{

void AddArtFiles(std::vector<OutputFile>& files);

// The opening of the art manifest: layout, sizes and naming.
std::string ArtManifestIntro();

} // namespace QuorvaneArt
