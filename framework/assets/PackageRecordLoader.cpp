/*
 * Keeps a table from package reference to QBBundle component, filled on first request and used
 * again by later lookups and by unloading. The download operations throw instead of doing work.
 */
#include "framework/assets/PackageRecordLoader.h"

#include "engine/base/Exception.h"

namespace QBTools
{

Engine::Ptr<QBBundle> PackageRecordLoader::GetBundle(const Engine::Value& reference)
{
    if (const auto it = m_ReferenceToBundle.find(reference); it != m_ReferenceToBundle.end())
        return it->second;
    const Engine::Ptr<QBBundle> bundle = AddQBComponent<QBBundle>(true);
    // The reference is set before the bundle enters the table, so a later lookup finds it already
    // bound.
    bundle->SetReference(reference);
    m_ReferenceToBundle.emplace(reference, bundle);
    return bundle;
}

void PackageRecordLoader::Unsupported(const char* operation) const
{
    throw Engine::NotImplementedException(GetTypeName() + "." + operation);
}

// Unsupported throws, so no size is returned and the list is left untouched.
int64_t PackageRecordLoader::GetDownloadSizeAndBundlesToDownload(const std::vector<EBundle>&, std::vector<std::string>&)
{
    Unsupported("GetDownloadSizeAndBundlesToDownload");
}

void PackageRecordLoader::DownloadAssetPackageAsync(const std::string&, const LoadCallback&)
{
    Unsupported("DownloadAssetPackageAsync");
}

void PackageRecordLoader::ClearDownloadingHandles() { Unsupported("ClearDownloadingHandles"); }

// A reference not requested before first gets a new table entry through GetBundle.
void PackageRecordLoader::UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects)
{
    GetBundle(reference)->Unload(unloadAllLoadedObjects);
}

// The loop erases no entry, so GetBundle still finds these bundles afterwards.
void PackageRecordLoader::UnloadAssetPackages(bool unloadAllLoadedObjects)
{
    for (const auto& [reference, bundle] : m_ReferenceToBundle)
        bundle->Unload(unloadAllLoadedObjects);
}

} // namespace QBTools
