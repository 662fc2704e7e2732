#pragma once

namespace Engine
{

// Registers the audio components and assets with the type registry, so that scene and template files can carry
// sources and listeners and refer to clips and mixers. Called by RegisterEngineTypes().
void RegisterAudioTypes();

} // namespace Engine
