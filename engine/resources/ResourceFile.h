#pragma once
// Engine::ResourceFile: one file of the resource folder, read whole, as the asset types receive it.

#include <string>

namespace Engine
{

struct ResourceFile
{
    std::string path;  // full file path
    std::string name;  // file name without extension: the asset's name
    std::string bytes; // whole file
};

} // namespace Engine
