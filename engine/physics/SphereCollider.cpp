/*
 * Turns a local centre and radius into a world-space ball; the setters call ShapeChanged after
 * storing an accepted value.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/WorldShape.h"

#include <algorithm>

namespace Engine
{

void SphereCollider::SetCenter(const Vector3& center)
{
    m_Center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius)
{
    if (!ColliderLength::Valid(radius)) return RefuseLength("SphereCollider.SetRadius: a radius");
    m_Radius.value = radius;
    ShapeChanged();
}

bool SphereCollider::ComputeShape(WorldShape& shape) const
{
    if (!Owner()) return false;
    const Frame frame = NodeFrame();
    shape.kind = WorldShape::Kind::Round;
    // Equal ends make the round shape a ball.
    shape.a = shape.b = frame.toWorld.MultiplyPoint3x4(m_Center);
    // Radius 0.5 under scales (1, 2, 3) becomes 1.5.
    shape.radius = m_Radius.value * std::max({frame.scales.x, frame.scales.y, frame.scales.z});
    ShapeGeometry::UpdateBounds(shape);
    return true;
}

} // namespace Engine
