#pragma once
// PackageRecordLoader: what the bundle and database loaders share — one QBBundle record per package reference (made
// Unloaded, as a child of the loader, on first request), unloading through the records, and the download operations,
// which these loaders do not support (calling them is misuse and throws NotImplementedException).

#include "framework/assets/AssetLoaderComponent.h"
#include "framework/assets/QBBundle.h"

#include <unordered_map>

namespace QBTools
{

class PackageRecordLoader : public AssetLoaderComponent
{
public:
    // The record of the package, made Unloaded (a child of this loader) when it has none.
    Engine::Ptr<QBBundle> GetBundle(const Engine::Value& reference);

    int64_t GetDownloadSizeAndBundlesToDownload(const std::vector<EBundle>& bundles,
                                                std::vector<std::string>& bundlesToDownload) override;
    void DownloadAssetPackageAsync(const std::string& path, const LoadCallback& callback) override;
    void ClearDownloadingHandles() override;
    void UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects) override;
    void UnloadAssetPackages(bool unloadAllLoadedObjects) override;

protected:
    std::unordered_map<Engine::Value, Engine::Ptr<QBBundle>> m_ReferenceToBundle;

private:
    [[noreturn]] void Unsupported(const char* operation) const;
};

} // namespace QBTools
