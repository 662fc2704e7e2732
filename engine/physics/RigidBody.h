#pragma once
// Engine::RigidBody: makes its object (with the colliders on it and below it) move by the physics step, at the
// fixed-step hook. A kinematic body moves only where MoveTo sends it and pushes nothing aside; a dynamic body falls
// with gravity, keeps its velocity and is pushed out of solid colliders it enters, losing the velocity into them (so a
// ball driven into a wall slides along it). Frozen axes (Constraints) keep their position; bodies do not turn by
// themselves, so the rotation flags only record what is asked.
//
// The body's position is its node's: code that moves the node moves the body (and wakes it).

#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <optional>

namespace Engine
{

// Flags of RigidBody::Constraints.
QB_ENUM(RigidBodyConstraints, int, None = 0, FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
        FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64, FreezePosition = 14, FreezeRotation = 112,
        FreezeAll = 126)

class RigidBody final : public Behaviour
{
public:
    RigidBody() = default;
    ~RigidBody() override;

    // World position of the body's node. Setting it moves the node at once (a jump, not a move through others).
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    // World units per second. Setting it wakes the body.
    const Vector3& Velocity() const { return m_Velocity; }
    void SetVelocity(const Vector3& velocity);
    bool IsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity) { m_UseGravity = useGravity; }
    // RigidBodyConstraints flags or-ed together (FreezePositionZ | FreezeRotation is 120).
    int Constraints() const { return m_Constraints; }
    void SetConstraints(int constraints) { m_Constraints = constraints; }
    void SetConstraints(RigidBodyConstraints constraints) { m_Constraints = static_cast<int>(constraints); }

    // The body reaches `position` at the next physics step (on its free axes); a later call replaces the target.
    void MoveTo(const Vector3& position);
    // A sleeping body does not move until woken: by WakeUp, a new velocity, MoveTo, a move of its node, or the end of
    // a contact. A dynamic body falls asleep after resting for half a second.
    bool IsSleeping() const { return m_Sleeping; }
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes();

    Vector3 m_Velocity;
    bool m_IsKinematic = false;
    bool m_UseGravity = true;
    int m_Constraints = 0;
    bool m_Sleeping = false;
    int m_RestingSteps = 0;
    std::optional<Vector3> m_MoveTarget;
    uint64_t m_SeenNodeVersion = 0; // node version after the last step, to see moves by code
    bool m_Registered = false;
};

} // namespace Engine
