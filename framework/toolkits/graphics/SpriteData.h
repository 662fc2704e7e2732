#pragma once
// SpriteData: one sprite's rectangle in an atlas, in normalised atlas coordinates (0 to 1 from the bottom-left corner):
// its bottom-left corner and its size. The atlas packer writes them into descriptors; the UV remapper reads them.

#include "engine/base/Vector2.h"
#include "framework/core/QBObject.h"

namespace QBTools
{

class SpriteData : public QBObject
{
public:
    SpriteData(float xp, float yp, float xs, float ys) : m_UVPos(xp, yp), m_UVSize(xs, ys) {}

    const Engine::Vector2& UVPos() const { return m_UVPos; }
    const Engine::Vector2& UVSize() const { return m_UVSize; }

private:
    Engine::Vector2 m_UVPos;
    Engine::Vector2 m_UVSize;
};

} // namespace QBTools
