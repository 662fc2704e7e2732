#pragma once
// Engine::AssetType: an asset type as a value, for code that loads assets of a type chosen by its caller behind a
// virtual call (asset packages, package loaders): its C++ type, its full name for messages, the test of an object
// against it, and its load from the resource folder.
//
//   const AssetType& type = AssetType::Of<Texture2D>();
//   Ptr<Object> asset = type.LoadResource("UI/Button");

#include "engine/base/RefObject.h"
#include "engine/resources/Resources.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine
{

struct AssetType
{
    const std::type_info* type = nullptr;
    // "Engine.Texture2D".
    std::string fullName;
    // A component type: an asset of it is the component of a stored scene object.
    bool isComponent = false;
    bool (*accepts)(const Object& object) = nullptr;
    Ptr<Object> (*loadResource)(std::string_view path) = nullptr;
    // For a component type: the object's first component of the type, or null.
    Ptr<Object> (*componentOf)(const SceneObject& object) = nullptr;

    bool Accepts(const Object& object) const { return accepts && accepts(object); }
    // Resources::Load of the type.
    Ptr<Object> LoadResource(std::string_view path) const { return loadResource ? loadResource(path) : nullptr; }

    // One description per type, made on first use.
    template <LoadableResource T>
    static const AssetType& Of()
    {
        static const AssetType type = Make<T>();
        return type;
    }

private:
    template <LoadableResource T>
    static AssetType Make()
    {
        AssetType t;
        t.type = &typeid(T);
        t.fullName = ManagedTypeName(typeid(T));
        t.isComponent = std::derived_from<T, Component>;
        t.accepts = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
        t.loadResource = [](std::string_view path) { return Ptr<Object>(Resources::Load<T>(path)); };
        if constexpr (std::derived_from<T, Component>)
            t.componentOf = [](const SceneObject& object) { return Ptr<Object>(object.GetComponent<T>()); };
        return t;
    }
};

} // namespace Engine
