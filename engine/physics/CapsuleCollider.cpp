/*
 * Turns a capsule's node-space centre, radius, height and axis into a world-space segment a-b with
 * a radius around it. Setters refuse bad values with an error line and otherwise store first, then
 * report the change.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/WorldShape.h"
#include "engine/runtime/Console.h"

#include <algorithm>

namespace Engine
{

void CapsuleCollider::SetCenter(const Vector3& center)
{
    m_Center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius)
{
    if (!ColliderLength::Valid(radius)) return RefuseLength("CapsuleCollider.SetRadius: a radius");
    m_Radius.value = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    if (!ColliderLength::Valid(height)) return RefuseLength("CapsuleCollider.SetHeight: a height");
    m_Height.value = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction)
{
    const int axis = static_cast<int>(direction);
    if (axis < 0 || axis > 2)
    {
        Console::LogError("CapsuleCollider.SetDirection: the axis must be X, Y or Z; kept at its old value");
        return;
    }
    m_Direction = direction;
    ShapeChanged();
}

bool CapsuleCollider::ComputeShape(WorldShape& shape) const
{
    if (!Owner()) return false;
    const Frame frame = NodeFrame();
    // The direction indexes the scales and axes below, so it is clamped here as well as checked in
    // the setter.
    const int along = std::clamp(static_cast<int>(m_Direction), 0, 2);
    const float across = std::max(frame.scales[(along + 1) % 3], frame.scales[(along + 2) % 3]);
    const Vector3 center = frame.toWorld.MultiplyPoint3x4(m_Center);
    shape.kind = WorldShape::Kind::Round;
    shape.radius = m_Radius.value * across;
    // Radius 0.5 and height 2 unscaled give half height 1 and a reach of 0.5 each way. Height 0.6
    // is raised to the radius, so the reach is 0 and a equals b: a ball.
    const float halfHeight = std::max(m_Height.value * 0.5f * frame.scales[along], shape.radius);
    const Vector3 reach = frame.axes[along] * (halfHeight - shape.radius);
    shape.a = center - reach;
    shape.b = center + reach;
    ShapeGeometry::UpdateBounds(shape);
    return true;
}

} // namespace Engine
