#pragma once
// Scene and template files: a JSON list of objects, each
//   { "name": "Root", "layer": 0, "active": true,
//     "node": { "position": [x, y, z], "rotation": [x, y, z, w] | "euler": [x, y, z], "scale": [x, y, z],
//               "type": "Engine.RectNode", "fields": { "m_SizeDelta": [w, h] } },
//     "components": [ { "type": "VUDaza.Main", "enabled": true, "fields": { "m_Field": value } } ],
//     "children": [ ... ] }
// A node "type" names a registered node kind (a UI object's RectNode) whose "fields" are set like a component's, before
// the object's components. Components are created through the type registry and their fields set by name. Field values
// by field type: numbers, booleans and strings as JSON; vectors, rotations and colours as number arrays; enumeration
// fields by member name; tables as JSON objects and lists as arrays; references to other objects of the file by their
// path of names from the file's top ("Root/Child"), the referenced object's first component of the field's type for a
// component field; references to resources by resource path; null for no reference.
//
// A file is read whole and checked before anything is created: bad JSON, an unknown component type or field, a field
// of the wrong type or a reference to a missing object refuses the file with an error naming the file and the
// position (the byte offset, or the JSON path of the bad value), and nothing is created.

#include "engine/base/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

class Scene;
struct SceneDescription;

class SceneFile
{
public:
    // Parses and checks a file's text; nullptr with `error` set when it is refused.
    static std::shared_ptr<const SceneDescription> Parse(std::string_view text, const std::string& fileName,
                                                         std::string& error);
    // Reads and parses content/Scenes/<name>.json.
    static std::shared_ptr<const SceneDescription> LoadScene(const std::string& name, std::string& error);
    static std::string ScenePath(const std::string& name);

    // Builds the described objects. With a scene they become its top-level objects; with a parent they go under it;
    // with neither they stay detached. Hooks (OnCreate, OnEnable) run once every object is built, in file order.
    // Returns the top-level objects, or nothing (with `error` set) when a resource reference cannot be resolved.
    static std::vector<Ptr<SceneObject>> Instantiate(const SceneDescription& description, Scene* scene, Node* parent,
                                                     std::string& error);

    // Other places scenes come from (loaded asset packages): a source answers the JSON text of the scene a name or a
    // stored path names, or nullopt. Sources are asked in the order they were added, before content/Scenes.
    using SceneSource = std::function<std::optional<std::string>(std::string_view nameOrPath)>;
    static int AddSceneSource(SceneSource source);
    static void RemoveSceneSource(int id);
    // True when a source or content/Scenes has the scene.
    static bool HasScene(std::string_view nameOrPath);

    // Resolves a resource reference of a field (path, field type); set by the resource layer.
    using ResourceResolver = std::function<std::shared_ptr<RefObject>(const std::string& path, const FieldType& type)>;
    static void SetResourceResolver(ResourceResolver resolver);
};

} // namespace Engine
