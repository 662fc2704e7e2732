/*
 * Finds assets in a source folder tree by trying file extensions on a base path, and turns the
 * first matching file into an object. A lookup builds the base path, tries the extensions in their
 * current order, and reads and caches the file; each hit may move its extension forward for later
 * lookups. Package loads touch no files: they run as a routine on the facade and answer through
 * the package's record. The root folder is shared by the whole process, while the hit counts,
 * reported misses and loaded objects belong to one loader.
 */
#include "framework/assets/AssetDatabaseLoader.h"

#include "engine/base/Exception.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/AssetPackageFile.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/QBLog.h"

#include <utility>

namespace QBTools
{

namespace
{

std::string& Root()
{
    static std::string root;
    return root;
}

} // namespace

const std::string& AssetDatabaseLoader::DatabaseRoot()
{
    return Root();
}

// Changing the root leaves loaded objects cached, but their keys hold the full path, so a lookup
// under the new root doesn't pick up an object from the old one.
void AssetDatabaseLoader::SetDatabaseRoot(std::string root)
{
    Root() = std::move(root);
}

void AssetDatabaseLoader::Initialize()
{
    AssetLoaderComponent::Initialize();
    // Only the counts restart; the order the list has reached so far is kept.
    for (const std::string& extension : m_SupportedExtensions)
        m_ExtensionToCount[extension] = 0;
}

void AssetDatabaseLoader::SortExtensionByFrequency(size_t i)
{
    if (i >= m_SupportedExtensions.size()) return;
    // Counts are kept by extension text, so repeated list entries share one. From .fbx, .json,
    // .asset with no hits, a .json hit gives .json, .fbx, .asset; two .asset hits then move it to
    // second place and to first. A tie moves nothing.
    const int32_t count = ++m_ExtensionToCount[m_SupportedExtensions[i]];
    if (i > 0 && m_ExtensionToCount[m_SupportedExtensions[i - 1]] < count)
        std::swap(m_SupportedExtensions[i - 1], m_SupportedExtensions[i]);
}

bool AssetDatabaseLoader::IsAssetPackageLoaded(const Engine::Value& reference)
{
    return GetBundle(reference)->State() == EBundleState::Loaded;
}

void AssetDatabaseLoader::LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback,
                                                bool persistent)
{
    const Engine::Ptr<AssetLoader> facade = AssetLoader::Instance();
    if (!facade) return;
    Engine::RoutineScheduler::Start(*facade.Get(), LoadDatabaseRoutine(Engine::Ptr<AssetDatabaseLoader>::FromThis(this),
                                                                       reference, callback, persistent));
}

// The parameters are taken by value because the routine outlives the call that starts it: a
// reference would dangle after the wait for the next frame.
Engine::Routine AssetDatabaseLoader::LoadDatabaseRoutine(Engine::Ptr<AssetDatabaseLoader> self, Engine::Value reference,
                                                         LoadCallback callback, bool persistent)
{
    const Engine::Ptr<QBBundle> bundle = self->GetBundle(reference);
    if (bundle->AnswerIfSettled(callback)) co_return;
    bundle->SetPersistent(persistent);
    co_await Engine::NextFrame{};
    // The record stays Unloaded: the database has nothing to keep loaded.
    bundle->EndLoading(true, callback);
}

void AssetDatabaseLoader::LoadSceneAsync(const Engine::Value& reference, const LoadCallback& callback,
                                         Engine::LoadSceneMode mode)
{
    (void)reference;
    (void)callback;
    (void)mode;
}

bool AssetDatabaseLoader::LoadAssetOfType(Engine::Ptr<Engine::Object>& asset, const Engine::Value& reference,
                                          std::string_view assetName, const Engine::AssetType& type, bool logError)
{
    asset = nullptr;
    const std::string base = FormatAssetUri(reference, assetName);
    for (size_t i = 0; i < m_SupportedExtensions.size(); ++i)
    {
        asset = LoadFromDatabase(base + m_SupportedExtensions[i], type);
        if (asset)
        {
            // This may reorder the list being looped over, so the search must end here.
            SortExtensionByFrequency(i);
            return true;
        }
    }
    if (!logError) return false;
    std::string extensions;
    for (const std::string& extension : m_SupportedExtensions)
        extensions += extension + " - ";
    // A miss with logging off returns earlier and isn't recorded, so a later logged miss of the
    // same path is still reported.
    if (!m_FailedAttempts.insert(base).second) return false;
    QBLog::LogRed("Error", "AssetLoader.LoadAsset('" + reference.ToString() + " - " + std::string(assetName) +
                               "') unknown extension (see AssetLoader.m_SupportedExtensions)? - baseAssetUri: " + base +
                               "\nSupported Extensions: " + extensions);
    return false;
}

Engine::Ptr<Engine::Object> AssetDatabaseLoader::LoadFromDatabase(const std::string& path,
                                                                  const Engine::AssetType& type)
{
    const std::string& root = Root();
    if (root.empty() || !type.type) return nullptr;
    const std::string full = Engine::FileSystem::Join(root, path);
    // The reference and the name come from callers: they must not lead out of the database.
    if (!Engine::FileSystem::IsInside(root, full) || !Engine::FileSystem::IsFile(full)) return nullptr;
    // The type is part of the key, so one file asked for as two types gives two objects.
    const auto key = std::make_pair(Engine::FileSystem::NormalizePath(full), std::type_index(*type.type));
    if (const auto it = m_Loaded.find(key); it != m_Loaded.end() && it->second) return it->second;
    std::optional<std::string> bytes = Engine::FileSystem::ReadFile(full);
    if (!bytes) return nullptr;
    Engine::Ptr<Engine::Object> asset = Engine::AssetPackageFile::AssetFromBytes(path, std::move(*bytes), type);
    // Only successes are stored; a file that failed to convert is read again on the next request.
    if (asset) m_Loaded[key] = asset;
    return asset;
}

void AssetDatabaseLoader::ResetForTests()
{
    Root().clear();
}

} // namespace QBTools
