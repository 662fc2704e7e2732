#include "game/gameplay/InteractiveActivator.h"

#include "engine/render/ParticleSystem.h"

namespace VUDaza
{

void InteractiveActivator::OnHit(bool restore)
{
    ActivateOthers(restore);
}

void InteractiveActivator::ActivateOthers(bool restore)
{
    // A copy: showing an object runs its creation, which may touch this list.
    const std::vector<Engine::Ptr<Engine::SceneObject>> others = m_Others;
    for (const auto& other : others)
    {
        // A destroyed object tests false: it is left alone.
        if (!other) continue;
        other->SetActive(m_OthersState);
        if (restore && m_OthersState)
            for (const auto& particles : other->GetComponentsInChildren<Engine::ParticleSystem>(true))
                particles->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    if (const auto self = GetSceneObject()) self->SetActive(m_SelfState);
}

void InteractiveActivator::OnTeardown()
{
    InteractiveObject::OnTeardown();
    m_Others.clear();
}

} // namespace VUDaza
