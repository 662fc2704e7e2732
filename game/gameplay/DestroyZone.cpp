/*
 * At creation the object gets at least one collider, and its colliders become triggers on the
 * zone's own layer. Each later trigger entry climbs from the entering object to the top of its
 * spawned group and destroys that.
 */
#include "game/gameplay/DestroyZone.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/QBLog.h"
#include "framework/util/EngineExtensionsNodes.h"
#include "game/app/Const.h"
#include "game/gameplay/ComponentHelper.h"

namespace VUDaza
{

void DestroyZone::OnCreate()
{
    QBBehaviour::OnCreate();
    std::vector<Engine::Ptr<Engine::Collider>> colliders = GetComponents<Engine::Collider>();
    if (colliders.empty())
    {
        auto collider = ComponentHelper::FindInChildrenOrCreateOnRenderer<Engine::Collider, Engine::BoxCollider>(
            GetSceneObject(), false);
        if (!collider)
        {
            collider = GetSceneObject()->AddComponent<Engine::BoxCollider>();
            QBTools::QBLog::Log("Error", "DestroyZone.Awake() failed - there is no collider, creating a default one");
        }
        // The new collider joins the list so that the loop below makes it a trigger too.
        colliders.push_back(collider);
    }
    for (const auto& collider : colliders)
        collider->SetIsTrigger(true);
    QBTools::EngineExtensions::SetLayer(GetSceneObject(), static_cast<int>(Const::ELayer::DestroyZone));
}

void DestroyZone::OnTriggerEnter(const Engine::Ptr<Engine::Collider>& other)
{
    constexpr int spawned = static_cast<int>(Const::ELayer::Spawned);
    Engine::Ptr<Engine::SceneObject> top = other ? other->GetSceneObject() : nullptr;
    if (!top || top->Layer() != spawned) return;
    // The climb stops at the first parent on another layer: a spawned wheel under a spawned car
    // under a plain road removes the car and leaves the road.
    for (auto parent = top->Parent(); parent && parent->Layer() == spawned; parent = parent->Parent())
        top = parent;
    Engine::Destroy(top);
}

} // namespace VUDaza
