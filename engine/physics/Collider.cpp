/*
 * Ties a collider's life to the physics world and gives the shape kinds their common node frame.
 * Enabling adds it to the world and disabling removes it; while it holds a slot, parameter changes
 * have it measured again. Bounds come from the derived ComputeShape on each call, not from a
 * stored copy.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WorldShape.h"
#include "engine/runtime/Console.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{

Collider::~Collider()
{
    if (m_Slot >= 0) PhysicsWorld::Get().Forget(*this);
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
}

Ptr<RigidBody> Collider::AttachedRigidBody() const
{
    // The nearest body wins; a disabled or destroyed one is passed over and the search goes on
    // upwards.
    for (const SceneObject* o = Owner(); o; o = o->GetNode().Parent() ? o->GetNode().Parent()->Owner() : nullptr)
        for (const Ptr<Component>& c : o->Components())
            if (auto* body = dynamic_cast<RigidBody*>(c.Get());
                body && body->IsActiveAndEnabled() && !body->IsDestroyed())
                return Ptr<RigidBody>::FromThis(body);
    return nullptr;
}

Bounds Collider::Bounds() const
{
    WorldShape shape;
    // Without a shape, an attached collider answers a zero-size box at its node; a detached one
    // has no node to ask.
    if (!ComputeShape(shape)) return Owner() ? Engine::Bounds(GetNode().Position(), Vector3::Zero()) : Engine::Bounds();
    return shape.bounds;
}

void Collider::OnEnable()
{
    PhysicsWorld::Get().Add(*this);
}
void Collider::OnDisable()
{
    PhysicsWorld::Get().Remove(*this);
}

void Collider::ShapeChanged()
{
    if (m_Slot >= 0) PhysicsWorld::Get().Remeasure(*this);
}

Collider::Frame Collider::NodeFrame() const
{
    const Node& node = GetNode();
    Frame frame;
    frame.toWorld = node.LocalToWorldMatrix();
    const Quaternion rotation = node.Rotation();
    const Vector3 local[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int i = 0; i < 3; ++i)
    {
        // Lengths are never negative: a scale of -2 gives length 2 and a flipped axis.
        const Vector3 column = frame.toWorld.MultiplyVector(local[i]);
        const float length = column.Magnitude();
        frame.scales[i] = length;
        // A zero scale keeps the axis's direction from the rotation.
        frame.axes[i] = length > 1e-12f ? column / length : rotation * local[i];
    }
    return frame;
}

void Collider::RefuseLength(const char* what) const
{
    Console::LogError(std::string(what) + " must be 0 or more; kept at its old value",
                      Ptr<Object>::FromThis(const_cast<Collider*>(this)));
}

} // namespace Engine
