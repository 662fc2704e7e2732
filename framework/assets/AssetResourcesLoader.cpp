/*
 * Serves assets straight from the engine's resource folder by turning a reference and a name into
 * one resource path. LoadAssetOfType builds that path with FormatAssetUri and hands it to the
 * asset type, which does the actual load. No package state is kept, so loading or unloading a
 * single package changes nothing, and an asset can be requested without loading its package first.
 */
#include "framework/assets/AssetResourcesLoader.h"

#include "engine/base/Exception.h"
#include "engine/resources/Resources.h"
#include "framework/core/QBLog.h"

namespace QBTools
{

bool AssetResourcesLoader::IsAssetPackageLoaded(const Engine::Value& reference)
{
    (void)reference;
    return true;
}

void AssetResourcesLoader::LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback,
                                                 bool persistent)
{
    (void)reference;
    (void)persistent;
    // Runs before this call returns, so whatever the callback touches must be ready beforehand; an
    // empty callback is skipped.
    if (callback) callback(true);
}

int64_t AssetResourcesLoader::GetDownloadSizeAndBundlesToDownload(const std::vector<EBundle>& bundles,
                                                                  std::vector<std::string>& bundlesToDownload)
{
    (void)bundles;
    (void)bundlesToDownload;
    throw Engine::NotImplementedException("AssetResourcesLoader.GetDownloadSizeAndBundlesToDownload");
}

void AssetResourcesLoader::DownloadAssetPackageAsync(const std::string& path, const LoadCallback& callback)
{
    (void)path;
    (void)callback;
    throw Engine::NotImplementedException("AssetResourcesLoader.DownloadAssetPackageAsync");
}

void AssetResourcesLoader::ClearDownloadingHandles()
{
    throw Engine::NotImplementedException("AssetResourcesLoader.ClearDownloadingHandles");
}

void AssetResourcesLoader::UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects)
{
    (void)reference;
    (void)unloadAllLoadedObjects;
}

void AssetResourcesLoader::UnloadAssetPackages(bool unloadAllLoadedObjects)
{
    (void)unloadAllLoadedObjects;
    Engine::Resources::UnloadUnusedAssets();
}

std::string AssetResourcesLoader::FormatAssetUri(const Engine::Value& reference, std::string_view assetName)
{
    // Reference text "ui" with name "icon" gives "ui/icon"; without a reference the result is
    // "icon", with no leading slash.
    if (reference.IsNone()) return std::string(assetName);
    return reference.ToString() + "/" + std::string(assetName);
}

bool AssetResourcesLoader::LoadAssetOfType(Engine::Ptr<Engine::Object>& asset, const Engine::Value& reference,
                                           std::string_view assetName, const Engine::AssetType& type, bool logError)
{
    // Overwrites the caller's pointer even on a miss, so an asset it held before the call is not
    // kept.
    asset = type.LoadResource(FormatAssetUri(reference, assetName));
    if (!asset && logError)
        QBLog::LogRed("Error", "AssetResourcesLoader.LoadAsset('" + reference.ToString() + " / " +
                                   std::string(assetName) + "') failed");
    return static_cast<bool>(asset);
}

} // namespace QBTools
