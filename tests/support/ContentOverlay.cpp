/*
 * Builds a test's content folder from symbolic links: Link recreates the shipped tree except where
 * the test has files of its own, and the constructor then writes those files into the gaps.
 */
#include "tests/support/ContentOverlay.h"

#include <filesystem>

namespace QuorvaneTest
{

namespace
{
namespace fs = std::filesystem;

void Link(const fs::path& from, const fs::path& to, const std::string& dir,
          const std::map<std::string, std::string>& files)
{
    fs::create_directories(to / dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(from / dir))
    {
        const std::string rel = (fs::path(dir) / entry.path().filename()).generic_string();
        bool holdsFile = false;
        // With "Scenes/Airport.json" given, "Scenes" matches by its added slash and is entered;
        // the file itself matches exactly and stays unlinked, so the later write meets no link.
        for (const auto& [path, text] : files)
            holdsFile = holdsFile || path == rel || path.starts_with(rel + "/");
        if (!holdsFile)
            fs::create_symlink(entry.path(), to / rel);
        else if (entry.is_directory())
            Link(from, to, rel, files);
    }
}
} // namespace

ContentOverlay::ContentOverlay(const std::string& shipped, const std::map<std::string, std::string>& files)
{
    Link(fs::path(shipped), fs::path(m_Dir.Path()), "", files);
    for (const auto& [path, text] : files)
        m_Dir.Write(path, text);
}

} // namespace QuorvaneTest
