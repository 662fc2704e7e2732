#pragma once
// AssetLoader: the one entry point for asset packages. A process-wide behaviour on its own scene object
// "AssetLoader", made by the first call of any of its static operations and kept across scene loads; it loads and
// unloads packages, loads typed assets out of them, loads and unloads scenes, reports progress and downloads
// packages by forwarding every call to its package loader (m_SubAssetLoader, a child of its component container).
// The facade installs AssetResourcesLoader: packages are folders of the resource folder and load at once.
//
// Package references are values whose text is the package name (the game's are EBundle members). Callbacks taking
// a bool receive whether the operation succeeded. Without a package loader every operation does nothing (no
// callback is called), IsAssetPackageLoaded is false, the progress operations give -1 and LoadAsset none.
// Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/scene/SceneManager.h"
#include "framework/assets/AssetLoaderComponent.h"
#include "framework/assets/EBundle.h"
#include "framework/core/QBBehaviour.h"
#include "framework/util/Misc.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class AssetLoader : public QBBehaviour
{
public:
    using LoadCallback = AssetLoaderComponent::LoadCallback;
    using SizeCallback = Engine::Delegate<void(float bytes)>;

    // The facade; made on a new scene object "AssetLoader" when none is registered or it was destroyed.
    static Engine::Ptr<AssetLoader> Instance();

    // A second facade destroys its own scene object. The first registers, stays across scene loads and installs
    // AssetResourcesLoader.
    void OnCreate() override;

    // The installed package loader, or none.
    const Engine::Ptr<AssetLoaderComponent>& SubAssetLoader() const { return m_SubAssetLoader; }
    // Replaces the package loader (none removes it); the old one is shut down.
    void SetSubAssetLoader(const Engine::Ptr<AssetLoaderComponent>& loader);

    static bool IsAssetPackageLoaded(const Engine::Value& reference);
    static void LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback,
                                      bool persistent = false);
    // Loads every package; `callback` (when given) receives true once all succeeded, false once all answered and one
    // failed. An empty list is the red "Error" line "AssetLoader.LoadAssetPackageAsync() failed - references param
    // array is null or empty" and false.
    static void LoadAssetPackageAsync(const LoadCallback& callback, bool persistent,
                                      const std::vector<Engine::Value>& references);
    static void LoadAssetPackageAsync(const LoadCallback& callback, bool persistent,
                                      const std::vector<EBundle>& references);
    // With `loadMatchingPackage`, the package of the same reference first (not persistent); the scene load starts
    // when that answers, whatever its result.
    static void LoadSceneAsync(const Engine::Value& reference, bool loadMatchingPackage = true,
                               const LoadCallback& callback = {},
                               Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single);
    static void DownloadAssetPackageAsync(const std::string& path, const LoadCallback& callback);
    static void UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects = true);
    static void UnloadAssetPackages(bool unloadAllLoadedObjects = true);
    static void UnloadSceneAsync(const Engine::Value& reference, const LoadCallback& callback = {});
    static float ComputeProgression();
    static float ComputeDownloadProgression();
    // Downloads the packages the loader says are missing. `sizeCallback` (when given) receives their total size in
    // bytes; nothing to download answers true at once; otherwise `callback` receives the joined result once every
    // download answered, and the loader then forgets its download handles. An empty list is the red "Error" line
    // "AssetAddressableLoader.DonwloadAssetsBundles() failed - bundlesToDownload list is null or empty" and false.
    static void DownloadAssetsBundles(const std::vector<EBundle>& bundles, const LoadCallback& callback,
                                      const SizeCallback& sizeCallback = {});
    // "Assets/BundleSources/{0}/{1}" with the reference's text and the asset name.
    static std::string FormatAssetUri(const Engine::Value& bundleReference, std::string_view assetName);

    // The asset `assetName` of the package as a T; with `instantiate`, a clone bearing its name instead. False
    // and none when the loader finds none.
    template <Engine::LoadableResource T>
    static bool LoadAsset(Engine::Ptr<T>& asset, const Engine::Value& bundleReference, std::string_view assetName,
                          bool instantiate = false, bool logError = true)
    {
        asset = nullptr;
        const Engine::Ptr<AssetLoaderComponent> loader = SubLoader();
        if (!loader || !loader->LoadAsset<T>(asset, bundleReference, assetName, logError))
        {
            asset = nullptr;
            return false;
        }
        if (instantiate) Misc::Instantiate(asset);
        return true;
    }
    template <Engine::LoadableResource T>
    static Engine::Ptr<T> LoadAsset(const Engine::Value& bundleReference, std::string_view assetName,
                                    bool instantiate = false, bool logError = true)
    {
        Engine::Ptr<T> asset;
        LoadAsset<T>(asset, bundleReference, assetName, instantiate, logError);
        return asset;
    }
    // The same through `callback`, when the loader answers (the resource-folder loader never does).
    template <Engine::LoadableResource T>
    static void LoadAssetAsync(const Engine::Value& bundleReference, std::string_view assetName,
                               const Engine::Delegate<void(const Engine::Ptr<T>&)>& callback, bool instantiate = false,
                               bool logError = true)
    {
        const Engine::Ptr<AssetLoaderComponent> loader = SubLoader();
        if (!loader) return;
        loader->LoadAssetAsync<T>(
            bundleReference, assetName,
            [callback, instantiate](const Engine::Ptr<T>& loaded)
            {
                Engine::Ptr<T> asset = loaded;
                if (instantiate && asset) Misc::Instantiate(asset);
                if (callback) callback(asset);
            },
            logError);
    }

    static void ResetForTests();

private:
    static Engine::Ptr<AssetLoaderComponent> SubLoader();

    Engine::Ptr<AssetLoaderComponent> m_SubAssetLoader;
};

} // namespace QBTools
