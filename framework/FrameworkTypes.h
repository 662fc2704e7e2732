#pragma once

namespace QBTools
{

// Registers the framework's types that scene files, templates and lookups by name create. Call once at start-up,
// after Engine::RegisterEngineTypes().
void RegisterFrameworkTypes();

// One per area of the framework, each in framework/<area>/<Area>Types.cpp; RegisterFrameworkTypes() calls them all.
void RegisterCoreTypes();
void RegisterUtilTypes();
void RegisterDataTypes();
void RegisterAssetsTypes();
void RegisterInputTypes();
void RegisterSoundTypes();
void RegisterContextTypes();
void RegisterToolkitsTypes();

} // namespace QBTools
