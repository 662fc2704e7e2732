#pragma once

namespace VUDaza
{

// Registers the game's types for scene files and lookups by name. Call once at start-up, after the framework's.
void RegisterGameTypes();

} // namespace VUDaza
