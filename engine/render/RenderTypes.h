#pragma once

namespace Engine
{

// Registers the render components and assets (materials, renderers, particles, animators) with the type registry.
void RegisterRenderTypes();

} // namespace Engine
