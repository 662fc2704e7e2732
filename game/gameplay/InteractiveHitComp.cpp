/*
 * Runs the tap test once per late pass as a chain of early exits: touch, camera flight, ray,
 * collider, target. Nothing is kept between frames; the touch table and the camera controller hold
 * the state it reads.
 */
#include "game/gameplay/InteractiveHitComp.h"

#include "engine/base/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "framework/input/Uninput.h"
#include "game/app/Const.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/HitableObject.h"

#include <limits>

namespace VUDaza
{

void InteractiveHitComp::LateFrameUpdate()
{
    QBObject::LateFrameUpdate();
    DetectTap();
}

bool InteractiveHitComp::DetectTap()
{
    using QBTools::Uninput;
    if (Uninput::TouchCount() != 1) return false;
    const Uninput::STouch& touch = Uninput::Touches()[0];
    if (touch.Phase != Uninput::EPhase::Leave || touch.Moved) return false;
    if (CameraController::IsMoving())
    {
        if (!CameraController::MoveIsStoppable()) return false;
        // The flight stops before the ray is cast, so a tap that meets no target still ends it.
        CameraController::StopMove();
    }
    const Engine::Ptr<Engine::Camera> camera = CameraController::Camera();
    if (!camera) return false;
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Vector3(touch.Position.x, touch.Position.y, 0.0f));
    Engine::RayHit hit;
    // The mask has one bit per layer: a layer numbered 3 would give 1 << 3 = 8.
    constexpr int mask = 1 << static_cast<int>(Const::ELayer::Interactive);
    if (!Engine::Physics::Raycast(ray, hit, std::numeric_limits<float>::max(), mask)) return false;
    const Engine::Ptr<Engine::SceneObject> hitObject = hit.collider ? hit.collider->GetSceneObject() : nullptr;
    if (!hitObject) return false;
    // The search goes upwards, so a collider may sit on a child of its target; OnHit still
    // receives the collider's own object.
    const Engine::Ptr<HitableObject> target = hitObject->GetComponentInParent<HitableObject>();
    if (!target) return false;
    target->OnHit(hitObject, false);
    return true;
}

} // namespace VUDaza
