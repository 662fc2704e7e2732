/*
 * Keeps a process-wide count of live clones and the longest life seen, both held in function-local
 * statics. OnCreate adds a clone to the count, OnFrame ages it and destroys its object past the
 * limit, and OnTeardown takes it out again.
 */
#include "game/gameplay/Spawned.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/QBLog.h"
#include "game/gameplay/Spawner.h"

namespace VUDaza
{

int& Spawned::s_SpawnedCount()
{
    static int count = 0;
    return count;
}

float& Spawned::s_MaxLifeTime()
{
    static float time = 0.0f;
    return time;
}

int Spawned::SpawnedCount()
{
    return s_SpawnedCount();
}

float Spawned::MaxLifeTime()
{
    return s_MaxLifeTime();
}

void Spawned::OnCreate()
{
    QBBehaviour::OnCreate();
    ++s_SpawnedCount();
    // Pairs the increment with exactly one decrement, so a teardown without a prior OnCreate
    // cannot push the count below zero.
    m_Counted = true;
}

void Spawned::OnFrame()
{
    QBBehaviour::OnFrame();
    m_LifeTime += Engine::Time::DeltaTime();
    if (m_LifeTime <= c_MaxLifeTime) return;
    QBTools::QBLog::LogWithContext("Error",
                                   "Spawned.Update() - An object has been alive for too long, it's getting deleted (" +
                                       GetSceneObject()->Name() + "). Click this message to find the Spawner",
                                   m_Spawner.Lock());
    Engine::Destroy(GetSceneObject());
}

void Spawned::OnTeardown()
{
    // The record is updated only here, so clones still alive are not reflected in MaxLifeTime.
    if (m_LifeTime > s_MaxLifeTime()) s_MaxLifeTime() = m_LifeTime;
    if (m_Counted)
    {
        m_Counted = false;
        --s_SpawnedCount();
    }
    QBBehaviour::OnTeardown();
}

void Spawned::ResetForTests()
{
    s_SpawnedCount() = 0;
    s_MaxLifeTime() = 0.0f;
}

} // namespace VUDaza
