/*
 * Computes the rectangle a sprite covers around its pivot in node space and wraps it as a flat
 * bounding box.
 */
#include "engine/render/SpriteRenderer.h"

namespace Engine
{

Rect SpriteRenderer::LocalRect() const
{
    if (!m_Sprite) return Rect();
    const float ppu = m_Sprite->PixelsPerUnit() > 0 ? m_Sprite->PixelsPerUnit() : Sprite::c_DefaultPixelsPerUnit;
    const Vector2 size(m_Sprite->Rect().width / ppu, m_Sprite->Rect().height / ppu);
    const Vector2 pivot = m_Sprite->Pivot();
    // A sprite 200 pixels wide at 100 per unit with pivot 0.25 spans -0.5 to 1.5; flipped, it
    // spans -1.5 to 0.5.
    float x = -pivot.x * size.x;
    float y = -pivot.y * size.y;
    // A flip mirrors the rectangle about the pivot.
    if (m_FlipX) x = -(x + size.x);
    if (m_FlipY) y = -(y + size.y);
    return Rect(x, y, size.x, size.y);
}

Engine::Bounds SpriteRenderer::LocalBounds() const
{
    const Rect r = LocalRect();
    return Engine::Bounds(Vector3(r.Center().x, r.Center().y, 0), Vector3(r.width, r.height, 0));
}

} // namespace Engine
