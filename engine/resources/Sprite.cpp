/*
 * Builds sprites over a shared texture: FromAsset covers the whole image and goes through Create,
 * which supplies the default pivot and scale, to the constructor, which takes the texture's name.
 */
#include "engine/resources/Sprite.h"

namespace Engine
{

Sprite::Sprite(Ptr<Texture2D> texture, const Engine::Rect& rect, const Vector2& pivot, float pixelsPerUnit)
    : m_Texture(std::move(texture)), m_Rect(rect), m_Pivot(pivot), m_PixelsPerUnit(pixelsPerUnit)
{
    if (m_Texture) SetName(m_Texture->Name());
}

Ptr<Sprite> Sprite::Create(const Ptr<Texture2D>& texture, const Engine::Rect& rect, const Vector2& pivot,
                           float pixelsPerUnit)
{
    return Ptr<Sprite>(New<Sprite>(texture, rect, pivot, pixelsPerUnit));
}

Ptr<Sprite> Sprite::FromAsset(const Ptr<Texture2D>& texture)
{
    // A null texture gives a null sprite, because its size is read below.
    if (!texture) return nullptr;
    const Engine::Rect whole(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(texture, whole);
}

} // namespace Engine
