#pragma once
// Builds a tap target carrying an interactive of type T, as a map scene holds one: a box collider, a tap target
// without hit animation and the interactive, configured before the object starts.

#include "engine/physics/BoxCollider.h"
#include "game/gameplay/HitableObject.h"

#include <functional>
#include <string>

namespace GameplayTests
{

template <class T>
Engine::Ptr<T> MakeTarget(const std::string& name, Engine::Vector3 at, bool hitableByUser = true,
                          const std::function<void(T&)>& configure = nullptr)
{
    const auto object = Engine::SceneObject::Create(name);
    object->SetActive(false);
    object->GetNode().SetPosition(at);
    object->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(1, 1, 0.5f));
    const auto target = object->AddComponent<VUDaza::HitableObject>();
    target->m_OnHitAnimation = VUDaza::Const::EAnimation::None;
    target->m_HitableByUser = hitableByUser;
    const auto interactive = object->AddComponent<T>();
    if (configure) configure(*interactive);
    object->SetActive(true);
    return interactive;
}

} // namespace GameplayTests
