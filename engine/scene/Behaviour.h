#pragma once
// Engine::Behaviour: a component with an enabled flag that the player calls every frame.
//
// Hooks, in the order a behaviour meets them:
//   OnCreate      once, when its object is first active in the scene (even if the behaviour is disabled)
//   OnEnable      whenever it becomes enabled and active (right after OnCreate when it starts so)
//   OnFirstFrame  once, before its first OnFrame
//   OnFixedStep, OnFrame, OnLateFrame   every step/frame while enabled and active, after OnFirstFrame
//   OnDisable     whenever it stops being enabled and active (also before teardown)
//   OnTeardown    once, at the end of the frame in which it (or its object) was destroyed, or at scene unload
//   OnAppPause, OnAppFocus, OnAppQuit   application notifications
//   OnPreCull, OnPreRender, OnPostRender   on the behaviours of a camera's object, around that camera's drawing
//   OnDebugDraw   once per frame at the render step, while debug drawing is on (DebugDraw)
//   OnImmediateGui   once per frame at the render step, after the cameras (Gui)
//   OnTriggerEnter/Stay/Exit, OnCollisionEnter/Stay/Exit   physics contacts of the object's colliders or body
// An exception thrown from a hook is caught by the player, logged with its stack trace, and the frame goes on.

#include "engine/scene/Component.h"

namespace Engine
{

class Collider;
struct Collision;

class Behaviour : public Component
{
public:
    ~Behaviour() override;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in its scene, not destroyed.
    bool IsActiveAndEnabled() const { return m_EnableSent; }
    bool HasStarted() const { return m_Started; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnLateFrame() {}
    virtual void OnTeardown() {}
    virtual void OnAppPause(bool paused) { (void)paused; }
    virtual void OnAppFocus(bool focused) { (void)focused; }
    virtual void OnAppQuit() {}

    // At the render step, for each enabled camera in depth order, on the enabled behaviours of the camera's object:
    // before the camera culls, before it draws, after it drew.
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}

    // At the render step (Player step 7), on every running behaviour in creation order: world lines for the frame's
    // debug drawing, only while DebugDraw::Enabled(); then the frame's immediate-mode GUI (Engine::Gui calls belong
    // here and nowhere else).
    virtual void OnDebugDraw() {}
    virtual void OnImmediateGui() {}

    // After a physics step, on the enabled behaviours of both objects of a contact (and of the rigid bodies' objects):
    // when a trigger starts, goes on or stops overlapping `other`, and when a solid collider starts, goes on or stops
    // touching another. Disabling a collider sends its exits at once; destroying it, at its teardown.
    virtual void OnTriggerEnter(const Ptr<Collider>& other) { (void)other; }
    virtual void OnTriggerStay(const Ptr<Collider>& other) { (void)other; }
    virtual void OnTriggerExit(const Ptr<Collider>& other) { (void)other; }
    // The collision data is transient: copy what is to be kept.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), m_Enabled(other.m_Enabled) {}

private:
    friend class World;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_EnableSent = false;
    bool m_Started = false;
    bool m_TornDown = false;
    bool m_InWorld = false;
    size_t m_WorldIndex = 0;
    // Where the behaviour waits for its first frame (in the pending list or the batch being started), so that
    // forgetting it costs the same however many wait.
    static constexpr size_t c_NotPending = static_cast<size_t>(-1);
    size_t m_PendingSlot = c_NotPending;
};

} // namespace Engine
