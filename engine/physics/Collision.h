#pragma once
// Engine::Collision: a contact between two solid colliders, as one of them receives it.

#include "engine/base/Ptr.h"
#include "engine/base/Vector3.h"

namespace Engine
{

class Collider;
class RigidBody;

struct Collision
{
    // The other collider.
    Ptr<Collider> collider;
    // The other collider's rigid body; null for a static collider.
    Ptr<RigidBody> rigidBody;
    // A world point where the colliders touch.
    Vector3 point;
    // Unit direction from the other collider towards the receiving one.
    Vector3 normal;
};

} // namespace Engine
