#pragma once
// QBBundle: the record of one asset package for the loaders that load package files: its reference (whose text is
// the package name), whether it is persistent, its state, the loaded package, the callbacks waiting for its load
// and its table of short asset names.
//
// States: Unloaded -> Loading (a loader starts the load; the requester's callback waits) -> Loaded (short names
// compiled, every waiting callback called with true) or Failed (called with false). Loaded -> Unloaded through
// Unload unless persistent. Failed stays Failed.
//
// Short names: a stored path "assets/bundlesources/<package>/ui/button.png" has the short name "ui/button" (the
// path inside the package folder without its extension, in lower case). Lookups lower-case the name they get.

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/resources/AssetPackage.h"
#include "framework/assets/EBundleState.h"
#include "framework/core/QBObject.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class QBBundle : public QBObject
{
public:
    using EndLoadingCallback = Engine::Delegate<void(bool result)>;

    // The length of "Assets/BundleSources/", the folder of every package.
    static constexpr int c_BasePathLength = 21;

    QBBundle() = default;
    QBBundle(const Engine::Value& reference, bool persistent) : m_Reference(reference), m_Persistent(persistent) {}

    const Engine::Value& Reference() const { return m_Reference; }
    void SetReference(const Engine::Value& reference) { m_Reference = reference; }
    bool Persistent() const { return m_Persistent; }
    void SetPersistent(bool persistent) { m_Persistent = persistent; }
    EBundleState State() const { return m_State; }
    // The loaded package, or none.
    const Engine::Ptr<Engine::AssetPackage>& Bundle() const { return m_Bundle; }
    void SetBundle(const Engine::Ptr<Engine::AssetPackage>& bundle) { m_Bundle = bundle; }

    // The callbacks waiting for the load to end, called in the order they were added. A loader that gets a second
    // request while the package loads adds the request's callback here.
    std::vector<EndLoadingCallback>& OnEndLoading() { return m_OnEndLoading; }

    // A state equal to the current one changes nothing (the callback is neither kept nor called). Otherwise the
    // state is stored, then: Loading keeps the callback waiting; Loaded compiles the short names and ends the load
    // with true; Failed ends it with false; Unloaded does nothing more.
    void SetState(EBundleState state, const EndLoadingCallback& callback = {});
    // Adds the callback (when given) to the waiting ones, then calls each with `result` and empties the list. A
    // callback that throws is logged and the others are still called.
    void EndLoading(bool result, const EndLoadingCallback& callback = {});
    // A load request on a record that is already Loading (the callback waits for that load), Failed or Loaded (the
    // callback answers at once) is settled here and true is answered; an Unloaded record answers false and the
    // caller starts the load.
    bool AnswerIfSettled(const EndLoadingCallback& callback);
    // Loaded and not persistent: the package is unloaded (with the objects loaded from it when asked), the short
    // names cleared and the state set to Unloaded, without callbacks. Loading: the engine's error line
    // "'<reference>' is still loading, something must be wrong in the workflow". Any other state: nothing.
    void Unload(bool unloadAllLoadedObjects = true);

    // The asset of that short name as a T into `res` (a component type: the stored scene object's component).
    // False without a package, and for an unknown name, with `logError`, the red "Error" line "CBundle.LoadAsset()
    // failed - Reference: <reference> - assetName: <lower-cased name> - T: <T's full type name>".
    template <Engine::LoadableResource T>
    bool LoadAsset(std::string_view assetName, Engine::Ptr<T>& res, bool logError = true)
    {
        Engine::Ptr<Engine::Object> found;
        LoadAssetOfType(assetName, Engine::AssetType::Of<T>(), found, logError);
        res = found.template As<T>();
        return static_cast<bool>(res);
    }
    bool LoadAssetOfType(std::string_view assetName, const Engine::AssetType& type, Engine::Ptr<Engine::Object>& res,
                         bool logError = true);

    // Fills the short-name table from the package's asset paths, then its scene paths. A path outside the package
    // folder is skipped with a warning; of two paths with the same short name the first is kept.
    void CompileNamesToUris();
    // Short name -> stored path.
    const std::map<std::string, std::string>& NameToUri() const { return m_NameToUri; }
    // The index of the extension's '.', or the path's length when its last part has none.
    static size_t FindLastPoint(std::string_view path);

private:
    Engine::Value m_Reference;
    bool m_Persistent = false;
    EBundleState m_State = EBundleState::Unloaded;
    Engine::Ptr<Engine::AssetPackage> m_Bundle;
    std::vector<EndLoadingCallback> m_OnEndLoading;
    std::map<std::string, std::string> m_NameToUri;
};

} // namespace QBTools
