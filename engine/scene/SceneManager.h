#pragma once
// Scene management: load by name from a loaded asset package or content/Scenes/<Name>.json, in single or additive mode, asynchronous load and
// unload with progress, the active scene. A load is checked at once and applied at the start of the next frame.

#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/scene/Scene.h"

#include <string>
#include <string_view>

namespace Engine
{

QB_ENUM(LoadSceneMode, int, Single = 0, Additive = 1)

// The progress of an asynchronous scene operation.
class AsyncOperation : public RefObject
{
public:
    // 0 while waiting, 0.9 while held by AllowSceneActivation(false), 1 when done.
    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }
    bool AllowSceneActivation() const { return m_AllowActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowActivation = allow; }
    // Raised once, when the operation completes.
    Event<const Ptr<AsyncOperation>&> Completed;

private:
    friend class SceneManager;
    float m_Progress = 0;
    bool m_Done = false;
    bool m_AllowActivation = true;
};

class SceneManager
{
public:
    // False (with a console error) when the scene does not exist or its file is refused; nothing changes then.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (with a console error) when the scene cannot be loaded.
    static Ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Null when no loaded scene has that name.
    static Ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Ptr<Scene> GetActiveScene();
    static bool SetActiveScene(const Ptr<Scene>& scene);
    static int SceneCount();
    static Ptr<Scene> GetSceneAt(int index);
    static Ptr<Scene> GetSceneByName(std::string_view name);
    // True when a loaded package or content/Scenes/<name>.json has the scene.
    static bool SceneExists(std::string_view name);

    static Event<const Ptr<Scene>&, LoadSceneMode>& SceneLoaded();
    static Event<const Ptr<Scene>&>& SceneUnloaded();
    static Event<const Ptr<Scene>&, const Ptr<Scene>&>& ActiveSceneChanged();

    // The player's step 1: applies the loads and unloads requested before this frame.
    static void ApplyPending();
    static bool HasPending();
    static void ResetForTests();
};

} // namespace Engine
