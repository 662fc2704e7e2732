#pragma once
// AssetLoaderComponent: the interface of a package loader behind the AssetLoader facade. A loader decides what an
// asset package is (a folder of the resource folder, a package file, ...), loads and unloads packages, loads typed
// assets out of them, and may download packages. Scenes load by name through the engine; the progress of the
// loads that run is a weighted mean of package and scene progress.
//
// Callbacks taking a bool receive whether the operation succeeded. Typed loads go through LoadAssetOfType with
// the asset type as a value (Engine::AssetType), so that a loader serves every type behind one virtual call.
// Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/resources/AssetType.h"
#include "engine/scene/SceneManager.h"
#include "framework/assets/EBundle.h"
#include "framework/core/QBObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class AssetLoaderComponent : public QBObject
{
public:
    using LoadCallback = Engine::Delegate<void(bool success)>;
    using AssetCallback = Engine::Delegate<void(const Engine::Ptr<Engine::Object>& asset)>;

    static constexpr const char* c_BundleUriFormat = "Assets/BundleSources/{0}/{1}";

    // The engine's scene loads started by any loader and not yet completed.
    static std::vector<Engine::Ptr<Engine::AsyncOperation>>& ExtraSceneLoadingAsync();

    // ---- packages (each loader's own) ----
    virtual bool IsAssetPackageLoaded(const Engine::Value& reference) = 0;
    // Loads the package; `callback` (when given) receives the result, at once or in a later frame. A persistent
    // package is never unloaded.
    virtual void LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback,
                                       bool persistent) = 0;
    // The number of bytes to download for `bundles`, and into `bundlesToDownload` the names of those to download.
    virtual int64_t GetDownloadSizeAndBundlesToDownload(const std::vector<EBundle>& bundles,
                                                        std::vector<std::string>& bundlesToDownload) = 0;
    virtual void DownloadAssetPackageAsync(const std::string& path, const LoadCallback& callback) = 0;
    // Forgets the handles of finished downloads.
    virtual void ClearDownloadingHandles() = 0;
    virtual void UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects) = 0;
    virtual void UnloadAssetPackages(bool unloadAllLoadedObjects) = 0;

    // ---- assets ----
    // The stored path of an asset of a package: "Assets/BundleSources/{0}/{1}" with the reference's text and name.
    virtual std::string FormatAssetUri(const Engine::Value& reference, std::string_view assetName);
    // The asset `assetName` of the package as `type` into `asset`; true when one came back. Base: none, false.
    virtual bool LoadAssetOfType(Engine::Ptr<Engine::Object>& asset, const Engine::Value& reference,
                                 std::string_view assetName, const Engine::AssetType& type, bool logError);
    // The same, later, through `callback`. Base: nothing, and the callback is never called.
    virtual void LoadAssetOfTypeAsync(const Engine::Value& reference, std::string_view assetName,
                                      const Engine::AssetType& type, const AssetCallback& callback, bool logError);

    // Typed forms of the two above.
    template <Engine::LoadableResource T>
    bool LoadAsset(Engine::Ptr<T>& asset, const Engine::Value& reference, std::string_view assetName,
                   bool logError = true)
    {
        Engine::Ptr<Engine::Object> found;
        LoadAssetOfType(found, reference, assetName, Engine::AssetType::Of<T>(), logError);
        asset = found.template As<T>();
        return static_cast<bool>(asset);
    }
    template <Engine::LoadableResource T>
    void LoadAssetAsync(const Engine::Value& reference, std::string_view assetName,
                        const Engine::Delegate<void(const Engine::Ptr<T>&)>& callback, bool logError = true)
    {
        AssetCallback typed;
        if (callback) typed = [callback](const Engine::Ptr<Engine::Object>& asset) { callback(asset.As<T>()); };
        LoadAssetOfTypeAsync(reference, assetName, Engine::AssetType::Of<T>(), typed, logError);
    }

    // ---- scenes ----
    // Starts the engine's load of the scene named by the reference's text. `callback` (when given) receives
    // whether the load completed; false at once when the engine cannot load that scene.
    virtual void LoadSceneAsync(const Engine::Value& reference, const LoadCallback& callback = {},
                                Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single);
    // Starts the engine's unload of that scene; false at once (through the callback) when it is not loaded.
    virtual void UnloadSceneAsync(const Engine::Value& reference, const LoadCallback& callback = {});

    // ---- progress ----
    // Packages weigh 0.75 and scenes 0.25: 0.75 b alone while no scene loads (negative when the loader has no
    // package progress), the scene progress s alone when b is negative, else 0.75 b + 0.25 s.
    virtual float ComputeProgression();
    // -1: no package progress.
    virtual float ComputeBundleProgression() { return -1.0f; }
    // The mean progress of the scene loads that run; 0 when none runs.
    virtual float ComputeSceneProgression();
    // -1: no download progress.
    virtual float ComputeDownloadProgression() { return -1.0f; }

    static void ResetForTests();
};

} // namespace QBTools
