/*
 * Queues scene loads and unloads and applies them together when ApplyPending runs. A load request
 * has its file parsed at the time of the call, so the caller learns of a refusal at once, and the
 * parsed description travels in the queue until the scene is created from it through World. The
 * queue and the three events share one process-wide state; the scenes themselves are held by
 * World. Requests are taken in the order they were made, apart from those held back by their
 * operation.
 */
#include "engine/scene/SceneManager.h"

#include "engine/base/Text.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Console.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <deque>

namespace Engine
{

namespace
{
// One queued step. A load carries a description and no unload flag; an unload is found by name
// when it is applied. The operation is null for a plain LoadScene, so ApplyPending tests it before
// each use.
struct Request
{
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    std::shared_ptr<const SceneDescription> description;
    Ptr<AsyncOperation> operation;
};

struct ManagerState
{
    std::deque<Request> pending;
    Event<const Ptr<Scene>&, LoadSceneMode> loaded;
    Event<const Ptr<Scene>&> unloaded;
    Event<const Ptr<Scene>&, const Ptr<Scene>&> activeChanged;
};

ManagerState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static ManagerState* state = new ManagerState();
    return *state;
}

// Does the part that can fail before anything is queued: a refused file is logged and gives
// nullopt, so the loaded scenes stay as they are.
std::optional<Request> Prepare(std::string_view name, LoadSceneMode mode)
{
    std::string error;
    auto description = SceneFile::LoadScene(std::string(name), error);
    if (!description)
    {
        Console::LogError(error);
        return std::nullopt;
    }
    Request r;
    r.name = std::string(name);
    r.mode = mode;
    r.description = std::move(description);
    return r;
}

void Complete(const Ptr<AsyncOperation>& op)
{
    if (!op)
        return;
    op->Completed.Invoke(op);
}
} // namespace

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode)
{
    auto request = Prepare(name, mode);
    if (!request)
        return false;
    State().pending.push_back(std::move(*request));
    return true;
}

Ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    auto request = Prepare(name, mode);
    if (!request)
        return nullptr;
    request->operation = Ptr<AsyncOperation>(std::make_shared<AsyncOperation>());
    // The caller's handle is copied before the request is moved into the queue; both then point at
    // the same operation.
    Ptr<AsyncOperation> op = request->operation;
    State().pending.push_back(std::move(*request));
    return op;
}

// The name is checked here and looked up again when the request is applied, because an earlier
// request may have unloaded the scene by then. The operation completes in that case too.
Ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name)
{
    if (!GetSceneByName(name))
        return nullptr;
    Request r;
    r.name = std::string(name);
    r.unload = true;
    r.operation = Ptr<AsyncOperation>(std::make_shared<AsyncOperation>());
    Ptr<AsyncOperation> op = r.operation;
    State().pending.push_back(std::move(r));
    return op;
}

bool SceneManager::HasPending() { return !State().pending.empty(); }

void SceneManager::ApplyPending()
{
    ManagerState& s = State();
    World& world = World::Get();
    // Requests made by hooks during this step wait for the next frame.
    std::deque<Request> requests;
    requests.swap(s.pending);
    while (!requests.empty())
    {
        Request r = std::move(requests.front());
        requests.pop_front();
        // A held request goes back to the shared queue, not the local one, so this loop ends and
        // later requests overtake it. With A held and B free, B is applied now and A is tried
        // again next time.
        if (r.operation && !r.operation->m_AllowActivation)
        {
            r.operation->m_Progress = 0.9f;
            s.pending.push_back(std::move(r)); // held until activation is allowed
            continue;
        }
        if (r.unload)
        {
            if (Ptr<Scene> scene = GetSceneByName(r.name))
            {
                world.UnloadScene(scene);
                s.unloaded.Invoke(scene);
            }
        }
        else
        {
            // Holding the old scene by Ptr lets activeChanged hand it out after it was unloaded.
            const Ptr<Scene> previous = world.ActiveScene();
            if (r.mode == LoadSceneMode::Single)
            {
                // Copied because UnloadScene erases from the world's own list. The persistent
                // scene is not in that list and so survives a single load.
                const std::vector<Ptr<Scene>> old = world.Scenes();
                for (const auto& scene : old)
                {
                    world.UnloadScene(scene);
                    s.unloaded.Invoke(scene);
                }
                // What only the old scenes used (a map's picture) goes before the new scene loads its own, so the
                // two never take memory together.
                Resources::UnloadUnusedAssets();
            }
            // A scene from a package is named after its file, as a content scene is.
            std::string sceneName = FileSystem::FileName(r.name);
            // "Town.json" has nine characters; cutting five leaves "Town".
            if (Text::EndsWith(sceneName, ".json"))
                sceneName.resize(sceneName.size() - 5);
            Ptr<Scene> scene = world.CreateScene(sceneName);
            // Made active before the objects are built, so that what their hooks create without a
            // parent lands in the new scene.
            if (r.mode == LoadSceneMode::Single)
                world.SetActiveScene(scene);
            std::string error;
            SceneFile::Instantiate(*r.description, scene.Get(), nullptr, error);
            if (!error.empty())
                Console::LogError(error);
            s.loaded.Invoke(scene, r.mode);
            if (r.mode == LoadSceneMode::Single)
                s.activeChanged.Invoke(previous, scene);
        }
        if (r.operation)
        {
            // Progress and the done flag are set before Completed is raised, so its listeners read
            // a finished operation.
            r.operation->m_Progress = 1;
            r.operation->m_Done = true;
            Complete(r.operation);
        }
    }
}

Ptr<Scene> SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }

// Refuses a null or unloaded scene. Choosing the scene that is already active returns true but
// raises no event.
bool SceneManager::SetActiveScene(const Ptr<Scene>& scene)
{
    if (!scene || !scene->IsLoaded())
        return false;
    const Ptr<Scene> previous = World::Get().ActiveScene();
    World::Get().SetActiveScene(scene);
    if (previous != scene)
        State().activeChanged.Invoke(previous, scene);
    return true;
}

int SceneManager::SceneCount() { return static_cast<int>(World::Get().Scenes().size()); }

Ptr<Scene> SceneManager::GetSceneAt(int index)
{
    const auto& scenes = World::Get().Scenes();
    // The negative test comes before the cast, which would turn -1 into a huge index. With two
    // scenes, 0 and 1 are accepted.
    if (index < 0 || static_cast<size_t>(index) >= scenes.size())
        throw ArgumentException("The scene index is out of range");
    return scenes[static_cast<size_t>(index)];
}

// When several scenes share a name, the first in the world's list is returned.
Ptr<Scene> SceneManager::GetSceneByName(std::string_view name)
{
    for (const auto& scene : World::Get().Scenes())
        if (scene->Name() == name)
            return scene;
    return nullptr;
}

bool SceneManager::SceneExists(std::string_view name) { return SceneFile::HasScene(name); }

Event<const Ptr<Scene>&, LoadSceneMode>& SceneManager::SceneLoaded() { return State().loaded; }
Event<const Ptr<Scene>&>& SceneManager::SceneUnloaded() { return State().unloaded; }
Event<const Ptr<Scene>&, const Ptr<Scene>&>& SceneManager::ActiveSceneChanged() { return State().activeChanged; }

// Assigns over the state in place: queued requests and event subscriptions go, while references to
// the events still point at the same objects.
void SceneManager::ResetForTests() { State() = ManagerState{}; }

} // namespace Engine
