// Every resource a component field names exists: the engine loads it by path when the scene or template is built,
// and a missing one refuses the whole file at load.

#include "tools/quorvane-lint/LintRules.h"

#include "engine/base/TypeRegistry.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"

#include <filesystem>
#include <typeindex>

namespace QuorvaneLint
{

namespace
{

// The rule that owns a missing resource of this type, and the extensions the engine tries for it (empty: any).
struct ResourceKind
{
    std::string_view rule;
    // A view only: the extension list behind it must outlive the returned struct.
    std::span<const std::string_view> extensions;
};

// Compares exact types, so a class derived from one of these falls through to the last line. A
// null type becomes typeid(void), which matches no branch and ends there too: the general rule,
// with no extension list.
ResourceKind KindOf(const std::type_info* type)
{
    const std::type_index t = type ? std::type_index(*type) : std::type_index(typeid(void));
    if (t == typeid(Engine::AudioClip)) return {Rule::SoundClip, Engine::AudioClip::ResourceExtensions()};
    if (t == typeid(Engine::Template)) return {Rule::TemplateExists, Engine::Template::ResourceExtensions()};
    // A sprite is looked up with the texture extensions, so both types accept the same files.
    if (t == typeid(Engine::Sprite) || t == typeid(Engine::Texture2D))
        return {Rule::ResourceExists, Engine::Texture2D::ResourceExtensions()};
    if (t == typeid(Engine::TextAsset)) return {Rule::ResourceExists, Engine::TextAsset::ResourceExtensions()};
    return {Rule::ResourceExists, {}};
}

// Searches only the path's own folder, not those below it, and ignores just the last extension:
// "Data/Map" is met by Data/Map.json, but not by Data/Map.v2.json, whose stem is "Map.v2".
bool AnyFileWithStem(const ContentModel& content, const std::string& path)
{
    const std::filesystem::path stem = content.Root() / "Resources" / path;
    std::error_code ec;
    // With the error code a missing folder ends the loop at once and counts as not found, where
    // the throwing form would stop the whole run.
    for (std::filesystem::directory_iterator it(stem.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().stem() == stem.filename() && it->is_regular_file(ec)) return true;
    return false;
}

void CheckPath(const ContentModel& content, const ContentFile& file, const LintObject& o, const std::string& field,
               const nlohmann::json& value, const Engine::FieldType& type, LintReport& report)
{
    if (!value.is_string()) return; // null: no reference
    const std::string path = value.get<std::string>();
    const ResourceKind kind = KindOf(type.objectType);
    const bool found =
        kind.extensions.empty() ? AnyFileWithStem(content, path) : content.HasResource(path, kind.extensions);
    if (!found)
        report.Fail(file.relative, o.path, kind.rule, field + " names \"" + path + "\", which is not a resource");
}

} // namespace

// The registered field types, not the look of the JSON, decide which strings are resource paths.
// Types and fields the registry does not know are passed over silently here; CheckReader reports
// the unregistered types.
void CheckResources(const ContentModel& content, LintReport& report)
{
    for (const auto& file : content.Files())
    {
        if (!file->Usable()) continue;
        for (const LintObject* o : file->AllObjects())
            for (const LintComponent& c : o->components)
            {
                const Engine::TypeInfo* info = Engine::TypeRegistry::Find(c.type);
                if (!info || !c.fields.is_object()) continue;
                for (const auto& [name, value] : c.fields.items())
                {
                    const Engine::FieldInfo* field = info->FindField(name);
                    if (!field) continue;
                    const Engine::FieldType& type = field->type;
                    // A scene reference is not a resource path, so it is left out in both forms.
                    // Arrays are opened one level deep, and each missing item gets its own report
                    // under the field's name, without its index.
                    if (type.kind == Engine::ValueKind::Object && !type.sceneReference)
                        CheckPath(content, *file, *o, name, value, type, report);
                    else if (type.element && type.element->kind == Engine::ValueKind::Object &&
                             !type.element->sceneReference && value.is_array())
                        for (const nlohmann::json& item : value)
                            CheckPath(content, *file, *o, name, item, *type.element, report);
                }
            }
    }
}

} // namespace QuorvaneLint
