/*
 * Loads resources by path and clones them into the scene, with an optional parent, placement,
 * count or callback. The public template forms only turn their arguments into one full path,
 * through FolderPath when a folder id is given, and pass it to a private helper. LoadTemplatePath
 * does the untyped loads, and CloneTemplate builds on it to serve the batch, placed and unwrapped
 * clones. The folder table on the singleton is the only state kept here, so a folder has to be
 * registered with AddFolder before a folder form can find its prefix.
 */
#include "framework/assets/AssetManager.h"

#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools
{

namespace
{

// Shared by the log line and by the exception of LoadTemplateEx, so that both carry the same text.
// The typed loads use the other wording, in ReportUnableToLoad.
constexpr const char* c_UnableToLoadTemplate = "Tools.Scene.LoadResource:: Unable to load ";

// Asks for no type, so a hit may be any kind of asset and a caller that needs a scene object has
// to cast and check. `log` is false only for the TemplateExist probes, where a miss is a normal
// answer.
AssetManager::ObjectPtr LoadTemplatePath(const std::string& path, bool log)
{
    AssetManager::ObjectPtr resource = Engine::Resources::Load(path);
    if (!resource && log) QBLog::Log("Error", c_UnableToLoadTemplate + path);
    return resource;
}

} // namespace

Engine::Ptr<QBObject> AssetManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<AssetManager>("AssetManager", &AssetManager::CreateInstance);
}

// ---- folder table ----

void AssetManager::AddFolder(const Engine::Value& id, std::string_view path)
{
    if (!EngineExtensions::IsValid(id, "AssetManager.AddFolder.id")) return;
    // Both paths are refused before the slash handling below, which needs a character to look at:
    // an empty text has no front() or back(), and "/" would be empty once its slash is dropped,
    // just before back() is called.
    if (path.empty() || path == "/")
    {
        QBLog::LogRed("Error", "AssetManager.AddFolder() failed - '" + std::string(path) +
                                   "' is no folder path (folder " + id.ToString() + ")");
        return;
    }
    const Engine::Ptr<AssetManager> manager = Singleton<AssetManager>::Instance();
    if (!manager) return;
    std::string stored(path);
    // Only one leading slash goes: "/UI" becomes "UI" and then "UI/", while "//UI" ends as "/UI/".
    // The trailing slash is required because FolderPath joins without a separator: "UI/" and
    // "Menu" give "UI/Menu".
    if (stored.front() == '/') stored.erase(0, 1);
    if (stored.back() != '/') stored += '/';
    // The table stays null until the first folder is registered, which is why GetPathFromFolder
    // tests IsNull before it searches.
    if (manager->m_Folders.IsNull()) manager->m_Folders = Engine::Hashtable();
    manager->m_Folders.Set(id, Engine::Value(stored));
}

std::string AssetManager::GetPathFromFolder(const Engine::Value& id)
{
    if (!EngineExtensions::IsValid(id, "AssetMAnager.GetPathFromFolder.id")) return {};
    const Engine::Ptr<AssetManager> manager = Singleton<AssetManager>::Instance();
    // No manager, no table yet and an unknown id all end as a null pointer, so the three cases
    // share one error line and one empty result.
    const Engine::Value* path = manager && !manager->m_Folders.IsNull() ? manager->m_Folders.Find(id) : nullptr;
    if (!path)
    {
        QBLog::Log("Error", "Tools.Asset:: Unable to find folder for " + id.ToString());
        return {};
    }
    std::string text;
    path->TryGet(text);
    return text;
}

// Called from the header's templates LoadTyped and LoadUntypedOrThrow. The latter builds its
// exception text separately, so a change of wording here has to be made there too.
void AssetManager::ReportUnableToLoad(const std::string& path)
{
    QBLog::Log("Error", "Tools.Asset:: Unable to load " + path);
}

// ---- templates: loads ----

AssetManager::ObjectPtr AssetManager::LoadTemplate(std::string_view resPath)
{
    return LoadTemplatePath(std::string(resPath), true);
}

AssetManager::ObjectPtr AssetManager::LoadTemplate(const Engine::Value& folder, std::string_view resPath)
{
    // FolderPath logs an unknown folder id itself and gives resPath without a prefix, and the load
    // still runs. One call can therefore log two error lines, or return an asset that happens to
    // lie at the bare path.
    return LoadTemplatePath(FolderPath(folder, resPath), true);
}

