/*
 * Swells an object's scale along half a sine wave, computed on each frame from the scale captured
 * at the start, then puts that scale back and hands control to the end action.
 */
#include "game/gameplay/HitBump.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"

namespace VUDaza
{

bool HitBump::BumpOnceAndDelete(const Engine::Ptr<Engine::SceneObject>& obj, Engine::Delegate<void()> onEnd,
                                float strength)
{
    if (!obj || obj->GetComponent<HitBump>()) return false;
    const Engine::Ptr<HitBump> bump = obj->AddComponent<HitBump>();
    bump->m_OnEnd = std::move(onEnd);
    bump->m_Strength = strength;
    bump->m_BaseScale = obj->GetNode().LocalScale();
    return true;
}

void HitBump::OnFrame()
{
    if (m_Done) return;
    m_Elapsed += Engine::Time::UnscaledDeltaTime();
    if (m_Elapsed >= c_Duration)
    {
        Finish();
        return;
    }
    // The sine's angle runs from 0 to pi, so the swell starts and ends at 1; with strength 1 it
    // reaches 1.2 at 0.1 s.
    const float swell = 1.0f + 0.2f * m_Strength * Engine::Mathf::Sin(Engine::Mathf::PI * m_Elapsed / c_Duration);
    GetNode().SetLocalScale(m_BaseScale * swell);
}

void HitBump::Finish()
{
    // Set first, so that neither a further frame nor the teardown writes the scale again.
    m_Done = true;
    GetNode().SetLocalScale(m_BaseScale);
    Engine::Destroy(Engine::Ptr<Engine::Object>::FromThis(this));
    if (m_OnEnd) m_OnEnd();
}

void HitBump::OnTeardown()
{
    // A bump cut short (its object destroyed) leaves the scale as it was; the end action does not run.
    if (!m_Done && Owner()) GetNode().SetLocalScale(m_BaseScale);
}

} // namespace VUDaza
