#pragma once
// Spawned: marks an ambient clone made by a Spawner. It counts the live clones of the process (at most 250 may
// live) and removes its object after 200 seconds, so that a clone that misses every destroy zone does not live on.

#include "framework/core/QBBehaviour.h"

namespace VUDaza
{

class Spawner;

class Spawned : public QBTools::QBBehaviour
{
public:
    static constexpr int c_MaxSpawnedCount = 250;
    static constexpr float c_MaxLifeTime = 200.0f;

    // Live clones in the process.
    static int SpawnedCount();
    // The longest life recorded, in seconds.
    static float MaxLifeTime();
    // Fewer than 250 clones live.
    static bool CanSpawn() { return SpawnedCount() < c_MaxSpawnedCount; }

    // The spawner that made it (none once that one is gone).
    Engine::Ptr<Spawner> GetSpawner() const { return m_Spawner.Lock(); }
    void SetSpawner(const Engine::Ptr<Spawner>& spawner) { m_Spawner = spawner; }
    // Seconds of scaled time since its creation.
    float LifeTime() const { return m_LifeTime; }

    void OnCreate() override;
    void OnFrame() override;
    void OnTeardown() override;

    static void ResetForTests();

private:
    static int& s_SpawnedCount();
    static float& s_MaxLifeTime();

    Engine::WeakPtr<Spawner> m_Spawner;
    float m_LifeTime = 0.0f;
    bool m_Counted = false;
};

} // namespace VUDaza
