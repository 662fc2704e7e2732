/*
 * Gives the program static operations for packages, scenes and downloads, and passes them to one
 * replaceable package loader. Each call goes through SubLoader, which fetches or creates the
 * registered facade and takes its current loader. Operations on several packages hand every part
 * the same counter, and the part that answers last reports the combined result. The process-wide
 * registration must be in place before anything else asks for the facade, so OnCreate sets it
 * early.
 */
#include "framework/assets/AssetLoader.h"

#include "engine/scene/Lifetime.h"
#include "framework/assets/AssetResourcesLoader.h"
#include "framework/core/QBLog.h"

#include <memory>

namespace QBTools
{

namespace
{

// A function-local static is built on first use, so the pointer is ready however early the first
// call comes.
Engine::Ptr<AssetLoader>& Registered()
{
    static Engine::Ptr<AssetLoader> instance;
    return instance;
}

// The shared state of a joined load or download: the callback answers once every part has.
struct Join
{
    size_t total = 0;
    size_t count = 0;
    bool result = true;
    AssetLoader::LoadCallback callback;
    Engine::Ptr<AssetLoaderComponent> clearAfter;
};

// Each part must answer exactly once: a missing answer leaves the callback waiting, and a repeated
// one can end the join early. With three parts answering true, false, true, the first two only
// update the count and result, and the third calls back with false. The copies of the returned
// function keep the shared state alive until the last is gone.
AssetLoader::LoadCallback JoinPart(const std::shared_ptr<Join>& join)
{
    return [join](bool success)
    {
        // The result is merged before the count is tested, so the last part's own answer is
        // included.
        join->result = join->result && success;
        if (++join->count != join->total) return;
        if (join->callback) join->callback(join->result);
        if (join->clearAfter) join->clearAfter->ClearDownloadingHandles();
    };
}

} // namespace

Engine::Ptr<AssetLoader> AssetLoader::Instance()
{
    if (!Registered())
    {
        const Engine::Ptr<Engine::SceneObject> holder = Engine::SceneObject::Create("AssetLoader");
        // Its creation hook runs during the addition and registers it.
        holder->AddComponent<AssetLoader>();
    }
    return Registered() ? Registered() : nullptr;
}

void AssetLoader::OnCreate()
{
    QBBehaviour::OnCreate();
    // Held by reference, so the assignment further down changes the process-wide pointer itself.
    Engine::Ptr<AssetLoader>& registered = Registered();
    if (registered && registered.Get() != this)
    {
        Engine::Destroy(GetSceneObject());
        return;
    }
    // Registering comes before the loader is added, so code that calls Instance while the loader
    // starts finds this facade instead of making a second one.
    registered = Engine::Ptr<AssetLoader>::FromThis(this);
    Engine::DontDestroyOnLoad(GetSceneObject());
    m_SubAssetLoader = ComponentContainer()->AddQBComponent<AssetResourcesLoader>(true);
}

void AssetLoader::SetSubAssetLoader(const Engine::Ptr<AssetLoaderComponent>& loader)
{
    if (m_SubAssetLoader) ComponentContainer()->RemoveQBComponent(m_SubAssetLoader);
    // The new loader is stored before it is added to the container, so a static operation called
    // during the addition already reaches it.
    m_SubAssetLoader = loader;
    if (loader) ComponentContainer()->AddExistingQBComponent(loader);
}

Engine::Ptr<AssetLoaderComponent> AssetLoader::SubLoader()
{
    const Engine::Ptr<AssetLoader> facade = Instance();
    return facade ? facade->m_SubAssetLoader : nullptr;
}

bool AssetLoader::IsAssetPackageLoaded(const Engine::Value& reference)
{
    const Engine::Ptr<AssetLoaderComponent> loader = SubLoader();
    return loader && loader->IsAssetPackageLoaded(reference);
}

void AssetLoader::LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback, bool persistent)
{
    if (const Engine::Ptr<AssetLoaderComponent> loader = SubLoader())
        loader->LoadAssetPackageAsync(reference, callback, persistent);
}

void AssetLoader::LoadAssetPackageAsync(const LoadCallback& callback, bool persistent,
                                        const std::vector<Engine::Value>& references)
{
    if (references.empty())
    {
        QBLog::LogRed("Error", "AssetLoader.LoadAssetPackageAsync() failed - references param array is null or empty");
        if (callback) callback(false);
        return;
    }
    auto join = std::make_shared<Join>();
    // The total is fixed before any load starts because a loader may answer inside the call. If it
    // grew along with the loop, the first immediate answer would end the join. A package listed
    // twice counts as two parts.
    join->total = references.size();
    join->callback = callback;
    const LoadCallback part = JoinPart(join);
    for (const Engine::Value& reference : references)
        LoadAssetPackageAsync(reference, part, persistent);
}

