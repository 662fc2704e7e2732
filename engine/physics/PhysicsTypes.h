#pragma once

namespace Engine
{

// Registers the colliders and the rigid body with the type registry (scene files create them by name:
// "Engine.BoxCollider" with "m_IsTrigger", "m_Center", "m_Size"; "Engine.SphereCollider" with "m_Center",
// "m_Radius"; "Engine.CapsuleCollider" with "m_Center", "m_Radius", "m_Height", "m_Direction" (X, Y or Z);
// "Engine.MeshCollider"; "Engine.RigidBody" with "m_IsKinematic", "m_UseGravity", "m_Constraints").
void RegisterPhysicsTypes();

} // namespace Engine
