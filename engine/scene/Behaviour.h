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
// An exception thrown from a hook is caught by the player, logged with its stack trace, and the frame goes on.

#include "engine/scene/Component.h"

namespace Engine
{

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
};

} // namespace Engine
