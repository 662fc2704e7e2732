#pragma once

namespace Engine
{

// Registers the engine's own types with the type registry. Call once at start-up, before any scene is loaded.
void RegisterEngineTypes();

} // namespace Engine
