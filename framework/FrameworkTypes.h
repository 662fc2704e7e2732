#pragma once

namespace QBTools
{

// Registers the framework's types that scene files, templates and lookups by name create. Call once at start-up,
// after Engine::RegisterEngineTypes().
void RegisterFrameworkTypes();

} // namespace QBTools
