/*
 * Loads the content folder into memory and answers the rules' lookups from it; HasResource alone
 * goes back to the disk. The constructor reads the scenes, then the sorted templates, then the two
 * text tables, with ReadFile parsing each JSON file and BuildObject turning its entries into
 * object trees. m_Files owns those trees, while m_ByRelative, the parent links and the search
 * results are raw pointers into them, valid only while the model lives. Type queries go through
 * the engine's registry, so the types must be registered before they are asked.
 */
#include "tools/quorvane-lint/ContentModel.h"

#include "engine/base/Enum.h"
#include "engine/base/TypeRegistry.h"
#include "engine/io/JsonDepth.h"
#include "game/app/Const.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace QuorvaneLint
{

namespace fs = std::filesystem;

// ---- objects ----

const nlohmann::json* LintComponent::Field(std::string_view name) const
{
    // `fields` stays a JSON null when the component authored none, which counts as every field
    // being unset.
    if (!fields.is_object()) return nullptr;
    const auto it = fields.find(std::string(name));
    return it == fields.end() ? nullptr : &*it;
}

// An unregistered name on either side gives false, so a component of an unknown type matches no
// rule instead of failing here.
bool IsA(std::string_view typeName, std::string_view baseFullName)
{
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeName);
    const Engine::TypeInfo* base = Engine::TypeRegistry::FindByFullName(baseFullName);
    return type && base && type->IsSubclassOf(*base);
}

const LintComponent* LintObject::Find(std::string_view fullTypeName) const
{
    for (const LintComponent& c : components)
        if (IsA(c.type, fullTypeName)) return &c;
    return nullptr;
}

bool LintObject::Has(std::string_view fullTypeName) const
{
    return Find(fullTypeName) != nullptr;
}

// Climbs the parent links, so one inactive ancestor is enough to make the object inactive.
// Component "enabled" flags play no part.
bool LintObject::ActiveInFile() const
{
    for (const LintObject* o = this; o; o = o->parent)
        if (!o->active) return false;
    return true;
}

namespace
{

// Adds a child before its own children: for A holding B and D, with C inside B, the result below A
// is B, C, D. The name searches depend on this order.
void Collect(const LintObject& o, std::vector<const LintObject*>& out)
{
    for (const auto& child : o.children)
    {
        out.push_back(child.get());
        Collect(*child, out);
    }
}

} // namespace

std::vector<const LintObject*> LintObject::Descendants() const
{
    std::vector<const LintObject*> out;
    Collect(*this, out);
    return out;
}

// Depth first means a deep match under an earlier child wins over a shallow one under a later
// child: with children P (holding X) and X, the result is P/X.
const LintObject* LintObject::FindBelow(std::string_view name) const
{
    for (const LintObject* o : Descendants())
        if (o->name == name) return o;
    return nullptr;
}

const LintObject* LintObject::FindBelowContaining(std::string_view part) const
{
    for (const LintObject* o : Descendants())
        if (o->name.find(part) != std::string::npos) return o;
    return nullptr;
}

std::vector<const LintObject*> ContentFile::AllObjects() const
{
    std::vector<const LintObject*> out;
    for (const auto& top : objects)
    {
        out.push_back(top.get());
        Collect(*top, out);
    }
    return out;
}

// Siblings may share a name and therefore a path; the first in file order is returned.
const LintObject* ContentFile::AtPath(std::string_view path) const
{
    for (const LintObject* o : AllObjects())
        if (o->path == path) return o;
    return nullptr;
}

// ---- reading ----

namespace
{

// Nullopt means the file could not be opened. An empty file still yields an empty string, so it
// goes on to the parser and is not mistaken for an absent one.
std::optional<std::string> ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds one object of the file's list; false with `error` set when the shape is not the scene form's.
bool BuildObject(const nlohmann::json& j, const LintObject* parent, LintObject& out, std::string& error)
{
    if (!j.is_object())
    {
        error = "an entry of an object list is not a JSON object";
        return false;
    }
    // Members that are absent or of the wrong JSON type keep their defaults (empty name, active,
    // no components). Only a list entry that is not an object fails the build.
    const auto name = j.find("name");
    out.name = name != j.end() && name->is_string() ? name->get<std::string>() : std::string();
    // `out` must already be at its final address, because its children store a pointer to it; that
    // is why callers allocate each object on the heap before building it.
    out.parent = parent;
    out.path = parent ? parent->path + "/" + out.name : out.name;
    if (const auto active = j.find("active"); active != j.end() && active->is_boolean()) out.active = *active;
    if (const auto node = j.find("node"); node != j.end() && node->is_object())
        if (const auto t = node->find("type"); t != node->end() && t->is_string()) out.nodeType = *t;
    if (const auto comps = j.find("components"); comps != j.end() && comps->is_array())
        for (const nlohmann::json& c : *comps)
        {
            // An entry that is not an object still adds a blank component, so the components keep
            // the positions they have in the file.
            LintComponent component;
            if (c.is_object())
            {
                if (const auto t = c.find("type"); t != c.end() && t->is_string()) component.type = *t;
                if (const auto e = c.find("enabled"); e != c.end() && e->is_boolean()) component.enabled = *e;
                if (const auto f = c.find("fields"); f != c.end()) component.fields = *f;
            }
            out.components.push_back(std::move(component));
        }
    if (const auto children = j.find("children"); children != j.end() && children->is_array())
        for (const nlohmann::json& c : *children)
        {
            auto child = std::make_unique<LintObject>();
            // The first bad entry at any depth stops the whole build and leaves `out` half filled;
            // ReadFile then drops the file's objects.
            if (!BuildObject(c, &out, *child, error)) return false;
            out.children.push_back(std::move(child));
        }
    return true;
}

} // namespace

