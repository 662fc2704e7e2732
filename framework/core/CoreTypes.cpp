#include "framework/FrameworkTypes.h"

namespace QBTools
{

// Types of framework/core/ that scene files, templates and lookups by name create.
void RegisterCoreTypes()
{
}

} // namespace QBTools
