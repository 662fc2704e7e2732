#pragma once
// ContentLint: checks a content folder the way the game will read it, and names every authoring fault by file,
// object and rule (LintRules.h lists the rules). The files are the ones the game loads: the launch, core and map
// scenes, the templates under Resources/UI and Resources/Game, the sound clips and the two text tables.
//
// Main thread only: the engine's type registry and scene reader are shared.

#include "tools/quorvane-lint/LintFailure.h"

#include <filesystem>
#include <vector>

namespace QuorvaneLint
{

class ContentLint
{
public:
    // Registers the engine, framework and game types, once; Run calls it.
    static void RegisterTypes();
    // Every failure found in the folder (the one holding Scenes/ and Resources/), in rule order; empty when clean.
    static std::vector<LintFailure> Run(const std::filesystem::path& contentRoot);
};

} // namespace QuorvaneLint
