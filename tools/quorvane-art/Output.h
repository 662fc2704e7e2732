#pragma once
// One file the generator writes: its path below content/Resources, what it is for, and how it is made.

#include <functional>
#include <string>
#include <vector>

namespace QuorvaneArt
{

struct OutputFile
{
    std::string path;        // relative to the resource folder, extension included ("Art/Maps/Basilique.png")
    std::string description; // one line for the manifest
    double cost = 1;         // rough relative time to make it; the costly files start first
    std::function<std::string()> make;
};

// The seed of the whole set; each file's own generator is seeded from it and the file's path.
inline constexpr unsigned long long c_SetSeed = 0x5155'4F52'5641'4E45ull;

} // namespace QuorvaneArt
