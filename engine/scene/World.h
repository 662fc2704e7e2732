#pragma once
// The engine's live state: loaded scenes, the behaviours the player calls, the objects waiting for teardown.
// Used by the scene classes and the player; game code goes through SceneObject, SceneManager and Lifetime.h.

#include "engine/scene/Scene.h"

#include <cstdint>

#include <vector>

namespace Engine
{

class World
{
public:
    static World& Get();

    // Scenes.
    const std::vector<Ptr<Scene>>& Scenes() const { return m_Scenes; }
    Ptr<Scene> ActiveScene();
    void SetActiveScene(const Ptr<Scene>& scene);
    // The scene of objects kept across loads ("DontDestroyOnLoad"); made on first use, never in Scenes().
    Ptr<Scene> PersistentScene();
    // The persistent scene when objects were ever kept across loads, else null (never makes one).
    Ptr<Scene> PersistentSceneIfAny() const;
    Ptr<Scene> CreateScene(std::string name);
    // Tears down every object of the scene (hooks included) and forgets the scene.
    void UnloadScene(const Ptr<Scene>& scene);
    void AddRoot(Scene& scene, const Ptr<SceneObject>& object);
    // Puts a detached object under `parent` without running hooks (RefreshHierarchy runs them).
    void AddChildSilently(Node& parent, const Ptr<SceneObject>& object);
    // Sets the active flag without running hooks (scene files set flags before the first hook).
    void SetActiveSelfSilently(SceneObject& object, bool active) { object.m_ActiveSelf = active; }

    // Lifecycle.
    // Brings the hooks of a hierarchy in line with its activity: OnCreate, OnEnable or OnDisable as due.
    void RefreshHierarchy(SceneObject& object);
    void OnComponentAdded(Component& component);
    void RefreshBehaviour(Behaviour& behaviour);
    // Marks the object (and everything below it) destroyed now; teardown runs at the end of the frame.
    void Destroy(Object& object);
    // Destroy with the teardown at once.
    void DestroyImmediate(Object& object);
    void KeepAcrossLoads(SceneObject& object);

    // Frame passes, in the player's order.
    void FixedStepPass();
    void StartPass();
    void FramePass();
    void LatePass();
    // OnDebugDraw / OnImmediateGui of every running behaviour (the render step's debug lines and GUI).
    void DebugDrawPass();
    void ImmediateGuiPass();
    void EndOfFrame();
    void AppPause(bool paused);
    void AppFocus(bool focused);
    void AppQuit();
    // Tears down every scene, the kept objects last (player shutdown).
    void TeardownAll();

    // Drops a behaviour from the passes without hooks (a behaviour freed while still listed).
    void Forget(Behaviour& b);

    // Grows whenever an object is created, destroyed, moved in the hierarchy, activated or deactivated, or a
    // behaviour is added, enabled or disabled: caches of what the hierarchy holds (the UI layout) compare it.
    uint64_t HierarchyVersion() const { return m_HierarchyVersion; }
    void BumpHierarchyVersion() { ++m_HierarchyVersion; }

    size_t BehaviourCount() const { return m_Behaviours.size(); }
    void ResetForTests();

private:
    template <class Hook>
    void Call(Behaviour& b, Hook hook);
    // `hook` on every enabled, started, live behaviour in creation order.
    template <class Hook>
    void RunningPass(Hook hook);
    void RefreshSubtree(SceneObject& object, bool parentActive);
    void Create(Behaviour& b);
    void SetEnabledState(Behaviour& b, bool shouldRun);
    void MarkDestroyed(SceneObject& object);
    // Teardown of one object and everything below it, then out of its parent's or scene's list.
    void TeardownObject(SceneObject& object);
    // The teardown hooks of an object and everything below it; its children leave it in one step at the end, the
    // object itself stays where it is (its caller takes it out, with the others of its batch).
    void TeardownTree(SceneObject& object);
    void TeardownBehaviour(Behaviour& b);
    void Detach(SceneObject& object);
    // Takes every torn-down object out of the lists of the parents and scenes of `objects`, one pass per list.
    void DetachTornDown(const std::vector<SceneObject*>& objects);
    void ProcessDestroyQueue();
    void PushPendingStart(Behaviour& b);
    void ClearPendingStarts();

    std::vector<Behaviour*> m_Behaviours; // created behaviours, creation order; null slots until compaction
    std::vector<Behaviour*> m_PendingStart;
    std::vector<Behaviour*> m_StartBatch;
    std::vector<Ptr<Object>> m_DestroyQueue;
    bool m_HasHoles = false;
    std::vector<Ptr<Scene>> m_Scenes;
    Ptr<Scene> m_Active;
    Ptr<Scene> m_Persistent;
    uint64_t m_HierarchyVersion = 0;
};

} // namespace Engine
