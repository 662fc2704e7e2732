#pragma once
// CoroutineManager: the host of routines for code that is not a behaviour (static tools, plain objects). One
// process-wide behaviour manager runs every routine handed to it; each gets a persistence mode, an optional owner
// behaviour and an optional completion callback.
//  - Scene routines belong to the open scenes: any scene unload stops them, except those whose owner is alive.
//  - Persistent routines run until they end or are stopped. The host is kept across scene loads.
//  - Application quit stops every routine.
//  - `done` runs once when a routine ends on its own, and only when no owner was given or the owner still exists;
//    stopping a routine never runs it.
// A routine is registered from its start until it ends or is stopped; one that ends inside its start call (no wait)
// is never registered. Its handle is the engine's routine handle, returned boxed so callers can keep it as a plain
// object. Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Enum.h"
#include "engine/base/Value.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Scene.h"
#include "framework/core/QBBehaviourManager.h"

#include <cstddef>

namespace QBTools
{

class CoroutineManager : public QBBehaviourManager<CoroutineManager>
{
public:
    QB_NESTED_ENUM(ERoutinePersistanceMode, int, Scene = 0, Persistent = 1)
    using DoneCallback = Engine::Delegate<void()>;

    // Starts `routine` on the host (made on first use); its first step runs inside this call. Returns the handle,
    // or none when the routine could not start (no player running, or an empty routine).
    static Engine::Value StartRoutine(Engine::Routine routine, const DoneCallback& done = {},
                                      const Engine::Ptr<QBBehaviour>& owner = nullptr,
                                      ERoutinePersistanceMode mode = ERoutinePersistanceMode::Scene);
    // Stops a registered routine (its `done` does not run); an unregistered, ended or null handle: nothing.
    static void StopRoutine(const Engine::Value& handle);
    static void StopRoutine(const Engine::Ptr<Engine::RoutineHandle>& handle);
    // Scene: the routines of that mode whose owner is not alive (none given, or destroyed). Persistent: all of them.
    static void StopAllRoutines(ERoutinePersistanceMode mode);
    // Every registered routine, owners or not; the tables are emptied.
    static void StopAllRoutines();

    // Waits then calls `done`. A wait that is not positive calls `done` inside the call and returns none; otherwise
    // the waiting routine's handle. Delay counts game seconds (time scale and pauses apply), DelayRealtime real
    // seconds, DelayFrames frames; DelayOneFrame always waits one frame and takes an empty `done`.
    static Engine::Value Delay(float delay, const DoneCallback& done, const Engine::Ptr<QBBehaviour>& owner = nullptr,
                               ERoutinePersistanceMode mode = ERoutinePersistanceMode::Scene);
    static Engine::Value DelayRealtime(float delay, const DoneCallback& done,
                                       const Engine::Ptr<QBBehaviour>& owner = nullptr,
                                       ERoutinePersistanceMode mode = ERoutinePersistanceMode::Scene);
    static Engine::Value DelayFrames(int frames, const DoneCallback& done,
                                     const Engine::Ptr<QBBehaviour>& owner = nullptr,
                                     ERoutinePersistanceMode mode = ERoutinePersistanceMode::Scene);
    static Engine::Value DelayOneFrame(const DoneCallback& done = {}, const Engine::Ptr<QBBehaviour>& owner = nullptr,
                                       ERoutinePersistanceMode mode = ERoutinePersistanceMode::Scene);

    // The registered routines: of one mode, or all.
    static size_t RegisteredCount(ERoutinePersistanceMode mode);
    static size_t RegisteredCount();
    static bool IsRegistered(const Engine::Value& handle);

    // Subscribes to the scene-unloaded event and keeps the host across scene loads.
    void OnCreate() override;
    void OnTeardown() override;
    void OnAppQuit() override;
    // Any scene: stops the Scene routines without a living owner.
    void OnSceneUnloaded(const Engine::Ptr<Engine::Scene>& scene);

    static void ResetForTests();
};

} // namespace QBTools
