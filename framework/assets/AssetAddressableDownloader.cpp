/*
 * Answers download queries at once without starting a transfer; the list of names in progress is
 * only read here, and callers fill it through BundlesInDownload().
 */
#include "framework/assets/AssetAddressableDownloader.h"

#include <algorithm>

namespace QBTools
{

int64_t AssetAddressableDownloader::GetDownloadSizeAndBundlesToDownload(const std::vector<std::string>& paths,
                                                                        std::vector<std::string>& bundlesToDownload)
{
    (void)paths;
    bundlesToDownload = std::vector<std::string>();
    return 0;
}

void AssetAddressableDownloader::DownloadBundle(const std::string& key, const LoadCallback& callback)
{
    (void)key;
    // Runs inside the call, so the caller has its answer before DownloadBundle returns.
    if (callback) callback(false);
}

bool AssetAddressableDownloader::IsBundleDownloading(std::string_view name) const
{
    return !m_BundlesInDownload.empty() &&
           std::find(m_BundlesInDownload.begin(), m_BundlesInDownload.end(), name) != m_BundlesInDownload.end();
}

std::string AssetAddressableDownloader::GetGroupFromPath(std::string_view path)
{
    // Without a slash find gives npos, which substr cuts to the end of the text. "ui/icons/a"
    // gives "ui", "ui" stays "ui" and "/a" gives an empty name.
    return std::string(path.substr(0, path.find('/')));
}

} // namespace QBTools
