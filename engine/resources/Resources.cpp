/*
 * Finds files in the resource folder, turns them into assets and keeps those in one cache shared
 * by all calls. A path is resolved to a place inside the folder and tried with each extension; the
 * bytes found are hashed, and a cached asset of the same type and path is reused when its stamp
 * matches. Otherwise the asset is made while its path is marked as being built, then stored.
 * Unloading drops cache entries only, so an asset referenced elsewhere stays alive.
 */
#include "engine/resources/Resources.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/TypeRegistry.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Material.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"

#include <array>
#include <map>
#include <set>
#include <typeindex>

namespace Engine
{

namespace
{

struct CacheEntry
{
    // Hash of the file's bytes; 0 for an asset derived from another, whose key already names the
    // source.
    uint64_t stamp = 0;
    Ptr<Object> asset;
};

struct CacheState
{
    // The type is part of the key, so one .json file can be held both as a Template and as a
    // TextAsset.
    std::map<std::pair<std::type_index, std::string>, CacheEntry> entries;
    std::set<std::string> building;
};

CacheState& Cache()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static CacheState* state = new CacheState();
    return *state;
}

// True when nothing but the cache holds the asset.
bool HeldByCacheOnly(const Ptr<Object>& asset)
{
    if (asset.IsDestroyed()) return true;
    // The cache's own reference counts as one.
    if (asset.Shared().use_count() > 1) return false;
    // A template is in use while its object is: clones are made from that object.
    if (const auto* templ = dynamic_cast<const Template*>(asset.Get())) return templ->Root().Shared().use_count() <= 1;
    return true;
}

// The result keeps its dot. A dot before the last slash belongs to a folder: A/C.png gives .png,
// while A.b/C gives an empty string.
std::string Extension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return std::string(path.substr(dot));
}

// The full path without extension of a resource path, or nullopt (logged) when it would leave the folder.
std::optional<std::string> ResolvePath(std::string_view path)
{
    const std::string folder = Resources::FolderPath();
    // The inside test runs on this joined, normalized path, so it judges where the path ends up
    // rather than its text.
    const std::string full = FileSystem::NormalizePath(FileSystem::Join(folder, path));
    const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    if (absolute || path.find('\0') != std::string_view::npos || !FileSystem::IsInside(folder, full) ||
        full == FileSystem::NormalizePath(folder))
    {
        Console::LogError("Resources.Load() failed - '" + std::string(path) +
                          "' is not a path inside the resource folder");
        return std::nullopt;
    }
    return full;
}

} // namespace

std::string Resources::FolderPath()
{
    return FileSystem::NormalizePath(Application::ContentPath() + "/Resources");
}

std::optional<Resources::ResourceFile> Resources::ReadResourceFile(std::string_view path,
                                                                   std::span<const std::string_view> extensions)
{
    if (path.empty()) return std::nullopt;
    const auto base = ResolvePath(path);
    if (!base) return std::nullopt;
    for (const std::string_view extension : extensions)
    {
        const std::string file = *base + std::string(extension);
        // A missing file moves on to the next extension, but the first one that exists decides:
        // when it cannot be read, the others are not tried.
        if (!FileSystem::IsFile(file)) continue;
        std::string error;
        auto bytes = FileSystem::ReadFile(file, &error);
        if (!bytes)
        {
            Console::LogError("Resources.Load() failed - " + error);
            return std::nullopt;
        }
        return ResourceFile{file, FileSystem::FileName(*base), std::move(*bytes)};
    }
    return std::nullopt;
}

Ptr<Object> Resources::Load(std::string_view path)
{
    // The order decides between files of one name: with Menu.txt and Menu.png present, Menu.txt is
    // loaded.
    static constexpr std::array<std::string_view, 7> c_Extensions = {".xml", ".txt", ".json", ".png",
                                                                     ".jpg", ".wav", ".ogg"};
    auto file = ReadResourceFile(path, c_Extensions);
    if (!file) return nullptr;
    const std::string extension = Extension(file->path);
    if (extension == ".json") return LoadJson(std::move(*file));
    if (extension == ".png" || extension == ".jpg") return FromFile<Texture2D>(std::move(*file));
    if (extension == ".wav" || extension == ".ogg") return FromFile<AudioClip>(std::move(*file));
    return FromFile<TextAsset>(std::move(*file));
}

Ptr<Object> Resources::LoadJson(ResourceFile file)
{
    const uint64_t stamp = Stamp(file.bytes);
    // Root() is set here, as FindCached gives no template without its object.
    if (const Ptr<Object> cached = FindCached(typeid(Template), file.path, stamp)) return cached.As<Template>()->Root();
    {
        // Must end before FromFile below, which marks the same path: with the mark still set, the
        // text fallback would be refused as a cycle.
        const BuildScope scope(file.path);
        if (!scope) return nullptr;
        std::string error;
        // A .json file that is no template is data: read it as text, without a line about the template form.
        if (const Ptr<Template> templ = Template::Parse(file, error))
        {
            StoreCached(typeid(Template), file.path, stamp, templ);
            return templ->Root();
        }
    }
    return FromFile<TextAsset>(std::move(file));
}

