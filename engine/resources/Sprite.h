#pragma once
// Engine::Sprite: a rectangle of a texture drawn as a 2D image, with a pivot (0..1 in the rectangle, (0.5, 0.5) the
// centre) and a scale in pixels per world unit. Loading a .png or .jpg resource as a Sprite gives the whole texture
// of that path, centred, at 100 pixels per unit; the texture is the one Resources::Load<Texture2D> gives.

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/resources/Texture2D.h"

namespace Engine
{

class Sprite : public Object
{
public:
    static constexpr float c_DefaultPixelsPerUnit = 100.0f;

    Sprite(Ptr<Texture2D> texture, const Engine::Rect& rect, const Vector2& pivot, float pixelsPerUnit);
    // Named after the texture.
    static Ptr<Sprite> Create(const Ptr<Texture2D>& texture, const Engine::Rect& rect,
                              const Vector2& pivot = Vector2(0.5f, 0.5f), float pixelsPerUnit = c_DefaultPixelsPerUnit);

    const Ptr<Texture2D>& Texture() const { return m_Texture; }
    // In pixels of the texture, from its top-left corner.
    const Engine::Rect& Rect() const { return m_Rect; }
    const Vector2& Pivot() const { return m_Pivot; }
    float PixelsPerUnit() const { return m_PixelsPerUnit; }

    // For Resources::Load: a sprite is made from the texture of the same path.
    using SourceAsset = Texture2D;
    static Ptr<Sprite> FromAsset(const Ptr<Texture2D>& texture);

private:
    Ptr<Texture2D> m_Texture;
    Engine::Rect m_Rect;
    Vector2 m_Pivot;
    float m_PixelsPerUnit;
};

} // namespace Engine
