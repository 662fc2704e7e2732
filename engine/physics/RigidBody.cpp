/*
 * Changes to the body are recorded here, and the physics world, joined in OnEnable and left in
 * OnDisable, does the moving. The setters also wake the body, but a position, velocity or target
 * with a NaN or infinite component is dropped and wakes nothing.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Engine
{

namespace
{
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

RigidBody::~RigidBody()
{
    if (m_Registered) PhysicsWorld::Get().Forget(*this);
}

Vector3 RigidBody::Position() const
{
    return Owner() ? GetNode().Position() : Vector3::Zero();
}

void RigidBody::SetPosition(const Vector3& position)
{
    if (!Owner() || !Finite(position)) return;
    GetNode().SetPosition(position);
    WakeUp();
}

void RigidBody::SetVelocity(const Vector3& velocity)
{
    if (!Finite(velocity)) return;
    m_Velocity = velocity;
    WakeUp();
}

void RigidBody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    WakeUp();
}

void RigidBody::MoveTo(const Vector3& position)
{
    if (!Finite(position)) return;
    m_MoveTarget = position;
    WakeUp();
}

void RigidBody::Sleep()
{
    // Clearing the velocity makes a later WakeUp start from rest; a pending MoveTo target is kept.
    m_Sleeping = true;
    m_Velocity = Vector3::Zero();
    m_RestingSteps = 0;
}

void RigidBody::WakeUp()
{
    m_Sleeping = false;
    m_RestingSteps = 0;
}

void RigidBody::OnEnable()
{
    PhysicsWorld::Get().Add(*this);
}
void RigidBody::OnDisable()
{
    PhysicsWorld::Get().Remove(*this);
}

} // namespace Engine