void AssetLoader::LoadAssetPackageAsync(const LoadCallback& callback, bool persistent,
                                        const std::vector<EBundle>& references)
{
    // The boxed values live only until this function returns, so a loader that needs a reference
    // later must keep a copy, as the routine in AssetDatabaseLoader does by taking it by value. An
    // empty list stays empty and gets the error of the overload above.
    std::vector<Engine::Value> boxed;
    boxed.reserve(references.size());
    for (const EBundle bundle : references)
        boxed.emplace_back(bundle);
    LoadAssetPackageAsync(callback, persistent, boxed);
}

void AssetLoader::LoadSceneAsync(const Engine::Value& reference, bool loadMatchingPackage, const LoadCallback& callback,
                                 Engine::LoadSceneMode mode)
{
    const Engine::Ptr<AssetLoaderComponent> loader = SubLoader();
    if (!loader) return;
    if (!loadMatchingPackage)
    {
        loader->LoadSceneAsync(reference, callback, mode);
        return;
    }
    LoadAssetPackageAsync(
        reference,
        [reference, callback, mode](bool)
        {
            // The loader is looked up again because it may have been replaced while the package
            // was loading. The reference, callback and mode are captured by copy for the same
            // reason of delay.
            if (const Engine::Ptr<AssetLoaderComponent> current = SubLoader())
                current->LoadSceneAsync(reference, callback, mode);
        },
        false);
}

void AssetLoader::DownloadAssetPackageAsync(const std::string& path, const LoadCallback& callback)
{
    if (const Engine::Ptr<AssetLoaderComponent> loader = SubLoader()) loader->DownloadAssetPackageAsync(path, callback);
}

void AssetLoader::UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects)
{
    if (const Engine::Ptr<AssetLoaderComponent> loader = SubLoader())
        loader->UnloadAssetPackage(reference, unloadAllLoadedObjects);
}

void AssetLoader::UnloadAssetPackages(bool unloadAllLoadedObjects)
{
    if (const Engine::Ptr<AssetLoaderComponent> loader = SubLoader())
        loader->UnloadAssetPackages(unloadAllLoadedObjects);
}

void AssetLoader::UnloadSceneAsync(const Engine::Value& reference, const LoadCallback& callback)
{
    if (const Engine::Ptr<AssetLoaderComponent> loader = SubLoader()) loader->UnloadSceneAsync(reference, callback);
}

float AssetLoader::ComputeProgression()
{
    const Engine::Ptr<AssetLoaderComponent> loader = SubLoader();
    return loader ? loader->ComputeProgression() : -1.0f;
}

float AssetLoader::ComputeDownloadProgression()
{
    const Engine::Ptr<AssetLoaderComponent> loader = SubLoader();
    return loader ? loader->ComputeDownloadProgression() : -1.0f;
}

void AssetLoader::DownloadAssetsBundles(const std::vector<EBundle>& bundles, const LoadCallback& callback,
                                        const SizeCallback& sizeCallback)
{
    if (bundles.empty())
    {
        QBLog::LogRed(
            "Error", "AssetAddressableLoader.DonwloadAssetsBundles() failed - bundlesToDownload list is null or empty");
        if (callback) callback(false);
        return;
    }
    const Engine::Ptr<AssetLoaderComponent> loader = SubLoader();
    if (!loader) return;
    std::vector<std::string> names;
    const int64_t size = loader->GetDownloadSizeAndBundlesToDownload(bundles, names);
    // A float holds whole numbers exactly only up to 16,777,216, so a size of 16,777,217 bytes is
    // reported as 16,777,216. The test below uses the integer. The size is reported even when it
    // is 0.
    if (sizeCallback) sizeCallback(static_cast<float>(size));
    // No name to wait for counts as nothing to download, so the callback is never left waiting.
    if (size == 0 || names.empty())
    {
        if (callback) callback(true);
        return;
    }
    auto join = std::make_shared<Join>();
    // Counts the names the loader returned, not the packages asked for, since one download starts
    // per name.
    join->total = names.size();
    join->callback = callback;
    // Keeps the loader that started the downloads, so its handles are the ones cleared even if
    // another loader is installed meanwhile.
    join->clearAfter = loader;
    const LoadCallback part = JoinPart(join);
    for (const std::string& name : names)
        loader->DownloadAssetPackageAsync(name, part);
}

// Builds the same path as AssetLoaderComponent::FormatAssetUri; a change to one must be made in
// both.
std::string AssetLoader::FormatAssetUri(const Engine::Value& bundleReference, std::string_view assetName)
{
    return "Assets/BundleSources/" + bundleReference.ToString() + "/" + std::string(assetName);
}

// Only the registration is dropped, not the scene object; the next static operation makes a new
// facade.
void AssetLoader::ResetForTests()
{
    Registered() = nullptr;
}

} // namespace QBTools
