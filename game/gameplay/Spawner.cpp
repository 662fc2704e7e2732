/*
 * Clones randomly drawn templates on a repeating timer. OnCreate checks the settings, builds the
 * random bag and the timer, then prepares and hides the templates; after that OnTimerEnd spawns
 * and restarts the timer. Each clone gets a Spawned component, whose process-wide count limits all
 * spawners together. Clones hang under one shared root rather than under their spawner.
 */
#include "game/gameplay/Spawner.h"

#include "engine/base/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Random.h"
#include "engine/scene/Lifetime.h"
#include "framework/util/EngineExtensionsNodes.h"
#include "game/app/Const.h"
#include "game/gameplay/ComponentHelper.h"
#include "game/gameplay/Spawned.h"

#include <cmath>

namespace VUDaza
{

Engine::Ptr<Engine::SceneObject>& Spawner::s_SpawnedRoot()
{
    static Engine::Ptr<Engine::SceneObject> root;
    return root;
}

Engine::Ptr<Engine::SceneObject> Spawner::SpawnedRoot()
{
    // A destroyed root (the scene went) tests false: the next scene makes its own.
    if (!s_SpawnedRoot()) s_SpawnedRoot() = Engine::SceneObject::Create(c_SpawnedRootName);
    return s_SpawnedRoot();
}

void Spawner::OnCreate()
{
    QBBehaviour::OnCreate();
    if (m_SpawnableObjects.empty())
    {
        SetEnabled(false);
        return;
    }
    // A rate of 0 or less would spawn every frame without end.
    if (!(m_SpawnRate > 0.0f) || !std::isfinite(m_SpawnRate))
    {
        Engine::Console::LogError("Spawner.Awake() failed - the spawn rate must be above 0 - " +
                                  GetSceneObject()->Name());
        SetEnabled(false);
        return;
    }
    m_Random = ComponentContainer()->AddQBComponent<QBTools::IntBufferedRandom>();
    // The bag holds indices into m_SpawnableObjects, so the list should keep its size and order
    // from here on.
    m_Random->AddValueRange(0, static_cast<int>(m_SpawnableObjects.size()));
    m_Timer = ComponentContainer()->AddQBComponent<QBTools::QBTimer>();
    m_Timer->SetCallOnEndAtShutdown(false);
    m_Timer->OnEnd.Add(Engine::Delegate<void()>::Bind(this, &Spawner::OnTimerEnd));
    StartTimer();
    for (const auto& spawnable : m_SpawnableObjects)
        if (spawnable) PrepareTemplate(spawnable);
}

void Spawner::PrepareTemplate(const Engine::Ptr<Engine::SceneObject>& spawnable)
{
    // Without a renderer a template gets no collider and so no body.
    if (ComponentHelper::FindInChildrenOrCreateOnRenderer<Engine::Collider, Engine::BoxCollider>(spawnable, true))
        if (const auto body = ComponentHelper::FindInChildrenOrCreateOnRenderer<Engine::RigidBody>(spawnable, false))
        {
            // Kinematic and without gravity, the body does not fall or get pushed by physics.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        }
    QBTools::EngineExtensions::SetLayer(spawnable, static_cast<int>(Const::ELayer::Spawned));
    // Clones copy this inactive state, which is why SpawnRandomObject activates each one.
    spawnable->SetActive(false);
}

void Spawner::StartTimer()
{
    const float rate = m_SpawnRate;
    const float d = m_SpawnDeviationPercent;
    const float u = Engine::Mathf::Clamp01(Engine::Random::Value());
    // Maps u from 0..1 onto the spread: rate 4 and deviation 0.25 give 3 for u = 0, 4 for u = 0.5
    // and 5 for u = 1.
    float time = rate + (-rate * d + (rate * d - (-rate * d)) * u);
    // A deviation above 1 can go negative: rate 2, deviation 1.5 and u = 0 give -1, replaced by
    // 0.016.
    if (!(time > 0.0f) || !std::isfinite(time)) time = c_MinInterval;
    m_Timer->StartTimer(time, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Scaled);
}

void Spawner::OnTimerEnd()
{
    // At the limit this turn is skipped, but the timer goes on, so spawning resumes once clones
    // have died.
    if (Spawned::CanSpawn()) SpawnRandomObject();
    StartTimer();
}

Engine::Ptr<Engine::SceneObject> Spawner::SpawnRandomObject()
{
    // The bag is missing when OnCreate disabled the spawner early.
    if (!m_Random || m_Random->IsEmpty()) return nullptr;
    const int index = m_Random->DrawValue();
    if (index < 0 || static_cast<size_t>(index) >= m_SpawnableObjects.size()) return nullptr;
    const Engine::Ptr<Engine::SceneObject>& spawnable = m_SpawnableObjects[static_cast<size_t>(index)];
    // An empty slot still uses up its draw, so that interval yields no clone.
    if (!spawnable) return nullptr;
    const Engine::Ptr<Engine::SceneObject> clone = Engine::Instantiate(spawnable);
    if (!clone) return nullptr;
    clone->SetActive(true);
    clone->GetNode().SetPosition(GetNode().Position());
    // The clone keeps a weak link to its spawner, so it can outlive it without holding it alive.
    clone->AddComponent<Spawned>()->SetSpawner(Engine::Ptr<Spawner>::FromThis(this));
    clone->GetNode().SetEulerAngles(Engine::Vector3(0.0f, 0.0f, m_RotationZ));
    clone->GetNode().SetParent(SpawnedRoot()->NodePtr(), true);
    return clone;
}

void Spawner::OnTeardown()
{
    QBBehaviour::OnTeardown();
    m_SpawnableObjects.clear();
}

void Spawner::ResetForTests()
{
    s_SpawnedRoot() = nullptr;
}

} // namespace VUDaza
