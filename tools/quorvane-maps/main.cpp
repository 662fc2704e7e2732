// quorvane-maps: writes the eleven map scenes and the "Maps" section of the text tables from the map tables.
//
//   quorvane-maps [content-folder]
//
// The content folder defaults to the repository's content/. The same tables always give the same bytes; a test
// regenerates the files and compares them with the committed ones.

#include "tools/quorvane-maps/Generator.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string root = QUORVANE_MAPS_DEFAULT_ROOT;
    if (argc > 2 || (argc == 2 && argv[1][0] == '-'))
    {
        std::fprintf(stderr, "usage: quorvane-maps [content-folder]\n");
        return 2;
    }
    if (argc == 2) root = argv[1];
    const QuorvaneMaps::GenerateResult result = QuorvaneMaps::Generate(root);
    for (const std::string& e : result.errors)
        std::fprintf(stderr, "quorvane-maps: %s\n", e.c_str());
    std::printf("%s: %zu files\n", root.c_str(), result.files);
    return result.ok ? 0 : 1;
}
