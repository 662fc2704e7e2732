#pragma once
// Engine::Template: an object template, a .json resource in the scene file form (see SceneFile.h) holding exactly
// one top-level object, named after its file.
//
// Loading builds the template's object once, as an asset: it belongs to no scene and its behaviours are never
// called. Resources::Load<SceneObject> gives that object, and Engine::Instantiate clones it into the scene; the
// template's own Instantiate builds a fresh copy from the file's description. Both clones carry the engine's
// "(Clone)" suffix and run their hooks once they are in the scene.

#include "engine/resources/ResourceFile.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Engine
{

struct SceneDescription;

class Template : public Object
{
public:
    Template(std::string name, std::shared_ptr<const SceneDescription> description, Ptr<SceneObject> root);

    // The template's object, outside every scene. Clone it; never change it or put it in a scene.
    const Ptr<SceneObject>& Root() const { return m_Root; }
    const std::shared_ptr<const SceneDescription>& Description() const { return m_Description; }

    // A new copy of the template's objects, named "<object name>(Clone)", under `parent` or at the root of the
    // active scene; its hooks run once it is built. nullptr (logged) when it cannot be built.
    Ptr<SceneObject> Instantiate(Node* parent = nullptr) const;

    // The template of a file; nullptr with `error` set (nothing logged) when the file is refused.
    static Ptr<Template> Parse(ResourceFile file, std::string& error);

    // For Resources::Load; a refused file is logged.
    static std::span<const std::string_view> ResourceExtensions();
    static Ptr<Template> FromResource(ResourceFile file);

private:
    std::shared_ptr<const SceneDescription> m_Description;
    Ptr<SceneObject> m_Root;
};

} // namespace Engine
