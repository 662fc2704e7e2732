// quorvane-lint <content folder>: one line per authoring fault, "<file>: <object path>: <rule>: <what>"; exits 1
// when any rule fails, 0 when the content is clean, 2 on a usage error.

#include "engine/runtime/Console.h"
#include "tools/quorvane-lint/ContentLint.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quorvane-lint <content folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(root / "Scenes", ec) || !std::filesystem::is_directory(root / "Resources", ec))
    {
        std::cerr << "quorvane-lint: " << root.string() << " holds no Scenes and Resources folders\n";
        return 2;
    }
    // The reader's own error lines would repeat the failures.
    Engine::Console::SetMuted(true);
    const auto failures = QuorvaneLint::ContentLint::Run(root);
    for (const QuorvaneLint::LintFailure& f : failures)
        std::cout << f.Line() << '\n';
    return failures.empty() ? 0 : 1;
}
