/*
 * Binds the stored field names of the physics components to their members, and converts the two
 * checked value types from and to a plain float and Vector3. The FieldTraits specialisations must
 * stand before RegisterPhysicsTypes, whose Field calls use them.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConstantVelocity.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine
{

namespace detail
{
// Lengths and sizes read from files: a negative or NaN one cannot be set, so the file is refused.
template <>
struct FieldTraits<ColliderLength>
{
    static FieldType Type() { return FieldTraits<float>::Type(); }
    static Value ToValue(const ColliderLength& m) { return Value(m.value); }
    static bool FromValue(const Value& v, ColliderLength& m)
    {
        float f = 0;
        // `m` is written only after both tests pass, so a refused value leaves the field as it
        // was.
        if (!v.TryGet(f) || !ColliderLength::Valid(f)) return false;
        m.value = f;
        return true;
    }
};
template <>
struct FieldTraits<ColliderSize>
{
    static FieldType Type() { return FieldTraits<Vector3>::Type(); }
    static Value ToValue(const ColliderSize& m) { return Value(m.value); }
    static bool FromValue(const Value& v, ColliderSize& m)
    {
        Vector3 size;
        if (!v.TryGet(size) || !ColliderSize::Valid(size)) return false;
        m.value = size;
        return true;
    }
};
} // namespace detail

void RegisterPhysicsTypes()
{
    // Collider comes before the four shapes that name it as their base, and m_IsTrigger is
    // registered here once for them.
    TypeRegistry::Register<Collider, Behaviour>("Engine.Collider").Field("m_IsTrigger", &Collider::m_IsTrigger);
    TypeRegistry::Register<BoxCollider, Collider>("Engine.BoxCollider")
        .Field("m_Center", &BoxCollider::m_Center)
        .Field("m_Size", &BoxCollider::m_Size);
    TypeRegistry::Register<SphereCollider, Collider>("Engine.SphereCollider")
        .Field("m_Center", &SphereCollider::m_Center)
        .Field("m_Radius", &SphereCollider::m_Radius);
    TypeRegistry::Register<CapsuleCollider, Collider>("Engine.CapsuleCollider")
        .Field("m_Center", &CapsuleCollider::m_Center)
        .Field("m_Radius", &CapsuleCollider::m_Radius)
        .Field("m_Height", &CapsuleCollider::m_Height)
        .Field("m_Direction", &CapsuleCollider::m_Direction);
    // The given mesh is not a registered field, so a collider created from a file uses its
    // MeshFilter's mesh until SetSharedMesh is called.
    TypeRegistry::Register<MeshCollider, Collider>("Engine.MeshCollider");
    // Binding the member itself goes past SetVelocity and its finite check, which is why
    // OnFixedStep tests again.
    TypeRegistry::Register<ConstantVelocity, Behaviour>("Engine.ConstantVelocity")
        .Field("m_Velocity", &ConstantVelocity::m_Velocity);
    TypeRegistry::Register<RigidBody, Behaviour>("Engine.RigidBody")
        .Field("m_IsKinematic", &RigidBody::m_IsKinematic)
        .Field("m_UseGravity", &RigidBody::m_UseGravity)
        .Field("m_Constraints", &RigidBody::m_Constraints);
}

} // namespace Engine
