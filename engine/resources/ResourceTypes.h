#pragma once

namespace Engine
{

// Registers the asset types with the type registry and installs the resource resolver of the scene files, so
// scene and template fields can refer to resources by path. Call once at start-up, after RegisterEngineTypes().
void RegisterResourceTypes();

} // namespace Engine
