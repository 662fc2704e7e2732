#pragma once
// Engine::SpriteRenderer: draws a sprite in the world on the node's xy plane: the sprite's rectangle, sized by its
// pixels per unit, placed about its pivot, tinted by the colour and mirrored by the flips.

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"

namespace Engine
{

class SpriteRenderer : public Renderer
{
public:
    SpriteRenderer() = default;

    const Ptr<Engine::Sprite>& Sprite() const { return m_Sprite; }
    void SetSprite(Ptr<Engine::Sprite> sprite) { m_Sprite = std::move(sprite); }
    // Multiplies the sprite's texels (white: as drawn).
    const Engine::Color& Color() const { return m_Color; }
    void SetColor(const Engine::Color& color) { m_Color = color; }
    // Mirror the sprite about its node's y axis (flipX) or x axis (flipY).
    bool FlipX() const { return m_FlipX; }
    void SetFlipX(bool flip) { m_FlipX = flip; }
    bool FlipY() const { return m_FlipY; }
    void SetFlipY(bool flip) { m_FlipY = flip; }

    // The sprite's rectangle in world units of the node's space, about its pivot (mirrored by the flips), of zero
    // depth; a zero box without a sprite. A box collider made on this renderer fits it.
    Engine::Bounds LocalBounds() const override;
    // The same rectangle as its minimum corner and size.
    Rect LocalRect() const;

private:
    friend void RegisterRenderTypes();
    Ptr<Engine::Sprite> m_Sprite;
    Engine::Color m_Color = Engine::Color::White();
    bool m_FlipX = false;
    bool m_FlipY = false;
};

} // namespace Engine
