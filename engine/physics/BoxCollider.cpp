/*
 * Holds a box in node space and turns it into a world-space oriented box with bounds when asked;
 * setters store the value before reporting the change, so the new measurement sees it.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/WorldShape.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{

void BoxCollider::SetCenter(const Vector3& center)
{
    m_Center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size)
{
    if (!ColliderSize::Valid(size)) return RefuseLength("BoxCollider.SetSize: a size");
    m_Size.value = size;
    ShapeChanged();
}

void BoxCollider::OnAttached()
{
    const Ptr<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer) return;
    const Engine::Bounds bounds = renderer->LocalBounds();
    // A negative, NaN or infinite size leaves centre and size as they were.
    if (!ColliderSize::Valid(bounds.Size())) return;
    m_Center = bounds.Center();
    m_Size.value = bounds.Size();
}

bool BoxCollider::ComputeShape(WorldShape& shape) const
{
    if (!Owner()) return false;
    const Frame frame = NodeFrame();
    shape.kind = WorldShape::Kind::Box;
    shape.center = frame.toWorld.MultiplyPoint3x4(m_Center);
    for (int i = 0; i < 3; ++i)
    {
        shape.axes[i] = frame.axes[i];
        // Half extents: size 3 under scale 2 gives 3 * 0.5 * 2 = 3.
        shape.half[i] = m_Size.value[i] * 0.5f * frame.scales[i];
    }
    ShapeGeometry::UpdateBounds(shape);
    return true;
}

} // namespace Engine
