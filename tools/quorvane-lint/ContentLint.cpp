/*
 * Runs one complete check of a content folder: registers the types, parses the folder into a
 * single ContentModel, then hands that model and one LintReport to seven rule groups in turn. Each
 * group appends to the report, so failures come back in call order.
 */
#include "tools/quorvane-lint/ContentLint.h"

#include "engine/EngineTypes.h"
#include "engine/base/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tools/quorvane-lint/ContentModel.h"
#include "tools/quorvane-lint/LintRules.h"

namespace QuorvaneLint
{

void LintReport::Fail(std::string_view file, std::string_view object, std::string_view rule, std::string what)
{
    m_Failures.push_back({std::string(file), std::string(object), std::string(rule), std::move(what)});
}

void ContentLint::RegisterTypes()
{
    // A host (a test) may have registered them already.
    if (Engine::TypeRegistry::FindByFullName("VUDaza.Main")) return;
    Engine::RegisterEngineTypes();
    QBTools::RegisterFrameworkTypes();
    VUDaza::RegisterGameTypes();
}

std::vector<LintFailure> ContentLint::Run(const std::filesystem::path& contentRoot)
{
    RegisterTypes();
    ContentModel content(contentRoot);
    LintReport report;
    // Has to run first: it marks refused files through the non-const model, and later groups skip
    // files that are not Usable().
    CheckReader(content, report);
    CheckLookups(content, report);
    CheckResources(content, report);
    CheckTexts(content, report);
    CheckSounds(content, report);
    CheckMatches(content, report);
    CheckScenes(content, report);
    return report.Failures();
}

} // namespace QuorvaneLint
