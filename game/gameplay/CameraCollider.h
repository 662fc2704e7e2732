#pragma once
// CameraCollider: the physical sphere that keeps the map camera out of the walls authored under "CameraWalls", on
// maps whose level-design row asks for it. It lives on an object of its own on layer Camera (13), which meets only
// CameraWall (12): a trigger sphere of radius 1.5 counts the walls it overlaps, and a solid sphere of radius 0.5 on a
// dynamic body is stopped by them.
//
// Out of contact the body simply follows the camera's wanted position. In contact the body is driven towards it by a
// velocity, and the wanted position is pulled halfway back to the body, so the camera slides along the wall instead
// of entering it.

#include "engine/base/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "framework/core/QBBehaviour.h"

namespace VUDaza
{

class CameraCollider : public QBTools::QBBehaviour
{
public:
    static constexpr float c_TriggerRadius = 1.5f;
    // Velocity per unit of distance to the wanted position, while in contact.
    static constexpr float c_ContactSpeed = 30.0f;
    // RigidBodyConstraints FreezePositionZ | FreezeRotation.
    static constexpr int c_Constraints = 120;

    // The two spheres and the body (gravity off, not kinematic, z position and rotations frozen); the object goes to
    // layer Camera.
    void SetupPhysic();
    // Moves the body towards `position`, the camera's wanted position, and pulls `position` back to the body while in
    // contact (see the class comment). `forceNonCollidedMode` (a flight) moves the body there however it touches.
    void UpdatePosition(Engine::Vector3& position, bool forceNonCollidedMode);

    // Contacts counted now (trigger and solid, enter minus exit).
    int CollisionCount() const { return m_CollisionCount; }
    const Engine::Ptr<Engine::RigidBody>& Rigidbody() const { return m_Rigidbody; }

    // A body not driven in this frame stops.
    void OnFrame() override;
    void OnTriggerEnter(const Engine::Ptr<Engine::Collider>& other) override;
    void OnTriggerExit(const Engine::Ptr<Engine::Collider>& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

private:
    Engine::Ptr<Engine::RigidBody> m_Rigidbody;
    int m_CollisionCount = 0;
    int m_LastUpdateFrame = -1;
};

} // namespace VUDaza
