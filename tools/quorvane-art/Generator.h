#pragma once
// Makes every file of the set and writes it below a resource folder.

#include "tools/quorvane-art/Output.h"

#include <string>
#include <vector>

namespace QuorvaneArt
{

// Every file of the set, manifests included, in a fixed order.
std::vector<OutputFile> AllFiles();

// The folders below the resource folder that hold only generated files.
std::vector<std::string> GeneratedFolders();

struct GenerateResult
{
    bool ok = true;
    std::vector<std::string> errors; // one line each
    size_t files = 0;
    size_t bytes = 0;
};

// Makes the files whose path starts with one of the filters (all when empty) on up to jobs threads and writes them
// below root. The bytes do not depend on jobs.
GenerateResult Generate(const std::string& root, int jobs, const std::vector<std::string>& filters = {});

} // namespace QuorvaneArt
