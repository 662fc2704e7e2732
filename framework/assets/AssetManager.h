#pragma once
// AssetManager: the manager of the assets of the resource folder (Engine::Resources). It keeps a table of named
// resource folders, composes paths from a folder id and a relative path, loads resources with a type, and clones
// resources and templates into the scene, each clone named exactly like what it was cloned from (never with the
// engine's "(Clone)" suffix). A manager singleton of the creator table: the static operations work on
// Singleton<AssetManager>::Instance(), made on first use. Loads are synchronous; main thread only.
//
// Forms of the operations:
//   path form    (resPath, ...): a path relative to the resource folder, without extension ("UI/Common/BlackFader");
//   folder form  (folder, resPath, ...): the folder's registered path directly followed by resPath (a stored folder
//                path ends with '/'). An unregistered or null folder id is logged and leaves resPath alone.
// A scene-object resource is the object of a template (Resources::Load<SceneObject>); its clones go to the root of
// the active scene unless a parent is given.
//
// Failures are log lines and a none result; only LoadResourceEx and LoadTemplateEx throw.
//
// Index: folder table; typed resources; templates (single, parent, count, callback, placed, unwrapped).

#include "engine/base/Delegate.h"
#include "engine/base/Exception.h"
#include "engine/base/Hashtable.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/QBManager.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

// A flag parameter that takes a bool only, so that a text given as the second argument ("UI", "Menu/Background") is
// never taken for the flag of a path form instead of making the folder form.
template <class B>
concept AssetFlag = std::same_as<B, bool>;

class AssetManager : public QBManager<AssetManager>
{
public:
    using ObjectPtr = Engine::Ptr<Engine::Object>;
    using SceneObjectPtr = Engine::Ptr<Engine::SceneObject>;
    using NodePtr = Engine::Ptr<Engine::Node>;
    // Called once per clone of a batch with the clone (none when it failed) and its zero-based index.
    using InstanciateTemplateDlg = Engine::Delegate<void(const SceneObjectPtr& clone, int index)>;
    // The space of a placed clone's position, rotation and scale.
    QB_NESTED_ENUM(Space, int, World = 0, Self = 1)

    AssetManager() = default;

    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();

    // ---- folder table ----

    // Registers (or replaces) the path of a folder id. One leading '/' is dropped and a missing trailing '/' added:
    // "/UI" and "UI/" both store "UI/". A null id, an empty path and the path "/" are refused with an error line.
    static void AddFolder(const Engine::Value& id, std::string_view path);
    // The registered path of a folder id (ending with '/'); the empty text, with an error line, for a null or
    // unregistered id.
    static std::string GetPathFromFolder(const Engine::Value& id);
    // The table: folder id -> path. Keys compare by value (an enumeration member matches only itself).
    Engine::Hashtable Folders() const { return m_Folders; }

    // ---- typed resources (T: an asset type, a scene object or a component type) ----

    // The resource at the path as a T, or none; with `log` (true unless given) a miss is the "Error" line
    // "Tools.Asset:: Unable to load " followed by the path.
    template <Engine::LoadableResource T>
    static Engine::Ptr<T> LoadResource(std::string_view resPath)
    {
        return LoadTyped<T>(std::string(resPath), true);
    }
    template <Engine::LoadableResource T, AssetFlag B>
    static Engine::Ptr<T> LoadResource(std::string_view resPath, B log)
    {
        return LoadTyped<T>(std::string(resPath), log);
    }
    template <Engine::LoadableResource T>
    static Engine::Ptr<T> LoadResource(const Engine::Value& folder, std::string_view resPath, bool log = true)
    {
        return LoadTyped<T>(FolderPath(folder, resPath), log);
    }

    // The first asset at the path whatever its type, taken as a T. A miss (or an asset of another type) is the
    // same "Error" line, then an Engine::Exception with that text is thrown.
    template <class T>
    static Engine::Ptr<T> LoadResourceEx(std::string_view resPath)
    {
        return LoadUntypedOrThrow<T>(std::string(resPath));
    }
    template <class T>
    static Engine::Ptr<T> LoadResourceEx(const Engine::Value& folder, std::string_view resPath)
    {
        return LoadUntypedOrThrow<T>(FolderPath(folder, resPath));
    }

