// Every file through the engine's own scene reader, after a check that names each unregistered type by object.

#include "tools/quorvane-lint/LintRules.h"

#include "engine/base/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneFile.h"

namespace QuorvaneLint
{

namespace
{

// True when every component and node type of the file is registered as what it is used for.
bool CheckTypes(const ContentFile& file, LintReport& report)
{
    const Engine::TypeInfo* component = Engine::TypeRegistry::Find<Engine::Component>();
    const Engine::TypeInfo* node = Engine::TypeRegistry::Find<Engine::Node>();
    bool ok = true;
    for (const LintObject* o : file.AllObjects())
    {
        if (!o->nodeType.empty())
        {
            const Engine::TypeInfo* t = Engine::TypeRegistry::Find(o->nodeType);
            if (!t || !node || !t->IsSubclassOf(*node))
            {
                report.Fail(file.relative, o->path, Rule::RegisteredType,
                            "\"" + o->nodeType + "\" is not a registered node type");
                ok = false;
            }
        }
        for (const LintComponent& c : o->components)
        {
            const Engine::TypeInfo* t = Engine::TypeRegistry::Find(c.type);
            if (t && component && t->IsSubclassOf(*component)) continue;
            report.Fail(file.relative, o->path, Rule::RegisteredType,
                        "\"" + c.type + "\" is not a registered component type");
            ok = false;
        }
    }
    return ok;
}

} // namespace

void CheckReader(ContentModel& content, LintReport& report)
{
    for (const auto& file : content.Files())
    {
        if (!file->readable)
        {
            report.Fail(file->relative, "", Rule::SceneReader, file->shapeError);
            continue;
        }
        // An unknown type is the reader's refusal too: report it once, by object.
        if (!CheckTypes(*file, report))
        {
            content.Refuse(*file);
            continue;
        }
        std::string error;
        if (!Engine::SceneFile::Parse(file->text, file->relative, error))
        {
            report.Fail(file->relative, "", Rule::SceneReader, error);
            content.Refuse(*file);
        }
    }
}

} // namespace QuorvaneLint