Ptr<SceneObject> Resources::LoadTemplateObject(std::string_view path)
{
    const Ptr<Template> templ = Load<Template>(path);
    return templ ? templ->Root() : nullptr;
}

// Runs until a round drops nothing. If an unused texture is visited before its unused sprite, the
// first round drops the sprite, the second the texture, and the third ends the loop with 2
// returned.
int Resources::UnloadUnusedAssets()
{
    auto& entries = Cache().entries;
    int dropped = 0;
    // Dropping a sprite frees its texture for the next round.
    for (bool again = true; again;)
    {
        again = false;
        for (auto it = entries.begin(); it != entries.end();)
        {
            if (HeldByCacheOnly(it->second.asset))
            {
                it = entries.erase(it);
                ++dropped;
                again = true;
            }
            else
                ++it;
        }
    }
    return dropped;
}

bool Resources::UnloadAsset(const Ptr<Object>& asset)
{
    if (asset.IsNull()) return false;
    if (dynamic_cast<const SceneObject*>(asset.Get()) || dynamic_cast<const Component*>(asset.Get()))
    {
        Console::LogError("Resources.UnloadAsset() failed - '" + asset.Get()->Name() +
                          "' is a scene object or component, not an asset of its own");
        return false;
    }
    // Assets derived from this one are cached under its address, so one pass erases both kinds of
    // entry; the change in size tells whether the cache held anything.
    const std::string derivedKey = SourceKey(asset.Get());
    const size_t before = Cache().entries.size();
    std::erase_if(Cache().entries, [&](const auto& entry)
                  { return entry.second.asset.Get() == asset.Get() || entry.first.second == derivedKey; });
    return Cache().entries.size() != before;
}

int Resources::LoadedAssetCount()
{
    return static_cast<int>(Cache().entries.size());
}

// Turns the field's run-time type into the matching typed Load. The untyped one could not stand in
// for these: it gives a Texture2D where a Sprite is wanted, and it does not look for .mat or
// .mixer files.
std::shared_ptr<RefObject> Resources::ResolveSceneResource(const std::string& path, const FieldType& type)
{
    if (type.objectType)
    {
        const std::type_index wanted(*type.objectType);
        if (wanted == typeid(TextAsset)) return Load<TextAsset>(path).Shared();
        if (wanted == typeid(Texture2D)) return Load<Texture2D>(path).Shared();
        if (wanted == typeid(Sprite)) return Load<Sprite>(path).Shared();
        if (wanted == typeid(AudioClip)) return Load<AudioClip>(path).Shared();
        if (wanted == typeid(AudioMixer)) return Load<AudioMixer>(path).Shared();
        if (wanted == typeid(Template)) return Load<Template>(path).Shared();
        if (wanted == typeid(Material)) return Load<Material>(path).Shared();
    }
    // Any other class: the first asset at the path; the scene file checks that it fits the field.
    return Load(path).Shared();
}

uint64_t Resources::Stamp(std::string_view bytes)
{
    // FNV-1a over the bytes, with the size mixed in.
    uint64_t hash = 14695981039346656037ull ^ static_cast<uint64_t>(bytes.size());
    for (const char c : bytes)
    {
        // Through uint8_t because a signed char would spread its sign over the upper bits: 0xE9
        // would be mixed in as 0xFFFFFFFFFFFFFFE9.
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Resources::SourceKey(const Object* source)
{
    // The derived asset holds its source, so the address stays unique while the entry lives.
    return "source:" + std::to_string(reinterpret_cast<uintptr_t>(source));
}

Ptr<Object> Resources::FindCached(const std::type_info& type, const std::string& key, uint64_t stamp)
{
    auto& entries = Cache().entries;
    const auto it = entries.find({std::type_index(type), key});
    // An outdated entry is left in place; StoreCached overwrites it once the new asset is made.
    if (it == entries.end() || it->second.stamp != stamp || !it->second.asset) return nullptr;
    // A template whose object was destroyed is made again.
    if (const auto* templ = dynamic_cast<const Template*>(it->second.asset.Get()); templ && !templ->Root())
        return nullptr;
    return it->second.asset;
}

void Resources::StoreCached(const std::type_info& type, const std::string& key, uint64_t stamp,
                            const Ptr<Object>& asset)
{
    Cache().entries.insert_or_assign({std::type_index(type), key}, CacheEntry{stamp, asset});
}

// When template A refers to B and B back to A, the second call for A finds it in the set and is
// refused, which ends the recursion. Each true result needs an EndBuild; BuildScope skips it after
// a refusal, so the outer build keeps its mark.
bool Resources::BeginBuild(const std::string& path)
{
    if (Cache().building.insert(path).second) return true;
    Console::LogError("Resources.Load() failed - '" + path + "' refers back to itself while it loads");
    return false;
}

void Resources::EndBuild(const std::string& path)
{
    Cache().building.erase(path);
}

void Resources::ResetForTests()
{
    // Also empties the building set, so it must not run while an asset is being made.
    Cache() = CacheState{};
}

} // namespace Engine
