#pragma once
// The content folder as the lint reads it: every scene and template the game loads, parsed once into a tree of
// objects (name, path, active flag, components with their authored fields), and the two text tables. The trees come
// from the same JSON the engine's scene reader takes; the reader itself also checks every file (ContentLint).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QuorvaneLint
{

struct LintComponent
{
    std::string type;      // the type name as authored ("VUDaza.HitableObject")
    bool enabled = true;   // the authored "enabled" flag
    nlohmann::json fields; // the authored "fields" object (may be null)

    // The authored field, or nullptr when it is not set.
    const nlohmann::json* Field(std::string_view name) const;
};

struct LintObject
{
    std::string name;
    std::string path; // names from the file's top, joined by "/"
    bool active = true;
    std::string nodeType; // the authored node "type" (empty for a plain node)
    std::vector<LintComponent> components;
    std::vector<std::unique_ptr<LintObject>> children;
    const LintObject* parent = nullptr; // raw link up; null for a top-level object

    // True when a component of the type (or of a type derived from it) is on the object.
    bool Has(std::string_view fullTypeName) const;
    // The first such component, or nullptr.
    const LintComponent* Find(std::string_view fullTypeName) const;
    // True when the object and every ancestor in the file is active.
    bool ActiveInFile() const;
    // Every object below this one (itself excluded), depth first in file order.
    std::vector<const LintObject*> Descendants() const;
    // The first object below this one (itself excluded) named exactly `name`, or containing it.
    const LintObject* FindBelow(std::string_view name) const;
    const LintObject* FindBelowContaining(std::string_view part) const;
};

// True when the registered type `typeName` is `baseFullName` or derives from it (false for unknown types).
bool IsA(std::string_view typeName, std::string_view baseFullName);

struct ContentFile
{
    std::string relative; // "Scenes/Basilique.json", "Resources/UI/Common/PopUp.json"
    std::string text;
    bool readable = false;  // read and well-formed JSON in the object-list shape
    std::string shapeError; // why not, when not
    bool refused = false;   // the engine's reader refuses it (the game cannot load it)
    std::vector<std::unique_ptr<LintObject>> objects;

    // True when the game can load the file: the other rules check only such files, so that one fault is one line.
    bool Usable() const { return readable && !refused; }
    // Every object of the file, depth first in file order.
    std::vector<const LintObject*> AllObjects() const;
    // The object at a "/"-joined path from the file's top, or nullptr.
    const LintObject* AtPath(std::string_view path) const;
};

// A text table: its ids in file order (one "Text" element per entry, first attribute the id).
struct TextTable
{
    std::string relative;
    bool readable = false;
    std::string error;
    std::set<std::string> ids;
};

class ContentModel
{
public:
    // Reads the folder: content/Scenes/<name>.json for every scene the game loads (Launch, CoreSystems and every
    // map), every .json below Resources/UI and Resources/Game, and Resources/Localization/English.xml and French.xml.
    explicit ContentModel(std::filesystem::path root);

    const std::filesystem::path& Root() const { return m_Root; }
    // Every file read, scenes first, in a stable order.
    const std::vector<std::unique_ptr<ContentFile>>& Files() const { return m_Files; }
    // A scene by name ("Basilique") or a template by resource path ("UI/Common/PopUp"); nullptr when absent.
    const ContentFile* Scene(std::string_view name) const;
    const ContentFile* Template(std::string_view resourcePath) const;
    // Whether a resource exists at the path (without extension) with one of the extensions.
    bool HasResource(std::string_view resourcePath, std::span<const std::string_view> extensions) const;
    // Marks a file the engine's reader refuses.
    void Refuse(const ContentFile& file);
    const TextTable& English() const { return m_English; }
    const TextTable& French() const { return m_French; }

    // The scenes the lint reads: Launch, CoreSystems and the map scenes (MapMenu and the eleven maps).
    static std::vector<std::string> GameScenes();
    // The map scenes only, MapMenu first.
    static std::vector<std::string> MapScenes();

private:
    void ReadFile(const std::filesystem::path& path);
    static TextTable ReadTable(const std::filesystem::path& root, const std::string& relative);

    std::filesystem::path m_Root;
    std::vector<std::unique_ptr<ContentFile>> m_Files;
    std::map<std::string, const ContentFile*, std::less<>> m_ByRelative;
    TextTable m_English;
    TextTable m_French;
};

} // namespace QuorvaneLint
