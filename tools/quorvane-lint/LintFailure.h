#pragma once
// LintFailure: one authoring fault found by the content lint: the file (relative to the content folder), the object
// path inside it ("Root/Child", empty for the file as a whole), the rule's name and what is wrong.

#include <string>

namespace QuorvaneLint
{

struct LintFailure
{
    std::string file;
    std::string object;
    std::string rule;
    std::string what;

    // "<file>: <object path>: <rule>: <what>", the line the command prints.
    std::string Line() const { return file + ": " + object + ": " + rule + ": " + what; }
};

} // namespace QuorvaneLint
