#pragma once
// Engine::SphereCollider: a ball around a centre in its node's space; its radius scales by the node's largest scale.

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderExtent.h"

namespace Engine
{

class SphereCollider final : public Collider
{
public:
    SphereCollider() = default;

    const Vector3& Center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    // 0 or more (a negative or NaN radius is refused with an error line).
    float Radius() const { return m_Radius.value; }
    void SetRadius(float radius);

    bool ComputeShape(WorldShape& shape) const override;

private:
    friend void RegisterPhysicsTypes();
    Vector3 m_Center;
    ColliderLength m_Radius{0.5f};
};

} // namespace Engine
