#pragma once

namespace Engine
{

// Registers the UI toolkit's node kind and components with the type registry.
void RegisterUiTypes();

} // namespace Engine