AssetManager::ObjectPtr AssetManager::LoadTemplateEx(std::string_view resPath)
{
    const std::string path(resPath);
    ObjectPtr resource = LoadTemplatePath(path, true);
    // LoadTemplatePath has already logged the miss at this point, so a caller that catches the
    // exception need not log it again.
    if (!resource) throw Engine::Exception(c_UnableToLoadTemplate + path);
    return resource;
}

AssetManager::ObjectPtr AssetManager::LoadTemplateEx(const Engine::Value& folder, std::string_view resPath)
{
    const std::string path = FolderPath(folder, resPath);
    ObjectPtr resource = LoadTemplatePath(path, true);
    if (!resource) throw Engine::Exception(c_UnableToLoadTemplate + path);
    return resource;
}

bool AssetManager::TemplateExist(std::string_view resPath)
{
    // The probe is a real load whose result is dropped, so it costs as much as LoadTemplate. It is
    // true for an asset of any type; CloneTemplate can still give none for the same path when the
    // asset is no scene object.
    return static_cast<bool>(LoadTemplatePath(std::string(resPath), false));
}

bool AssetManager::TemplateExist(const Engine::Value& folder, std::string_view resPath)
{
    // The false silences the load only; an unknown folder id is still logged by the path lookup.
    return static_cast<bool>(LoadTemplatePath(FolderPath(folder, resPath), false));
}

// ---- templates: clones ----

AssetManager::SceneObjectPtr AssetManager::CloneTemplate(const std::string& path, ObjectPtr& resource)
{
    // `resource` is set before the cast below, so the caller can tell two failures apart: with a
    // none clone, a none resource means that nothing was loaded, while a resource that is present
    // but no scene object means the wrong kind of asset. The second case logs nothing here.
    resource = LoadTemplatePath(path, true);
    const SceneObjectPtr original = resource.As<Engine::SceneObject>();
    if (!original) return nullptr;
    SceneObjectPtr clone = Engine::Instantiate(original);
    if (clone) clone->SetName(original->Name());
    return clone;
}

AssetManager::SceneObjectPtr AssetManager::CloneTemplate(const std::string& path, const NodePtr& parent,
                                                         ObjectPtr& resource)
{
    SceneObjectPtr clone = CloneTemplate(path, resource);
    // An empty parent passes a null node, the same call with which CloneUnwrapped detaches a
    // child, so the clone then simply stays a root.
    if (clone) clone->GetNode().SetParent(parent.Get(), true);
    return clone;
}

// The one loop behind all the count forms. A null pointer means that the form has no such
// argument: no parent, no callback or no list of resources to fill.
std::vector<AssetManager::SceneObjectPtr> AssetManager::CloneTemplates(const std::string& path, int count,
                                                                       const NodePtr* parent,
                                                                       const InstanciateTemplateDlg* treatement,
                                                                       std::vector<ObjectPtr>* resources)
{
    // The clamp has to come before the cast: -1 becomes 0 and gives an empty list, whereas cast
    // directly to size_t it would become a huge element count.
    const size_t n = static_cast<size_t>(std::max(count, 0));
    std::vector<SceneObjectPtr> clones(n);
    // Replaces whatever the caller's list held and gives it the same length as the clones, so that
    // index i means the same element in both, failed ones included.
    if (resources) resources->assign(n, nullptr);
    for (size_t i = 0; i < n; ++i)
    {
        ObjectPtr resource;
        clones[i] = parent ? CloneTemplate(path, *parent, resource) : CloneTemplate(path, resource);
        if (resources) (*resources)[i] = resource;
        // The first test covers the forms without a callback, the second an empty delegate passed
        // by the caller. The call runs inside the loop, so an exception from it ends the batch at
        // this element and the caller gets no list.
        if (treatement && *treatement) (*treatement)(clones[i], static_cast<int>(i));
    }
    return clones;
}

