/*
 * Finds a graphic's node and canvas through its owner at each call and caches neither, so a
 * graphic without an owner gets null and takes no hits.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"

namespace Engine
{

// Tint and alpha multiplier start at white and 1 in the copy.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other), m_Color(other.m_Color), m_RaycastTarget(other.m_RaycastTarget), m_Material(other.m_Material)
{
}

Engine::Color Graphic::DrawColor() const
{
    Engine::Color c = m_Color * m_Tint;
    c.a *= m_AlphaMultiplier;
    return c;
}

RectNode* Graphic::GetRectNode() const
{
    return Owner() ? RectNode::Of(*Owner()) : nullptr;
}

Canvas* Graphic::GetCanvas() const
{
    return Owner() ? Canvas::Above(*Owner()) : nullptr;
}

bool Graphic::HitsLocalPoint(const Vector2& localPoint) const
{
    const RectNode* rect = GetRectNode();
    return rect && rect->Rect().Contains(localPoint);
}

} // namespace Engine
