/*
 * Keeps the load state of one asset package and resolves short asset names to the paths stored in
 * it. A loader first asks AnswerIfSettled; if that answers false it starts the load and reports
 * each step through SetState. Reaching Loaded builds the name table and then answers the waiting
 * callbacks, so a callback can already look assets up. The package has to be given through
 * SetBundle before SetState(Loaded), since the table is read from it.
 */
#include "framework/assets/QBBundle.h"

#include "engine/base/Text.h"
#include "engine/runtime/Console.h"
#include "framework/core/QBLog.h"

namespace QBTools
{

void QBBundle::SetState(EBundleState state, const EndLoadingCallback& callback)
{
    // Also keeps a repeated Loaded or Failed from ending the same load twice.
    if (state == m_State) return;
    m_State = state;
    switch (state)
    {
    case EBundleState::Loading:
        if (callback) m_OnEndLoading.push_back(callback);
        break;
    case EBundleState::Loaded:
        // The requesters hear the result even when the package's lists cannot be read.
        try
        {
            CompileNamesToUris();
        }
        catch (const std::exception& e)
        {
            Engine::Console::LogException(e);
        }
        // Runs after the table is compiled, since the callbacks may call LoadAsset straight away.
        EndLoading(true, callback);
        break;
    case EBundleState::Failed:
        EndLoading(false, callback);
        break;
    default:
        break;
    }
}

void QBBundle::EndLoading(bool result, const EndLoadingCallback& callback)
{
    if (callback) m_OnEndLoading.push_back(callback);
    if (m_OnEndLoading.empty()) return;
    // Emptied first: a callback may start another load of this package.
    std::vector<EndLoadingCallback> waiting;
    waiting.swap(m_OnEndLoading);
    for (const EndLoadingCallback& waiter : waiting)
    {
        try
        {
            waiter(result);
        }
        catch (const std::exception& e)
        {
            Engine::Console::LogException(e);
        }
    }
}

// Writes m_State directly instead of going through SetState. The name table goes together with the
// package, as its paths mean nothing without it.
void QBBundle::Unload(bool unloadAllLoadedObjects)
{
    if (m_Persistent) return;
    if (m_State == EBundleState::Loading)
    {
        Engine::Console::LogError("'" + m_Reference.ToString() +
                                  "' is still loading, something must be wrong in the workflow");
        return;
    }
    if (m_State != EBundleState::Loaded) return;
    if (m_Bundle)
    {
        m_Bundle->Unload(unloadAllLoadedObjects);
        m_Bundle = nullptr;
        m_NameToUri.clear();
    }
    m_State = EBundleState::Unloaded;
}

// Depends on the package being set, not on m_State. `res` is cleared first, so a false result
// leaves no earlier object in it.
bool QBBundle::LoadAssetOfType(std::string_view assetName, const Engine::AssetType& type,
                               Engine::Ptr<Engine::Object>& res, bool logError)
{
    res = nullptr;
    if (!m_Bundle) return false;
    const std::string name = Engine::Text::ToLowerInvariant(assetName);
    const auto it = m_NameToUri.find(name);
    if (it == m_NameToUri.end())
    {
        if (logError)
            QBLog::LogRed("Error", "CBundle.LoadAsset() failed - Reference: " + m_Reference.ToString() +
                                       " - assetName: " + name + " - T: " + type.fullName);
        return false;
    }
    // A component is not looked up in the package itself: the scene object stored under the name
    // is loaded and asked for the component. `res` stays null when it has none.
    if (type.isComponent)
    {
        const Engine::Ptr<Engine::SceneObject> object =
            m_Bundle->LoadAsset(it->second, Engine::AssetType::Of<Engine::SceneObject>()).As<Engine::SceneObject>();
        if (object && type.componentOf) res = type.componentOf(*object);
    }
    else
    {
        res = m_Bundle->LoadAsset(it->second, type);
        // An object of another type is dropped, so the caller gets false instead of a wrongly
        // typed object.
        if (res && !type.Accepts(*res)) res = nullptr;
    }
    return static_cast<bool>(res);
}

// For package "ui" the folder is "assets/bundlesources/ui/", 24 characters. In
// "assets/bundlesources/ui/menu/ok.png" the last point is at 31, so the short name is the 7
// characters from 24: "menu/ok". The table keeps the path as the package listed it, because that
// is what LoadAsset is given later.
void QBBundle::CompileNamesToUris()
{
    m_NameToUri.clear();
    if (!m_Bundle) return;
    // The stored paths are "Assets/BundleSources/<package>/...", listed in lower case by the engine.
    const std::string folder = Engine::Text::ToLowerInvariant("Assets/BundleSources/" + m_Reference.ToString() + "/");
    const auto add = [&](const std::string& path)
    {
        const std::string lower = Engine::Text::ToLowerInvariant(path);
        const size_t end = FindLastPoint(lower);
        // The last test rejects an empty short name: a file called just ".png" in the package
        // folder has its point exactly at folder.size().
        if (lower.size() <= folder.size() || lower.compare(0, folder.size(), folder) != 0 || end <= folder.size())
        {
            QBLog::LogYellow("Warning", "QBBundle.CompileNamesToUris() - '" + path +
                                            "' is not an asset of the folder '" + folder + "'; skipped");
            return;
        }
        const std::string shortName = lower.substr(folder.size(), end - folder.size());
        // Short names carry no extension, so "ok.png" and "ok.prefab" in one folder collide.
        // emplace leaves the earlier entry in place.
        if (!m_NameToUri.emplace(shortName, path).second)
            QBLog::LogYellow("Warning", "QBBundle.CompileNamesToUris() - '" + path + "' has the short name '" +
                                            shortName + "' of '" + m_NameToUri[shortName] + "'; skipped");
    };
    for (const std::string& path : m_Bundle->GetAllAssetNames())
        add(path);
    for (const std::string& path : m_Bundle->GetAllScenePaths())
        add(path);
}

size_t QBBundle::FindLastPoint(std::string_view path)
{
    // The index is tested before it is decremented, so the unsigned counter ends cleanly at 0 and
    // an empty path returns 0. Stopping at a separator keeps a point in a folder name from
    // counting: "a.b/c" gives 5, its length.
    for (size_t i = path.size(); i-- > 0;)
    {
        if (path[i] == '.') return i;
        if (path[i] == '/' || path[i] == '\\') break;
    }
    return path.size();
}

// An immediate answer is called without a try block, so an exception from it reaches the
// requester, unlike one thrown from the waiting list.
bool QBBundle::AnswerIfSettled(const EndLoadingCallback& callback)
{
    switch (State())
    {
    case EBundleState::Loading:
        if (callback) m_OnEndLoading.push_back(callback);
        return true;
    case EBundleState::Failed:
        if (callback) callback(false);
        return true;
    case EBundleState::Loaded:
        if (callback) callback(true);
        return true;
    default:
        return false;
    }
}

} // namespace QBTools