AssetManager::SceneObjectPtr AssetManager::ClonePlaced(const std::string& path, const Engine::Vector3& position,
                                                       const Engine::Quaternion& rotation, const Engine::Vector3& scale,
                                                       const NodePtr& parent, Space space, ObjectPtr& resource)
{
    SceneObjectPtr clone = CloneTemplate(path, resource);
    if (!clone) return nullptr;
    Engine::Node& node = clone->GetNode();
    // The order of the steps decides what the numbers mean. With an unrotated, unscaled parent at
    // x = 10 and a position of x = 2, Self puts the clone at world x = 12, while World leaves it
    // at world x = 2, which is local x = -8.
    if (space == Space::Self)
    {
        // The parent comes first because this call rewrites the local values to keep the world
        // placement; local values set before it would be overwritten.
        node.SetParent(parent.Get(), true);
        node.SetLocalPosition(position);
        node.SetLocalRotation(rotation);
        node.SetLocalScale(scale);
    }
    else
    {
        // Without a parent the local scale is also the world scale, and the SetParent below
        // preserves it: a scale of 1 under a parent scaled by 2 ends as a local 0.5. Set after the
        // parenting, the same 1 would show as 2 in the world.
        node.SetLocalScale(scale);
        node.SetPosition(position);
        node.SetRotation(rotation);
        node.SetParent(parent.Get(), true);
    }
    return clone;
}

