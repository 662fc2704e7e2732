// quorvane-art: draws the game's demo pictures and synthesises its placeholder sounds, from a fixed seed.
//
//   quorvane-art [--jobs N] [--only PREFIX]... [--prune] [--list] [resource-folder]
//
// Writes every file below the resource folder (default: the repository's content/Resources): Art/... pictures,
// Sound/... clips and a README.md manifest in each. The same build always writes the same bytes, whatever --jobs.
// --only makes just the files whose path starts with PREFIX; --prune removes the files of Art/ and Sound/ that the
// set no longer holds; --list prints the paths and stops.

#include "tools/quorvane-art/Generator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: quorvane-art [--jobs N] [--only PREFIX]... [--prune] [--list] [resource-folder]\n");
    return 2;
}

void Prune(const std::string& root)
{
    std::set<std::string> keep;
    for (const QuorvaneArt::OutputFile& f : QuorvaneArt::AllFiles())
        keep.insert(f.path);
    for (const std::string& folder : QuorvaneArt::GeneratedFolders())
    {
        const std::filesystem::path dir = std::filesystem::path(root) / folder;
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<std::filesystem::path> stale;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
        {
            if (!entry.is_regular_file()) continue;
            const std::string rel = std::filesystem::relative(entry.path(), root, ec).generic_string();
            if (!keep.count(rel)) stale.push_back(entry.path());
        }
        for (const auto& p : stale)
        {
            std::printf("removed %s\n", p.string().c_str());
            std::filesystem::remove(p, ec);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    int jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::string> only;
    bool prune = false, list = false;
    std::string root = QUORVANE_ART_DEFAULT_ROOT;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc)
        {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || n < 1 || n > 256) return Usage();
            jobs = static_cast<int>(n);
        }
        else if (a == "--only" && i + 1 < argc)
            only.push_back(argv[++i]);
        else if (a == "--prune")
            prune = true;
        else if (a == "--list")
            list = true;
        else if (!a.empty() && a[0] == '-')
            return Usage();
        else
            root = a;
    }
    if (list)
    {
        for (const QuorvaneArt::OutputFile& f : QuorvaneArt::AllFiles())
            std::printf("%s\n", f.path.c_str());
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    const QuorvaneArt::GenerateResult result = QuorvaneArt::Generate(root, jobs, only);
    for (const std::string& e : result.errors)
        std::fprintf(stderr, "quorvane-art: %s\n", e.c_str());
    if (prune && result.ok && only.empty()) Prune(root);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu files, %.1f MiB in %.1f s\n", root.c_str(), result.files, result.bytes / 1048576.0, seconds);
    return result.ok ? 0 : 1;
}
