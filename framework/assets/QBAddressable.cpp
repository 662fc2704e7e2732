/*
 * Carries one addressable group through its load states. LoadAssets answers a settled group at
 * once, queues the caller while a load is running, and otherwise starts one load per path. Each
 * completion adds itself to a tally shared by that run and passes it to DetectEndOfLoading, which
 * settles the state and answers the queue once the tally equals the number of paths. The two
 * per-path load functions ignore their arguments, so nothing here calls those completions.
 */
#include "framework/assets/QBAddressable.h"

#include "engine/runtime/Console.h"
#include "framework/assets/QBBundle.h"
#include "framework/core/QBLog.h"

#include <memory>

namespace QBTools
{

namespace
{

// Tally of one LoadAssets run. It is shared by the run's completions, so it outlives the call and
// stays valid even if the group is destroyed.
struct LoadProgress
{
    int count = 0;
    bool success = true;
};

} // namespace

void QBAddressable::LoadAssets(const LoadCallback& callback)
{
    switch (m_State)
    {
    case EBundleState::Failed:
        if (callback) callback(false);
        return;
    case EBundleState::Loaded:
        if (callback) callback(true);
        return;
    case EBundleState::Loading:
        if (callback) m_LoadingCallbacks.push_back(callback);
        return;
    default:
        break;
    }
    auto progress = std::make_shared<LoadProgress>();
    if (callback) m_LoadingCallbacks.push_back(callback);
    // Set before any load starts: a completion that answered at once would otherwise have its
    // final state overwritten by Loading.
    m_State = EBundleState::Loading;
    // The completions hold the group weakly: the service may answer after the group is gone.
    const Engine::WeakPtr<QBAddressable> self(Engine::Ptr<QBAddressable>::FromThis(this));
    const auto counted = [self, progress](const Engine::Ptr<Engine::Object>&)
    {
        ++progress->count;
        if (const Engine::Ptr<QBAddressable> group = self.Lock())
            group->DetectEndOfLoading(progress->count, progress->success);
    };
    // Iterates a copy, because a completion answering inside the loop can reach callbacks that
    // change the list through Paths().
    const std::vector<std::string> paths = m_Paths;
    for (const std::string& path : paths)
    {
        // FindLastDot gives the path's length when there is no extension. substr accepts that
        // position and returns an empty string, so such a path takes the untyped branch.
        const std::string extension = path.substr(FindLastDot(path));
        if (extension == ".fbx")
            LoadSpecificType(path, "AnimationClip", counted);
        else if (extension == ".jpg" || extension == ".png")
            LoadSpecificType(path, "Sprite", counted);
        else
            LoadAssetInternal(
                path,
                [self, progress, path](const Engine::Ptr<Engine::Object>& asset)
                {
                    if (!asset)
                    {
                        // Stays false for the rest of the run. The other paths are still counted,
                        // so the group becomes Failed at the last completion, not at the first
                        // missing asset.
                        progress->success = false;
                        QBLog::LogRed("Error", "QBAddressableLoadAssets failed - can't find asset at path : " + path);
                    }
                    ++progress->count;
                    if (const Engine::Ptr<QBAddressable> group = self.Lock())
                        group->DetectEndOfLoading(progress->count, progress->success);
                });
    }
}

void QBAddressable::DetectEndOfLoading(int count, bool result)
{
    // With three paths, counts 1 and 2 return here and 3 ends the load. The sign is tested first
    // because a negative count would turn into a huge size_t.
    if (count < 0 || static_cast<size_t>(count) != m_Paths.size()) return;
    m_State = result ? EBundleState::Loaded : EBundleState::Failed;
    // Emptied first: a callback may load the group again.
    std::vector<LoadCallback> waiting;
    waiting.swap(m_LoadingCallbacks);
    for (const LoadCallback& callback : waiting)
    {
        try
        {
            if (callback) callback(result);
        }
        catch (const std::exception& e)
        {
            Engine::Console::LogException(e);
        }
    }
}

void QBAddressable::Unload()
{
    if (m_Persistent) return;
    m_CastedAssets.clear();
    m_State = EBundleState::Unloaded;
}

size_t QBAddressable::FindLastDot(std::string_view path)
{
    return QBBundle::FindLastPoint(path);
}

void QBAddressable::LoadSpecificType(const std::string& path, std::string_view typeName,
                                     const AssetCompletion& completion)
{
    (void)path;
    (void)typeName;
    (void)completion;
}

void QBAddressable::LoadAssetInternal(const std::string& path, const AssetCompletion& completion)
{
    (void)path;
    (void)completion;
}

} // namespace QBTools
