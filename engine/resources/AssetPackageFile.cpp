#include "engine/resources/AssetPackageFile.h"

#include "engine/base/Text.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/SceneFile.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Text.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Console.h"
#include "engine/scene/Lifetime.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace Engine
{

namespace
{

constexpr uint64_t c_HeaderSize = 16;
// pathLength + offset + size: the least an entry takes.
constexpr uint64_t c_MinEntrySize = 4 + 8 + 8;

uint64_t ReadLE(std::string_view bytes, uint64_t at, int width)
{
    uint64_t value = 0;
    for (int i = width; i-- > 0;)
        value = (value << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(at) + static_cast<size_t>(i)]);
    return value;
}

void WriteLE(std::string& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string_view ExtensionOf(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return path.substr(dot);
}

std::string NameOf(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

bool Reads(std::span<const std::string_view> extensions, std::string_view path)
{
    const std::string extension = Text::ToLowerInvariant(ExtensionOf(path));
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

template <class T>
Ptr<T> FromFileBytes(std::string_view path, std::string bytes)
{
    if (!Reads(T::ResourceExtensions(), path)) return nullptr;
    return T::FromResource(ResourceFile{std::string(path), NameOf(path), std::move(bytes)});
}

bool IsType(const AssetType& type, const std::type_info& info)
{
    return type.type && *type.type == info;
}

} // namespace

// ---- reading ----

bool AssetPackageFile::Parse(std::string_view bytes, Contents& contents, std::string& error)
{
    const uint64_t size = bytes.size();
    if (size < c_HeaderSize || bytes.substr(0, 4) != std::string_view(c_Magic, 4))
    {
        error = "not an asset package (no \"QBPK\" header)";
        return false;
    }
    const uint64_t version = ReadLE(bytes, 4, 4);
    if (version != c_Version)
    {
        error = "version " + std::to_string(version) + " is not supported (this build reads version " +
                std::to_string(c_Version) + ")";
        return false;
    }
    const uint64_t assets = ReadLE(bytes, 8, 4);
    const uint64_t scenes = ReadLE(bytes, 12, 4);
    if (assets + scenes > (size - c_HeaderSize) / c_MinEntrySize)
    {
        error = std::to_string(assets) + " assets and " + std::to_string(scenes) + " scenes do not fit in " +
                std::to_string(size) + " bytes";
        return false;
    }
    contents.entries.clear();
    contents.entries.reserve(static_cast<size_t>(assets + scenes));
    std::set<std::string_view> seen;
    uint64_t at = c_HeaderSize;
    for (uint64_t i = 0; i < assets + scenes; ++i)
    {
        const std::string where = "entry " + std::to_string(i) + " at byte " + std::to_string(at);
        if (size - at < c_MinEntrySize)
        {
            error = where + ": the index runs past the end of the file";
            return false;
        }
        const uint64_t length = ReadLE(bytes, at, 4);
        at += 4;
        if (length == 0 || length > c_MaxPathLength || length > size - at || size - at - length < 16)
        {
            error = where + ": a path of " + std::to_string(length) + " bytes does not fit";
            return false;
        }
        const std::string_view path = bytes.substr(static_cast<size_t>(at), static_cast<size_t>(length));
        at += length;
        const uint64_t offset = ReadLE(bytes, at, 8);
        const uint64_t blob = ReadLE(bytes, at + 8, 8);
        at += 16;
        if (path.find('\0') != std::string_view::npos)
        {
            error = where + ": the path holds a NUL character";
            return false;
        }
        if (offset > size || blob > size - offset)
        {
            error = where + " ('" + std::string(path) + "'): its " + std::to_string(blob) + " bytes at offset " +
                    std::to_string(offset) + " lie outside the file";
            return false;
        }
        if (!seen.insert(path).second)
        {
            error = where + ": '" + std::string(path) + "' is stored twice";
            return false;
        }
        contents.entries.push_back(Entry{std::string(path), offset, blob});
    }
    contents.assetCount = static_cast<size_t>(assets);
    return true;
}

AssetPackageFile::AssetPackageFile(std::string name, Contents contents) : m_Contents(std::move(contents))
{
    SetName(std::move(name));
    for (size_t i = 0; i < m_Contents.entries.size(); ++i)
        m_IndexOfPath.emplace(m_Contents.entries[i].path, i);
}

Ptr<AssetPackageFile> AssetPackageFile::FromBytes(std::string name, std::string bytes, std::string& error)
{
    Contents contents;
    if (!Parse(bytes, contents, error)) return nullptr;
    contents.bytes = std::move(bytes);
    return Provided(Ptr<AssetPackageFile>(New<AssetPackageFile>(std::move(name), std::move(contents))));
}

Ptr<AssetPackageFile> AssetPackageFile::FromFile(const std::string& path, std::string& error)
{
    std::optional<std::string> bytes = FileSystem::ReadFile(path, &error);
    if (!bytes) return nullptr;
    return FromBytes(FileSystem::FileName(path), std::move(*bytes), error);
}

namespace
{

template <class Result>
Result ParseOnWorker(std::string bytes, bool (*parse)(std::string_view, AssetPackageFile::Contents&, std::string&))
{
    Result result;
    result.ok = parse(bytes, result.contents, result.error);
    if (result.ok) result.contents.bytes = std::move(bytes);
    return result;
}

} // namespace

template <class Job>
void AssetPackageLoad::Begin(Job job)
{
    m_Work = std::make_shared<Work>();
    std::thread(
        [work = m_Work, job = std::move(job)]() mutable
        {
            Result result = job(work->stop);
            const std::lock_guard<std::mutex> lock(work->mutex);
            work->result = std::move(result);
            work->finished = true;
        })
        .detach();
}

Ptr<AssetPackageLoad> AssetPackageFile::LoadFromFileAsync(std::string path)
{
    auto load = New<AssetPackageLoad>();
    load->m_Name = FileSystem::FileName(path);
    load->Begin(
        [path = std::move(path)](const std::atomic<bool>& stop)
        {
            std::string error;
            std::optional<std::string> bytes = FileSystem::ReadFile(path, &error, &stop);
            if (!bytes || stop)
            {
                AssetPackageLoad::Result failed;
                failed.error = error;
                return failed;
            }
            return ParseOnWorker<AssetPackageLoad::Result>(std::move(*bytes), &Parse);
        });
    return Ptr<AssetPackageLoad>(std::move(load));
}

Ptr<AssetPackageLoad> AssetPackageFile::LoadFromMemoryAsync(std::string name, std::string bytes)
{
    auto load = New<AssetPackageLoad>();
    load->m_Name = std::move(name);
    load->Begin([bytes = std::move(bytes)](const std::atomic<bool>&) mutable
                { return ParseOnWorker<AssetPackageLoad::Result>(std::move(bytes), &Parse); });
    return Ptr<AssetPackageLoad>(std::move(load));
}

AssetPackageLoad::~AssetPackageLoad()
{
    if (m_Work) m_Work->stop = true;
}

bool AssetPackageLoad::IsDone()
{
    if (m_Done) return true;
    if (!m_Work) return false;
    Result result;
    {
        const std::lock_guard<std::mutex> lock(m_Work->mutex);
        if (!m_Work->finished) return false;
        result = std::move(m_Work->result);
    }
    m_Work.reset();
    m_Done = true;
    if (result.ok)
        m_Package = AssetPackageFile::Provided(Ptr<AssetPackageFile>(New<AssetPackageFile>(m_Name, std::move(result.contents))));
    else
    {
        m_Error = std::move(result.error);
        Console::LogError("AssetPackageFile: '" + m_Name + "' refused - " + m_Error);
    }
    return true;
}

// ---- the loaded package ----

std::vector<std::string> AssetPackageFile::GetAllAssetNames() const
{
    std::vector<std::string> names;
    names.reserve(m_Contents.assetCount);
    for (size_t i = 0; i < m_Contents.assetCount; ++i)
        names.push_back(m_Contents.entries[i].path);
    return names;
}

std::vector<std::string> AssetPackageFile::GetAllScenePaths() const
{
    std::vector<std::string> paths;
    for (size_t i = m_Contents.assetCount; i < m_Contents.entries.size(); ++i)
        paths.push_back(m_Contents.entries[i].path);
    return paths;
}

std::optional<std::string_view> AssetPackageFile::Blob(std::string_view path) const
{
    const auto it = m_IndexOfPath.find(std::string(path));
    if (it == m_IndexOfPath.end()) return std::nullopt;
    const Entry& entry = m_Contents.entries[it->second];
    return std::string_view(m_Contents.bytes)
        .substr(static_cast<size_t>(entry.offset), static_cast<size_t>(entry.size));
}

Ptr<Object> AssetPackageFile::LoadAsset(std::string_view path, const AssetType& type)
{
    if (m_Unloaded || !type.type) return nullptr;
    const std::string stored = Text::ToLowerInvariant(path);
    const auto key = std::make_pair(stored, std::type_index(*type.type));
    if (const auto it = m_Loaded.find(key); it != m_Loaded.end() && it->second) return it->second;
    const std::optional<std::string_view> blob = Blob(stored);
    if (!blob) return nullptr;
    Ptr<Object> asset;
    // A sprite, a scene object and a component come from the texture or template of the same path, loaded once.
    if (IsType(type, typeid(Sprite)))
    {
        const Ptr<Texture2D> texture = LoadAsset(stored, AssetType::Of<Texture2D>()).As<Texture2D>();
        if (texture) asset = Sprite::FromAsset(texture);
    }
    else if (IsType(type, typeid(SceneObject)) || type.isComponent)
    {
        const Ptr<Template> description = LoadAsset(stored, AssetType::Of<Template>()).As<Template>();
        if (description && description->Root())
            asset = type.isComponent ? (type.componentOf ? type.componentOf(*description->Root()) : nullptr)
                                     : Ptr<Object>(description->Root());
    }
    else
        asset = AssetFromBytes(stored, std::string(*blob), type);
    if (asset) m_Loaded[key] = asset;
    return asset;
}

Ptr<AssetPackageFile> AssetPackageFile::Provided(Ptr<AssetPackageFile> package)
{
    const WeakPtr<AssetPackageFile> weak(package);
    package->m_SceneSource = SceneFile::AddSceneSource([weak](std::string_view nameOrPath) -> std::optional<std::string> {
        const Ptr<AssetPackageFile> alive = weak.Lock();
        return alive.IsNull() ? std::nullopt : alive.Get()->SceneText(nameOrPath);
    });
    return package;
}

void AssetPackageFile::StopProvidingScenes()
{
    if (m_SceneSource != 0)
        SceneFile::RemoveSceneSource(m_SceneSource);
    m_SceneSource = 0;
}

AssetPackageFile::~AssetPackageFile() { StopProvidingScenes(); }

std::optional<std::string> AssetPackageFile::SceneText(std::string_view nameOrPath) const
{
    const std::string wanted = Text::ToLowerInvariant(nameOrPath);
    for (const std::string& path : GetAllScenePaths())
    {
        std::string base = FileSystem::FileName(path);
        if (Text::EndsWith(base, ".json"))
            base.resize(base.size() - 5);
        if (path == wanted || base == wanted)
            if (const auto blob = Blob(path))
                return std::string(*blob);
    }
    return std::nullopt;
}

void AssetPackageFile::Unload(bool unloadAllLoadedObjects)
{
    StopProvidingScenes();
    m_Unloaded = true;
    m_Contents = Contents{};
    m_IndexOfPath.clear();
    std::map<std::pair<std::string, std::type_index>, Ptr<Object>> loaded;
    loaded.swap(m_Loaded);
    if (!unloadAllLoadedObjects) return;
    for (const auto& [key, asset] : loaded)
    {
        // A component goes with its object, which the template owns.
        if (asset && !dynamic_cast<Component*>(asset.Get())) Destroy(asset);
    }
}

Ptr<Object> AssetPackageFile::AssetFromBytes(std::string_view path, std::string bytes, const AssetType& type)
{
    if (IsType(type, typeid(TextAsset))) return FromFileBytes<TextAsset>(path, std::move(bytes));
    if (IsType(type, typeid(Texture2D))) return FromFileBytes<Texture2D>(path, std::move(bytes));
    if (IsType(type, typeid(AudioClip))) return FromFileBytes<AudioClip>(path, std::move(bytes));
    if (IsType(type, typeid(AudioMixer))) return FromFileBytes<AudioMixer>(path, std::move(bytes));
    if (IsType(type, typeid(Template))) return FromFileBytes<Template>(path, std::move(bytes));
    if (IsType(type, typeid(Sprite)))
    {
        const Ptr<Texture2D> texture = FromFileBytes<Texture2D>(path, std::move(bytes));
        return texture ? Ptr<Object>(Sprite::FromAsset(texture)) : nullptr;
    }
    if (IsType(type, typeid(SceneObject)) || type.isComponent)
    {
        const Ptr<Template> description = FromFileBytes<Template>(path, std::move(bytes));
        if (!description || !description->Root()) return nullptr;
        if (!type.isComponent) return description->Root();
        return type.componentOf ? type.componentOf(*description->Root()) : nullptr;
    }
    return nullptr;
}

// ---- writing ----

bool AssetPackageWriter::Add(std::vector<std::pair<std::string, std::string>>& list, std::string_view path,
                             std::string bytes)
{
    const std::string stored = Text::ToLowerInvariant(path);
    if (stored.empty() || stored.size() > AssetPackageFile::c_MaxPathLength || stored.find('\0') != std::string::npos)
        return false;
    const auto same = [&](const auto& entry) { return entry.first == stored; };
    if (std::any_of(m_Assets.begin(), m_Assets.end(), same) || std::any_of(m_Scenes.begin(), m_Scenes.end(), same))
        return false;
    list.emplace_back(stored, std::move(bytes));
    return true;
}

bool AssetPackageWriter::AddAsset(std::string_view path, std::string bytes)
{
    return Add(m_Assets, path, std::move(bytes));
}

bool AssetPackageWriter::AddScene(std::string_view path, std::string bytes)
{
    return Add(m_Scenes, path, std::move(bytes));
}

bool AssetPackageWriter::AddFolder(const std::string& folder, std::string_view storedPrefix,
                                   const std::vector<std::string>& scenes, std::string& error)
{
    if (!FileSystem::IsDirectory(folder))
    {
        error = "'" + folder + "' is not a folder";
        return false;
    }
    std::set<std::string> pendingScenes(scenes.begin(), scenes.end());
    // Depth first, in name order, so the same folder always gives the same file.
    std::vector<std::string> stack = {""};
    while (!stack.empty())
    {
        const std::string relative = stack.back();
        stack.pop_back();
        const std::string here = relative.empty() ? folder : FileSystem::Join(folder, relative);
        const std::vector<std::string> names = FileSystem::ListDirectory(here);
        std::vector<std::string> folders;
        for (const std::string& name : names)
        {
            const std::string child = relative.empty() ? name : relative + "/" + name;
            const std::string full = FileSystem::Join(folder, child);
            if (FileSystem::IsDirectory(full))
            {
                folders.push_back(child);
                continue;
            }
            std::optional<std::string> bytes = FileSystem::ReadFile(full, &error);
            if (!bytes) return false;
            const bool scene = pendingScenes.erase(child) > 0;
            const std::string stored = std::string(storedPrefix) + "/" + child;
            if (!(scene ? AddScene(stored, std::move(*bytes)) : AddAsset(stored, std::move(*bytes))))
            {
                error = "'" + stored + "' cannot be stored (empty, too long or already stored)";
                return false;
            }
        }
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            stack.push_back(*it);
    }
    if (!pendingScenes.empty())
    {
        error = "the scene '" + *pendingScenes.begin() + "' is not in '" + folder + "'";
        return false;
    }
    return true;
}

std::string AssetPackageWriter::ToBytes() const
{
    uint64_t indexSize = c_HeaderSize;
    for (const auto* list : {&m_Assets, &m_Scenes})
        for (const auto& [path, bytes] : *list)
            indexSize += c_MinEntrySize + path.size();
    std::string out(AssetPackageFile::c_Magic, 4);
    WriteLE(out, AssetPackageFile::c_Version, 4);
    WriteLE(out, m_Assets.size(), 4);
    WriteLE(out, m_Scenes.size(), 4);
    uint64_t offset = indexSize;
    for (const auto* list : {&m_Assets, &m_Scenes})
        for (const auto& [path, bytes] : *list)
        {
            WriteLE(out, path.size(), 4);
            out += path;
            WriteLE(out, offset, 8);
            WriteLE(out, bytes.size(), 8);
            offset += bytes.size();
        }
    for (const auto* list : {&m_Assets, &m_Scenes})
        for (const auto& [path, bytes] : *list)
            out += bytes;
    return out;
}

bool AssetPackageWriter::WriteFile(const std::string& path, std::string& error) const
{
    return FileSystem::WriteFileAtomic(path, ToBytes(), &error);
}

} // namespace Engine
