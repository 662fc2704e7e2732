#pragma once
// AssetAddressableDownloader: the download companion of AssetAddressableLoader. No download service is bound to it:
// it reports nothing to download and fails every download.

#include "engine/base/Delegate.h"
#include "framework/core/QBObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class AssetAddressableDownloader : public QBObject
{
public:
    using LoadCallback = Engine::Delegate<void(bool success)>;

    // Size 0, and a new empty list of names.
    int64_t GetDownloadSizeAndBundlesToDownload(const std::vector<std::string>& paths,
                                                std::vector<std::string>& bundlesToDownload);
    // `callback` (when given) receives false.
    void DownloadBundle(const std::string& key, const LoadCallback& callback);
    float ComputeProgression() const { return -1.0f; }
    void ClearDownloadingHandles() {}
    bool IsBundleDownloading(std::string_view name) const;
    // The text before the first '/' (the whole path without one).
    static std::string GetGroupFromPath(std::string_view path);

    std::vector<std::string>& BundlesInDownload() { return m_BundlesInDownload; }

private:
    std::vector<std::string> m_BundlesInDownload;
};

} // namespace QBTools
