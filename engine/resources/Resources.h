#pragma once
// Engine::Resources: assets loaded by path and type from the resource folder (ContentPath() + "/Resources/"). A
// resource path is relative to that folder and has no extension ("Localization/English"); the asset type decides
// which extensions it is looked up under and how the file becomes an asset.
//
// An asset type T provides:
//   static std::span<const std::string_view> ResourceExtensions();   // ".xml", ... in lookup order
//   static Ptr<T> FromResource(std::string name, std::string bytes); // name: the file name without extension
//
// Every Load reads the file again and returns a new asset; nothing is cached or unloaded yet.

#include "engine/base/Ptr.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine
{

template <class T>
concept ResourceAsset = requires(std::string s)
{
    {
        T::ResourceExtensions()
        } -> std::convertible_to<std::span<const std::string_view>>;
    {
        T::FromResource(s, s)
        } -> std::convertible_to<Ptr<T>>;
};

class Resources
{
public:
    // The resource at `path` as a T; nullptr when no file of T's extensions is there. A path that leaves the
    // resource folder ("..", absolute) and an unreadable file also give nullptr, with an error line.
    template <ResourceAsset T>
    static Ptr<T> Load(std::string_view path)
    {
        auto file = ReadResourceFile(path, T::ResourceExtensions());
        if (!file) return nullptr;
        return T::FromResource(std::move(file->name), std::move(file->bytes));
    }

    // The resource folder, without a trailing '/'.
    static std::string FolderPath();

    struct ResourceFile
    {
        std::string path;  // full file path
        std::string name;  // file name without extension
        std::string bytes; // whole file
    };
    // The first existing file of `path` plus one of `extensions`, read whole; nullopt when there is none, when
    // the path is refused or when the file cannot be read (the last two logged).
    static std::optional<ResourceFile> ReadResourceFile(std::string_view path,
                                                        std::span<const std::string_view> extensions);
};

} // namespace Engine
