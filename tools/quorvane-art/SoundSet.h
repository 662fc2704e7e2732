#pragma once
// The placeholder sounds: one clip at every path the game's sound catalogue registers.

#include "tools/quorvane-art/Output.h"

#include <string>
#include <vector>

namespace QuorvaneArt
{

// Every clip path of the catalogue, without extension, in registration order and without repeats
// ("Sound/Objectives/Man_0", "Sound/EcoCitizenGestures/Count", ...).
std::vector<std::string> CatalogueClipPaths();

// The sound files: a .wav for every catalogue path, except the music loop, which is Ogg Vorbis.
void AddSoundFiles(std::vector<OutputFile>& files);

} // namespace QuorvaneArt
