#pragma once
// LintFixture: a small content folder in a temporary directory that passes every rule of the lint: the launch and
// core scenes, twelve map scenes (one holding a group, an initializer chain and a gesture), every template the game
// loads with the objects it looks up, the effects, the shipped sound clips and both text tables. A test changes one
// thing, then runs the lint.

#include "tests/support/TempDir.h"
#include "tools/quorvane-lint/LintFailure.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace QuorvaneTest
{

class LintFixture
{
public:
    LintFixture();

    // The object list of a scene ("Scenes/Basilique.json") or template ("Resources/UI/Common/PopUp.json").
    nlohmann::json& File(const std::string& relative);
    // The object at a "/"-joined path of names in a file.
    nlohmann::json& Object(const std::string& relative, const std::string& path);
    // A file written as it is (a sheet, a picture), over any generated one.
    void Raw(const std::string& relative, std::string text) { m_Raw[relative] = std::move(text); }
    // Drops a file (it is not written).
    void Remove(const std::string& relative);
    // The ids written to each table (both hold the same ones unless a test changes one).
    std::set<std::string>& English() { return m_English; }
    std::set<std::string>& French() { return m_French; }
    // The content folder.
    std::string Root() const { return m_Dir.Path() + "/content"; }

    // Writes every file, then runs the lint over the folder.
    std::vector<QuorvaneLint::LintFailure> Run();
    // Writes every file without running the lint.
    void WriteAll();

private:
    void Need(const std::string& id);

    TempDir m_Dir;
    std::map<std::string, nlohmann::json> m_Files;
    std::map<std::string, std::string> m_Raw;
    std::set<std::string> m_English;
    std::set<std::string> m_French;
};

// Builders of the scene form: an object, and a component with optional fields.
nlohmann::json Obj(const std::string& name, nlohmann::json components = nlohmann::json::array(),
                   nlohmann::json children = nlohmann::json::array());
nlohmann::json Comp(const std::string& type, nlohmann::json fields = nlohmann::json());

} // namespace QuorvaneTest
