/*
 * Supplies the default behaviour of a package loader: asset lookups find nothing, while scenes
 * load and unload through the engine's scene manager. Scene loads in progress sit in one list
 * shared by all loaders; a load enters it when it starts and leaves it on completion. The combined
 * progress figure reads that list along with the package progress.
 */
#include "framework/assets/AssetLoaderComponent.h"

#include <algorithm>

namespace QBTools
{

std::vector<Engine::Ptr<Engine::AsyncOperation>>& AssetLoaderComponent::ExtraSceneLoadingAsync()
{
    static std::vector<Engine::Ptr<Engine::AsyncOperation>> operations;
    return operations;
}

// Reference "Menu" and name "Title" give "Assets/BundleSources/Menu/Title"; no extension is added.
std::string AssetLoaderComponent::FormatAssetUri(const Engine::Value& reference, std::string_view assetName)
{
    return "Assets/BundleSources/" + reference.ToString() + "/" + std::string(assetName);
}

bool AssetLoaderComponent::LoadAssetOfType(Engine::Ptr<Engine::Object>& asset, const Engine::Value& reference,
                                           std::string_view assetName, const Engine::AssetType& type, bool logError)
{
    (void)reference;
    (void)assetName;
    (void)type;
    (void)logError;
    asset = nullptr;
    return false;
}

// The default drops the request without calling the callback, so callers must not wait on it.
void AssetLoaderComponent::LoadAssetOfTypeAsync(const Engine::Value& reference, std::string_view assetName,
                                                const Engine::AssetType& type, const AssetCallback& callback,
                                                bool logError)
{
    (void)reference;
    (void)assetName;
    (void)type;
    (void)callback;
    (void)logError;
}

void AssetLoaderComponent::LoadSceneAsync(const Engine::Value& reference, const LoadCallback& callback,
                                          Engine::LoadSceneMode mode)
{
    const Engine::Ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(reference.ToString(), mode);
    if (!operation)
    {
        if (callback) callback(false);
        return;
    }
    ExtraSceneLoadingAsync().push_back(operation);
    // The handler takes the operation from its argument: capturing it would make the operation own itself.
    operation->Completed.Add(
        [callback](const Engine::Ptr<Engine::AsyncOperation>& done)
        {
            // The callback runs while the operation is still listed, so progress read inside it
            // includes this scene. The search comes afterwards because the callback may start
            // another load, and growing the list would invalidate an iterator.
            if (callback) callback(done && done->IsDone());
            auto& running = ExtraSceneLoadingAsync();
            const auto it = std::find(running.begin(), running.end(), done);
            // The entry may already be gone if the list was cleared while the load ran.
            if (it != running.end()) running.erase(it);
        });
}

void AssetLoaderComponent::UnloadSceneAsync(const Engine::Value& reference, const LoadCallback& callback)
{
    const Engine::Ptr<Engine::AsyncOperation> operation = Engine::SceneManager::UnloadSceneAsync(reference.ToString());
    if (!operation)
    {
        if (callback) callback(false);
        return;
    }
    // Unloads are not added to the shared list and so don't affect progress.
    if (callback)
        operation->Completed.Add([callback](const Engine::Ptr<Engine::AsyncOperation>& done)
                                 { callback(done && done->IsDone()); });
}

float AssetLoaderComponent::ComputeProgression()
{
    const float bundles = ComputeBundleProgression();
    const float scenes = ComputeSceneProgression();
    // Packages weigh three quarters and scenes one quarter: 0.8 and 0.4 give 0.6 + 0.1 = 0.7. With
    // no scene progress, finished packages alone give 0.75. A negative package figure is ignored
    // once a scene has progress.
    const float weighted = 0.75f * bundles;
    if (scenes <= 0.0f) return weighted;
    if (weighted < 0.0f) return scenes;
    return weighted + 0.25f * scenes;
}

float AssetLoaderComponent::ComputeSceneProgression()
{
    const auto& running = ExtraSceneLoadingAsync();
    // Also keeps the division below from dividing by zero.
    if (running.empty()) return 0.0f;
    float sum = 0.0f;
    // A null entry adds nothing but still counts in the average.
    for (const auto& operation : running)
        if (operation) sum += operation->Progress();
    return sum / static_cast<float>(running.size());
}

void AssetLoaderComponent::ResetForTests()
{
    ExtraSceneLoadingAsync().clear();
}

} // namespace QBTools
