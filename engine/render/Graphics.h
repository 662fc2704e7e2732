#pragma once
// Engine::Graphics: drawing operations outside a camera's pass.

#include "engine/base/Ptr.h"

namespace Engine
{

class RenderTarget;
class Texture2D;

class Graphics
{
public:
    // Copies `source` into `target` (null: the active target), stretched to its size, sampled as the source's filter
    // says. Nothing happens (an error line) when there is no source or no target.
    static void Blit(const Ptr<Texture2D>& source, const Ptr<RenderTarget>& target);
};

} // namespace Engine
