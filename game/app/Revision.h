#pragma once
// Revision: the build's revision, shown by RevisionSetter and reported by the analytics facade.

#include <string>

namespace VUDaza
{

class Revision
{
public:
    static constexpr const char* RevisionAsString = "Git2987";
    static constexpr int RevisionAsNumber = 2987;

    // "<application version>.2987", made at the first call.
    static const std::string& CompleteRevision();
};

} // namespace VUDaza
