#pragma once
// AssetResourcesLoader: the package loader of plain folders: package P is the folder P of the resource folder, its
// asset A the resource "P/A". Every package counts as loaded, a package load succeeds at once (inside the call),
// and unloading all packages unloads the resource assets nothing references. It downloads nothing: the download
// operations are misuse and throw.

#include "framework/assets/AssetLoaderComponent.h"

namespace QBTools
{

class AssetResourcesLoader : public AssetLoaderComponent
{
public:
    bool IsAssetPackageLoaded(const Engine::Value& reference) override;
    void LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback, bool persistent) override;
    int64_t GetDownloadSizeAndBundlesToDownload(const std::vector<EBundle>& bundles,
                                                std::vector<std::string>& bundlesToDownload) override;
    void DownloadAssetPackageAsync(const std::string& path, const LoadCallback& callback) override;
    void ClearDownloadingHandles() override;
    void UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects) override;
    void UnloadAssetPackages(bool unloadAllLoadedObjects) override;

    // "{0}/{1}" with the reference's text and the name; the name alone for no reference.
    std::string FormatAssetUri(const Engine::Value& reference, std::string_view assetName) override;
    // The resource at FormatAssetUri as the type. A miss with `logError` is the red "Error" line
    // "AssetResourcesLoader.LoadAsset('<reference> / <name>') failed".
    bool LoadAssetOfType(Engine::Ptr<Engine::Object>& asset, const Engine::Value& reference, std::string_view assetName,
                         const Engine::AssetType& type, bool logError) override;
};

} // namespace QBTools
