#pragma once
// A content folder for a test: the shipped content linked entry by entry, with some files of the test's own in place
// of (or beside) what it ships there. Only the folders that hold a file of the test are real folders; everything else
// is a link to the shipped entry, so the overlay costs nothing to build.

#include "tests/support/TempDir.h"

#include <map>
#include <string>

namespace QuorvaneTest
{

class ContentOverlay
{
public:
    // `shipped`: the content folder to link; `files`: paths below it ("Scenes/Airport.json") and their text.
    ContentOverlay(const std::string& shipped, const std::map<std::string, std::string>& files);

    // The overlay's content folder.
    const std::string& Path() const { return m_Dir.Path(); }

private:
    TempDir m_Dir;
};

} // namespace QuorvaneTest
