#pragma once
// AssetDatabaseLoader: the package loader of the authoring-time asset database, a folder tree holding the package
// sources ("<root>/Assets/BundleSources/<package>/..."). An asset is looked up by trying each supported extension in
// turn on "Assets/BundleSources/<package>/<name>"; the extensions that hit move forward, so the common ones are tried
// first. Without a configured root (the device) there is no database: every lookup misses, and each missed base path
// is reported once per process.
//
// Packages are never marked Loaded: a package load answers true one frame later. Scenes do not load through it, and
// the download operations are misuse and throw. Main thread only.

#include "engine/runtime/Routine.h"
#include "framework/assets/PackageRecordLoader.h"
#include "framework/assets/QBBundle.h"

#include <map>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QBTools
{

class AssetDatabaseLoader : public PackageRecordLoader
{
public:
    // The engine's template-file and scene-file extensions.
    static constexpr const char* c_TemplateExtension = ".json";
    static constexpr const char* c_SceneExtension = ".json";

    // The folder that holds "Assets/"; empty (the default) means no database.
    static const std::string& DatabaseRoot();
    static void SetDatabaseRoot(std::string root);

    // Sets every extension's hit count to 0.
    void Initialize() override;

    const std::vector<std::string>& SupportedExtensions() const { return m_SupportedExtensions; }
    // One more hit for extension i; it moves one place forward when its predecessor now has fewer hits.
    void SortExtensionByFrequency(size_t i);

    bool IsAssetPackageLoaded(const Engine::Value& reference) override;
    void LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback, bool persistent) override;
    // Does nothing: the callback is never called.
    void LoadSceneAsync(const Engine::Value& reference, const LoadCallback& callback = {},
                        Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single) override;
    // The extension search. A miss with `logError` writes, once per base path, the red "Error" line
    // "AssetLoader.LoadAsset('<reference> - <name>') unknown extension (see AssetLoader.m_SupportedExtensions)? -
    // baseAssetUri: <base>" followed by a line break and "Supported Extensions: " with each extension and " - ".
    bool LoadAssetOfType(Engine::Ptr<Engine::Object>& asset, const Engine::Value& reference, std::string_view assetName,
                         const Engine::AssetType& type, bool logError) override;

    static void ResetForTests();

private:
    static Engine::Routine LoadDatabaseRoutine(Engine::Ptr<AssetDatabaseLoader> self, Engine::Value reference,
                                               LoadCallback callback, bool persistent);
    // The asset stored at `path` under the root as `type`, or null.
    Engine::Ptr<Engine::Object> LoadFromDatabase(const std::string& path, const Engine::AssetType& type);

    std::vector<std::string> m_SupportedExtensions = {".fbx",   c_TemplateExtension,
                                                      ".asset", ".xml",
                                                      ".wav",   ".ogg",
                                                      ".mp3",   c_SceneExtension,
                                                      ".mat",   ".png",
                                                      ".jpg",   ".json",
                                                      ".mixer", ".txt"};
    std::map<std::string, int32_t> m_ExtensionToCount;
    std::set<std::string> m_FailedAttempts;
    // The database gives one object per stored asset and type.
    std::map<std::pair<std::string, std::type_index>, Engine::Ptr<Engine::Object>> m_Loaded;
};

} // namespace QBTools
