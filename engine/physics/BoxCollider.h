#pragma once
// Engine::BoxCollider: a box around a centre, both in its node's space (so the box turns and scales with the node).
// A box of zero size along an axis is a flat panel, still hit by rays.

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderExtent.h"

namespace Engine
{

class BoxCollider final : public Collider
{
public:
    BoxCollider() = default;

    const Vector3& Center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    // Full size along the node's axes; each component 0 or more (a negative or NaN size is refused with an error line).
    const Vector3& Size() const { return m_Size.value; }
    void SetSize(const Vector3& size);

    bool ComputeShape(WorldShape& shape) const override;

protected:
    // A box put on an object with a renderer takes the renderer's local bounds (a sprite's rectangle); a file or a
    // clone then sets the size it gives.
    void OnAttached() override;

private:
    friend void RegisterPhysicsTypes();
    Vector3 m_Center;
    ColliderSize m_Size{Vector3(1, 1, 1)};
};

} // namespace Engine
