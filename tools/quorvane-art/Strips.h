#pragma once
// The comic-strip pages: pictures only, the texts come from the language tables.

#include "tools/quorvane-art/Output.h"

#include <vector>

namespace QuorvaneArt
{

void AddStripFiles(std::vector<OutputFile>& files);

} // namespace QuorvaneArt
