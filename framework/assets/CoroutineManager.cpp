/*
 * Runs routines on one shared host and tracks those still going, so they can be stopped by handle,
 * by mode or all together. StartRoutine wraps the caller's routine, starts the wrapper and records
 * its handle in process-wide tables; when the wrapper ends it removes that record and, on success,
 * runs the completion callback. The delay methods send small waiting routines down the same path.
 * A stop takes the handle out of the tables before it reaches the scheduler.
 */
#include "framework/assets/CoroutineManager.h"

#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace QBTools
{

namespace
{

using Mode = CoroutineManager::ERoutinePersistanceMode;
using Handle = Engine::Ptr<Engine::RoutineHandle>;

struct RoutineOwner
{
    // Weak, so a routine's record does not keep its owner alive.
    Engine::WeakPtr<QBBehaviour> behaviour;
    // Tells "no owner" from "owner destroyed": the weak pointer locks to null in both cases, but
    // only the second suppresses the callback.
    bool given = false;

    bool Alive() const { return given && static_cast<bool>(behaviour.Lock()); }
};

// A registered handle has an entry in all three tables, so they must change together. The raw
// pointer keys stay valid because runningRoutines holds the owning pointer.
struct Tables
{
    std::map<Mode, std::vector<Handle>> runningRoutines;
    std::unordered_map<const Engine::RoutineHandle*, Mode> routineToMode;
    std::unordered_map<const Engine::RoutineHandle*, RoutineOwner> routineToOwner;
};

Tables& RoutineTables()
{
    static Tables tables;
    return tables;
}

// What the wrapper needs once the caller's routine has ended on its own.
struct Completion
{
    RoutineOwner owner;
    CoroutineManager::DoneCallback done;
    // Set once the start call returned; a routine that ends inside it was never registered.
    const Engine::RoutineHandle* handle = nullptr;
};

// Returns false for a handle that is not in the tables, null included, which lets callers use it
// as the test for "still registered".
bool Unregister(const Engine::RoutineHandle* handle)
{
    Tables& t = RoutineTables();
    const auto mode = t.routineToMode.find(handle);
    if (mode == t.routineToMode.end()) return false;
    std::vector<Handle>& set = t.runningRoutines[mode->second];
    std::erase_if(set, [handle](const Handle& h) { return h.Get() == handle; });
    t.routineToMode.erase(mode);
    t.routineToOwner.erase(handle);
    return true;
}

void Complete(const Completion& completion)
{
    // Comes before the callback, so `done` already sees this routine as unregistered and may start
    // or stop others.
    Unregister(completion.handle);
    if (completion.done && (!completion.owner.given || completion.owner.Alive())) completion.done();
}

// The completion is shared because StartRoutine fills in its handle after this coroutine has
// already run its first step.
Engine::Routine Wrapper(Engine::Routine routine, std::shared_ptr<Completion> completion)
{
    std::exception_ptr failure;
    try
    {
        co_await std::move(routine);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    // A routine that failed is over too: it leaves the tables, and the scheduler logs the exception.
    if (failure)
    {
        // A failed routine skips Complete, so its `done` does not run.
        Unregister(completion->handle);
        std::rethrow_exception(failure);
    }
    Complete(*completion);
}

Engine::Routine WaitSeconds(float seconds)
{
    co_await Engine::WaitForSeconds(seconds);
}

Engine::Routine WaitRealSeconds(float seconds)
{
    co_await Engine::WaitForSecondsRealtime(seconds);
}

Engine::Routine WaitFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        co_await Engine::NextFrame{};
}

Handle HandleOf(const Engine::Value& value)
{
    // A boxed object of another type casts to null, which StopRoutine and IsRegistered treat as an
    // unregistered handle.
    return Handle(std::dynamic_pointer_cast<Engine::RoutineHandle>(value.AsObject()));
}

} // namespace

Engine::Value CoroutineManager::StartRoutine(Engine::Routine routine, const DoneCallback& done,
                                             const Engine::Ptr<QBBehaviour>& owner, ERoutinePersistanceMode mode)
{
    const Engine::Ptr<CoroutineManager> host = Instance();
    if (!host || !routine.IsValid()) return {};
    auto completion = std::make_shared<Completion>();
    completion->done = done;
    completion->owner = RoutineOwner{Engine::WeakPtr<QBBehaviour>(owner), !owner.IsNull()};
    const RoutineOwner recorded = completion->owner;
    // The wrapper may finish inside this call. Its completion handle is still null then, so its
    // Unregister finds nothing to remove.
    const Handle handle = Engine::RoutineScheduler::Start(*host.Get(), Wrapper(std::move(routine), completion));
    if (!handle) return {};
    // Without this test a routine that has already ended would be registered with no later step of
    // its own to remove it.
    if (handle->IsRunning())
    {
        // Must be set before the wrapper resumes, or its end could not find the entries added
        // below.
        completion->handle = handle.Get();
        Tables& t = RoutineTables();
        t.runningRoutines[mode].push_back(handle);
        t.routineToMode[handle.Get()] = mode;
        t.routineToOwner[handle.Get()] = recorded;
    }
    return Engine::Value(handle);
}

void CoroutineManager::StopRoutine(const Engine::Value& handle)
{
    StopRoutine(HandleOf(handle));
}

void CoroutineManager::StopRoutine(const Handle& handle)
{
    // Out of the tables first: stopping runs the routine's destructors, which may call back in here.
    if (!handle.Get() || !Unregister(handle.Get())) return;
    Engine::RoutineScheduler::Stop(handle);
}

void CoroutineManager::StopAllRoutines(ERoutinePersistanceMode mode)
{
    Tables& t = RoutineTables();
    const auto it = t.runningRoutines.find(mode);
    if (it == t.runningRoutines.end()) return;
    // Iterates over a copy, because StopRoutine erases from the stored vector.
    const std::vector<Handle> handles = it->second;
    for (const Handle& handle : handles)
    {
        if (mode == ERoutinePersistanceMode::Scene)
        {
            // Looked up afresh for each handle, since stopping an earlier one can change the
            // tables. With three Scene handles of which one has a living owner, two are stopped
            // and one stays registered.
            const auto owner = t.routineToOwner.find(handle.Get());
            if (owner != t.routineToOwner.end() && owner->second.Alive()) continue;
        }
        StopRoutine(handle);
    }
}

void CoroutineManager::StopAllRoutines()
{
    Tables& t = RoutineTables();
    for (const Mode mode : {ERoutinePersistanceMode::Scene, ERoutinePersistanceMode::Persistent})
    {
        const auto it = t.runningRoutines.find(mode);
        if (it == t.runningRoutines.end()) continue;
        const std::vector<Handle> handles = it->second;
        for (const Handle& handle : handles)
            StopRoutine(handle);
    }
    // The stops leave an empty vector behind for each mode used; this drops those too.
    t = Tables{};
}

Engine::Value CoroutineManager::Delay(float delay, const DoneCallback& done, const Engine::Ptr<QBBehaviour>& owner,
                                      ERoutinePersistanceMode mode)
{
    // Written as a negation so that NaN, which fails every comparison, also completes at once
    // instead of reaching the scheduler. `done` must be set here, as it is called without a test.
    if (!(delay > 0))
    {
        done();
        return {};
    }
    return StartRoutine(WaitSeconds(delay), done, owner, mode);
}

Engine::Value CoroutineManager::DelayRealtime(float delay, const DoneCallback& done,
                                              const Engine::Ptr<QBBehaviour>& owner, ERoutinePersistanceMode mode)
{
    if (!(delay > 0))
    {
        done();
        return {};
    }
    return StartRoutine(WaitRealSeconds(delay), done, owner, mode);
}

Engine::Value CoroutineManager::DelayFrames(int frames, const DoneCallback& done, const Engine::Ptr<QBBehaviour>& owner,
                                            ERoutinePersistanceMode mode)
{
    // Zero and negative counts start no routine, so nothing is registered; a count of 3 suspends
    // WaitFrames three times.
    if (frames <= 0)
    {
        done();
        return {};
    }
    return StartRoutine(WaitFrames(frames), done, owner, mode);
}

Engine::Value CoroutineManager::DelayOneFrame(const DoneCallback& done, const Engine::Ptr<QBBehaviour>& owner,
                                              ERoutinePersistanceMode mode)
{
    // Goes through the scheduler even for an empty `done`, which Complete tests before calling.
    return StartRoutine(WaitFrames(1), done, owner, mode);
}

size_t CoroutineManager::RegisteredCount(ERoutinePersistanceMode mode)
{
    const Tables& t = RoutineTables();
    // Uses find rather than the index operator, so asking about a mode that was never used adds no
    // entry.
    const auto it = t.runningRoutines.find(mode);
    return it == t.runningRoutines.end() ? 0 : it->second.size();
}

size_t CoroutineManager::RegisteredCount()
{
    // Each registered handle has exactly one mode entry, so this size is the total over both
    // modes.
    return RoutineTables().routineToMode.size();
}

bool CoroutineManager::IsRegistered(const Engine::Value& handle)
{
    const Handle h = HandleOf(handle);
    return h.Get() && RoutineTables().routineToMode.contains(h.Get());
}

void CoroutineManager::OnCreate()
{
    QBBehaviourManager<CoroutineManager>::OnCreate();
    // The base call can leave this instance destroyed; it must then neither subscribe nor be kept
    // across scene loads.
    if (IsDestroyed()) return;
    Engine::SceneManager::SceneUnloaded().Add(
        Engine::Event<const Engine::Ptr<Engine::Scene>&>::Handler::Bind(this, &CoroutineManager::OnSceneUnloaded));
    // Persistent routines must outlive scene loads, and they run on this behaviour.
    Engine::DontDestroyOnLoad(GetSceneObject());
}

void CoroutineManager::OnTeardown()
{
    // Read before the base teardown can change the answer. An instance that is not the registered
    // one must leave the tables alone, since they describe the routines of the real host.
    const bool registered = IsRegisteredInstance();
    QBBehaviourManager<CoroutineManager>::OnTeardown();
    Engine::SceneManager::SceneUnloaded().Remove(
        Engine::Event<const Engine::Ptr<Engine::Scene>&>::Handler::Bind(this, &CoroutineManager::OnSceneUnloaded));
    // The engine stops the routines of a behaviour that goes: their handles must not stay registered.
    if (registered) RoutineTables() = Tables{};
}

void CoroutineManager::OnAppQuit()
{
    QBBehaviourManager<CoroutineManager>::OnAppQuit();
    StopAllRoutines();
}

void CoroutineManager::OnSceneUnloaded(const Engine::Ptr<Engine::Scene>& scene)
{
    (void)scene;
    StopAllRoutines(ERoutinePersistanceMode::Scene);
}

void CoroutineManager::ResetForTests()
{
    // Forgets the handles without asking the scheduler to stop their routines, unlike
    // StopAllRoutines.
    RoutineTables() = Tables{};
    QBBehaviourManager<CoroutineManager>::ResetForTests();
}

} // namespace QBTools
