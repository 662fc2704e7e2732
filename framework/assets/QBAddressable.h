#pragma once
// QBAddressable: the record of one addressable group for AssetAddressableLoader: its reference (whose text is the
// group name), whether it is persistent, its asset paths, the objects loaded for them and a typed cache of those, its
// state and the callbacks waiting for its load.
//
// States: Unloaded -> Loading (LoadAssets starts one load per path) -> Loaded, or Failed when a path gave nothing;
// Loaded or Failed -> Unloaded through Unload unless persistent. The per-path loads belong to an addressable-group
// service that nothing binds here, so they never complete and a group that starts loading stays Loading.

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/scene/Object.h"
#include "framework/assets/EBundleState.h"
#include "framework/core/QBObject.h"

#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace QBTools
{

class QBAddressable : public QBObject
{
public:
    using LoadCallback = Engine::Delegate<void(bool result)>;
    using AssetCompletion = Engine::Delegate<void(const Engine::Ptr<Engine::Object>& asset)>;

    const Engine::Value& Reference() const { return m_Reference; }
    void SetReference(const Engine::Value& reference) { m_Reference = reference; }
    bool Persistent() const { return m_Persistent; }
    void SetPersistent(bool persistent) { m_Persistent = persistent; }
    std::vector<std::string>& Paths() { return m_Paths; }
    // Path -> loaded object.
    std::map<std::string, Engine::Ptr<Engine::Object>>& AllAssets() { return m_AllAssets; }
    // Type -> (path -> object).
    std::map<std::type_index, std::map<std::string, Engine::Ptr<Engine::Object>>>& CastedAssets()
    {
        return m_CastedAssets;
    }
    EBundleState State() const { return m_State; }
    bool Loaded() const { return m_State == EBundleState::Loaded; }

    // Failed: `callback` gets false; Loaded: true; Loading: it waits. Unloaded: it waits, the state becomes Loading
    // and each path starts its load by its extension: ".fbx" as an animation clip, ".jpg" and ".png" as a sprite,
    // anything else untyped. An untyped load that gives nothing fails the group with the red "Error" line
    // "QBAddressableLoadAssets failed - can't find asset at path : <path>".
    void LoadAssets(const LoadCallback& callback);
    // Once `count` equals the number of paths: Loaded (result true) or Failed, then the waiting callbacks get the
    // result, in order, and the list is emptied.
    void DetectEndOfLoading(int count, bool result);
    // Not persistent: the typed cache is cleared and the state becomes Unloaded (AllAssets stays).
    void Unload();
    float ComputeProgression() const { return -1.0f; }
    // As QBBundle::FindLastPoint.
    static size_t FindLastDot(std::string_view path);

    // The per-path loads of the addressable-group service: not bound here, they do nothing.
    void LoadSpecificType(const std::string& path, std::string_view typeName, const AssetCompletion& completion);
    void LoadAssetInternal(const std::string& path, const AssetCompletion& completion);

private:
    Engine::Value m_Reference;
    bool m_Persistent = false;
    std::vector<std::string> m_Paths;
    std::map<std::string, Engine::Ptr<Engine::Object>> m_AllAssets;
    std::map<std::type_index, std::map<std::string, Engine::Ptr<Engine::Object>>> m_CastedAssets;
    EBundleState m_State = EBundleState::Unloaded;
    std::vector<LoadCallback> m_LoadingCallbacks;
};

} // namespace QBTools
