#pragma once
// Engine::CapsuleCollider: a cylinder with half-ball ends along one of its node's axes. Its height counts the ends, so
// a height below twice the radius gives a ball. The radius scales by the larger scale across the axis, the height by
// the scale along it.

#include "engine/base/Enum.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderExtent.h"

namespace Engine
{

// The node axis a capsule runs along.
QB_ENUM(CapsuleDirection, int, X = 0, Y = 1, Z = 2)

class CapsuleCollider final : public Collider
{
public:
    CapsuleCollider() = default;

    const Vector3& Center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    // 0 or more (a negative or NaN length is refused with an error line).
    float Radius() const { return m_Radius.value; }
    void SetRadius(float radius);
    float Height() const { return m_Height.value; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return m_Direction; }
    // An axis other than X, Y or Z is refused.
    void SetDirection(CapsuleDirection direction);

    bool ComputeShape(WorldShape& shape) const override;

private:
    friend void RegisterPhysicsTypes();
    Vector3 m_Center;
    ColliderLength m_Radius{0.5f};
    ColliderLength m_Height{2.0f};
    CapsuleDirection m_Direction = CapsuleDirection::Y;
};

} // namespace Engine
