#pragma once
// Asset-package files: the assets and scenes of one package stored in one file, the loaded package read from such a
// file (an Engine::AssetPackage), its loads on a worker thread, and the writer that makes the files.
//
// Layout, every integer little-endian:
//   "QBPK"                        magic
//   uint32 version                c_Version
//   uint32 assetCount, sceneCount
//   assetCount + sceneCount entries, the assets first: uint32 pathLength, the path (UTF-8), uint64 offset, uint64 size
//   blobs                         an entry's bytes are the `size` bytes at `offset` from the start of the file
// Stored paths are lower case and unique within a file ("assets/bundlesources/common/ui/button.png"); an asset's
// bytes are those of the file it was made from, so it becomes an asset the way a resource file does.
//
// Reading checks the whole index against the file's size before anything is kept: a short or foreign file, an
// unknown version, a count, path or blob that does not fit, an empty or repeated path refuse the file with an error
// that says what is wrong. Nothing is ever read past the end.

#include "engine/base/Ptr.h"
#include "engine/resources/AssetPackage.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine
{

class AssetPackageLoad;

class AssetPackageFile : public AssetPackage
{
public:
    static constexpr char c_Magic[4] = {'Q', 'B', 'P', 'K'};
    // Versions of the layout:
    //   1  magic, version, asset and scene entry lists (path, offset, size), blobs.
    static constexpr uint32_t c_Version = 1;
    static constexpr uint32_t c_MaxPathLength = 1024;

    // The package stored in `bytes`, named `name`; null with `error` set (nothing logged) when the bytes are refused.
    static Ptr<AssetPackageFile> FromBytes(std::string name, std::string bytes, std::string& error);
    // The package of the file at `path`, named after the file.
    static Ptr<AssetPackageFile> FromFile(const std::string& path, std::string& error);
    // The same on a worker thread: poll the load once a frame. A refused file is logged when the load is seen done.
    static Ptr<AssetPackageLoad> LoadFromFileAsync(std::string path);
    static Ptr<AssetPackageLoad> LoadFromMemoryAsync(std::string name, std::string bytes);

    // AssetPackage. Loading one path as one type twice gives the same asset while it is not destroyed.
    std::vector<std::string> GetAllAssetNames() const override;
    std::vector<std::string> GetAllScenePaths() const override;
    Ptr<Object> LoadAsset(std::string_view path, const AssetType& type) override;
    // Drops the stored bytes; with `unloadAllLoadedObjects` every asset loaded from the package is destroyed too.
    void Unload(bool unloadAllLoadedObjects) override;
    bool IsUnloaded() const { return m_Unloaded; }

    // The stored bytes of an asset or scene, valid until Unload; nullopt for a path not stored.
    std::optional<std::string_view> Blob(std::string_view path) const;

    // The asset of `type` made from the bytes of a file stored at `path`, as the resource folder makes it from a file
    // with that extension: TextAsset .xml .txt .json, Template and scene objects (and their components) .json,
    // Texture2D and Sprite .png .jpg, AudioClip .wav .ogg, AudioMixer .json .mixer. Null for another type or
    // extension; bytes the type refuses are logged and give null.
    static Ptr<Object> AssetFromBytes(std::string_view path, std::string bytes, const AssetType& type);

    // Made by FromBytes and the loads.
    struct Entry
    {
        std::string path;
        uint64_t offset = 0;
        uint64_t size = 0;
    };
    struct Contents
    {
        std::string bytes;
        std::vector<Entry> entries; // the assets, then the scenes
        size_t assetCount = 0;
    };
    AssetPackageFile(std::string name, Contents contents);

    ~AssetPackageFile() override;

private:
    friend class AssetPackageLoad;
    static bool Parse(std::string_view bytes, Contents& contents, std::string& error);
    // While loaded, the package's scenes load by name or stored path (SceneManager asks SceneFile's sources).
    static Ptr<AssetPackageFile> Provided(Ptr<AssetPackageFile> package);
    void StopProvidingScenes();
    std::optional<std::string> SceneText(std::string_view nameOrPath) const;
    int m_SceneSource = 0;

    Contents m_Contents;
    std::unordered_map<std::string, size_t> m_IndexOfPath;
    std::map<std::pair<std::string, std::type_index>, Ptr<Object>> m_Loaded;
    bool m_Unloaded = false;
};

// A package load running on a worker thread. Dropping a load that has not finished never waits for the worker: the
// worker is told to stop (a file read stops between its chunks) and ends on its own, keeping what it shares with the
// load alive until then.
class AssetPackageLoad : public RefObject
{
public:
    ~AssetPackageLoad() override;
    // True once the worker has finished (checked without waiting); the result is taken on the calling thread.
    bool IsDone();
    // After IsDone: the package, or null when the file was missing or refused (see Error).
    const Ptr<AssetPackageFile>& Package() const { return m_Package; }
    const std::string& Error() const { return m_Error; }

private:
    friend class AssetPackageFile;
    struct Result
    {
        AssetPackageFile::Contents contents;
        std::string error;
        bool ok = false;
    };
    // Between the load and its worker.
    struct Work
    {
        std::mutex mutex;
        bool finished = false;
        Result result;
        std::atomic<bool> stop{false};
    };
    // Runs `job` on a detached worker; its result is handed over through the shared state.
    template <class Job>
    void Begin(Job job);

    std::string m_Name;
    std::shared_ptr<Work> m_Work;
    bool m_Done = false;
    Ptr<AssetPackageFile> m_Package;
    std::string m_Error;
};

// Builds package files. Paths are stored in lower case.
class AssetPackageWriter
{
public:
    // False (nothing added) for an empty path, one longer than c_MaxPathLength or holding a NUL, or one already added.
    bool AddAsset(std::string_view path, std::string bytes);
    bool AddScene(std::string_view path, std::string bytes);
    // Every file below `folder`, in name order, stored as `storedPrefix` + '/' + its path relative to `folder`
    // ('/' separators); the relative paths listed in `scenes` become scenes, the others assets. False with `error`
    // set when a file cannot be read, a path is refused or a listed scene is not there.
    bool AddFolder(const std::string& folder, std::string_view storedPrefix, const std::vector<std::string>& scenes,
                   std::string& error);

    size_t AssetCount() const { return m_Assets.size(); }
    size_t SceneCount() const { return m_Scenes.size(); }
    // The file's bytes.
    std::string ToBytes() const;
    // Writes the file crash-safely (FileSystem::WriteFileAtomic).
    bool WriteFile(const std::string& path, std::string& error) const;

private:
    bool Add(std::vector<std::pair<std::string, std::string>>& list, std::string_view path, std::string bytes);

    std::vector<std::pair<std::string, std::string>> m_Assets;
    std::vector<std::pair<std::string, std::string>> m_Scenes;
};

} // namespace Engine
