#pragma once
// AssetAddressableLoader: the package loader of addressable asset groups: a package is the group named after the
// reference's text (QBAddressable), downloads go through AssetAddressableDownloader. No addressable-group service is
// bound here: the group tables stay empty unless a binding fills them, the first-package flag is never set, and the
// per-path loads never complete. So a group load waits (a frame at a time) for ever, every IsAssetPackageLoaded logs
// that it cannot find the group and answers false, nothing is ever to download and every download fails.
//
// Its state is process-wide, shared by every instance. Scenes do not load through it. Main thread only.

#include "engine/runtime/Routine.h"
#include "framework/assets/AssetAddressableDownloader.h"
#include "framework/assets/AssetLoaderComponent.h"
#include "framework/assets/QBAddressable.h"
#include "framework/assets/QBAddressableScene.h"

#include <map>
#include <string>

namespace QBTools
{

class AssetAddressableLoader : public AssetLoaderComponent
{
public:
    // Group name -> group.
    static std::map<std::string, Engine::Ptr<QBAddressable>>& GroupToQBAddressable();
    static std::map<std::string, Engine::Ptr<QBAddressableScene>>& GroupToQBAddressableScene();
    // Set by a binding once the service has loaded its catalogue; group loads wait for it.
    static bool FirstPackageLoaded();
    static void SetFirstPackageLoaded(bool loaded);
    static const Engine::Ptr<AssetAddressableDownloader>& AssetDownloader();
    // Meant to fill the group tables from the service; there is none, so it does nothing.
    static void SetupGroupToQBAddressable() {}

    // Adds the downloader (active) and starts on the facade a set-up routine that waits one frame.
    void Initialize() override;

    // The group's Loaded; for a reference with no group the red "Error" line "AssetAddressableLoader.
    // IsAssetPackageLoaded failed - can't find the bundle : <reference>" and false.
    bool IsAssetPackageLoaded(const Engine::Value& reference) override;
    void LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback, bool persistent) override;
    // For each bundle, the first path of its group and the path of its scene group, handed to the downloader.
    int64_t GetDownloadSizeAndBundlesToDownload(const std::vector<EBundle>& bundles,
                                                std::vector<std::string>& bundlesToDownload) override;
    void DownloadAssetPackageAsync(const std::string& path, const LoadCallback& callback) override;
    void ClearDownloadingHandles() override;
    void UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects) override;
    void UnloadAssetPackages(bool unloadAllLoadedObjects) override;
    // Do nothing: the callback is never called.
    void LoadSceneAsync(const Engine::Value& reference, const LoadCallback& callback = {},
                        Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single) override;
    void UnloadSceneAsync(const Engine::Value& reference, const LoadCallback& callback = {}) override;
    // "{0}/{1}" with the reference's text and the name; the name alone for no reference.
    std::string FormatAssetUri(const Engine::Value& reference, std::string_view assetName) override;
    float ComputeBundleProgression() override { return -1.0f; }
    float ComputeSceneProgression() override { return -1.0f; }
    float ComputeDownloadProgression() override;

    // The typed lookup of a loaded group: its typed cache for the path, else GetAsset. Misses with `logError` write
    // "AssetAddressableLoader.LoadAsset<T>() failed - ..." lines (T: the type's full name).
    static bool LoadAssetInternal(Engine::Ptr<Engine::Object>& asset, std::string_view groupName,
                                  std::string_view assetPath, const Engine::AssetType& type, bool logError = true);
    // The typed cache entry of the path, or null.
    static Engine::Ptr<Engine::Object> GetAssetFromType(QBAddressable& group, const Engine::AssetType& type,
                                                        std::string_view assetPath);
    // The stored object of the path as the type (a component type: the stored scene object's component), or null.
    static Engine::Ptr<Engine::Object> GetAsset(QBAddressable& group, const Engine::AssetType& type,
                                                std::string_view assetPath, bool logError);

    static void ResetForTests();

private:
    static Engine::Routine SetupRoutine();
    static Engine::Routine LoadAssetBundleCoroutine(Engine::Value reference, LoadCallback callback, bool persistent);
};

} // namespace QBTools
