/*
 * Serves assets from groups keyed by the text of a reference, with all state in one function-local
 * static. A load is a routine started on the AssetLoader facade: it waits for the first-package
 * flag, looks the group up, waits while the downloader is busy with that name, then starts the
 * group's LoadAssets, whose callback answers the caller. Lookups do not wait: they try the group's
 * typed cache and then its table of all assets. Until Initialize() has added the downloader,
 * download calls answer with nothing, false or -1.
 */
#include "framework/assets/AssetAddressableLoader.h"

#include "engine/base/Enum.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/AssetLoaderHooks.h"
#include "framework/core/QBLog.h"

namespace QBTools
{

namespace
{

struct AddressableState
{
    // Key is the reference's text. The group load, the asset lookup and the unloads treat a null
    // entry like a missing one.
    std::map<std::string, Engine::Ptr<QBAddressable>> groups;
    std::map<std::string, Engine::Ptr<QBAddressableScene>> sceneGroups;
    bool firstPackageLoaded = false;
    // Null until Initialize() runs and again after ResetForTests().
    Engine::Ptr<AssetAddressableDownloader> downloader;
};

AddressableState& State()
{
    // Built on the first call, so static objects elsewhere can use it whatever the order of their
    // construction.
    static AddressableState state;
    return state;
}

// Begins with a line break because it is appended straight after the group name in the load's
// error line.
constexpr const char* c_GroupHint = "\nTo declare the group in the authoring tool:"
                                    "\n - mark the package folder as addressable;"
                                    "\n - create a packed-assets group with the folder's name;"
                                    "\n - move the folder into that group;"
                                    "\n - keep the sub-folder path free of \"Assets/BundleSources/\".";

void RunOnFacade(Engine::Routine routine)
{
    // Routines need a behaviour to run on, and the facade is that owner. With no facade instance
    // the routine is not started.
    if (const Engine::Ptr<AssetLoader> facade = AssetLoader::Instance())
        Engine::RoutineScheduler::Start(*facade.Get(), std::move(routine));
}

} // namespace

std::map<std::string, Engine::Ptr<QBAddressable>>& AssetAddressableLoader::GroupToQBAddressable()
{
    return State().groups;
}

std::map<std::string, Engine::Ptr<QBAddressableScene>>& AssetAddressableLoader::GroupToQBAddressableScene()
{
    return State().sceneGroups;
}

bool AssetAddressableLoader::FirstPackageLoaded()
{
    return State().firstPackageLoaded;
}

void AssetAddressableLoader::SetFirstPackageLoaded(bool loaded)
{
    State().firstPackageLoaded = loaded;
}

const Engine::Ptr<AssetAddressableDownloader>& AssetAddressableLoader::AssetDownloader()
{
    // Refers to the shared slot itself, so a reference kept by the caller sees later changes,
    // including a reset to null.
    return State().downloader;
}

void AssetAddressableLoader::Initialize()
{
    AssetLoaderComponent::Initialize();
    // The downloader is in place before the set-up routine starts, so nothing that runs on the
    // facade afterwards finds the slot empty.
    State().downloader = AddQBComponent<AssetAddressableDownloader>(true);
    RunOnFacade(SetupRoutine());
}

Engine::Routine AssetAddressableLoader::SetupRoutine()
{
    co_await Engine::NextFrame{};
}

bool AssetAddressableLoader::IsAssetPackageLoaded(const Engine::Value& reference)
{
    const auto& groups = State().groups;
    if (const auto it = groups.find(reference.ToString()); it != groups.end()) return it->second->Loaded();
    QBLog::LogRed("Error", "AssetAddressableLoader.IsAssetPackageLoaded failed - can't find the bundle : " +
                               reference.ToString());
    return false;
}

void AssetAddressableLoader::LoadAssetPackageAsync(const Engine::Value& reference, const LoadCallback& callback,
                                                   bool persistent)
{
    RunOnFacade(LoadAssetBundleCoroutine(reference, callback, persistent));
}

// Takes its arguments by value: the routine is suspended across frames, long after the references
// given to LoadAssetPackageAsync may have ended.
Engine::Routine AssetAddressableLoader::LoadAssetBundleCoroutine(Engine::Value reference, LoadCallback callback,
                                                                 bool persistent)
{
    AssetLoaderHooks::Mark(reference, false);
    // The flag is read anew each frame, and the group is looked up only after the wait, so groups
    // added in the meantime are found.
    while (!State().firstPackageLoaded)
        co_await Engine::NextFrame{};
    const std::string name = reference.ToString();
    const auto it = State().groups.find(name);
    if (it == State().groups.end() || !it->second)
    {
        QBLog::LogRed("Error", "AssetAddressableLoader.LoadAssetBundleCoroutine failed - can't find the bundle : " +
                                   name + c_GroupHint);
        if (callback) callback(false);
        co_return;
    }
    // Copied out of the map because the routine suspends below, and the tables can be changed
    // through GroupToQBAddressable() in between, which could invalidate the iterator.
    const Engine::Ptr<QBAddressable> group = it->second;
    // The wait is skipped without a downloader. The local copy keeps using the same one even if
    // the shared slot is replaced during the wait.
    if (const Engine::Ptr<AssetAddressableDownloader> downloader = State().downloader)
        while (downloader->IsBundleDownloading(name))
            co_await Engine::NextFrame{};
    group->SetPersistent(persistent);
    // The lambda captures copies, as the answer may come after this routine has ended. The
    // reference is marked finished before the callback runs, so the callback already sees the
    // closed mark.
    group->LoadAssets(
        [reference, callback](bool result)
        {
            AssetLoaderHooks::Mark(reference, true);
            if (callback) callback(result);
        });
    // The routine ends one frame after starting the load and does not wait for its result; only
    // the lambda above reports that.
    co_await Engine::NextFrame{};
}

int64_t AssetAddressableLoader::GetDownloadSizeAndBundlesToDownload(const std::vector<EBundle>& bundles,
                                                                    std::vector<std::string>& bundlesToDownload)
{
    std::vector<std::string> paths;
    for (const EBundle bundle : bundles)
    {
        // The enumerator's name is the key, so a bundle is found only under a group spelled
        // exactly like it. A name may be in both tables: group paths "a" and "b" with scene path
        // "s" add "a" and "s". Unknown names and groups without paths add nothing.
        const std::string name = Engine::EnumName(bundle);
        if (const auto group = State().groups.find(name); group != State().groups.end() && group->second)
            if (!group->second->Paths().empty()) paths.push_back(group->second->Paths().front());
        if (const auto scene = State().sceneGroups.find(name); scene != State().sceneGroups.end() && scene->second)
            paths.push_back(scene->second->Path());
    }
    if (!State().downloader)
    {
        // Replaces whatever the caller's list held, so both branches leave a fresh list.
        bundlesToDownload = std::vector<std::string>();
        return 0;
    }
    return State().downloader->GetDownloadSizeAndBundlesToDownload(paths, bundlesToDownload);
}

void AssetAddressableLoader::DownloadAssetPackageAsync(const std::string& path, const LoadCallback& callback)
{
    // With or without a downloader, a given callback is answered before this call returns.
    if (State().downloader)
        State().downloader->DownloadBundle(path, callback);
    else if (callback)
        callback(false);
}

void AssetAddressableLoader::ClearDownloadingHandles()
{
    if (State().downloader) State().downloader->ClearDownloadingHandles();
}

void AssetAddressableLoader::UnloadAssetPackage(const Engine::Value& reference, bool unloadAllLoadedObjects)
{
    (void)unloadAllLoadedObjects;
    // The flag has no effect here; what is released is up to the group's Unload. An unknown
    // reference is passed over without a log line.
    if (const auto it = State().groups.find(reference.ToString()); it != State().groups.end() && it->second)
        it->second->Unload();
}

void AssetAddressableLoader::UnloadAssetPackages(bool unloadAllLoadedObjects)
{
    (void)unloadAllLoadedObjects;
    // Covers the asset groups only; the scene groups are left as they are.
    for (const auto& [name, group] : State().groups)
        if (group) group->Unload();
}

void AssetAddressableLoader::LoadSceneAsync(const Engine::Value& reference, const LoadCallback& callback,
                                            Engine::LoadSceneMode mode)
{
    (void)reference;
    (void)callback;
    (void)mode;
}

void AssetAddressableLoader::UnloadSceneAsync(const Engine::Value& reference, const LoadCallback& callback)
{
    (void)reference;
    (void)callback;
}

std::string AssetAddressableLoader::FormatAssetUri(const Engine::Value& reference, std::string_view assetName)
{
    if (reference.IsNone()) return std::string(assetName);
    // Reference "ui" and name "icon" give "ui/icon", from which GetGroupFromPath takes "ui" back,
    // provided the reference has no slash itself.
    return reference.ToString() + "/" + std::string(assetName);
}

float AssetAddressableLoader::ComputeDownloadProgression()
{
    return State().downloader ? State().downloader->ComputeProgression() : -1.0f;
}

bool AssetAddressableLoader::LoadAssetInternal(Engine::Ptr<Engine::Object>& asset, std::string_view groupName,
                                               std::string_view assetPath, const Engine::AssetType& type, bool logError)
{
    // Cleared first, so a failed lookup never leaves the caller's earlier object in place.
    asset = nullptr;
    const auto it = State().groups.find(std::string(groupName));
    if (it == State().groups.end() || !it->second)
    {
        QBLog::LogRed("Error", "AssetAddressableLoader.LoadAsset<" + type.fullName +
                                   ">() failed - s_GroupToQBAddressable does not contain referenceName: " +
                                   std::string(groupName) + " - assetPath: " + std::string(assetPath));
        return false;
    }
    QBAddressable& group = *it->second;
    asset = GetAssetFromType(group, type, assetPath);
    // The cache knows only objects filed under the exact type, so a miss there is not yet a
    // failure. GetAsset goes by path alone and then checks the type.
    if (!asset) asset = GetAsset(group, type, assetPath, logError);
    if (!asset && logError)
        QBLog::LogRed("Error", "AssetAddressableLoader.LoadAsset<" + type.fullName +
                                   ">() failed - can't cast the asset : " + std::string(assetPath) +
                                   " to the wanted type " + type.fullName);
    return static_cast<bool>(asset);
}

Engine::Ptr<Engine::Object> AssetAddressableLoader::GetAssetFromType(QBAddressable& group,
                                                                     const Engine::AssetType& type,
                                                                     std::string_view assetPath)
{
    // The type_index below needs a real type_info, so a description without one goes straight to
    // the general lookup.
    if (!type.type) return nullptr;
    const auto& cache = group.CastedAssets();
    const auto typed = cache.find(std::type_index(*type.type));
    if (typed == cache.end()) return nullptr;
    const auto found = typed->second.find(std::string(assetPath));
    // The entry's type is checked again even though it was filed under that type; a null or
    // refused entry counts as a miss.
    if (found == typed->second.end() || !found->second || !type.Accepts(*found->second)) return nullptr;
    return found->second;
}

Engine::Ptr<Engine::Object> AssetAddressableLoader::GetAsset(QBAddressable& group, const Engine::AssetType& type,
                                                             std::string_view assetPath, bool logError)
{
    const std::string path(assetPath);
    const auto it = group.AllAssets().find(path);
    if (it == group.AllAssets().end())
    {
        if (logError)
        {
            // The group of that name is this one: IsAssetPackageLoaded of it is its Loaded.
            const std::string why = group.Loaded() ? ">() failed - allAssets does not contain assetPath: "
                                                   : ">() failed - Bundle is not loaded: ";
            QBLog::LogRed("Error", "AssetAddressableLoader.GetAsset<" + type.fullName + why + path);
        }
        return nullptr;
    }
    const Engine::Ptr<Engine::Object>& stored = it->second;
    // A refused type returns null without a line here, because LoadAssetInternal writes the cast
    // error for it. Only the component branch below has its own message.
    if (!type.isComponent) return stored && type.Accepts(*stored) ? stored : nullptr;
    const Engine::Ptr<Engine::SceneObject> object = stored.As<Engine::SceneObject>();
    // A component is not stored under the path itself: the stored object must be a scene object,
    // which is then asked for the component. Every way this can fail ends in the same null and the
    // same message.
    Engine::Ptr<Engine::Object> component = object && type.componentOf ? type.componentOf(*object) : nullptr;
    if (!component && logError)
        QBLog::LogRed("Error", "AssetAddressableLoader.GetAsset<" + type.fullName +
                                   ">() failed - unable to get component - assetPath: " + path);
    return component;
}

void AssetAddressableLoader::ResetForTests()
{
    // Empties both tables, clears the flag and lets go of the downloader. A routine still waiting
    // for the first package reads the new flag and goes on waiting.
    State() = AddressableState{};
}

} // namespace QBTools