ContentModel::ContentModel(fs::path root) : m_Root(std::move(root))
{
    for (const std::string& scene : GameScenes())
        ReadFile(m_Root / "Scenes" / (scene + ".json"));
    std::vector<fs::path> templates;
    for (const char* folder : {"Resources/UI", "Resources/Game"})
    {
        std::error_code ec;
        // A missing template folder is passed over without an exception. The rules that expect its
        // templates report them one by one.
        if (!fs::is_directory(m_Root / folder, ec)) continue;
        for (fs::recursive_directory_iterator it(m_Root / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json") templates.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting gives the same file order, and so the same
    // failure order, on every machine.
    std::sort(templates.begin(), templates.end());
    for (const fs::path& p : templates)
        ReadFile(p);
    m_English = ReadTable(m_Root, "Resources/Localization/English.xml");
    m_French = ReadTable(m_Root, "Resources/Localization/French.xml");
}

void ContentModel::ReadFile(const fs::path& path)
{
    const std::optional<std::string> text = ReadText(path);
    if (!text) return; // an absent file is reported by the rules that need it
    auto file = std::make_unique<ContentFile>();
    // generic_string uses forward slashes on every platform, which the keys built in Scene() and
    // Template() rely on.
    file->relative = fs::relative(path, m_Root).generic_string();
    file->text = *text;
    // The walks below recurse: a file nested too deep is refused while it is parsed, as the engine's reader does.
    nlohmann::json j;
    Engine::JsonDepth::Refusal refusal;
    if (!Engine::JsonDepth::Parse(*text, j, refusal))
        file->shapeError = "not readable JSON " + refusal.Describe();
    else if (!j.is_array())
        file->shapeError = "the file is not a list of objects";
    else
    {
        file->readable = true;
        for (const nlohmann::json& o : j)
        {
            auto object = std::make_unique<LintObject>();
            if (!BuildObject(o, nullptr, *object, file->shapeError))
            {
                file->readable = false;
                // One bad entry discards the objects already built, so rules never see part of a
                // file.
                file->objects.clear();
                break;
            }
            file->objects.push_back(std::move(object));
        }
    }
    // An unreadable file is indexed too, so the rules can tell a broken file from a missing one.
    // The pointer has to be taken before the move below; it stays valid as m_Files grows because
    // the vector moves only the owning pointers.
    m_ByRelative[file->relative] = file.get();
    m_Files.push_back(std::move(file));
}

TextTable ContentModel::ReadTable(const fs::path& root, const std::string& relative)
{
    TextTable table;
    table.relative = relative;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file((root / relative).c_str());
    // A missing table ends here as well, with the parser's description as the error and no ids.
    if (!result)
    {
        table.error = std::string("the table cannot be read: ") + result.description();
        return table;
    }
    table.readable = true;
    // The game reads every "Text" element of the document, its first attribute as the id.
    for (const pugi::xpath_node& node : doc.select_nodes("//Text"))
        if (const pugi::xml_attribute id = node.node().first_attribute()) table.ids.insert(id.value());
    return table;
}

// Callers hold the file as const, so the owned, writable entry is found again by address. A file
// that belongs to another model changes nothing.
void ContentModel::Refuse(const ContentFile& file)
{
    for (const auto& f : m_Files)
        if (f.get() == &file) f->refused = true;
}

const ContentFile* ContentModel::Scene(std::string_view name) const
{
    const auto it = m_ByRelative.find("Scenes/" + std::string(name) + ".json");
    return it == m_ByRelative.end() ? nullptr : it->second;
}

const ContentFile* ContentModel::Template(std::string_view resourcePath) const
{
    const auto it = m_ByRelative.find("Resources/" + std::string(resourcePath) + ".json");
    return it == m_ByRelative.end() ? nullptr : it->second;
}

// The extension is appended as it stands, so each one must include its dot.
bool ContentModel::HasResource(std::string_view resourcePath, std::span<const std::string_view> extensions) const
{
    std::error_code ec;
    for (const std::string_view ext : extensions)
        if (fs::is_regular_file(m_Root / "Resources" / (std::string(resourcePath) + std::string(ext)), ec)) return true;
    return false;
}

std::vector<std::string> ContentModel::MapScenes()
{
    std::vector<std::string> out;
    for (const VUDaza::Const::EMap map : Engine::EnumValues<VUDaza::Const::EMap>())
    {
        // Relies on every map being listed before Count.
        if (map == VUDaza::Const::EMap::Count) break; // InteractiveTester, after Count, is a test scene
        out.emplace_back(Engine::EnumName(map));
    }
    return out;
}

std::vector<std::string> ContentModel::GameScenes()
{
    std::vector<std::string> out = {"Launch", "CoreSystems"};
    for (std::string& s : MapScenes())
        out.push_back(std::move(s));
    return out;
}

} // namespace QuorvaneLint
