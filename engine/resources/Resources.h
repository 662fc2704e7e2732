#pragma once
// Engine::Resources: assets loaded by path and type from the resource folder (ContentPath() + "/Resources/"). A
// resource path is relative to that folder and has no extension ("Localization/English"); the asset type decides
// which extensions it is looked up under and how the file becomes an asset:
//   TextAsset .xml .txt .json   Template .json   Texture2D and Sprite .png .jpg   AudioClip .wav .ogg   Material .mat
//   AudioMixer .json .mixer
// A scene object loads as the object of the template at that path (an asset in no scene: clone it with
// Engine::Instantiate), a component type as that object's first component of the type.
//
// Loaded assets are cached: a path loaded again as the same type gives the same asset as long as its file has not
// changed (each load reads the file and compares it with the one the asset was made from, so a replaced file gives
// a new asset). UnloadUnusedAssets drops the cached assets that nothing else references; UnloadAsset drops one.
//
// An asset type T is either made from one file:
//   static std::span<const std::string_view> ResourceExtensions();   // ".xml", ... in lookup order
//   static Ptr<T> FromResource(ResourceFile file);                   // nullptr (logged) when the file is refused
// or from another asset of the same path (a sprite from its texture):
//   using SourceAsset = Texture2D;
//   static Ptr<T> FromAsset(const Ptr<SourceAsset>& source);
//
// Main thread only.

#include "engine/base/Ptr.h"
#include "engine/resources/ResourceFile.h"
#include "engine/scene/SceneObject.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine
{

struct FieldType;

template <class T>
concept FileResourceAsset = requires(ResourceFile file)
{
    {
        T::ResourceExtensions()
        } -> std::convertible_to<std::span<const std::string_view>>;
    {
        T::FromResource(std::move(file))
        } -> std::convertible_to<Ptr<T>>;
};

template <class T>
concept DerivedResourceAsset = FileResourceAsset<typename T::SourceAsset> &&
    requires(const Ptr<typename T::SourceAsset>& source)
{
    {
        T::FromAsset(source)
        } -> std::convertible_to<Ptr<T>>;
};

// An asset type of its own (see the file comment).
template <class T>
concept ResourceAsset = FileResourceAsset<T> || DerivedResourceAsset<T>;

// Everything Resources::Load<T> takes: asset types, scene objects and component types (from templates).
template <class T>
concept LoadableResource = ResourceAsset<T> || std::same_as<T, SceneObject> ||
    (std::derived_from<T, Component> && !std::same_as<T, Node>);

class Resources
{
public:
    // The resource at `path` as a T; nullptr when no file of T's extensions is there. A path that leaves the
    // resource folder ("..", absolute), an unreadable file and a file refused by T also give nullptr, logged.
    template <LoadableResource T>
    static Ptr<T> Load(std::string_view path);
    // The first resource at `path` whatever its type, looked up as .xml, .txt, .json, .png, .jpg, .wav, .ogg: a
    // .json file that is a template gives the template's object, any other .json a TextAsset.
    static Ptr<Object> Load(std::string_view path);

    // Drops every cached asset that nothing outside the cache references (a template counts as used while its
    // object is referenced); returns how many were dropped.
    static int UnloadUnusedAssets();
    // Drops the cache entry of `asset` (and of the assets made from it, a texture's sprite), so the next Load of its
    // path makes a new asset. The asset itself lives on while referenced: a source playing an unloaded clip plays on.
    // A scene object or component (a template's) is refused, logged. False when the cache did not hold the asset.
    static bool UnloadAsset(const Ptr<Object>& asset);
    static int LoadedAssetCount();

    // The resource folder, without a trailing '/'.
    static std::string FolderPath();

    using ResourceFile = Engine::ResourceFile;
    // The first existing file of `path` plus one of `extensions`, read whole; nullopt when there is none, when
    // the path is refused or when the file cannot be read (the last two logged).
    static std::optional<ResourceFile> ReadResourceFile(std::string_view path,
                                                        std::span<const std::string_view> extensions);

    // The scene files' resolver of resource fields (SceneFile::SetResourceResolver): the asset of the field's type
    // at `path`, or null.
    static std::shared_ptr<RefObject> ResolveSceneResource(const std::string& path, const FieldType& type);

    // Tests only: forgets the cache.
    static void ResetForTests();

private:
    template <FileResourceAsset T>
    static Ptr<T> FromFile(ResourceFile file);
    static Ptr<Object> LoadJson(ResourceFile file);
    static Ptr<SceneObject> LoadTemplateObject(std::string_view path);

    // The cache: one entry per asset type and key (the file path, or the source asset of a derived asset), with the
    // stamp of what it was made from.
    static uint64_t Stamp(std::string_view bytes);
    static std::string SourceKey(const Object* source);
    static Ptr<Object> FindCached(const std::type_info& type, const std::string& key, uint64_t stamp);
    static void StoreCached(const std::type_info& type, const std::string& key, uint64_t stamp,
                            const Ptr<Object>& asset);
    // Refuses (logged) a file that is already being made into an asset: templates that reference each other.
    static bool BeginBuild(const std::string& path);
    static void EndBuild(const std::string& path);
    struct BuildScope
    {
        explicit BuildScope(const std::string& path) : m_Path(path), m_Started(BeginBuild(path)) {}
        ~BuildScope()
        {
            if (m_Started) EndBuild(m_Path);
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        explicit operator bool() const { return m_Started; }

    private:
        std::string m_Path;
        bool m_Started;
    };
};

template <FileResourceAsset T>
Ptr<T> Resources::FromFile(ResourceFile file)
{
    const uint64_t stamp = Stamp(file.bytes);
    if (const Ptr<Object> cached = FindCached(typeid(T), file.path, stamp)) return cached.template As<T>();
    const std::string key = file.path;
    const BuildScope scope(key);
    if (!scope) return nullptr;
    Ptr<T> asset = T::FromResource(std::move(file));
    if (asset) StoreCached(typeid(T), key, stamp, asset);
    return asset;
}

template <LoadableResource T>
Ptr<T> Resources::Load(std::string_view path)
{
    if constexpr (FileResourceAsset<T>)
    {
        auto file = ReadResourceFile(path, T::ResourceExtensions());
        if (!file) return nullptr;
        return FromFile<T>(std::move(*file));
    }
    else if constexpr (DerivedResourceAsset<T>)
    {
        const auto source = Load<typename T::SourceAsset>(path);
        if (!source) return nullptr;
        const std::string key = SourceKey(source.Get());
        if (const Ptr<Object> cached = FindCached(typeid(T), key, 0)) return cached.template As<T>();
        Ptr<T> asset = T::FromAsset(source);
        if (asset) StoreCached(typeid(T), key, 0, asset);
        return asset;
    }
    else if constexpr (std::same_as<T, SceneObject>)
        return LoadTemplateObject(path);
    else
    {
        const Ptr<SceneObject> object = LoadTemplateObject(path);
        return object ? object->template GetComponent<T>() : nullptr;
    }
}

} // namespace Engine