    // A clone of the resource at the path (loaded as LoadResource does, with `log`), named like the resource; none
    // when it cannot be loaded. The out forms give the loaded resource too.
    template <Engine::LoadableResource T, AssetFlag B = bool>
    static Engine::Ptr<T> InstantiateResource(std::string_view resPath, B log = true)
    {
        Engine::Ptr<T> resource;
        return InstantiateResource<T>(resPath, resource, log);
    }
    template <Engine::LoadableResource T>
    static Engine::Ptr<T> InstantiateResource(std::string_view resPath, Engine::Ptr<T>& resource, bool log = true)
    {
        resource = LoadTyped<T>(std::string(resPath), log);
        return InstantiateInternal(resource);
    }
    template <Engine::LoadableResource T>
    static Engine::Ptr<T> InstantiateResource(const Engine::Value& folder, std::string_view resPath, bool log = true)
    {
        Engine::Ptr<T> resource;
        return InstantiateResource<T>(folder, resPath, resource, log);
    }
    template <Engine::LoadableResource T>
    static Engine::Ptr<T> InstantiateResource(const Engine::Value& folder, std::string_view resPath,
                                              Engine::Ptr<T>& resource, bool log = true)
    {
        resource = LoadTyped<T>(FolderPath(folder, resPath), log);
        return InstantiateInternal(resource);
    }

    // ---- templates (untyped engine objects; the clones are scene objects) ----

    // The first asset at the path, or none with the "Error" line "Tools.Scene.LoadResource:: Unable to load "
    // followed by the path.
    static ObjectPtr LoadTemplate(std::string_view resPath);
    static ObjectPtr LoadTemplate(const Engine::Value& folder, std::string_view resPath);
    // LoadTemplate that throws an Engine::Exception with the same text after the line.
    static ObjectPtr LoadTemplateEx(std::string_view resPath);
    static ObjectPtr LoadTemplateEx(const Engine::Value& folder, std::string_view resPath);
    // An asset is at the path; nothing is logged.
    static bool TemplateExist(std::string_view resPath);
    static bool TemplateExist(const Engine::Value& folder, std::string_view resPath);

    // A clone of the template at the path, named like it; none when it cannot be loaded or is no scene object.
    static SceneObjectPtr InstantiateTemplate(std::string_view resPath, ObjectPtr& resource);
    static SceneObjectPtr InstantiateTemplate(std::string_view resPath);
    static SceneObjectPtr InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                              ObjectPtr& resource);
    static SceneObjectPtr InstantiateTemplate(const Engine::Value& folder, std::string_view resPath);

    // The same clone, moved under `parent` keeping its world position, rotation and scale.
    static SceneObjectPtr InstantiateTemplate(std::string_view resPath, const NodePtr& parent, ObjectPtr& resource);
    static SceneObjectPtr InstantiateTemplate(std::string_view resPath, const NodePtr& parent);
    static SceneObjectPtr InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                              const NodePtr& parent, ObjectPtr& resource);
    static SceneObjectPtr InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                              const NodePtr& parent);

    // `count` clones, each from its own load (so a missing template logs once per element); element i of
    // `resources` is the object element i was cloned from. A count below zero counts as zero.
    static std::vector<SceneObjectPtr> InstantiateTemplate(std::string_view resPath, int count,
                                                           std::vector<ObjectPtr>& resources);
    static std::vector<SceneObjectPtr> InstantiateTemplate(std::string_view resPath, int count);
    static std::vector<SceneObjectPtr> InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                           int count, std::vector<ObjectPtr>& resources);
    static std::vector<SceneObjectPtr> InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                           int count);

    // `count` clones, each under `parent` as the parent form makes it.
    static std::vector<SceneObjectPtr> InstantiateTemplate(std::string_view resPath, int count, const NodePtr& parent,
                                                           std::vector<ObjectPtr>& resources);
    static std::vector<SceneObjectPtr> InstantiateTemplate(std::string_view resPath, int count, const NodePtr& parent);
    static std::vector<SceneObjectPtr> InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                           int count, const NodePtr& parent,
                                                           std::vector<ObjectPtr>& resources);
    static std::vector<SceneObjectPtr> InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                           int count, const NodePtr& parent);

    // `count` clones; right after element i is stored, `treatement` (when given) is called with (element i, i),
    // also when element i is none.
    static std::vector<SceneObjectPtr> InstantiateTemplate(std::string_view resPath, int count,
                                                           const InstanciateTemplateDlg& treatement,
                                                           std::vector<ObjectPtr>& resources);
    static std::vector<SceneObjectPtr> InstantiateTemplate(std::string_view resPath, int count,
                                                           const InstanciateTemplateDlg& treatement);
    static std::vector<SceneObjectPtr> InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                           int count, const InstanciateTemplateDlg& treatement,
                                                           std::vector<ObjectPtr>& resources);
    static std::vector<SceneObjectPtr> InstantiateTemplate(const Engine::Value& folder, std::string_view resPath,
                                                           int count, const InstanciateTemplateDlg& treatement);

    // A placed clone. Space Self: moved under `parent` (world placement kept), then its local position, rotation
    // and scale set in that order. Space World: its scale set first (while it has no parent), then its world
    // position and rotation, then moved under `parent` keeping them. None, touching no node, when the load fails.
    static SceneObjectPtr InstantiateTemplate(std::string_view resPath, const Engine::Vector3& position,
                                              const Engine::Quaternion& rotation, const Engine::Vector3& scale,
                                              const NodePtr& parent, Space space, ObjectPtr& resource);
    static SceneObjectPtr InstantiateTemplate(std::string_view resPath, const Engine::Vector3& position,
                                              const Engine::Quaternion& rotation, const Engine::Vector3& scale,
                                              const NodePtr& parent, Space space);
    // The folder form of the placed clone.
    static SceneObjectPtr Instantiate(const Engine::Value& folder, std::string_view resPath,
                                      const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                      const Engine::Vector3& scale, const NodePtr& parent, Space space,
                                      ObjectPtr& resource);
    static SceneObjectPtr Instantiate(const Engine::Value& folder, std::string_view resPath,
                                      const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                      const Engine::Vector3& scale, const NodePtr& parent, Space space);

    // A clone whose root has exactly one child gives that child: detached from the clone (world placement kept)
    // and the clone's root destroyed at once. Otherwise (load failed, no child, several children) the "Warning"
    // line "Attempt to destroy the root of an instanciated resources which does have one child: " followed by the
    // path, and the clone as it is (none when the load failed).
    static SceneObjectPtr InstantiateTemplateNoRoot(std::string_view resPath);
    static SceneObjectPtr InstantiateTemplateNoRoot(const Engine::Value& folder, std::string_view resPath);

