/*
 * Turns a parsed scene file into a reusable object and stamps copies of it into the running scene.
 * FromResource calls Parse, which builds one detached object as the root and keeps the description
 * beside it. Instantiate builds afresh from that description, so the root is not touched by it.
 */
#include "engine/resources/Template.h"

#include "engine/runtime/Console.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <array>

namespace Engine
{

Template::Template(std::string name, std::shared_ptr<const SceneDescription> description, Ptr<SceneObject> root)
    : m_Description(std::move(description)), m_Root(std::move(root))
{
    SetName(std::move(name));
}

Ptr<SceneObject> Template::Instantiate(Node* parent) const
{
    std::string error;
    // Built detached, so the name is final before any hook runs, then put in place.
    const std::vector<Ptr<SceneObject>> roots = m_Description
                                                    ? SceneFile::Instantiate(*m_Description, nullptr, nullptr, error)
                                                    : std::vector<Ptr<SceneObject>>{};
    // A template made without a description also ends here, with an empty error text.
    if (roots.empty())
    {
        Console::LogError("Template '" + Name() + "' cannot be instantiated: " + error);
        return nullptr;
    }
    const Ptr<SceneObject>& clone = roots.front();
    clone->SetName(clone->Name() + "(Clone)");
    World& world = World::Get();
    // With no parent the active scene is dereferenced, so one must exist. The refresh comes after
    // placement because it works on the clone where it now stands.
    if (parent)
        world.AddChildSilently(*parent, clone);
    else
        world.AddRoot(*world.ActiveScene(), clone);
    world.RefreshHierarchy(*clone);
    return clone;
}

Ptr<Template> Template::Parse(ResourceFile file, std::string& error)
{
    const std::shared_ptr<const SceneDescription> description = SceneFile::Parse(file.bytes, file.path, error);
    if (!description) return nullptr;
    // Detached: no scene and no parent, so no hook runs on the template's own object.
    const std::vector<Ptr<SceneObject>> roots = SceneFile::Instantiate(*description, nullptr, nullptr, error);
    if (roots.size() != 1)
    {
        // An error set by the build is kept; the count is reported only when the build gave no
        // reason, for example with 0 or 2 objects.
        if (error.empty())
            error = "Template file '" + file.path + "' holds " + std::to_string(roots.size()) +
                    " top-level objects; a template holds exactly one";
        return nullptr;
    }
    return Ptr<Template>(New<Template>(std::move(file.name), description, roots.front()));
}

std::span<const std::string_view> Template::ResourceExtensions()
{
    static constexpr std::array<std::string_view, 1> c_Extensions = {".json"};
    return c_Extensions;
}

Ptr<Template> Template::FromResource(ResourceFile file)
{
    std::string error;
    // The file is moved away here, so the log line below can use only the error text.
    Ptr<Template> asset = Parse(std::move(file), error);
    if (!asset) Console::LogError("Resources.Load() failed - " + error);
    return asset;
}

} // namespace Engine
