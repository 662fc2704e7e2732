#pragma once
// Engine::Collider: the base of the physics shapes of a scene object. A collider is live (met by ray casts and
// contacts) while it is enabled on an active object; its world bounds follow its node's position, rotation and scale
// and are answered for disabled colliders and inactive objects too. A trigger is met by ray casts only when the
// query asks for triggers, reports overlaps (OnTriggerEnter/Stay/Exit) and never blocks a body.
//
// The shape kinds are BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.

#include "engine/base/Bounds.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Ray.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace Engine
{

class RigidBody;
struct WorldShape;

class Collider : public Behaviour
{
public:
    ~Collider() override;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    // The rigid body that moves this collider: the first enabled one on its object or an ancestor; null when the
    // collider is static.
    Ptr<RigidBody> AttachedRigidBody() const;
    // The world-space box around the shape, from its node's current transform (also while disabled or inactive).
    Engine::Bounds Bounds() const;

    // The shape in world space, from its node's current transform; false when the collider is detached.
    virtual bool ComputeShape(WorldShape& shape) const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), m_IsTrigger(other.m_IsTrigger) {}
    // Shape parameters changed: the physics world measures the shape again.
    void ShapeChanged();
    // The node's world frame: its matrix, its unit axes and the length the matrix gives each of them.
    struct Frame
    {
        Matrix4x4 toWorld;
        Vector3 axes[3];
        Vector3 scales;
    };
    Frame NodeFrame() const;
    // Logs the error line of a refused length or size.
    void RefuseLength(const char* what) const;

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes();

    bool m_IsTrigger = false;
    // The physics world's record of this collider while it is live; -1 otherwise.
    int m_Slot = -1;
};

} // namespace Engine
