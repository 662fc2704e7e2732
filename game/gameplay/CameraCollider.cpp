/*
 * Moves a physics body after the camera's wanted position and corrects that position while walls
 * are touched. The enter and exit callbacks keep a contact count, by which UpdatePosition chooses
 * between following and pushing. SetupPhysic must run first, since UpdatePosition does nothing
 * without a body.
 */
#include "game/gameplay/CameraCollider.h"

#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Time.h"
#include "game/app/Const.h"

namespace VUDaza
{

void CameraCollider::SetupPhysic()
{
    const Engine::Ptr<Engine::SceneObject> object = GetSceneObject();
    if (!object) return;
    const Engine::Ptr<Engine::SphereCollider> trigger = object->AddComponent<Engine::SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(c_TriggerRadius);
    object->AddComponent<Engine::SphereCollider>();
    m_Rigidbody = object->AddComponent<Engine::RigidBody>();
    m_Rigidbody->SetConstraints(c_Constraints);
    m_Rigidbody->SetUseGravity(false);
    m_Rigidbody->SetIsKinematic(false);
    object->SetLayer(static_cast<int>(Const::ELayer::Camera));
}

void CameraCollider::UpdatePosition(Engine::Vector3& position, bool forceNonCollidedMode)
{
    if (!m_Rigidbody) return;
    // A wall meeting both spheres counts twice, so contact lasts until the exits bring the count
    // back to 0.
    if (m_CollisionCount <= 0 || forceNonCollidedMode)
    {
        m_Rigidbody->MoveTo(position);
        return;
    }
    const Engine::Vector3 body = m_Rigidbody->Position();
    Engine::Vector3 velocity = position - body;
    velocity.z = 0.0f;
    // With the body at x = 0 and the wanted x = 2, the velocity is 60 and the caller's position
    // becomes 1.
    m_Rigidbody->SetVelocity(velocity * c_ContactSpeed);
    position = position + (body - position) * 0.5f;
    // Only the contact branch stamps the frame, so OnFrame clears the leftover velocity once the
    // body follows freely again.
    m_LastUpdateFrame = Engine::Time::FrameCount();
}

void CameraCollider::OnFrame()
{
    QBBehaviour::OnFrame();
    // Only a moving body is stopped: setting a velocity wakes the body, and a still one may sleep.
    if (m_Rigidbody && m_LastUpdateFrame != Engine::Time::FrameCount() && m_Rigidbody->Velocity() != Engine::Vector3())
        m_Rigidbody->SetVelocity(Engine::Vector3());
}

void CameraCollider::OnTriggerEnter(const Engine::Ptr<Engine::Collider>&)
{
    ++m_CollisionCount;
}
void CameraCollider::OnTriggerExit(const Engine::Ptr<Engine::Collider>&)
{
    --m_CollisionCount;
}
void CameraCollider::OnCollisionEnter(const Engine::Collision&)
{
    ++m_CollisionCount;
}
void CameraCollider::OnCollisionExit(const Engine::Collision&)
{
    --m_CollisionCount;
}

} // namespace VUDaza
