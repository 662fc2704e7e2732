#pragma once
// A fresh temporary folder, removed with everything in it when the object goes.

#include <string>

namespace QuorvaneTest
{

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    // Path() + "/" + relative.
    std::string File(const std::string& relative) const;
    // Writes a file (parents made) and returns its path.
    std::string Write(const std::string& relative, const std::string& content) const;

private:
    std::string m_Path;
};

} // namespace QuorvaneTest
