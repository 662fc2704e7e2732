/*
 * Makes a uniquely named folder under the system's temporary directory, builds paths inside it and
 * deletes the whole tree on destruction. The constructor either leaves m_Path naming an existing
 * folder or throws, so the other members use it without a check.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace QuorvaneTest
{

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of a local
    // string; m_Path is set once that has worked.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_Path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // A test may have taken rights away from the folder itself, and remove_all could not empty it
    // then. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_Path, ec);
}

std::string TempDir::File(const std::string& relative) const { return m_Path + "/" + relative; }

std::string TempDir::Write(const std::string& relative, const std::string& content) const
{
    const std::filesystem::path path = File(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path.string();
}

} // namespace QuorvaneTest
