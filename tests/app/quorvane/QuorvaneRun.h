#pragma once
// Runs the `quorvane` executable of this build, as a person or a script would, and reads the PNG it writes.

#include "tests/app/quorvane/ChildProcess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuorvaneTest
{

// The path of the quorvane executable next to the tests.
std::string QuorvaneExecutable();

// A decoded PNG, RGBA rows top row first; width 0 when the file is missing or not a PNG.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y), y counted from the top, as 0xRRGGBBAA.
    uint32_t At(int x, int y) const;
};

Picture ReadPng(const std::string& path);

} // namespace QuorvaneTest