private:
    static std::string FolderPath(const Engine::Value& folder, std::string_view resPath)
    {
        return GetPathFromFolder(folder) + std::string(resPath);
    }
    static void ReportUnableToLoad(const std::string& path);

    template <Engine::LoadableResource T>
    static Engine::Ptr<T> LoadTyped(const std::string& path, bool log)
    {
        Engine::Ptr<T> resource = Engine::Resources::Load<T>(path);
        if (!resource && log) ReportUnableToLoad(path);
        return resource;
    }

    template <class T>
    static Engine::Ptr<T> LoadUntypedOrThrow(const std::string& path)
    {
        Engine::Ptr<T> resource = Engine::Resources::Load(path).template As<T>();
        if (!resource)
        {
            ReportUnableToLoad(path);
            throw Engine::Exception("Tools.Asset:: Unable to load " + path);
        }
        return resource;
    }

    // The engine's clone of a resource, named like it; none for none.
    template <class T>
    static Engine::Ptr<T> InstantiateInternal(const Engine::Ptr<T>& resource)
    {
        if (!resource) return nullptr;
        Engine::Ptr<T> clone;
        if constexpr (std::same_as<T, Engine::SceneObject> || std::derived_from<T, Engine::Component>)
            clone = Engine::Instantiate(resource);
        else
            clone = Engine::Ptr<T>(Engine::New<T>(*resource));
        if (clone) clone->SetName(resource->Name());
        return clone;
    }

    static SceneObjectPtr CloneTemplate(const std::string& path, ObjectPtr& resource);
    static SceneObjectPtr CloneTemplate(const std::string& path, const NodePtr& parent, ObjectPtr& resource);
    static std::vector<SceneObjectPtr> CloneTemplates(const std::string& path, int count, const NodePtr* parent,
                                                      const InstanciateTemplateDlg* treatement,
                                                      std::vector<ObjectPtr>* resources);
    static SceneObjectPtr ClonePlaced(const std::string& path, const Engine::Vector3& position,
                                      const Engine::Quaternion& rotation, const Engine::Vector3& scale,
                                      const NodePtr& parent, Space space, ObjectPtr& resource);
    static SceneObjectPtr CloneUnwrapped(const std::string& path);

    Engine::Hashtable m_Folders;
};

} // namespace QBTools
