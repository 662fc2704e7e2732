#pragma once
// HitBump: the short swell of a tap target's scale when it is hit: 0.2 s of unscaled time, peaking at 1 + 0.2 x
// strength times the scale at mid-time; at the end the scale is restored, the end action runs and the component
// removes itself, so the object can be bumped again.

#include "engine/base/Delegate.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace VUDaza
{

class HitBump : public Engine::Behaviour
{
public:
    static constexpr float c_Duration = 0.2f;

    // Bumps `obj` once; nothing for no object or for an object already bumping (its running bump's end action stays
    // the only one). True when a bump started.
    static bool BumpOnceAndDelete(const Engine::Ptr<Engine::SceneObject>& obj, Engine::Delegate<void()> onEnd,
                                  float strength);

    void OnFrame() override;
    void OnTeardown() override;

private:
    void Finish();

    Engine::Delegate<void()> m_OnEnd;
    Engine::Vector3 m_BaseScale = Engine::Vector3(1, 1, 1);
    float m_Strength = 1.0f;
    float m_Elapsed = 0.0f;
    bool m_Done = false;
};

} // namespace VUDaza