AssetManager::SceneObjectPtr AssetManager::CloneUnwrapped(const std::string& path)
{
    ObjectPtr resource;
    SceneObjectPtr clone = CloneTemplate(path, resource);
    if (clone && clone->GetNode().ChildCount() == 1)
    {
        // The child keeps its own name, since CloneTemplate gives the template's name to the root
        // only.
        SceneObjectPtr child = clone->GetNode().GetChild(0)->GetSceneObject();
        // The child must leave the root before the root is destroyed, because destroying a scene
        // object takes its children with it.
        child->GetNode().SetParent(nullptr, true);
        Engine::DestroyImmediate(clone);
        return child;
    }
    // Reached with a none clone as well, so a failed load logs this warning after the error line
    // of LoadTemplatePath.
    QBLog::LogYellow("Warning",
                     "Attempt to destroy the root of an instanciated resources which does have one child: " + path);
    return clone;
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(std::string_view resPath, ObjectPtr& resource)
{
    return CloneTemplate(std::string(resPath), resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(std::string_view resPath)
{
    // CloneTemplate always hands back the loaded resource, so the forms without that out parameter
    // give it a local handle and drop it on return.
    ObjectPtr resource;
    return CloneTemplate(std::string(resPath), resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                               ObjectPtr& resource)
{
    return CloneTemplate(FolderPath(folder, resPath), resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(const Engine::Value& folder, std::string_view resPath)
{
    ObjectPtr resource;
    return CloneTemplate(FolderPath(folder, resPath), resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(std::string_view resPath, const NodePtr& parent,
                                                               ObjectPtr& resource)
{
    return CloneTemplate(std::string(resPath), parent, resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(std::string_view resPath, const NodePtr& parent)
{
    ObjectPtr resource;
    return CloneTemplate(std::string(resPath), parent, resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                               const NodePtr& parent, ObjectPtr& resource)
{
    return CloneTemplate(FolderPath(folder, resPath), parent, resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                               const NodePtr& parent)
{
    ObjectPtr resource;
    return CloneTemplate(FolderPath(folder, resPath), parent, resource);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(std::string_view resPath, int count,
                                                                            std::vector<ObjectPtr>& resources)
{
    return CloneTemplates(std::string(resPath), count, nullptr, nullptr, &resources);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(std::string_view resPath, int count)
{
    return CloneTemplates(std::string(resPath), count, nullptr, nullptr, nullptr);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(const Engine::Value& folder,
                                                                            std::string_view resPath, int count,
                                                                            std::vector<ObjectPtr>& resources)
{
    // The folder is resolved once for the whole batch, but the template is loaded once per
    // element. With an unknown folder, a count of 3 and nothing at the bare path, that makes one
    // folder line and three load lines.
    return CloneTemplates(FolderPath(folder, resPath), count, nullptr, nullptr, &resources);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(const Engine::Value& folder,
                                                                            std::string_view resPath, int count)
{
    return CloneTemplates(FolderPath(folder, resPath), count, nullptr, nullptr, nullptr);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(std::string_view resPath, int count,
                                                                            const NodePtr& parent,
                                                                            std::vector<ObjectPtr>& resources)
{
    // The address is never null, so CloneTemplates takes its parent branch even when the handle
    // itself is empty.
    return CloneTemplates(std::string(resPath), count, &parent, nullptr, &resources);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(std::string_view resPath, int count,
                                                                            const NodePtr& parent)
{
    return CloneTemplates(std::string(resPath), count, &parent, nullptr, nullptr);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(const Engine::Value& folder,
                                                                            std::string_view resPath, int count,
                                                                            const NodePtr& parent,
                                                                            std::vector<ObjectPtr>& resources)
{
    return CloneTemplates(FolderPath(folder, resPath), count, &parent, nullptr, &resources);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(const Engine::Value& folder,
                                                                            std::string_view resPath, int count,
                                                                            const NodePtr& parent)
{
    return CloneTemplates(FolderPath(folder, resPath), count, &parent, nullptr, nullptr);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(std::string_view resPath, int count,
                                                                            const InstanciateTemplateDlg& treatement,
                                                                            std::vector<ObjectPtr>& resources)
{
    // The pointer to the caller's delegate is used only during this call, as the batch is finished
    // before it returns.
    return CloneTemplates(std::string(resPath), count, nullptr, &treatement, &resources);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(std::string_view resPath, int count,
                                                                            const InstanciateTemplateDlg& treatement)
{
    return CloneTemplates(std::string(resPath), count, nullptr, &treatement, nullptr);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(const Engine::Value& folder,
                                                                            std::string_view resPath, int count,
                                                                            const InstanciateTemplateDlg& treatement,
                                                                            std::vector<ObjectPtr>& resources)
{
    return CloneTemplates(FolderPath(folder, resPath), count, nullptr, &treatement, &resources);
}

std::vector<AssetManager::SceneObjectPtr> AssetManager::InstantiateTemplate(const Engine::Value& folder,
                                                                            std::string_view resPath, int count,
                                                                            const InstanciateTemplateDlg& treatement)
{
    return CloneTemplates(FolderPath(folder, resPath), count, nullptr, &treatement, nullptr);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(std::string_view resPath,
                                                               const Engine::Vector3& position,
                                                               const Engine::Quaternion& rotation,
                                                               const Engine::Vector3& scale, const NodePtr& parent,
                                                               Space space, ObjectPtr& resource)
{
    // `space` also decides whether the position, rotation and scale are read relative to `parent`
    // or to the world; see ClonePlaced for the two orders of steps.
    return ClonePlaced(std::string(resPath), position, rotation, scale, parent, space, resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplate(std::string_view resPath,
                                                               const Engine::Vector3& position,
                                                               const Engine::Quaternion& rotation,
                                                               const Engine::Vector3& scale, const NodePtr& parent,
                                                               Space space)
{
    ObjectPtr resource;
    return ClonePlaced(std::string(resPath), position, rotation, scale, parent, space, resource);
}

AssetManager::SceneObjectPtr AssetManager::Instantiate(const Engine::Value& folder, std::string_view resPath,
                                                       const Engine::Vector3& position,
                                                       const Engine::Quaternion& rotation, const Engine::Vector3& scale,
                                                       const NodePtr& parent, Space space, ObjectPtr& resource)
{
    // The folder only changes the path; the placement then runs exactly as in the path form.
    return ClonePlaced(FolderPath(folder, resPath), position, rotation, scale, parent, space, resource);
}

AssetManager::SceneObjectPtr AssetManager::Instantiate(const Engine::Value& folder, std::string_view resPath,
                                                       const Engine::Vector3& position,
                                                       const Engine::Quaternion& rotation, const Engine::Vector3& scale,
                                                       const NodePtr& parent, Space space)
{
    ObjectPtr resource;
    return ClonePlaced(FolderPath(folder, resPath), position, rotation, scale, parent, space, resource);
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplateNoRoot(std::string_view resPath)
{
    return CloneUnwrapped(std::string(resPath));
}

AssetManager::SceneObjectPtr AssetManager::InstantiateTemplateNoRoot(const Engine::Value& folder,
                                                                     std::string_view resPath)
{
    // The warning of CloneUnwrapped shows the joined path, folder prefix included, and not the
    // resPath given here.
    return CloneUnwrapped(FolderPath(folder, resPath));
}

} // namespace QBTools
