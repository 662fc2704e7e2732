#pragma once
// Spawner: a spawn point of ambient objects. Every interval (the rate, spread by the deviation) it clones one of its
// templates, drawn without repetition within a cycle, at its position, turned by RotationZ, under the scene's
// "SpawnedRoot". The templates get a kinematic body and a box collider on their renderer (so destroy zones catch
// them), the layer Spawned, and are hidden. Their motion is their own (ConstantVelocity, animations).

#include "engine/scene/SceneObject.h"
#include "framework/core/QBBehaviour.h"
#include "framework/util/IntBufferedRandom.h"
#include "framework/util/QBTimer.h"

#include <vector>

namespace VUDaza
{

class Spawner : public QBTools::QBBehaviour
{
public:
    static constexpr const char* c_SpawnedRootName = "SpawnedRoot";
    // The shortest interval, in seconds: one frame step.
    static constexpr float c_MinInterval = 0.016f;

    // The scene object that parents every clone of the scene; made on the scene's first spawn.
    static Engine::Ptr<Engine::SceneObject> SpawnedRoot();

    // A new interval: uniform in [rate x (1 - deviation), rate x (1 + deviation)], at least c_MinInterval.
    void StartTimer();
    // A clone when fewer than 250 live, then the next interval.
    void OnTimerEnd();
    // One clone of a template drawn from the bag; nothing for an empty bag or slot.
    Engine::Ptr<Engine::SceneObject> SpawnRandomObject();

    const Engine::Ptr<QBTools::QBTimer>& Timer() const { return m_Timer; }
    const Engine::Ptr<QBTools::IntBufferedRandom>& RandomBag() const { return m_Random; }

    // Disabled without templates or with a rate of 0 or less; otherwise the bag, the timer and the templates' set-up.
    void OnCreate() override;
    // The template references go with the spawner (templates are often its children, which own it).
    void OnTeardown() override;

    static void ResetForTests();

    std::vector<Engine::Ptr<Engine::SceneObject>> m_SpawnableObjects = std::vector<Engine::Ptr<Engine::SceneObject>>(1);
    // Seconds between spawns.
    float m_SpawnRate = 1.0f;
    // The relative spread of the interval (0.25: +/- 25 %).
    float m_SpawnDeviationPercent = 0.0f;
    // Degrees around z given to each clone.
    float m_RotationZ = 0.0f;

private:
    static Engine::Ptr<Engine::SceneObject>& s_SpawnedRoot();
    void PrepareTemplate(const Engine::Ptr<Engine::SceneObject>& spawnable);

    Engine::Ptr<QBTools::QBTimer> m_Timer;
    Engine::Ptr<QBTools::IntBufferedRandom> m_Random;
};

} // namespace VUDaza
